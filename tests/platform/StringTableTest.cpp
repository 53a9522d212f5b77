// The string table: texts by number, an empty text for an unknown number, safe from threads.
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

namespace {

// Each text is looked up by its id, and an id that was never given a text reads back as the empty
// text.
TEST(StringTable, GivesTheTextOfAnIdAndAnEmptyTextForAnUnknownOne)
{
    StringTable table;
    // The entry with a null text leaves id 1 without a text, so it reads back empty like an id
    // that was never added.
    static const StringEntry entries[] = {{41457, "Error opening the project."}, {57344, "Tessaly"}, {1, nullptr}};
    table.add(entries);
    table.add(40101, "Build step failed.");
    EXPECT_EQ(table.text(41457), "Error opening the project.");
    EXPECT_EQ(table.text(40101), "Build step failed.");
    EXPECT_EQ(table.text(1), "");
    EXPECT_EQ(table.text(99999), "");
    table.add(57344, "Widget IDE"); // a later text replaces the earlier one
    EXPECT_EQ(table.text(57344), "Widget IDE");
    // clear drops every entry, so even an id filled from the static list reads back empty
    // afterwards.
    table.clear();
    EXPECT_EQ(table.text(41457), "");
}

TEST(StringTable, TheProgramTableIsSharedAndSafeFromThreads)
{
    // instance() is the table that loadString reads, as the checks after the join show.
    StringTable& table = StringTable::instance();
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&table, t] {
            for (unsigned i = 0; i < 200; ++i) {
                // Thread t adds the ids t*1000 to t*1000+199, so the four threads write 800
                // distinct ids while reading others; for example t=3, i=199 gives id 3199 with the
                // text "199".
                table.add(t * 1000 + i, std::to_string(i));
                (void)table.text(i);
            }
        });
    for (auto& th : threads)
        th.join();
    // After every join all writes are in place: 3199 comes from t=3, i=199, and 2000 from t=2,
    // i=0.
    EXPECT_EQ(loadString(3199), "199");
    EXPECT_EQ(loadString(2000), "0");
    // The shared table outlives this test, so it is emptied here.
    table.clear();
}

} // namespace

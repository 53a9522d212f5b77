/*
 * Clears the global string table, registers the IDE strings, then checks that every entry of
 * IdeStringTable has a distinct number and loads back with exactly its own text.
 */
#include "ide/settings/IdeStrings.h"

#include <gtest/gtest.h>

#include <set>

using namespace ide;

TEST(IdeStrings, EveryStringIsRegisteredUnderItsOwnNumber)
{
    platform::StringTable::instance().clear();
    RegisterIdeStrings();
    std::set<unsigned> seen;
    for (const platform::StringEntry& s : IdeStringTable()) {
        EXPECT_TRUE(seen.insert(s.id).second) << "number used twice: " << s.id;
        EXPECT_EQ(platform::loadString(s.id), s.text);
    }
    EXPECT_EQ(platform::loadString(IDS_APPLICATION_NAME), "Tessaly");
}

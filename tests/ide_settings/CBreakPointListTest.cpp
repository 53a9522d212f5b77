/*
 * Tests for the breakpoint list. Entries are keyed by file and line, and file names compare
 * exactly, so a name differing only in case is another entry. Add refuses a duplicate, Remove
 * hands back the entry's simulator id, and setters that take an index reject one out of range. A
 * rebuild from the open documents replaces every entry in document order, with fresh ids.
 */
#include "ide/settings/CBreakPointList.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

TEST(CBreakPointList, OneEntryPerFileAndLineComparedExactly)
{
    CBreakPointList list;
    EXPECT_TRUE(list.Add("/p/a.c", 3, 0x10));
    EXPECT_FALSE(list.Add("/p/a.c", 3, 0x20));
    EXPECT_TRUE(list.Add("/p/A.c", 3, 0x30)); // another file here
    EXPECT_TRUE(list.Add("/p/a.c", 4, 0x40));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find("/p/a.c", 4), 2);
    // Contains answers with a position counted from 1, so 3 for the entry Find gives as index 2;
    // it answers 0 when there is no such entry.
    EXPECT_EQ(list.Contains("/p/a.c", 4), 3);
    EXPECT_EQ(list.Contains("/p/b.c", 4), 0);
    EXPECT_EQ(list.At(0).simulatorId, -1);
    EXPECT_EQ(list.At(0).flag, 1u);

    ASSERT_TRUE(list.SetSimulatorId(2, 7));
    int id = 0;
    EXPECT_TRUE(list.Remove("/p/a.c", 4, id));
    EXPECT_EQ(id, 7);
    EXPECT_FALSE(list.Remove("/p/a.c", 4, id));
    // After the removal only two entries remain, so index 2 is past the end.
    EXPECT_FALSE(list.SetLine(2, 9)); // beyond the end now
    EXPECT_FALSE(list.SetSimulatorId(-1, 1));
    std::string file;
    int line = 0;
    EXPECT_FALSE(list.GetBreakPoint(5, file, line));
    ASSERT_TRUE(list.GetBreakPoint(1, file, line));
    EXPECT_EQ(file, "/p/A.c");
    EXPECT_EQ(line, 3);
}

TEST(CBreakPointList, ToggledTwiceLeavesTheListAsItWas)
{
    CBreakPointList list;
    list.Add("/p/a.c", 1, 0x10);
    for (int round = 0; round < 2; ++round) {
        int id = 0;
        if (list.Contains("/p/b.c", 5))
            list.Remove("/p/b.c", 5, id);
        else
            list.Add("/p/b.c", 5, 0xFFFFFFFFu);
    }
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.At(0).file, "/p/a.c");
}

TEST(CBreakPointList, RebuiltFromTheDocumentsInTheirOrder)
{
    CBreakPointList list;
    list.Add("/p/closed.c", 2, 0x10);
    list.SetSimulatorId(0, 4);
    // The entry for closed.c names no listed document and is dropped; empty.c adds nothing.
    list.RebuildFromDocuments({{"/p/b.c", {3, 9}}, {"/p/a.c", {1}}, {"/p/empty.c", {}}});
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.At(0).file, "/p/b.c");
    EXPECT_EQ(list.At(1).line, 9);
    EXPECT_EQ(list.At(2).file, "/p/a.c");
    EXPECT_EQ(list.At(2).simulatorId, -1);
    list.SetSimulatorId(1, 3);
    list.ResetSimulatorIds();
    EXPECT_EQ(list.At(1).simulatorId, -1);
}

} // namespace

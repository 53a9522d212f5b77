// The folder stack of the build: nested steps come back to where they started, a folder
// that cannot be entered is not pushed, and a scoped push pops only what it pushed.
#include "ide/build/CFolderStack.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ide;

namespace fs = std::filesystem;

namespace {

class FolderStackTest : public ::testing::Test {
protected:
    FolderStackTest() : start(fs::current_path())
    {
        fs::create_directories(dir.path() / "a/b");
    }
    ~FolderStackTest() override { fs::current_path(start); }

    fs::path start;
    testsupport::TempDir dir;
    CFolderStack stack;
};

TEST_F(FolderStackTest, NestedPushesComeBackInOrder)
{
    stack.PushDirectory(dir.file("a"));
    EXPECT_EQ(stack.GetCount(), 2u);
    stack.PushDirectory(dir.file("a/b"));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "a/b"));
    stack.PopDirectory();
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "a"));
    stack.PopDirectory();
    EXPECT_EQ(fs::current_path(), start);
    EXPECT_EQ(stack.GetCount(), 1u);
    stack.PopDirectory(); // the bottom entry stays
    EXPECT_EQ(stack.GetCount(), 1u);
}

TEST_F(FolderStackTest, FolderThatCannotBeEnteredIsNotPushed)
{
    stack.PushDirectory(dir.file("a"));
    {
        CScopedFolder missing(stack, dir.file("missing"));
        EXPECT_EQ(stack.GetCount(), 2u);
        EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "a"));
    }
    // the failed push popped nothing of the outer step
    EXPECT_EQ(stack.GetCount(), 2u);
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "a"));
    {
        CScopedFolder inner(stack, dir.file("a/b"));
        EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "a/b"));
    }
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "a"));
}

} // namespace

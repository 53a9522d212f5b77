// The copy of the new text that a save in place makes first: what it holds, where it stands,
// which one is offered when the file is opened, and what is never taken for one.
#include "platform/AtomicFile.h"
#include "platform/SaveCopy.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

using testsupport::readFile;
using testsupport::TempDir;

namespace {

const std::string kText = "#!/bin/sh\nexport TZ=UTC # zone\nexport A=1\n";
const std::string kEdited = "#!/bin/sh\nexport TZ=CET # zone\nexport A=1\n";

} // namespace

// The text a copy keeps reads back as exactly it, for the file it was made for; nothing else
// reads as such a copy: not the text alone, not a copy cut short or with another count, not
// the copy of another file.
TEST(SaveCopyBytes, KeepTheTextAndTellACopyFromAnythingElse)
{
    TempDir dir;
    const std::string file = dir.write("board-env.sh", kText);
    const std::string copyOfY = platform::saveCopyBytes("y\n", file);
    for (const std::string& text : {std::string(), std::string("x"), kText, std::string("no line end"), "x\n" + copyOfY}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::textOfSaveCopy(platform::saveCopyBytes(text, file), file), text);
    }
    const std::string copy = platform::saveCopyBytes(kText, file);
    std::string otherCount = copy;
    otherCount.replace(otherCount.rfind(std::to_string(kText.size())), std::to_string(kText.size()).size(),
                       std::to_string(kText.size() + 1));
    for (const std::string& bytes : {std::string(), kText, copy.substr(0, copy.size() - 1),
                                     copy.substr(0, copy.size() - 3) + "\n", otherCount, copy + "export A=2\n",
                                     copy.substr(kText.size() + 1), platform::saveCopyBytes(kText, file + ".other")}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(platform::textOfSaveCopy(bytes, file), std::nullopt);
    }
}

// Beside the file where its folder takes files, else in the user's cache folder under a
// name that holds the file's name and a key of its full path, the same for every name that
// reaches the file.
TEST(SaveCopyNames, BesideTheFileOrInTheUsersCacheByTheFilesRealPath)
{
    TempDir dir;
    const std::string file = dir.write("project/blinky.c", kText);
    std::filesystem::create_directory_symlink(dir.file("project"), dir.file("through"));
    std::filesystem::create_symlink(file, dir.file("link.c"));
    testsupport::ScopedEnv cache("XDG_CACHE_HOME", dir.file("cache"));

    EXPECT_EQ(platform::saveCopyBeside(file), dir.file("project/.blinky.c.tessaly-save"));
    EXPECT_EQ(platform::saveCopyBeside(dir.file("link.c")), dir.file("project/.blinky.c.tessaly-save"));
    const std::string cached = platform::saveCopyInCache(file);
    EXPECT_EQ(std::filesystem::path(cached).parent_path(), dir.file("cache/tessaly"));
    EXPECT_EQ(cached.rfind(dir.file("cache/tessaly/blinky.c."), 0), 0u) << cached;
    EXPECT_TRUE(cached.ends_with(".tessaly-save")) << cached;
    EXPECT_EQ(platform::saveCopyInCache(dir.file("through/blinky.c")), cached);
    EXPECT_EQ(platform::saveCopyInCache(dir.file("link.c")), cached);
    EXPECT_NE(platform::saveCopyInCache(dir.write("other/blinky.c", kText)), cached);

    {
        testsupport::ScopedEnv relative("XDG_CACHE_HOME", "cache");
        testsupport::ScopedEnv home("HOME", dir.file("home"));
        EXPECT_EQ(platform::userCacheFolder(), dir.file("home/.cache/tessaly")) << "a relative value is ignored";
    }
}

// Which copy opening the file offers: a whole one no running save holds, beside the file or
// in the cache, that holds another text than the file; one with the file's own text goes on
// the way, and so do the partial copies of saves killed while making theirs.
TEST(InterruptedSave, IsOfferedOnlyWhileItHoldsAnotherTextAndNoSaveHoldsIt)
{
    TempDir dir;
    testsupport::ScopedEnv cache("XDG_CACHE_HOME", dir.file("cache"));
    const std::string file = dir.write("folder/board-env.sh", kText);
    struct Case {
        const char* what;
        bool inCache;
        std::string copied; // the copy's text
        bool held;          // a running save holds it locked
        bool offered;
        bool stays;
    } cases[] = {
        {"beside, another text", false, kEdited, false, true, true},
        {"in the cache, another text", true, kEdited, false, true, true},
        {"beside, the file's own text", false, kText, false, false, false},
        {"in the cache, the file's own text", true, kText, false, false, false},
        {"beside, held by a running save", false, kEdited, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = c.inCache ? platform::saveCopyInCache(file) : platform::saveCopyBeside(file);
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        testsupport::writeFile(name, platform::saveCopyBytes(c.copied, file));
        // A save killed while it made its copy: a partial one under a temporary name.
        const std::string partial = (std::filesystem::path(name).parent_path() /
                                     ("." + std::filesystem::path(name).filename().string() + ".Ab12Cd"))
                                        .string();
        testsupport::writeFile(partial, c.copied.substr(0, 5));
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        if (c.held) {
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        }

        const platform::InterruptedSave found = platform::findInterruptedSave(file);
        EXPECT_EQ(found.copy, c.offered ? name : std::string());
        EXPECT_FALSE(found.foreign);
        EXPECT_EQ(std::filesystem::exists(name), c.stays);
        EXPECT_FALSE(std::filesystem::exists(partial));
        EXPECT_EQ(readFile(file), kText);
        ::close(fd);
        std::filesystem::remove(name);
    }
}

// Finishing the save puts the copy's text into the file as a save does and takes the copy
// away; a later save of the file takes away one that was not used.
TEST(InterruptedSave, IsFinishedWithTheCopysTextOrGoesWithTheNextSave)
{
    TempDir dir;
    testsupport::ScopedEnv cache("XDG_CACHE_HOME", dir.file("cache"));
    const std::string file = dir.write("board-env.sh", kText);
    const std::string beside = platform::saveCopyBeside(file);
    testsupport::writeFile(beside, platform::saveCopyBytes(kEdited, file));
    std::string error;
    ASSERT_TRUE(platform::finishInterruptedSave(file, &error)) << error;
    EXPECT_EQ(readFile(file), kEdited);
    EXPECT_FALSE(std::filesystem::exists(beside));
    EXPECT_FALSE(platform::finishInterruptedSave(file, &error));
    EXPECT_EQ(error, std::strerror(ENOENT));

    const std::string cached = platform::saveCopyInCache(file);
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
    testsupport::writeFile(cached, platform::saveCopyBytes("unused\n", file));
    testsupport::writeFile(beside, platform::saveCopyBytes("unused too\n", file));
    ASSERT_TRUE(platform::writeFileAtomically(file, kText, platform::AtomicFile::Keep::SameFile));
    EXPECT_FALSE(std::filesystem::exists(cached));
    EXPECT_FALSE(std::filesystem::exists(beside));
}

// A save in place (the file has a second name) stops at something no save made at the
// copy's name, names it, and leaves both it and the file as they were.
TEST(InterruptedSave, WhatNoSaveMadeAtTheCopysNameStopsASaveInPlaceAndIsNamed)
{
    TempDir dir;
    testsupport::ScopedEnv cache("XDG_CACHE_HOME", dir.file("cache"));
    const std::string file = dir.write("board-env.sh", kText);
    ASSERT_EQ(::link(file.c_str(), dir.file("second-name.sh").c_str()), 0);
    const std::string beside = platform::saveCopyBeside(file);
    testsupport::writeFile(beside, kEdited); // no mark

    platform::AtomicFile save(file, platform::AtomicFile::Keep::SameFile);
    ASSERT_TRUE(save.open());
    EXPECT_TRUE(save.inPlace());
    ASSERT_TRUE(save.write(kEdited));
    EXPECT_FALSE(save.commit());
    ASSERT_TRUE(save.foreignCopy());
    EXPECT_EQ(save.foreignCopy()->name, beside);
    EXPECT_EQ(save.cause().rfind(beside + " stands where the copy of the new text goes", 0), 0u) << save.cause();
    EXPECT_EQ(readFile(file), kText);
    EXPECT_EQ(readFile(beside), kEdited);

    const platform::InterruptedSave found = platform::findInterruptedSave(file);
    EXPECT_EQ(found.copy, "");
    ASSERT_TRUE(found.foreign);
    EXPECT_EQ(found.foreign->name, beside);
    EXPECT_EQ(found.foreign->what.rfind("a file that does not end with the mark", 0), 0u) << found.foreign->what;
    EXPECT_EQ(readFile(beside), kEdited);
}

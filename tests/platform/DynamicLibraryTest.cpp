// The dynamic-library loader: decorated names, where a library named without a folder is
// looked for, and that the program-folder-only load never takes one from elsewhere.
#include "platform/DynamicLibrary.h"

#include "platform/ProgramFolder.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

using namespace platform;

namespace {

// Checks the dynamic-library loader: decorated names are reduced to plain ones, a bare name
// becomes a lib…so file looked for first in the program folder and then on the system path, and
// the program-folder-only load refuses anything from elsewhere. Each test loads the test library
// or a copy of it and calls its entry points.
struct NameCase {
    const char* decorated;
    const char* plain;
};

class Undecorated : public testing::TestWithParam<NameCase> {};

// The rule is inferred from the cases: only a name with one leading underscore and an @ followed
// by digits only is changed. So "_Init", "Init@4", "_Init@", "_Init@1a" and "_@4" stay as they
// are, and "__x@4" becomes "_x".
TEST_P(Undecorated, DropsOneLeadingUnderscoreAndTheArgumentSize)
{
    EXPECT_EQ(undecoratedName(GetParam().decorated), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, Undecorated,
                         testing::Values(NameCase{"_Init@0", "Init"}, NameCase{"_P_Init@0", "P_Init"},
                                         NameCase{"_GetSimFactoryInterface@0", "GetSimFactoryInterface"},
                                         NameCase{"_GenerateMapFile@12", "GenerateMapFile"},
                                         NameCase{"__x@4", "_x"}, NameCase{"Init", "Init"},
                                         NameCase{"_Init", "_Init"}, NameCase{"_Init@", "_Init@"},
                                         NameCase{"_Init@1a", "_Init@1a"}, NameCase{"Init@4", "Init@4"},
                                         NameCase{"_@4", "_@4"}, NameCase{"", ""}));

TEST(DynamicLibrary, ALibraryNamedWithoutAFolderIsFoundInTheProgramFolder)
{
    EXPECT_EQ(libraryFileName("ideext"), "libideext.so");
    EXPECT_EQ(libraryFileName("libz.so"), "libz.so");

    std::string error;
    auto lib = DynamicLibrary::load("platformtestlib", &error);
    ASSERT_TRUE(lib) << error;
    EXPECT_EQ(lib->path(), programFolder() + "/libplatformtestlib.so");
    // Lookups accept decorated names, and "_Init@0" reaches the same function as "Init" does after
    // the move.
    auto init = lib->function<int()>("_Init@0");
    auto pInit = lib->function<int()>("_P_Init@0");
    ASSERT_NE(init, nullptr);
    ASSERT_NE(pInit, nullptr);
    EXPECT_EQ(init(), 42);
    EXPECT_EQ(pInit(), 43);
    EXPECT_NE(lib->symbol("Name"), nullptr);
    EXPECT_EQ(lib->symbol("_Missing@0"), nullptr);

    // Moving hands the library over; the moved-from object unloads nothing.
    DynamicLibrary moved = std::move(*lib);
    lib.reset();
    EXPECT_EQ(moved.function<int()>("Init")(), 42);

    auto own = DynamicLibrary::loadFromProgramFolder("platformtestlib");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->function<int()>("_P_Init@0")(), 43);
}

TEST(DynamicLibrary, TheCurrentFolderIsNeverSearched)
{
    testsupport::TempDir dir;
    std::filesystem::copy_file(programFolder() + "/libplatformtestlib.so", dir.file("libplanted.so"));
    std::string before = std::filesystem::current_path().string();
    // The working directory is changed only for the three loads and restored before the checks.
    ASSERT_EQ(::chdir(dir.str().c_str()), 0);
    std::string error;
    auto fromProgramFolder = DynamicLibrary::loadFromProgramFolder("planted", &error);
    auto anywhere = DynamicLibrary::load("planted");
    auto withFolder = DynamicLibrary::loadFromProgramFolder("./planted");
    ASSERT_EQ(::chdir(before.c_str()), 0);
    EXPECT_FALSE(fromProgramFolder);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(anywhere);
    EXPECT_FALSE(withFolder);
    // An explicit path is loaded from where it says.
    EXPECT_TRUE(DynamicLibrary::load(dir.file("libplanted.so")));
}

TEST(DynamicLibrary, ANameNotInTheProgramFolderComesFromTheSystemPath)
{
    // Skips the test when the system loader itself cannot find libz.so.
    if (void* probe = ::dlopen("libz.so", RTLD_LAZY))
        ::dlclose(probe);
    else
        GTEST_SKIP() << "no libz.so on the system's library path";
    auto z = DynamicLibrary::load("z");
    ASSERT_TRUE(z);
    // The path is the bare file name handed to the system loader, not a folder path.
    EXPECT_EQ(z->path(), "libz.so");
    EXPECT_NE(z->symbol("zlibVersion"), nullptr);
    EXPECT_FALSE(DynamicLibrary::loadFromProgramFolder("z"));
}

} // namespace

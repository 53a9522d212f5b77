// CIdeSimLibrary: loading a simulator library, its lists, and creating simulators on it.
#include "ide/debugger/CIdeSimLibrary.h"

#include "platform/DynamicLibrary.h"
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

using namespace ide;

using simtest::testLibraryPath;

namespace {

using Strings = std::vector<std::string>;

// The fake library's controls, reached through a second handle on the same library.
class FakeSim {
public:
    // Opens the fakesim library through a handle separate from the wrapper's, so the test can call
    // its exported controls directly; the load is only checked with EXPECT, so the test goes on
    // after a failed load.
    FakeSim() : library(platform::DynamicLibrary::load(testLibraryPath("fakesim")))
    {
        EXPECT_TRUE(library.has_value());
    }
    // Sets the texts the fake returns as its family and device lists; factory false makes the
    // library offer no simulator factory, which the failed-load test needs.
    void set(const char* families, const char* devices, bool factory = true)
    {
        library->function<void(const char*, const char*, bool)>("FakeSimSet")(families, devices, factory);
    }
    // Number of times the fake's simulator factory has been called.
    int createCalls() { return library->function<int()>("FakeSimCreateCalls")(); }
    // Family name most recently passed to the fake's device-list query.
    std::string lastFamily() { return library->function<const char*()>("FakeSimLastFamily")(); }

private:
    std::optional<platform::DynamicLibrary> library;
};

TEST(CIdeSimLibrary, StandInListsItsFamilyAndDevice)
{
    CIdeSimLibrary library("Tessaly 8051 Simulator", simtest::sim51Path());
    ASSERT_TRUE(library.Load());
    EXPECT_TRUE(library.IsLoaded());
    // The list starts non-empty to show that GetFamilyList replaces the contents rather than
    // appending to them.
    Strings families{"stale"};
    library.GetFamilyList(families);
    EXPECT_EQ(families, Strings{"Generic"});
    Strings devices;
    library.GetDeviceList("Generic", devices);
    EXPECT_EQ(devices, (Strings{"8051", "8052"}));
    // devices still holds the Generic list here, so the empty result shows the call clears it for
    // a family the library does not know.
    library.GetDeviceList("AVR", devices);
    EXPECT_TRUE(devices.empty());
}

TEST(CIdeSimLibrary, StandInMakesOnlyItsOwnDevice)
{
    CIdeSimLibrary library("Tessaly 8051 Simulator", simtest::sim51Path());
    ASSERT_TRUE(library.Load());
    std::vector<std::string> messages;
    auto output = [&](const std::string& line) { messages.push_back(line); };
    // Each call allocates three fresh callback objects; on success the simulator receives them.
    IdeSimInterface* sim = library.CreateSimulator(new IdeSimDebugMessageCallback(output), new simtest::NoSymbols,
                                                   new IdeSimDebugDataPort, "8051", "");
    ASSERT_NE(sim, nullptr);
    sim->Delete(1);
    // An unknown device gives none; the library ends the callbacks it was handed (ASan/valgrind see a leak otherwise).
    EXPECT_EQ(library.CreateSimulator(new IdeSimDebugMessageCallback(output), new simtest::NoSymbols,
                                      new IdeSimDebugDataPort, "80C552", ""),
              nullptr);
}

// The list texts of a library: only non-empty pieces, in order, untrimmed.
TEST(CIdeSimLibrary, ListsSplitAtCommas)
{
    struct Case {
        const char* text;
        Strings names;
    };
    // Each text is used as both the family and the device list; leading, doubled and trailing
    // commas give empty pieces, which are dropped, while surrounding spaces are kept.
    const Case cases[] = {
        {"", {}},
        {",,,", {}},
        {"8051", {"8051"}},
        {",8051,,8052,", {"8051", "8052"}},
        {" 8051 , 8052", {" 8051 ", " 8052"}},
        {"a,b,c", {"a", "b", "c"}},
    };
    FakeSim fake;
    CIdeSimLibrary library("Fake", testLibraryPath("fakesim"));
    ASSERT_TRUE(library.Load());
    for (const Case& c : cases) {
        fake.set(c.text, c.text);
        // Both lists start with a stale entry so that an empty expectation shows they were
        // cleared.
        Strings families{"stale"}, devices{"stale"};
        library.GetFamilyList(families);
        library.GetDeviceList("Family X", devices);
        EXPECT_EQ(families, c.names) << '"' << c.text << '"';
        EXPECT_EQ(devices, c.names) << '"' << c.text << '"';
        // The family name given to GetDeviceList reaches the library unchanged.
        EXPECT_EQ(fake.lastFamily(), "Family X");
    }
}

// Every way a load fails: the wrapper answers false, empty lists and no simulator.
TEST(CIdeSimLibrary, FailedLoadsGiveNothing)
{
    testsupport::TempDir dir;
    // A file that exists but cannot be loaded as a library.
    const std::string notALibrary = dir.write("libbroken.so", "not an ELF file");
    FakeSim fake;
    fake.set("F1,F2", "D1", false); // the fake library hands out no factory
    // An empty path, a missing file, a non-library file, a library without the expected export,
    // and the fake library with its factory switched off above.
    const std::string cases[] = {"", dir.file("libmissing.so"), notALibrary, testLibraryPath("fakesim_noexport"),
                                 testLibraryPath("fakesim")};
    for (const std::string& file : cases) {
        CIdeSimLibrary library("Debugger", file);
        EXPECT_FALSE(library.Load()) << file;
        EXPECT_FALSE(library.IsLoaded()) << file;
        Strings families{"stale"}, devices{"stale"};
        library.GetFamilyList(families);
        library.GetDeviceList("F1", devices);
        EXPECT_TRUE(families.empty()) << file;
        EXPECT_TRUE(devices.empty()) << file;
        std::vector<std::string> messages;
        auto* message = new IdeSimDebugMessageCallback([&](const std::string& line) { messages.push_back(line); });
        auto* symbols = new simtest::NoSymbols;
        auto* dataPort = new IdeSimDebugDataPort;
        // A wrapper that failed to load must not take ownership of the callbacks it is given.
        EXPECT_EQ(library.CreateSimulator(message, symbols, dataPort, "D1", ""), nullptr) << file;
        // Not handed over: the caller still owns them.
        message->Release();
        symbols->Release();
        dataPort->Release();
    }
    // No case reached the fake's factory, not even the last one, where the file is a loadable
    // library.
    EXPECT_EQ(fake.createCalls(), 0);
}

// A wrapper whose Load was never called is destroyed without error, and the name and path given to
// its constructor can still be read without loading.
TEST(CIdeSimLibrary, NeverLoadedWrapperIsDestroyedQuietly)
{
    { CIdeSimLibrary library("Debugger", simtest::sim51Path()); }
    CIdeSimLibrary library("Debugger", simtest::sim51Path());
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetDebuggerName(), "Debugger");
    EXPECT_EQ(library.GetLibraryFile(), simtest::sim51Path());
}

} // namespace

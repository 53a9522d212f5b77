// The test plug-in library (tests/platform/testplugins): where it lies, its classes'
// registration in the classes hive, and its journal of the calls its objects took.
#pragma once

#include "platform/DynamicLibrary.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {

inline std::string testPluginsLibrary() { return (binaryDir() / "tests" / "libtessaly_testplugins.so").string(); }

inline constexpr const char* kRecorderClsid = "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E01}";
inline constexpr const char* kLacksEndClsid = "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E03}";
inline constexpr const char* kZeroIdClsid = "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E05}";
inline constexpr const char* kDualClsid = "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E07}";

// "<progId>\Clsid" and "CLSID\<clsid>\<serverKind>" in the classes hive.
inline void registerPluginClass(const std::string& progId, const std::string& clsid, const std::string& server,
                                const std::string& serverKind = "InprocServer32")
{
    using platform::Hive;
    using platform::RegKey;
    auto key = RegKey::create(Hive::ClassesRoot, progId + "\\Clsid");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->writeString("", clsid), platform::kRegOk);
    auto serverKey = RegKey::create(Hive::ClassesRoot, "CLSID\\" + clsid + "\\" + serverKind);
    ASSERT_TRUE(serverKey);
    ASSERT_EQ(serverKey->writeString("", server), platform::kRegOk);
}

// TestPlugins.Recorder, .Dual, .LacksEnd and .ZeroId.
inline void registerTestPlugins()
{
    registerPluginClass("TestPlugins.Recorder", kRecorderClsid, testPluginsLibrary());
    registerPluginClass("TestPlugins.Dual", kDualClsid, testPluginsLibrary());
    registerPluginClass("TestPlugins.LacksEnd", kLacksEndClsid, testPluginsLibrary());
    registerPluginClass("TestPlugins.ZeroId", kZeroIdClsid, testPluginsLibrary());
}

// The journal of the test plug-ins: "<class>.<member id>(<arguments>)" per call, "<class>
// gone" when an object is deleted.
class TestPluginJournal {
public:
    TestPluginJournal() : library_(platform::DynamicLibrary::load(testPluginsLibrary()))
    {
        EXPECT_TRUE(library_) << testPluginsLibrary();
        Take(); // only what comes from now on
    }
    // The lines since the last Take.
    std::vector<std::string> Take()
    {
        auto read = library_ ? library_->function<std::vector<std::string>(bool)>("TestPluginJournal") : nullptr;
        return read ? read(true) : std::vector<std::string>{};
    }
    int LiveObjects() const
    {
        auto live = library_ ? library_->function<int()>("TestPluginLiveObjects") : nullptr;
        return live ? live() : -1;
    }

private:
    std::optional<platform::DynamicLibrary> library_;
};

} // namespace testsupport

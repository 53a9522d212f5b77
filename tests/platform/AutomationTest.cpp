// The automation layer on the test plug-in library: call-by-name with every argument kind,
// reference counts, class ids, the plug-in classes of the classes hive and the type
// information a library exports.
#include "platform/automation/Dispatch.h"
#include "platform/automation/Guid.h"
#include "platform/automation/PluginClasses.h"
#include "platform/automation/TypeLibrary.h"

#include "tests/common/TestPlugins.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::automation;
using testsupport::registerPluginClass;
using testsupport::testPluginsLibrary;

namespace {

// An object of the test's own that counts its references and says when it is deleted.
class Counted final : public IDispatch {
public:
    // deleted_ refers to a flag owned by the test, so the deletion can still be seen after delete
    // this has freed the object.
    explicit Counted(bool& deleted) : deleted_(deleted) {}
    uint32_t AddRef() override { return refs.Up(); }
    // Deletes the object when the count reaches zero and returns the count left. After a return of
    // 0 the pointer must not be touched.
    uint32_t Release() override
    {
        const uint32_t left = refs.Down();
        if (left == 0) {
            deleted_ = true;
            delete this;
        }
        return left;
    }
    // Only "SetRegister" is known, with id 2. Any other name gets DISPID_UNKNOWN and
    // DISP_E_UNKNOWNNAME.
    HResult GetIDsOfNames(const std::string& name, DispId* id) override
    {
        *id = name == "SetRegister" ? 2 : DISPID_UNKNOWN;
        return *id == 2 ? S_OK : DISP_E_UNKNOWNNAME;
    }
    // Arguments are read last-first: args[1] is the text and args[0] the number. A plug-in passing
    // "P3" then 0xFE yields "P3=254". Any other shape records "bad", and the result is S_OK in
    // every case.
    HResult Invoke(DispId, uint16_t, std::span<Variant> args, Variant*) override
    {
        written = args.size() == 2 && args[1].AsText() && args[0].AsInt() ? *args[1].AsText() + "=" +
                                                                                std::to_string(*args[0].AsInt())
                                                                          : "bad";
        return S_OK;
    }
    // Public so the test can read the count directly.
    RefCount refs;
    std::string written;

private:
    bool& deleted_;
};

class AutomationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Reloading before registering, and again in TearDown, keeps classes a test adds or
        // deletes from reaching the next test.
        platform::reloadRegistry();
        testsupport::registerTestPlugins();
    }
    void TearDown() override { platform::reloadRegistry(); }

    testsupport::ScopedHives hives;
    testsupport::TestPluginJournal journal;
};

// "sum" and "Sum" both reach member 15, so names match without regard to case. The type mismatch
// is still journalled, while the unknown name never reaches the plug-in and leaves no entry.
TEST_F(AutomationTest, CallByNamePassesEveryArgumentKindInDeclaredOrder)
{
    DispatchRef recorder = CreatePluginObject("TestPlugins.Recorder");
    ASSERT_TRUE(recorder);

    Variant result;
    EXPECT_EQ(CallByName(*recorder, "sum", {Variant::Ints({5, -7, 40})}, &result), S_OK);
    ASSERT_TRUE(result.AsInt());
    EXPECT_EQ(*result.AsInt(), 38);
    EXPECT_EQ(CallByName(*recorder, "Join", {Variant::Texts({"P", "1", ""})}, &result), S_OK);
    ASSERT_TRUE(result.AsText());
    EXPECT_EQ(*result.AsText(), "P1");
    EXPECT_EQ(CallByName(*recorder, "Echo", {Variant::Text("R"), Variant::Int(7)}, &result), S_OK);
    EXPECT_EQ(*result.AsText(), "R7");
    std::string name = "A";
    int32_t value = -3;
    // Arguments passed by reference give the same text as the same values passed directly.
    EXPECT_EQ(CallByName(*recorder, "Echo", {Variant::TextRef(&name), Variant::IntRef(&value)}, &result), S_OK);
    EXPECT_EQ(*result.AsText(), "A-3");
    EXPECT_EQ(CallByName(*recorder, "Sum", {Variant::Texts({"x"})}, &result), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(CallByName(*recorder, "NoSuchMember", {}), DISP_E_UNKNOWNNAME);

    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Recorder.15([5 -7 40])", "Recorder.16([P 1 ])",
                                                          "Recorder.17('R',7)", "Recorder.17('A',-3)",
                                                          "Recorder.15([x])"}));
}

// The bridge starts with one reference, the test's own, and must outlive every plug-in object so
// that its deletion is seen only at the test's Release.
TEST_F(AutomationTest, ReferenceCountsGoBackToZero)
{
    bool bridgeDeleted = false;
    auto* bridge = new Counted(bridgeDeleted);
    {
        DispatchRef recorder = CreatePluginObject("TestPlugins.Recorder");
        ASSERT_TRUE(recorder);
        EXPECT_EQ(journal.LiveObjects(), 1);
        DispatchRef copy = recorder;
        Variant held = Variant::Object(recorder.get());
        Variant heldCopy = held;
        EXPECT_EQ(recorder->AddRef(), 5u); // four references so far
        recorder->Release();

        // The plug-in keeps the object it is given and calls it back.
        EXPECT_EQ(CallByName(*recorder, "StartDebugging", {Variant::Object(bridge)}), S_OK);
        // The test's reference plus the one the plug-in keeps.
        EXPECT_EQ(bridge->refs.Count(), 2u);
        EXPECT_EQ(CallByName(*recorder, "Write", {Variant::Text("P3"), Variant::Int(0xFE)}), S_OK);
        EXPECT_EQ(bridge->written, "P3=254");
        EXPECT_EQ(CallByName(*recorder, "Drop", {}), S_OK);
        // Drop gives back the plug-in's reference, leaving only the test's.
        EXPECT_EQ(bridge->refs.Count(), 1u);
        held.Clear();
        EXPECT_EQ(held.type(), VT_EMPTY);
    }
    // Leaving the scope releases recorder, copy and heldCopy; held was already cleared, so no
    // plug-in object is left.
    EXPECT_EQ(journal.LiveObjects(), 0);
    EXPECT_FALSE(bridgeDeleted);
    bridge->Release();
    EXPECT_TRUE(bridgeDeleted);
}

struct ClsidCase {
    const char* name;
    const char* text;
    bool valid;
};

class ClsidTextTest : public testing::TestWithParam<ClsidCase> {};

TEST_P(ClsidTextTest, ReadsTheRegistryForm)
{
    // On failure the parse must leave guid equal to a default Guid. Braces are optional, hex
    // letters match either case, and the dash between the last two groups may be left out.
    // Formatting always gives the braced upper-case form with all four dashes.
    const Guid expected{0x6B1D0C4E, 0x1A2B, 0x4C3D, {0x8E, 0x9F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x01}};
    Guid guid;
    EXPECT_EQ(ParseClsidString(GetParam().text, guid), GetParam().valid);
    EXPECT_EQ(guid, GetParam().valid ? expected : Guid{});
    if (GetParam().valid) {
        EXPECT_EQ(FormatClsidString(guid), "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E01}");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ClsidTextTest,
                         testing::Values(ClsidCase{"braced", "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E01}", true},
                                         ClsidCase{"bare lower case", "6b1d0c4e-1a2b-4c3d-8e9f-0a1b2c3d4e01", true},
                                         ClsidCase{"bytes without dash", "{6B1D0C4E-1A2B-4C3D-8E9F0A1B2C3D4E01}", true},
                                         ClsidCase{"short", "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B}", false},
                                         ClsidCase{"not hexadecimal", "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4EZZ}", false},
                                         ClsidCase{"empty", "", false}),
                         testsupport::CaseName());

TEST_F(AutomationTest, PluginClassesAreFoundAsTheClassesHiveRegistersThem)
{
    // Registered only as a program of its own; the same library's prefix without "Clsid".
    registerPluginClass("Other.Program", "{11111111-2222-3333-4444-555555555555}", "/usr/bin/true -switch",
                        "LocalServer32");

    struct Case {
        const char* progId;
        bool found;
        const char* clsid;   // when found
        const char* message; // a part of the message when not
    };
    // Lookup ignores case. A class registered only with LocalServer32 is refused, with that name
    // in the message. A known prefix with an unknown class name and an unregistered name get
    // different messages.
    const Case cases[] = {
        {"TestPlugins.Recorder", true, testsupport::kRecorderClsid, ""},
        {"testplugins.recorder", true, testsupport::kRecorderClsid, ""},
        {"TestPlugins.Dual", true, testsupport::kDualClsid, ""},
        {"TestPlugins.NoSuchClass", false, "", "describes no class 'NoSuchClass'"},
        {"Other.Program", false, "", "LocalServer32"},
        {"NoPoint", false, "", "is not registered"},
        {"Nobody.Here", false, "", "is not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        Guid clsid;
        std::string server, error;
        const std::string progId = c.progId;
        EXPECT_EQ(FindPluginTypeInfo(progId, &clsid, &server, &error), c.found) << error;
        if (c.found) {
            EXPECT_EQ(FormatClsidString(clsid), c.clsid);
            EXPECT_EQ(server, testPluginsLibrary());
            EXPECT_TRUE(CreatePluginObject(progId));
        } else {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_FALSE(CreatePluginObject(progId));
        }
        // The overload without an error string must agree on whether the class is found.
        EXPECT_EQ(FindPluginTypeInfo(progId.c_str(), nullptr, nullptr), c.found);
    }

    // Without its own "Clsid" key a class is looked up by name in the type library of the
    // first registered key of its prefix, and made from the guid found there.
    ASSERT_EQ(platform::RegKey::deleteKey(platform::Hive::ClassesRoot, "TestPlugins.Dual"), platform::kRegOk);
    Guid clsid;
    EXPECT_TRUE(FindPluginTypeInfo("TestPlugins.Dual", &clsid, nullptr));
    EXPECT_EQ(FormatClsidString(clsid), testsupport::kDualClsid);
    EXPECT_TRUE(CreatePluginObject("TestPlugins.Dual"));
    // Objects made during the lookups are all released by now.
    EXPECT_EQ(journal.LiveObjects(), 0);
}

TEST_F(AutomationTest, TheDispatchInterfaceBehindAClassOrADualInterfaceIsFound)
{
    auto library = TypeLibrary::Load(testPluginsLibrary());
    ASSERT_TRUE(library);
    struct Case {
        const char* type;
        const char* dispatch; // the type GetDispatchTypeInfo leaves
    };
    for (const Case& c : {Case{"Recorder", "IRecorder"}, Case{"IDual", "IRecorder"}, Case{"Dual", "IRecorder"},
                          Case{"IRecorder", "IRecorder"}, Case{"ILacksEndDual", "ILacksEnd"}}) {
        SCOPED_TRACE(c.type);
        auto info = library->FindName(c.type);
        ASSERT_TRUE(info);
        TypeAttr attr = info->Attributes();
        // Replaces info and attr in place with the dispatch interface behind a class or dual
        // interface. An interface already of that kind stays as it is, and attr keeps matching the
        // new info.
        GetDispatchTypeInfo(*info, attr);
        EXPECT_EQ(info->Name(), c.dispatch);
        EXPECT_EQ(attr.guid, info->Attributes().guid);
    }
    Guid guid;
    ASSERT_TRUE(ParseClsidString(testsupport::kZeroIdClsid, guid));
    auto zero = library->GetTypeInfoOfGuid(guid);
    ASSERT_TRUE(zero);
    TypeAttr attr = zero->Attributes();
    GetDispatchTypeInfo(*zero, attr);
    DispId id = DISPID_UNKNOWN;
    // The member is found without regard to case and has id 0. An unknown name sets the id back to
    // DISPID_UNKNOWN.
    EXPECT_EQ(zero->GetIDsOfNames("setregisters", &id), S_OK);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(zero->GetIDsOfNames("Write", &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST_F(AutomationTest, ALibraryWithoutTypeInformationIsRefusedWithItsReason)
{
    std::string error;
    // A library that loads but lacks the export, and a file that cannot be loaded, each give their
    // own reason.
    EXPECT_FALSE(TypeLibrary::Load((testsupport::binaryDir() / "tests" / "libplatformtestlib.so").string(), &error));
    EXPECT_NE(error.find("exports no GetAutomationTypeLibrary"), std::string::npos) << error;
    EXPECT_FALSE(TypeLibrary::Load(hives.dir().file("missing.so"), &error));
    EXPECT_NE(error.find("cannot be loaded"), std::string::npos) << error;
}

} // namespace

/*
 * Checks how GetVarType turns type names into type numbers and how CVariable converts between
 * input text or PropertyValue variants and the text it writes back, depending on its type. It also
 * checks that Equals compares names and that ChangedSinceRead tracks change. ChangedSinceRead
 * compares the current value text with scriptValue, which the caller records together with
 * scriptLine after reading the value.
 */
#include "panel/CVariable.h"
#include "panel/VarTypes.h"

#include <gtest/gtest.h>

using namespace brevik;

namespace {
// Gives each case a fresh variable with only a name and a type set, so no value is carried over
// from the case before.
CVariable OfType(int type)
{
    CVariable v;
    v.name = "V";
    v.type = type;
    return v;
}
} // namespace

TEST(GetVarType, MatchesTheNamesWithoutRegardToCase)
{
    struct Case {
        const char* text;
        int type;
    } cases[] = {
        {"BOOL", VAR_BOOL}, {"bool_yn", VAR_BOOL_YN}, {"Bool_Of", VAR_BOOL_OF}, {"TEXT", VAR_TEXT},
        {"int", VAR_INT},   {"IPADDR", VAR_IPADDR},   {"List", VAR_LIST},       {"PATH", VAR_PATH},
        {"", VAR_UNKNOWN},  {" BOOL", VAR_UNKNOWN},   {"FLOAT", VAR_UNKNOWN},   {"BOOLX", VAR_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetVarType(c.text), c.type) << c.text;
}

TEST(CVariable, SetValueFromStringAndGetValueStringByType)
{
    struct Case {
        int type;
        const char* text;
        const char* written;
    } cases[] = {
        {VAR_BOOL, "true", "TRUE"},        {VAR_BOOL, "yes", "FALSE"},       {VAR_BOOL_YN, "yes", "YES"},
        {VAR_BOOL_YN, "TRUE", "NO"},       {VAR_BOOL_OF, "On", "ON"},        {VAR_BOOL_OF, "1", "OFF"},
        {VAR_INT, "-5", "-5"},             {VAR_INT, "  42 apples", "42"},   {VAR_INT, "0x1F", "0"},
        {VAR_INT, "", "0"},                {VAR_TEXT, " a b ", " a b "},     {VAR_IPADDR, "10.0.0.1", "10.0.0.1"},
        {VAR_LIST, "a&b", "a&b"},          {VAR_PATH, "/opt/app", "/opt/app"},
        // An unknown type keeps its text like TEXT, so nothing read is lost on the way back.
        {VAR_UNKNOWN, "kept", "kept"},
        {42, "dropped", ""},
    };
    for (const Case& c : cases) {
        CVariable v = OfType(c.type);
        v.SetValueFromString(c.text);
        EXPECT_EQ(v.GetValueString(), c.written) << c.type << " " << c.text;
    }
}

TEST(CVariable, SetValueFromVariantByKindAndType)
{
    struct Case {
        int type;
        // textValue is set to "old" first, so every row shows that the variant replaced it. An
        // empty variant leaves TEXT empty, and 5000000000 is clamped to 2147483647.
        PropertyValue value;
        const char* written;
    } cases[] = {
        {VAR_INT, std::int64_t{42}, "42"},
        {VAR_INT, std::string("17 dogs"), "17"},
        {VAR_INT, true, "1"},
        {VAR_INT, std::int64_t{5000000000}, "2147483647"},
        {VAR_BOOL_YN, std::string("on"), "YES"},
        {VAR_BOOL_OF, std::int64_t{0}, "OFF"},
        {VAR_BOOL, std::uint64_t{3}, "TRUE"},
        {VAR_TEXT, std::int64_t{-3}, "-3"},
        {VAR_TEXT, false, "False"},
        {VAR_LIST, std::string("hdmi"), "hdmi"},
        {VAR_TEXT, PropertyValue{}, ""},
        {VAR_UNKNOWN, std::string("text"), "text"},
    };
    for (const Case& c : cases) {
        CVariable v = OfType(c.type);
        v.textValue = "old";
        v.SetValueFromVariant(c.value);
        EXPECT_EQ(v.GetValueString(), c.written) << c.type << " " << c.written;
    }
}

TEST(CVariable, EqualsComparesNamesWithoutRegardToCase)
{
    CVariable v = OfType(VAR_TEXT);
    v.name = "IPADDR";
    EXPECT_TRUE(v.Equals("ipaddr"));
    // Case is ignored but spaces are not.
    EXPECT_FALSE(v.Equals("IPADDR "));
}

TEST(CVariable, KnowsWhetherItsValueChangedSinceItWasRead)
{
    CVariable v = OfType(VAR_INT);
    EXPECT_FALSE(v.ChangedSinceRead()); // read from no line
    // "0x10" reads as 0, so scriptValue becomes "0". Setting 0 again matches it, and only 16
    // differs.
    v.SetValueFromString("0x10");
    v.scriptLine = 3;
    v.scriptValue = v.GetValueString();
    EXPECT_FALSE(v.ChangedSinceRead());
    v.SetValueFromVariant(std::int64_t{0}); // the same value again is no change
    EXPECT_FALSE(v.ChangedSinceRead());
    v.SetValueFromVariant(std::int64_t{16});
    EXPECT_TRUE(v.ChangedSinceRead());
}

/*
 * Keeps a named script variable's value in one of three fields chosen by its type: boolean types
 * in boolValue, VAR_INT in intValue, and text-like types in textValue. Values arrive as text or as
 * a PropertyValue, and GetValueString turns them back into text, writing each boolean type with
 * its own words. Names match without regard to case.
 */
#include "panel/CVariable.h"

#include "panel/PanelHelpers.h"
#include "panel/VarTypes.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <climits>

namespace brevik {

namespace {

// The words a flag of each boolean type is written as: true first.
struct BoolWords {
    const char* yes;
    const char* no;
};

const BoolWords* WordsOf(int type)
{
    static const BoolWords words[] = {{"TRUE", "FALSE"}, {"YES", "NO"}, {"ON", "OFF"}};
    // Indexes by type - VAR_BOOL, so the table follows the enum order from VAR_BOOL to
    // VAR_BOOL_OF.
    if (type >= VAR_BOOL && type <= VAR_BOOL_OF)
        return &words[type - VAR_BOOL];
    return nullptr;
}

// Texts of an unknown type are kept like TEXT, so a value read from the script survives.
bool HoldsText(int type)
{
    return type == VAR_UNKNOWN || type == VAR_TEXT || type == VAR_IPADDR || type == VAR_LIST || type == VAR_PATH;
}

} // namespace

bool CVariable::Equals(std::string_view text) const
{
    return platform::equalsNoCase(name, text);
}

void CVariable::SetValueFromString(std::string_view text)
{
    if (const BoolWords* words = WordsOf(type))
        boolValue = platform::equalsNoCase(text, words->yes);
    else if (type == VAR_INT)
        intValue = LeadingInteger(text);
    else if (HoldsText(type))
        textValue = std::string(text);
    else {
        // For any other type all three fields are cleared.
        boolValue = false;
        intValue = 0;
        textValue.clear();
    }
}

void CVariable::SetValueFromVariant(const PropertyValue& value)
{
    std::string text;
    int number = 0;
    bool flag = false;
    if (const auto* s = std::get_if<std::int64_t>(&value)) {
        text = VariantToString(value);
        number = static_cast<int>(std::clamp<std::int64_t>(*s, INT_MIN, INT_MAX));
        flag = *s != 0;
    } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
        text = VariantToString(value);
        number = static_cast<int>(std::min<std::uint64_t>(*u, INT_MAX));
        flag = *u != 0;
    } else if (const auto* str = std::get_if<std::string>(&value)) {
        text = *str;
        number = LeadingInteger(*str);
        // True for YES, ON or TRUE in any case, whatever the variable's own words are.
        flag = platform::equalsNoCase(*str, "YES") || platform::equalsNoCase(*str, "ON") || platform::equalsNoCase(*str, "TRUE");
    } else if (const auto* b = std::get_if<bool>(&value)) {
        text = VariantToString(value);
        number = *b ? 1 : 0;
        flag = *b;
    }

    // A variant of any other kind assigns empty text, 0 or false. A type that holds none of the
    // three leaves its fields as they were.
    if (WordsOf(type))
        boolValue = flag;
    else if (type == VAR_INT)
        intValue = number;
    else if (HoldsText(type))
        textValue = text;
}

std::string CVariable::GetValueString() const
{
    if (const BoolWords* words = WordsOf(type))
        return boolValue ? words->yes : words->no;
    if (type == VAR_INT)
        return std::to_string(intValue);
    if (HoldsText(type))
        return textValue;
    // Other types give empty text.
    return {};
}

} // namespace brevik

// One variable of the board's environment: its definition from the map (name, type, texts,
// section, allowed values), its typed value, and where in the script it was read from, so
// that the writer touches only the line of a variable whose value was changed.
#pragma once

#include "panel/PropertyValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace brevik {

class CVariable {
public:
    std::string name;
    int type = 0;
    std::string description;
    int section = -1;
    int subsection = -1;
    bool boolValue = false;
    int intValue = 0;
    std::string textValue;
    std::vector<std::string> values; // allowed values of a LIST, in map order

    // The script line this variable was read from (0-based; -1 when none), which of the
    // variables that line sets or exports it is, that line as it was read, and the value's
    // text form right after reading.
    int scriptLine = -1;
    int scriptEntry = 0;
    std::string scriptText;
    std::string scriptValue;
    // The line that holds the value, where a new one is written, with its text as read: the
    // variable's own line, or for an "export NAME" the earlier line that set the value.
    int valueLine = -1;
    std::string valueText;
    // Why the board's shell does not run that line as this assignment (a commented-out line,
    // "export" inside prose); empty for a live setting.
    std::string inactiveReason;
    // Why the value cannot be rewritten on that line; such a value is never written.
    std::string readOnlyReason;
    // The value is the script's own shell text, in which the board's shell expands something
    // ($NAME, $(...) ...): what the user edits there is shell text too, and is written so.
    bool shellText = false;

    // True when name equals the text without regard to case.
    bool Equals(std::string_view text) const;

    // Sets the value from a text read from the script.
    void SetValueFromString(std::string_view text);
    // Sets the value from what the property grid holds.
    void SetValueFromVariant(const PropertyValue& value);
    // The value as it is written into the script.
    std::string GetValueString() const;

    // True when the value differs from the one read from the script line.
    bool ChangedSinceRead() const { return scriptLine >= 0 && GetValueString() != scriptValue; }
    bool IsReadOnly() const { return !readOnlyReason.empty(); }
};

} // namespace brevik

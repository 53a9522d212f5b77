#include "panel/CVarsMap.h"

#include "panel/ExportLine.h"
#include "panel/PanelHelpers.h"
#include "panel/VarTypes.h"
#include "panel/XmlElement.h"
#include "panel/ReplaceFile.h"
#include "platform/FileHelpers.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace brevik {

namespace {

// The map's look-ups: the first entry that matches is copied out.
template <class T, class Match>
MapResult CopyFirst(const std::vector<T>& entries, Match match, T& out)
{
    for (const T& entry : entries) {
        if (match(entry)) {
            out = entry;
            return MAP_DONE;
        }
    }
    return MAP_NOT_FOUND;
}

constexpr std::string_view kSourceMissing = "Source file doesn't exists.\nFull Path: %s";
constexpr std::string_view kCannotOpen = "Cannot open a file:\n%s\nError description: %s";

// The lines of a file without their line ends (LF, CR LF, or a CR left at the end of the
// last line); a last line without a line end counts, an empty rest after the last LF does not.
std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        std::string_view line = bytes.substr(start, (end == std::string_view::npos ? bytes.size() : end) - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

std::string TextOf(const XmlElement* element)
{
    return element ? element->GetTextValue() : std::string();
}

int NumberOf(const XmlElement* element)
{
    return LeadingInteger(TextOf(element));
}

// Allowed values go into the script as they are meant, so they are kept decoded.
std::string DecodedTextOf(const XmlElement* element)
{
    XmlTextOptions plain;
    plain.encodeEntities = false;
    return element->GetTextValue(plain);
}

// Why the bytes of a map are no text (a control character no document holds); empty when they are.
std::string NotAText(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", c);
            return FillText("The file is not a text: it holds the byte %s at offset %s.", {hex, std::to_string(i)});
        }
    }
    return {};
}

// What keeps a parsed map from being one whole document: no element at all, or anything but
// comments and processing instructions behind the root. Empty when nothing does.
std::string NotAWholeDocument(std::string_view text, const XmlElement& root, std::optional<size_t> end)
{
    if (root.name.empty() || !end)
        return "The file holds no element.";
    for (size_t pos = *end; pos < text.size();) {
        if (IsWhiteSpace(text[pos])) {
            ++pos;
            continue;
        }
        const std::string_view rest = text.substr(pos);
        const std::string_view close = rest.rfind("<!--", 0) == 0 ? "-->" : rest.rfind("<?", 0) == 0 ? "?>" : "";
        const size_t closed = close.empty() ? std::string_view::npos : rest.find(close, 2);
        if (closed == std::string_view::npos)
            return FillText("Something other than a comment follows </%s>.", {root.name});
        pos += closed + close.size();
    }
    return {};
}

constexpr int kIconCount = 5;
// Loose variables of the script, which the map does not describe, go to this section.
constexpr int kUnknownSection = 5;

} // namespace

MapResult CVarsMap::Fail(MapResult result, std::string text)
{
    errorText = std::move(text);
    return result;
}

MapResult CVarsMap::LoadMap(const std::string& path)
{
    errorText.clear();
    if (!FileExists(path))
        return Fail(MAP_FILE_MISSING, FillText(kSourceMissing, {path}));
    std::string bytes, error;
    if (!ReadFileBytes(path, bytes, &error))
        return Fail(MAP_CANNOT_OPEN, FillText(kCannotOpen, {path, error}));
    std::string text;
    for (std::string_view line : SplitLines(bytes))
        text += line;

    XmlElement root;
    XmlParseOptions options;
    options.requireWholeText = true;
    std::string problem = NotAText(bytes);
    std::optional<size_t> end;
    if (problem.empty())
        end = root.Parse(text, 0, options);
    if (problem.empty())
        problem = options.hasError ? options.errorText : NotAWholeDocument(text, root, end);
    if (!problem.empty())
        return Fail(MAP_FILE_BAD, FillText("MAP file has errors.\nError description: %s", {problem}));

    const std::string wrongData = "MAP file has wrong data.";
    sections.clear();
    for (const XmlElement* element : root.CollectChildElements("section")) {
        const XmlElement* name = element->FindChildElement("name");
        const XmlElement* icon = element->FindChildElement("iconid");
        const XmlAttribute* id = name ? name->FindIdAttribute() : nullptr;
        if (!id || !icon)
            return Fail(MAP_FILE_BAD, wrongData);
        s_Section section;
        section.id = LeadingInteger(id->value);
        section.iconId = NumberOf(icon);
        if (section.iconId < 0 || section.iconId >= kIconCount)
            section.iconId = 0; // there is no picture for any other id
        section.name = TextOf(name);
        section.description = TextOf(element->FindChildElement("description"));
        sections.push_back(section);
    }

    subsections.clear();
    for (const XmlElement* element : root.CollectChildElements("subsection")) {
        const XmlElement* name = element->FindChildElement("name");
        const XmlAttribute* id = name ? name->FindIdAttribute() : nullptr;
        if (!id)
            return Fail(MAP_FILE_BAD, wrongData);
        subsections.push_back(s_SubSection{LeadingInteger(id->value), TextOf(name)});
    }

    definitions.clear();
    for (const XmlElement* element : root.CollectChildElements("variable")) {
        const XmlElement* name = element->FindChildElement("name");
        const XmlElement* type = element->FindChildElement("type");
        const XmlElement* section = element->FindChildElement("section");
        const XmlElement* subsection = element->FindChildElement("subsection");
        if (!name || !type || !section || !subsection)
            return Fail(MAP_FILE_BAD, wrongData);
        CVariable definition;
        definition.name = TextOf(name);
        definition.type = GetVarType(TextOf(type));
        definition.description = TextOf(element->FindChildElement("description"));
        definition.section = NumberOf(section);
        definition.subsection = NumberOf(subsection);
        if (definition.type == VAR_LIST) {
            for (int n = 1;; ++n) {
                const XmlElement* allowed = element->FindChildElement("value" + std::to_string(n));
                if (!allowed)
                    break;
                definition.values.push_back(DecodedTextOf(allowed));
            }
        }
        definitions.push_back(std::move(definition));
    }
    return MAP_DONE;
}

MapResult CVarsMap::GetSection(int id, s_Section& section) const
{
    return CopyFirst(sections, [id](const s_Section& s) { return s.id == id; }, section);
}

MapResult CVarsMap::GetSubSection(int id, s_SubSection& subsection) const
{
    return CopyFirst(subsections, [id](const s_SubSection& s) { return s.id == id; }, subsection);
}

MapResult CVarsMap::FindVariable(std::string_view name, CVariable& variable) const
{
    return CopyFirst(definitions, [name](const CVariable& v) { return v.Equals(name); }, variable);
}

MapResult CVarsMap::ReadScript(const std::string& path, std::vector<CVariable>& variables)
{
    errorText.clear();
    if (!FileExists(path))
        return Fail(MAP_FILE_MISSING, FillText(kSourceMissing, {path}));
    std::string bytes, error;
    if (!ReadFileBytes(path, bytes, &error))
        return Fail(MAP_CANNOT_OPEN, FillText(kCannotOpen, {path, error}));

    std::vector<CVariable> read;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    const std::vector<std::vector<ExportLine>> parsedLines = ParseScriptLines(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t entry = 0; entry < parsedLines[i].size(); ++entry) {
            const ExportLine& parsed = parsedLines[i][entry];
            CVariable variable;
            if (FindVariable(parsed.name, variable) != MAP_DONE) {
                variable.name = parsed.name;
                variable.type = VAR_TEXT;
                variable.description = parsed.name;
                variable.section = kUnknownSection;
                variable.subsection = -1;
            }
            variable.SetValueFromString(parsed.value);
            variable.scriptLine = static_cast<int>(i);
            variable.scriptEntry = static_cast<int>(entry);
            variable.scriptText = std::string(lines[i]);
            variable.scriptValue = variable.GetValueString();
            variable.valueLine = static_cast<int>(parsed.valueLine);
            variable.valueText = std::string(lines[parsed.valueLine]);
            variable.inactiveReason = parsed.inactiveReason;
            variable.readOnlyReason = parsed.readOnlyReason;
            variable.shellText = parsed.shellText;
            read.push_back(std::move(variable));
        }
    }
    variables = std::move(read);
    return MAP_DONE;
}

namespace {

// The variable of the script as it is now that a variable was read from; none when that line,
// or the line that held its value, is no longer the one read (the file was edited meanwhile,
// and writing by position would hit the wrong place).
const ExportLine* VariableNow(const CVariable& variable, const std::vector<std::string_view>& lines,
                              const std::vector<std::vector<ExportLine>>& parsedLines)
{
    const auto line = static_cast<size_t>(variable.scriptLine);
    const auto entry = static_cast<size_t>(variable.scriptEntry);
    if (variable.scriptLine < 0 || line >= lines.size() || lines[line] != variable.scriptText ||
        variable.scriptEntry < 0 || entry >= parsedLines[line].size())
        return nullptr;
    const ExportLine& now = parsedLines[line][entry];
    if (!variable.Equals(now.name) || static_cast<int>(now.valueLine) != variable.valueLine ||
        lines[now.valueLine] != variable.valueText)
        return nullptr;
    return &now;
}

} // namespace

MapResult CVarsMap::WriteScript(const std::string& path, std::vector<CVariable>& variables)
{
    errorText.clear();
    if (!FileExists(path))
        return Fail(MAP_FILE_MISSING, FillText("Destination file doesn't exists.\nFull Path: %s", {path}));
    std::string bytes, error;
    if (!ReadFileBytes(path, bytes, &error))
        return Fail(MAP_CANNOT_OPEN, FillText(kCannotOpen, {path, error}));

    const std::vector<std::string_view> lines = SplitLines(bytes);
    const std::vector<std::vector<ExportLine>> parsedLines = ParseScriptLines(lines);
    // A new value goes to the place that holds it; several rows may show one place (an
    // "export NAME" and the assignment it exports).
    struct Edit {
        const ExportLine* place;
        std::string value;
        std::vector<size_t> rows;
    };
    std::vector<Edit> edits;
    for (size_t k = 0; k < variables.size(); ++k) {
        const CVariable& variable = variables[k];
        // A value that this line cannot hold on its own is never written.
        if (!variable.ChangedSinceRead() || variable.IsReadOnly())
            continue;
        const ExportLine* place = VariableNow(variable, lines, parsedLines);
        if (!place || !place->readOnlyReason.empty())
            return Fail(MAP_CANNOT_OPEN,
                        FillText("The file was changed since it was read; nothing was written.\nFull Path: %s", {path}));
        const std::string value = variable.GetValueString();
        if (HasLineBreak(value))
            return Fail(MAP_CANNOT_OPEN,
                        FillText("The value of %s holds a line break, which a script line cannot hold; nothing was "
                                 "written.\nFull Path: %s",
                                 {variable.name, path}));
        auto same = std::find_if(edits.begin(), edits.end(), [&](const Edit& e) {
            return e.place->valueLine == place->valueLine && e.place->valueBegin == place->valueBegin;
        });
        if (same == edits.end()) {
            edits.push_back(Edit{place, value, {k}});
        } else if (same->value == value) {
            same->rows.push_back(k);
        } else {
            return Fail(MAP_CANNOT_OPEN,
                        FillText("Two rows of %s give the value set on line %s two different values, \"%s\" and \"%s\"; "
                                 "nothing was written.\nFull Path: %s",
                                 {variable.name, std::to_string(place->valueLine + 1), same->value, value, path}));
        }
    }

    // Right to left on each line, so that the places of the values before an edit stay valid.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.place->valueLine != b.place->valueLine ? a.place->valueLine < b.place->valueLine
                                                        : a.place->valueBegin > b.place->valueBegin;
    });
    std::vector<std::string> written(lines.begin(), lines.end());
    std::vector<bool> saved(variables.size(), false);
    for (const Edit& edit : edits) {
        std::optional<std::string> text = FormatExportLine(written[edit.place->valueLine], *edit.place, edit.value);
        if (!text)
            return Fail(MAP_CANNOT_OPEN,
                        FillText("The value of %s is shell text that the board's shell may not read as one whole "
                                 "value (a quote, substitution or comment in it may run on past it, or a "
                                 "substitution may not expand); nothing was written.\nFull Path: %s",
                                 {variables[edit.rows.front()].name, path}));
        written[edit.place->valueLine] = std::move(*text);
        for (size_t k : edit.rows)
            saved[k] = true;
    }

    std::string out;
    out.reserve(bytes.size() + 64);
    for (const std::string& line : written) {
        out += line;
        out += '\n';
    }
    bool cannotOpen = false;
    if (out != bytes && !ReplaceFileContents(path, out, &error, &cannotOpen))
        return Fail(MAP_CANNOT_OPEN,
                    cannotOpen ? FillText(kCannotOpen, {path, error}) : platform::cannotWriteFileText(path, error));

    // Every variable read from a line as it was takes that line as now written: a variable
    // saved shows its value as now written (shell text with the escapes it was written with),
    // and so does one that shares the place of a value saved (an "export NAME" of an
    // assignment just rewritten, the assignment of an "export NAME" just edited), so that
    // setting the old value again is a change that gets written. Only a change that was not
    // written (a read-only value) is kept.
    const std::vector<std::string_view> now(written.begin(), written.end());
    const std::vector<std::vector<ExportLine>> reparsed = ParseScriptLines(now);
    for (size_t k = 0; k < variables.size(); ++k) {
        CVariable& variable = variables[k];
        const auto line = static_cast<size_t>(variable.scriptLine);
        const auto entry = static_cast<size_t>(variable.scriptEntry);
        if (variable.scriptLine < 0 || line >= lines.size() || lines[line] != variable.scriptText ||
            variable.scriptEntry < 0 || entry >= reparsed[line].size())
            continue;
        const ExportLine& parsed = reparsed[line][entry];
        variable.scriptText = written[line];
        variable.valueLine = static_cast<int>(parsed.valueLine);
        variable.valueText = written[parsed.valueLine];
        if (!saved[k] && variable.ChangedSinceRead())
            continue;
        variable.SetValueFromString(parsed.value);
        variable.shellText = parsed.shellText;
        variable.scriptValue = variable.GetValueString();
    }
    return MAP_DONE;
}

} // namespace brevik

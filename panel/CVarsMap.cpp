#include "panel/CVarsMap.h"

#include "panel/ExportLine.h"
#include "panel/PanelHelpers.h"
#include "panel/VarTypes.h"
#include "panel/XmlElement.h"
#include "panel/ReplaceFile.h"
#include "platform/FileHelpers.h"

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
    const std::vector<std::optional<ExportLine>> parsedLines = ParseScriptLines(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!parsedLines[i])
            continue;
        const ExportLine& parsed = *parsedLines[i];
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
        variable.scriptText = std::string(lines[i]);
        variable.scriptValue = variable.GetValueString();
        variable.inactiveReason = parsed.inactiveReason;
        variable.readOnlyReason = parsed.readOnlyReason;
        variable.shellText = parsed.shellText;
        read.push_back(std::move(variable));
    }
    variables = std::move(read);
    return MAP_DONE;
}

MapResult CVarsMap::WriteScript(const std::string& path, std::vector<CVariable>& variables)
{
    errorText.clear();
    if (!FileExists(path))
        return Fail(MAP_FILE_MISSING, FillText("Destination file doesn't exists.\nFull Path: %s", {path}));
    std::string bytes, error;
    if (!ReadFileBytes(path, bytes, &error))
        return Fail(MAP_CANNOT_OPEN, FillText(kCannotOpen, {path, error}));

    const std::vector<std::string_view> lines = SplitLines(bytes);
    const std::vector<std::optional<ExportLine>> parsedLines = ParseScriptLines(lines);
    std::vector<std::string> written(lines.begin(), lines.end());
    std::vector<bool> rewritten(lines.size(), false);
    std::vector<size_t> changed;
    for (size_t k = 0; k < variables.size(); ++k) {
        const CVariable& variable = variables[k];
        // A value that this line cannot hold on its own is never written.
        if (!variable.ChangedSinceRead() || variable.IsReadOnly())
            continue;
        const size_t line = static_cast<size_t>(variable.scriptLine);
        // Values go back by position; if that line is no longer the one read, the file was
        // edited meanwhile and writing by position would hit the wrong line.
        if (line >= lines.size() || lines[line] != variable.scriptText || !parsedLines[line] ||
            !parsedLines[line]->readOnlyReason.empty())
            return Fail(MAP_CANNOT_OPEN,
                        FillText("The file was changed since it was read; nothing was written.\nFull Path: %s", {path}));
        const std::string value = variable.GetValueString();
        if (HasLineBreak(value))
            return Fail(MAP_CANNOT_OPEN,
                        FillText("The value of %s holds a line break, which a script line cannot hold; nothing was "
                                 "written.\nFull Path: %s",
                                 {variable.name, path}));
        if (rewritten[line])
            continue;
        std::optional<std::string> text = FormatExportLine(lines[line], *parsedLines[line], value);
        if (!text)
            return Fail(MAP_CANNOT_OPEN,
                        FillText("The value of %s is shell text that the board's shell may not read as one whole "
                                 "value (a quote, substitution or comment in it may run on past it, or a "
                                 "substitution may not expand); nothing was written.\nFull Path: %s",
                                 {variable.name, path}));
        written[line] = std::move(*text);
        rewritten[line] = true;
        changed.push_back(k);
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

    std::vector<bool> saved(variables.size(), false);
    for (size_t k : changed) {
        variables[k].scriptText = written[static_cast<size_t>(variables[k].scriptLine)];
        saved[k] = true;
    }
    // Each variable saved shows its line as now written (shell text with the escapes it was
    // written with). A line left as it was may now give the board another value: an
    // "export NAME" of an assignment just rewritten exports the new value. Such a variable
    // shows that value from now on, so that setting the old one again is a change that gets
    // written.
    const std::vector<std::string_view> now(written.begin(), written.end());
    const std::vector<std::optional<ExportLine>> reparsed = ParseScriptLines(now);
    for (size_t k = 0; k < variables.size(); ++k) {
        CVariable& variable = variables[k];
        const size_t line = static_cast<size_t>(variable.scriptLine);
        if (variable.scriptLine < 0 || line >= written.size() || written[line] != variable.scriptText ||
            !reparsed[line] || (!saved[k] && (rewritten[line] || variable.ChangedSinceRead())))
            continue;
        variable.SetValueFromString(reparsed[line]->value);
        variable.shellText = reparsed[line]->shellText;
        variable.scriptValue = variable.GetValueString();
    }
    return MAP_DONE;
}

} // namespace brevik

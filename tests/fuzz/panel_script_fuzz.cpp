// Fuzzes the board script's line parser, reader and writer: any script reads without a
// crash, with no map or with the kit's varsmap.xml loaded (which types the variables it
// names; the length of the input chooses, so that each input is read and written once); every variable line that may be rewritten reads back as any value written into it (a
// line of shell text, as the text that writes it again);
// and a write with every value changed keeps every other line (and every line that may not
// be rewritten) exactly as it was: only the lines that hold the values change.
#include "tests/fuzz/FuzzWorkFolder.h"

#include "panel/CVarsMap.h"
#include "panel/ExportLine.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace brevik;

namespace {

// Values the panel might be given: plain, spaced, quoted, and the shell's special characters.
const char* const kValues[] = {
    "", "plain", "two words", "a;b&c|d", "$(reboot)", "`id`", "\"", "'", "\\", "#x", "=", "a=b#c", "<>()", "*?[~",
};

// The lines of a script; the reader takes a CR before the LF as part of the line end.
std::vector<std::string> Lines(const std::string& bytes, bool dropCr)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (dropCr && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Reads the script with the map, writes every value changed and checks what was written.
void checkWriteBack(CVarsMap& map, const std::string& path, const std::string& bytes, const std::vector<std::string>& lines)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<CVariable> variables;
    if (map.ReadScript(path, variables) != MAP_DONE)
        std::abort();
    // Shell text is edited around what the shell expands in it, as a user edits it; a text
    // that the shell may not read as one whole word is refused whole (QuoteShellText says
    // which), and so is one that holds a CR from inside its line, which no line can hold
    // again; the script is left as it was. Rows that show one value (an "export NAME" and the
    // assignment it exports: one line and one name) are given one new value.
    bool lineBreak = false;
    for (size_t k = 0; k < variables.size(); ++k) {
        const size_t pick = (static_cast<size_t>(variables[k].valueLine) + variables[k].name.size()) %
                            (sizeof kValues / sizeof *kValues);
        variables[k].SetValueFromVariant(variables[k].shellText ? variables[k].GetValueString() + "/x"
                                                                : std::string(kValues[pick]));
        lineBreak = lineBreak || (!variables[k].IsReadOnly() && HasLineBreak(variables[k].GetValueString()));
    }
    if (map.WriteScript(path, variables) != MAP_DONE) {
        std::ifstream in(path, std::ios::binary);
        const bool refused = map.errorText.find(" is shell text that ") != std::string::npos ||
                             (lineBreak && map.errorText.find(" holds a line break") != std::string::npos);
        if (!refused || std::string(std::istreambuf_iterator<char>(in), {}) != bytes)
            std::abort();
        return;
    }

    std::vector<CVariable> reread;
    if (map.ReadScript(path, reread) != MAP_DONE || reread.size() != variables.size())
        std::abort();
    std::ifstream in(path, std::ios::binary);
    // Written back, every line ends with a bare LF and keeps its bytes.
    const std::vector<std::string> written = Lines(std::string(std::istreambuf_iterator<char>(in), {}), false);
    if (written.size() != lines.size())
        std::abort();
    std::vector<bool> isVariable(lines.size(), false);
    for (size_t k = 0; k < variables.size(); ++k) {
        if (variables[k].IsReadOnly())
            continue;
        if (reread[k].GetValueString() != variables[k].GetValueString() || reread[k].scriptLine != variables[k].scriptLine)
            std::abort();
        isVariable[static_cast<size_t>(variables[k].valueLine)] = true;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!isVariable[i] && written[i] != lines[i])
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(bytes, true);

    for (size_t i = 0; i < lines.size(); ++i) {
        ExportLine parsed;
        if (!ParseExportLine(lines[i], parsed) || !parsed.readOnlyReason.empty())
            continue;
        const char* value = kValues[i % (sizeof kValues / sizeof *kValues)];
        const std::optional<std::string> written = FormatExportLine(lines[i], parsed, value);
        if (!written) {
            if (!parsed.shellText)
                std::abort();
            continue;
        }
        ExportLine again;
        if (!ParseExportLine(*written, again) || again.name != parsed.name)
            std::abort();
        // A plain value reads back as written; shell text reads back as the text that writes
        // the same line again.
        if (!parsed.shellText ? again.value != value
                              : again.shellText && FormatExportLine(*written, again, again.value) != written)
            std::abort();
    }

    static const std::string path = fuzz::WorkFolder() + "/script.sh";
    static CVarsMap kitMap = [] {
        CVarsMap map;
        if (map.LoadMap(TESSALY_KIT_MAP) != MAP_DONE || map.definitions.empty())
            std::abort();
        return map;
    }();
    CVarsMap noMap;
    checkWriteBack(size % 2 ? kitMap : noMap, path, bytes, lines);
    return 0;
}

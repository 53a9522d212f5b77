/*
 * Reads and writes the REGEDIT4 text of one hive. Parser walks the lines once, keeping the key
 * that the last key line opened and adding each value line's value to it. It records where every
 * key line and value lies, and collects problems with line numbers instead of stopping. The
 * writers produce the standard form: the header, a blank line, then each key's line, its values
 * and a blank line. Sub-keys follow their parent, and the root appears only when it holds values.
 */
#include "platform/RegFileFormat.h"

#include "platform/HexDigit.h"
#include "platform/StringHelpers.h"

#include <cstdio>

namespace platform {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kBlanks = " \t";

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
// False when the closing quote is missing.
bool readQuoted(std::string_view s, size_t& pos, std::string& out)
{
    // Skips the opening quote. Only \\, \", \n and \r are escapes; "\t" stays as the two
    // characters backslash and t, which appendQuoted writes back as "\\t".
    ++pos;
    while (pos < s.size()) {
        char c = s[pos++];
        if (c == '"')
            return true;
        if (c == '\\' && pos < s.size()) {
            char e = s[pos++];
            switch (e) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: out += '\\'; out += e; break; // not an escape: kept as written
            }
            continue;
        }
        out += c;
    }
    return false;
}

bool parseDword(std::string_view digits, uint32_t& out)
{
    // At most 8 digits, so the value fits in 32 bits: "ffffffff" gives 4294967295 and "100000000"
    // is refused.
    if (digits.empty() || digits.size() > 8)
        return false;
    out = 0;
    for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0)
            return false;
        out = out << 4 | static_cast<uint32_t>(d);
    }
    return true;
}

bool parseHexList(std::string_view list, std::string& out)
{
    // Blanks are dropped first, so "0a, ff" becomes "0a,ff" and gives the bytes 0x0A and 0xFF; an
    // empty list is zero bytes.
    std::string packed;
    for (char c : list)
        if (c != ' ' && c != '\t')
            packed += c;
    if (packed.empty())
        return true;
    size_t start = 0;
    while (true) {
        size_t end = packed.find(',', start);
        std::string_view item = std::string_view(packed).substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Each item holds one or two hex digits; an empty item, as from a trailing comma or ",,",
        // fails the whole list.
        if (item.empty() || item.size() > 2)
            return false;
        int value = 0;
        for (char c : item) {
            int d = hexDigit(c);
            if (d < 0)
                return false;
            value = value * 16 + d;
        }
        out += static_cast<char>(value);
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

class Parser {
public:
    Parser(std::string_view text, std::string_view rootName) : lines_(splitLines(text)), root_(rootName) {}

    RegFileContents run()
    {
        size_t i = 0;
        // Leading blank lines are skipped. A first line other than the header is reported and then
        // read as an ordinary line, since i stays on it.
        while (i < lines_.size() && trimmed(lines_[i], kBlanks).empty())
            ++i;
        if (i < lines_.size()) {
            if (trimmed(lines_[i], kBlanks) == kHeader)
                ++i;
            else
                problem(i, "the file does not begin with \"REGEDIT4\"");
        }
        for (; i < lines_.size(); ++i) {
            std::string_view line = trimmed(lines_[i], kBlanks);
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[')
                keyLine(i, line);
            else if (line.front() == '"' || line.front() == '@')
                valueLine(i, line);
            else
                problem(i, "broken line (neither a key nor a value)");
        }
        return std::move(out_);
    }

private:
    // Reported line numbers are 1-based.
    void problem(size_t index, std::string what) { out_.problems.push_back({static_cast<int>(index + 1), std::move(what)}); }

    void keyLine(size_t index, std::string_view line)
    {
        key_ = nullptr;
        skipping_ = true; // the values of a bad key line have nowhere to go
        if (line.back() != ']') {
            problem(index, "broken key line (no closing \"]\")");
            return;
        }
        std::string_view path = line.substr(1, line.size() - 2);
        // The path must be the root name, in any case, either alone or followed by "\": with root
        // R, "[R\A]" passes and "[RA]" is refused.
        if (!startsWithNoCase(path, root_) || (path.size() > root_.size() && path[root_.size()] != '\\')) {
            problem(index, "key outside " + std::string(root_));
            return;
        }
        auto names = splitKeyPath(path.substr(root_.size()));
        if (!names) {
            problem(index, "bad key name");
            return;
        }
        key_ = &out_.tree.create(*names);
        skipping_ = false;
        out_.places.push_back({key_, false, {}, index, index});
    }

    // index is a reference so the loop in run moves past the continuation lines read here.
    void valueLine(size_t& index, std::string_view line)
    {
        size_t pos = 0;
        std::string name;
        if (line.front() == '@') {
            pos = 1;
        } else if (!readQuoted(line, pos, name)) {
            problem(index, "unterminated string");
            return;
        }
        std::string_view rest = trimmed(line.substr(pos), kBlanks);
        if (rest.empty() || rest.front() != '=') {
            problem(index, "broken line (no \"=\" after the value name)");
            return;
        }
        std::string_view data = trimmed(rest.substr(1), kBlanks);
        size_t first = index;
        std::string joined;
        // Only hex: data is continued. The lines are joined before the skip and key checks, so
        // continuation lines of a dropped value are consumed instead of being reported as broken
        // lines.
        if (startsWithNoCase(data, "hex:")) {
            // A long list goes on after a trailing backslash.
            joined = data;
            while (!joined.empty() && joined.back() == '\\' && index + 1 < lines_.size()) {
                joined.pop_back();
                joined += trimmed(lines_[++index], kBlanks);
            }
            data = joined;
        }
        if (skipping_)
            return;
        // Only value lines before the first key line reach here; after a bad key line, skipping_
        // drops values silently.
        if (!key_) {
            problem(first, "value outside any key");
            return;
        }
        RegValue value;
        value.name = std::move(name);
        if (!readData(first, data, value))
            return;
        // The place spans from the line holding the name to the last continuation line.
        out_.places.push_back({key_, true, value.name, first, index});
        key_->setValue(std::move(value));
    }

    bool readData(size_t index, std::string_view data, RegValue& value)
    {
        if (!data.empty() && data.front() == '"') {
            size_t pos = 0;
            value.type = RegType::String;
            if (!readQuoted(data, pos, value.bytes)) {
                problem(index, "unterminated string");
                return false;
            }
            if (!trimmed(data.substr(pos), kBlanks).empty()) {
                problem(index, "broken line (text after the closing quote)");
                return false;
            }
            return true;
        }
        if (startsWithNoCase(data, "dword:")) {
            value.type = RegType::Dword;
            if (!parseDword(data.substr(6), value.dword)) {
                problem(index, "bad dword value \"" + std::string(data.substr(6)) + "\" (1 to 8 hex digits expected)");
                return false;
            }
            return true;
        }
        if (startsWithNoCase(data, "hex:")) {
            value.type = RegType::Binary;
            if (!parseHexList(data.substr(4), value.bytes)) {
                problem(index, "bad hex value (comma-separated hex bytes expected)");
                return false;
            }
            return true;
        }
        // Other typed hex forms are reported by their type tag, the text before ':'.
        if (startsWithNoCase(data, "hex(")) {
            problem(index, "unsupported value type \"" + std::string(data.substr(0, data.find(':'))) + "\"");
            return false;
        }
        problem(index, "unknown value type");
        return false;
    }

    std::vector<std::string_view> lines_;
    std::string_view root_;
    RegFileContents out_;
    RegistryTree::Key* key_ = nullptr;
    bool skipping_ = false;
};

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        switch (c) {
        // The same escapes readQuoted undoes, so a quoted text reads back the same.
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    out += '"';
}

void appendValue(std::string& out, const RegValue& v)
{
    // An empty name is the default value, written as @.
    if (v.name.empty())
        out += '@';
    else
        appendQuoted(out, v.name);
    out += '=';
    char buf[16];
    switch (v.type) {
    case RegType::String:
        appendQuoted(out, v.bytes);
        break;
    case RegType::Dword:
        // Eight lowercase digits with leading zeros: 255 gives "dword:000000ff", and buf's 16
        // bytes hold its 14 characters and the terminator.
        std::snprintf(buf, sizeof buf, "dword:%08x", v.dword);
        out += buf;
        break;
    case RegType::Binary:
        out += "hex:";
        for (size_t i = 0; i < v.bytes.size(); ++i) {
            // Bytes go on one line with no continuation: {0x01, 0xFF} gives "hex:01,ff", and no
            // bytes give "hex:".
            std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", static_cast<unsigned char>(v.bytes[i]));
            out += buf;
        }
        break;
    }
}

void appendKey(std::string& out, const RegistryTree::Key& key, const std::string& path, bool isRoot)
{
    // The root's own line is left out when it has no values; its sub-keys are written either way.
    if (!isRoot || !key.values().empty()) {
        out += '[';
        out += path;
        out += "]\n";
        for (const RegValue& v : key.values()) {
            appendValue(out, v);
            out += '\n';
        }
        out += '\n';
    }
    // Sub-keys follow their parent depth first, each path built from the parent's path and the
    // sub-key's stored name.
    for (const auto& [name, sub] : key.subKeys)
        appendKey(out, *sub, path + "\\" + sub->name, false);
}

} // namespace

RegFileContents parseRegFile(std::string_view text, std::string_view rootName)
{
    return Parser(text, rootName).run();
}

std::string formatRegFile(const RegistryTree& tree, std::string_view rootName)
{
    std::string out(kHeader);
    out += "\n\n";
    appendKey(out, tree.root(), std::string(rootName), true);
    return out;
}

std::string formatRegKeyLine(std::string_view rootName, const std::vector<std::string>& names)
{
    // No line end is added: with root R and names A, B the result is "[R\A\B]".
    std::string out = "[";
    out += rootName;
    for (const std::string& name : names) {
        out += '\\';
        out += name;
    }
    out += ']';
    return out;
}

std::string formatRegValue(const RegValue& value)
{
    std::string out;
    appendValue(out, value);
    return out;
}

} // namespace platform

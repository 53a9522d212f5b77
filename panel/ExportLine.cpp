#include "panel/ExportLine.h"

#include "panel/PanelHelpers.h"

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kExport = "export";

// Characters a POSIX shell takes literally in an unquoted word.
bool IsShellLiteral(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '/' || c == ':' || c == ',' || c == '+' || c == '@' || c == '%';
}

// The position of the quote that closes the one at open, or npos; inside double quotes a
// backslash steps over the next character, as the shell's does.
size_t FindClosingQuote(std::string_view line, size_t open, size_t end)
{
    const char quote = line[open];
    for (size_t i = open + 1; i < end; ++i) {
        if (quote == '"' && line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == quote)
            return i;
    }
    return npos;
}

// The text between double quotes as the shell reads it: a backslash keeps its meaning only
// before $ ` " and itself.
std::string UnescapeDoubleQuoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == '$' || next == '`' || next == '"' || next == '\\') {
                out += next;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Where an unquoted value stops: at a "=" or a "#" that stands outside quotes.
size_t FindRawValueEnd(std::string_view line, size_t begin, size_t end)
{
    for (size_t i = begin; i < end; ++i) {
        char c = line[i];
        if (c == '=' || c == '#')
            return i;
        if (c == '"' || c == '\'') {
            size_t close = FindClosingQuote(line, i, end);
            if (close == npos)
                return end;
            i = close;
        }
    }
    return end;
}

} // namespace

bool ParseExportLine(std::string_view line, ExportLine& parsed)
{
    parsed = ExportLine{};
    const size_t at = line.find(kExport);
    if (at == npos)
        return false;

    size_t p = at + kExport.size();
    size_t end = line.size();
    while (p < end && IsWhiteSpace(line[p]))
        ++p;
    while (end > p && IsWhiteSpace(line[end - 1]))
        --end;
    while (p < end && line[p] == '=') // empty pieces before the name count for nothing
        ++p;
    if (p == end)
        return false;

    size_t eq = line.substr(0, end).find('=', p);
    size_t nameEnd = eq == npos ? end : eq;
    while (p < nameEnd && IsWhiteSpace(line[p]))
        ++p;
    while (nameEnd > p && IsWhiteSpace(line[nameEnd - 1]))
        --nameEnd;
    if (nameEnd == p)
        return false; // nothing names a variable

    ExportLine result;
    result.name = std::string(line.substr(p, nameEnd - p));
    result.plain = TrimWhiteSpace(line.substr(0, at)).empty() && at + kExport.size() < line.size() &&
                   IsWhiteSpace(line[at + kExport.size()]);
    result.valueBegin = result.valueEnd = nameEnd;
    if (eq != npos) {
        result.hasEquals = true;
        size_t q = eq + 1;
        while (q < end && line[q] == '=')
            ++q;
        result.valueBegin = result.valueEnd = q;
        size_t v = q;
        while (v < end && IsWhiteSpace(line[v]))
            ++v;
        size_t close = v < end && (line[v] == '"' || line[v] == '\'') ? FindClosingQuote(line, v, end) : npos;
        // One pair of quotes around the whole value is the shell's, not part of the value.
        if (close != npos && (close + 1 == end || IsWhiteSpace(line[close + 1]) || line[close + 1] == '#' ||
                              line[close + 1] == '=')) {
            std::string_view inner = line.substr(v + 1, close - v - 1);
            result.quote = line[v] == '"' ? ExportQuote::Double : ExportQuote::Single;
            result.value = result.quote == ExportQuote::Double ? UnescapeDoubleQuoted(inner) : std::string(inner);
            result.valueBegin = v;
            result.valueEnd = close + 1;
        } else if (v < end) {
            std::string_view raw = TrimWhiteSpace(line.substr(v, FindRawValueEnd(line, v, end) - v));
            if (!raw.empty()) {
                result.value = std::string(raw);
                result.valueBegin = v;
                result.valueEnd = v + raw.size();
            }
        }
    }
    parsed = std::move(result);
    return true;
}

bool ParseExportLine(std::string_view line, std::string& name, std::string& value)
{
    ExportLine parsed;
    bool ok = ParseExportLine(line, parsed);
    name = std::move(parsed.name);
    value = std::move(parsed.value);
    return ok;
}

bool HasLineBreak(std::string_view value)
{
    return value.find_first_of("\r\n") != npos;
}

std::string QuoteExportValue(std::string_view value, ExportQuote quote)
{
    bool literal = true;
    for (char c : value)
        literal = literal && IsShellLiteral(c);
    if (quote == ExportQuote::None && literal)
        return std::string(value);
    if (quote == ExportQuote::Single && value.find('\'') == npos)
        return "'" + std::string(value) + "'";
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '$' || c == '`' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string FormatExportLine(std::string_view line, const ExportLine& parsed, std::string_view value)
{
    std::string quoted = QuoteExportValue(value, parsed.quote);
    if (parsed.plain)
        return "export " + parsed.name + "=" + quoted;
    std::string out(line.substr(0, parsed.valueBegin));
    if (!parsed.hasEquals)
        out += '=';
    // Written inside the old line, a bare empty value could run into a "=" behind it.
    out += quoted.empty() ? std::string("\"\"") : quoted;
    out += line.substr(parsed.valueEnd);
    return out;
}

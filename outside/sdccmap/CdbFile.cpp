#include "outside/sdccmap/CdbFile.h"

#include <charconv>

namespace sdccmap {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

template <class Number>
bool parseNumber(std::string_view text, Number& out, int base)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "<scope...>$<name>$<level>$<block>": scope 'G', 'F<module>' or 'L<module>.<function>'.
bool parseScopedName(std::string_view id, CdbSymbol& symbol)
{
    std::vector<std::string_view> parts = split(id, '$');
    if (parts.size() < 4 || parts[0].empty())
        return false;
    symbol.scope = parts[0][0];
    if (symbol.scope == 'L') {
        std::size_t dot = parts[0].find('.');
        if (dot == std::string_view::npos)
            return false;
        symbol.function = std::string(parts[0].substr(dot + 1));
    } else if (symbol.scope != 'G' && symbol.scope != 'F') {
        return false;
    }
    symbol.name = std::string(parts[1]);
    return !symbol.name.empty();
}

// The linker's "L:" records.
void addLinkerRecord(CdbFile& file, std::string_view record)
{
    std::size_t colon = record.rfind(':');
    uint32_t address = 0;
    if (colon == std::string_view::npos || !parseNumber(record.substr(colon + 1), address, 16))
        return;
    std::string_view id = record.substr(0, colon);
    std::vector<std::string_view> parts = split(id, '$');
    if ((parts[0] == "C" || parts[0] == "A") && parts.size() >= 3) {
        int line = 0;
        if (parseNumber(parts[2], line, 10))
            (parts[0] == "C" ? file.lines : file.assemblerLines).push_back({std::string(parts[1]), line, address});
        return;
    }
    if (parts.size() < 4)
        return;
    // A function's "G$main$0$0" (or "Fmod$name$0$0") starts it and "XG$main$0$0" ends it;
    // a variable's record carries the same id as its symbol record.
    bool end = !parts[0].empty() && parts[0][0] == 'X';
    std::string_view scope = end ? parts[0].substr(1) : parts[0];
    if ((scope == "G" || (!scope.empty() && scope[0] == 'F')) && parts[2] == "0" && parts[3] == "0") {
        const std::string key = scope == "G" ? std::string(parts[1]) : std::string(scope) + "$" + std::string(parts[1]);
        (end ? file.functionEnds : file.functionStarts)[key] = address;
        return;
    }
    if (!end)
        file.addresses[std::string(id)] = address;
}

} // namespace

std::optional<CdbSymbol> ParseCdbSymbol(std::string_view record, bool isFunction)
{
    std::size_t open = record.find('(');
    std::size_t close = record.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return std::nullopt;
    CdbSymbol symbol;
    symbol.isFunction = isFunction;
    symbol.id = std::string(record.substr(0, open));
    if (!parseScopedName(symbol.id, symbol))
        return std::nullopt;

    // "{2}DA4d,SI:S": the size, the chain of types, the sign.
    std::string_view type = record.substr(open + 1, close - open - 1);
    std::size_t sizeEnd = type.find('}');
    if (type.empty() || type[0] != '{' || sizeEnd == std::string_view::npos
        || !parseNumber(type.substr(1, sizeEnd - 1), symbol.size, 10))
        return std::nullopt;
    std::string_view chain = type.substr(sizeEnd + 1);
    std::size_t sign = chain.rfind(':');
    if (sign != std::string_view::npos) {
        symbol.isUnsigned = chain.substr(sign + 1) == "U";
        chain = chain.substr(0, sign);
    }
    for (std::string_view part : split(chain, ','))
        symbol.chain.emplace_back(part);

    // ",<space>,<onstack>,<stack>[,...][,[r2,r3]]"
    std::string_view rest = record.substr(close + 1);
    std::size_t bracket = rest.find('[');
    if (bracket != std::string_view::npos) {
        std::size_t bracketEnd = rest.find(']', bracket);
        for (std::string_view reg : split(rest.substr(bracket + 1, bracketEnd - bracket - 1), ','))
            symbol.registers.emplace_back(reg);
        rest = rest.substr(0, bracket);
    }
    std::vector<std::string_view> fields = split(rest, ',');
    if (fields.size() < 3 || fields[1].size() != 1)
        return std::nullopt;
    symbol.space = fields[1][0];
    symbol.onStack = fields[2] == "1";
    if (symbol.onStack && !parseNumber(fields[3], symbol.stackOffset, 10))
        return std::nullopt;
    // A function's fields go on: interrupt flag, interrupt number, register bank.
    if (isFunction && fields.size() >= 7)
        parseNumber(fields[6], symbol.registerBank, 10);
    return symbol;
}

std::string FunctionKey(const CdbSymbol& function)
{
    return function.scope == 'F' ? "F" + function.module + "$" + function.name : function.name;
}

namespace {

// "T:F<module>$<name>[({<offset>}<member record>)...]".
void addStructure(CdbFile& file, std::string_view record)
{
    const std::size_t dollar = record.find('$'), open = record.find('[');
    if (dollar == std::string_view::npos || open == std::string_view::npos || open < dollar)
        return;
    CdbStructure structure;
    structure.name = std::string(record.substr(dollar + 1, open - dollar - 1));
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = open + 1; i < record.size(); ++i) {
        if (record[i] == '(' && depth++ == 0)
            start = i + 1;
        else if (record[i] == ')' && --depth == 0) {
            // "{<offset>}S:S$<name>$0_0$0(...),Z,0,0"
            std::string_view member = record.substr(start, i - start);
            const std::size_t close = member.find('}');
            unsigned offset = 0;
            if (member.empty() || member[0] != '{' || close == std::string_view::npos
                || !parseNumber(member.substr(1, close - 1), offset, 10) || member.substr(close + 1, 2) != "S:")
                return;
            std::string_view text = member.substr(close + 3);
            // The member's scope is "S": read it as a global for its name and type.
            std::string global = "G" + std::string(text.substr(1));
            std::optional<CdbSymbol> symbol = ParseCdbSymbol(global, false);
            if (!symbol)
                return;
            structure.members.emplace_back(offset, std::move(*symbol));
        }
    }
    file.structures[structure.name] = std::move(structure);
}

} // namespace

void AddCdbLine(CdbFile& file, std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() < 2 || line[1] != ':')
        return;
    std::string_view record = line.substr(2);
    switch (line[0]) {
    case 'M':
        file.modules.emplace_back(record);
        break;
    case 'S':
    case 'F':
        if (std::optional<CdbSymbol> symbol = ParseCdbSymbol(record, line[0] == 'F')) {
            symbol->module = file.modules.empty() ? std::string() : file.modules.back();
            file.symbols.push_back(std::move(*symbol));
        }
        break;
    case 'L':
        addLinkerRecord(file, record);
        break;
    case 'T':
        addStructure(file, record);
        break;
    default:
        break;
    }
}

} // namespace sdccmap

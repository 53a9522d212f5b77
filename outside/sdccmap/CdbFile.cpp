/*
 * Turns the lines of SDCC's debug file into a CdbFile. AddCdbLine picks a record's kind by its
 * first letter and hands symbol records to ParseCdbSymbol, linker records to addLinkerRecord and
 * structure records to addStructure; these cut their text with split and read numbers with
 * parseNumber. A symbol takes the module of the latest "M:" record, so lines must be added in the
 * file's order. A malformed record adds nothing and returns its error text.
 */
#include "outside/sdccmap/CdbFile.h"

#include <algorithm>
#include <charconv>

namespace sdccmap {

namespace {

// Always returns at least one part, empty parts included: "a$$b" gives "a", "", "b", and "" gives
// one empty part, so callers may read parts[0] unchecked.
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
    // True only when all of text is one number that fits Number; "12x" fails, though from_chars
    // has then already put 12 in out.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "<scope...>$<name>$<level>$<block>": scope 'G', 'F<module>' or 'L<module>.<function>'.
bool parseScopedName(std::string_view id, CdbSymbol& symbol)
{
    std::vector<std::string_view> parts = split(id, '$');
    if (parts.size() < 4 || parts[0].empty())
        return false;
    // Only the first letter decides the scope; the module after 'F', or before a local's '.', is
    // not kept here, since AddCdbLine sets module.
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
std::string addLinkerRecord(CdbFile& file, std::string_view record)
{
    std::size_t colon = record.rfind(':');
    uint32_t address = 0;
    if (colon == std::string_view::npos || !parseNumber(record.substr(colon + 1), address, 16))
        return "a linker record without a hexadecimal address after its last ':'";
    std::string_view id = record.substr(0, colon);
    std::vector<std::string_view> parts = split(id, '$');
    if ((parts[0] == "C" || parts[0] == "A") && parts.size() >= 3) {
        int line = 0;
        // The map keeps a line in 16 bits.
        if (!parseNumber(parts[2], line, 10) || line < 1 || line > 0xFFFF)
            return "a line record whose line is not a number from 1 to 65535";
        (parts[0] == "C" ? file.lines : file.assemblerLines).push_back({std::string(parts[1]), line, address});
        return {};
    }
    if (parts.size() < 4)
        return {}; // of a kind the map does not need
    // A function's "G$main$0$0" (or "Fmod$name$0$0") starts it and "XG$main$0$0" ends it;
    // a variable's record carries the same id as its symbol record.
    bool end = !parts[0].empty() && parts[0][0] == 'X';
    std::string_view scope = end ? parts[0].substr(1) : parts[0];
    // Level and block must both be exactly "0", so a variable such as "G$counter$0_0$0" goes to
    // addresses. Any scope beginning with 'F' counts: "Fdelay$wait$0$0" is keyed "Fdelay$wait",
    // the form FunctionKey gives.
    if ((scope == "G" || (!scope.empty() && scope[0] == 'F')) && parts[2] == "0" && parts[3] == "0") {
        const std::string key = scope == "G" ? std::string(parts[1]) : std::string(scope) + "$" + std::string(parts[1]);
        (end ? file.functionEnds : file.functionStarts)[key] = address;
        return {};
    }
    // Other 'X' records are dropped; the rest are kept under their whole id, the id of the symbol
    // record, a later record of one id replacing an earlier.
    if (!end)
        file.addresses[std::string(id)] = address;
    return {};
}

} // namespace

// Reads the id before the first '(', the type inside the parentheses and the comma fields after
// ')'; the module is left for AddCdbLine to fill in.
std::optional<CdbSymbol> ParseCdbSymbol(std::string_view record, bool isFunction, std::string& error)
{
    auto fail = [&error](const char* what) -> std::optional<CdbSymbol> {
        error = what;
        return std::nullopt;
    };
    std::size_t open = record.find('(');
    std::size_t close = record.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return fail("a symbol record without its type in parentheses");
    CdbSymbol symbol;
    symbol.isFunction = isFunction;
    symbol.id = std::string(record.substr(0, open));
    if (!parseScopedName(symbol.id, symbol))
        return fail("a symbol's name is not <scope>$<name>$<level>$<block>");

    // "{2}DA4d,SI:S": the size, the chain of types, the sign.
    std::string_view type = record.substr(open + 1, close - open - 1);
    std::size_t sizeEnd = type.find('}');
    if (type.empty() || type[0] != '{' || sizeEnd == std::string_view::npos
        || !parseNumber(type.substr(1, sizeEnd - 1), symbol.size, 10))
        return fail("a symbol's type does not begin with its size in braces");
    if (symbol.size > kLargestSpace)
        return fail("a symbol larger than the 64 KB of the largest memory space");
    std::string_view chain = type.substr(sizeEnd + 1);
    // Only "U" after the chain's last ':' marks unsigned; any other text, or no ':', leaves it
    // signed.
    std::size_t sign = chain.rfind(':');
    if (sign != std::string_view::npos) {
        symbol.isUnsigned = chain.substr(sign + 1) == "U";
        chain = chain.substr(0, sign);
    }
    for (std::string_view part : split(chain, ','))
        symbol.chain.emplace_back(part);
    // "DA<n>d" for each dimension, outermost first; a dimension of 0 (an array declared
    // without its size) counts as one element.
    uint64_t elements = 1;
    // Only leading "DA" entries count: "DA4d,DA3d,SC" gives 12 elements, "DA0d,SI" gives 1. The
    // product is checked after every step, so at most 65536 times an unsigned count is multiplied,
    // which 64 bits hold.
    for (std::size_t i = 0; i < symbol.chain.size() && symbol.chain[i].rfind("DA", 0) == 0; ++i) {
        std::string_view dimension = std::string_view(symbol.chain[i]).substr(2);
        if (!dimension.empty() && dimension.back() == 'd')
            dimension.remove_suffix(1);
        unsigned count = 0;
        if (!parseNumber(dimension, count, 10))
            return fail("an array dimension without its number of elements");
        elements *= std::max(1u, count);
        if (elements > kLargestSpace)
            return fail("an array of more elements than the largest memory space holds bytes");
    }
    symbol.elements = static_cast<unsigned>(elements);

    // ",<space>,<onstack>,<stack>[,...][,[r2,r3]]"
    std::string_view rest = record.substr(close + 1);
    // The register list is cut off first so its commas, as in "[r2,r3]", do not split the fields.
    std::size_t bracket = rest.find('[');
    if (bracket != std::string_view::npos) {
        std::size_t bracketEnd = rest.find(']', bracket);
        if (bracketEnd == std::string_view::npos)
            return fail("a symbol's register list without its closing ']'");
        for (std::string_view reg : split(rest.substr(bracket + 1, bracketEnd - bracket - 1), ','))
            symbol.registers.emplace_back(reg);
        rest = rest.substr(0, bracket);
    }
    // The rest begins with a comma, so fields[0] is empty: for ",D,0,0" the space is 'D' and the
    // stack flag "0".
    std::vector<std::string_view> fields = split(rest, ',');
    if (fields.size() < 3 || fields[1].size() != 1)
        return fail("a symbol record without its one-letter address space and its stack flag");
    symbol.space = fields[1][0];
    symbol.onStack = fields[2] == "1";
    if (symbol.onStack && (fields.size() < 4 || !parseNumber(fields[3], symbol.stackOffset, 10)))
        return fail("a symbol on the stack without its offset there");
    // A function's fields go on: interrupt flag, interrupt number, register bank.
    if (isFunction && fields.size() >= 7)
        parseNumber(fields[6], symbol.registerBank, 10);
    return symbol;
}

std::string FunctionKey(const CdbSymbol& function)
{
    // The 'F' key uses the module of the latest "M:" record, so it meets addLinkerRecord's key
    // only when that module is the one written after the record's 'F'.
    return function.scope == 'F' ? "F" + function.module + "$" + function.name : function.name;
}

namespace {

// "T:F<module>$<name>[({<offset>}<member record>)...]".
std::string addStructure(CdbFile& file, std::string_view record)
{
    // The first '$' ends the "F<module>" part and the first '[' begins the members:
    // "Fmain$point[...]" is named "point".
    const std::size_t dollar = record.find('$'), open = record.find('[');
    if (dollar == std::string_view::npos || open == std::string_view::npos || open < dollar)
        return "a structure record without its name and its members in brackets";
    CdbStructure structure;
    structure.name = std::string(record.substr(dollar + 1, open - dollar - 1));
    // depth counts parentheses so a member's own "(type)" stays inside it; a member ends at the
    // ')' that brings depth back to 0, and text between members is skipped.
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
                || !parseNumber(member.substr(1, close - 1), offset, 10) || member.substr(close + 1, 2) != "S:"
                || member.size() < close + 4)
                return "a structure member is not {<offset>}S:<symbol record>";
            // The member's scope is "S": read it as a global for its name and type.
            std::string global = "G" + std::string(member.substr(close + 4));
            std::string error;
            // After "{0}S:S" comes "$x$0_0$0(...)"; with 'G' in front, ParseCdbSymbol reads the
            // member as a global of that name and type.
            std::optional<CdbSymbol> symbol = ParseCdbSymbol(global, false, error);
            if (!symbol)
                return "a structure member: " + error;
            structure.members.emplace_back(offset, std::move(*symbol));
        }
    }
    file.structures[structure.name] = std::move(structure);
    return {};
}

} // namespace

std::string AddCdbLine(CdbFile& file, std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Lines not of the "<letter>:" form, empty ones too, pass without error.
    if (line.size() < 2 || line[1] != ':')
        return {};
    std::string_view record = line.substr(2);
    switch (line[0]) {
    case 'M':
        file.modules.emplace_back(record);
        return {};
    case 'S':
    case 'F': {
        std::string error;
        std::optional<CdbSymbol> symbol = ParseCdbSymbol(record, line[0] == 'F', error);
        if (!symbol)
            return error;
        symbol->module = file.modules.empty() ? std::string() : file.modules.back();
        file.symbols.push_back(std::move(*symbol));
        return {};
    }
    case 'L':
        return addLinkerRecord(file, record);
    case 'T':
        return addStructure(file, record);
    default:
        return {};
    }
}

} // namespace sdccmap

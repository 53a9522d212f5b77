/*
 * Reads SDCC's relocated listings by fixed columns: the address in columns 6 to 11, the first code
 * byte at 13, and the source line number ending at column 38 with its text after. ScanRstModule
 * walks one listing's numbered lines, tracking the current area's kind from ".area" lines. It
 * collects code lines, labels, bit equates and ".globl" names, applying the names once the listing
 * is read. AppendListing joins listings into one text; both tell code lines by RstCodeAddress.
 */
#include "outside/sdccmap/RstListing.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace sdccmap {

namespace {

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Every line of a listing, without its line end.
template <typename Use>
void forEachLine(std::string_view listing, Use use)
{
    // A last line without '\n' still reaches use; a '\n' at the very end adds no empty line.
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = listing.find('\n', start);
        std::string_view line = listing.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? listing.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        use(line);
    }
}

// The address at the start of a line ("      000090 ..."), code bytes or not.
std::optional<uint32_t> lineAddress(std::string_view line)
{
    // Six blanks, six hex digits, then a blank: "      000090 " gives 0x90.
    if (line.size() < 13 || line.substr(0, 6).find_first_not_of(' ') != std::string_view::npos || line[12] != ' ')
        return std::nullopt;
    uint32_t address = 0;
    for (std::size_t i = 6; i < 12; ++i) {
        if (!isHex(line[i]))
            return std::nullopt;
        address = address * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(line[i]))
                                                           ? line[i] - '0'
                                                           : std::tolower(static_cast<unsigned char>(line[i])) - 'a' + 10);
    }
    return address;
}

// The source line number, right-aligned to column 38, and the source text after it.
constexpr std::size_t kNumberEnd = 39, kNumberWidth = 5;

std::optional<int> sourceLine(std::string_view line)
{
    if (line.size() < kNumberEnd || (line.size() > kNumberEnd && line[kNumberEnd] != ' '))
        return std::nullopt;
    std::string_view field = line.substr(kNumberEnd - kNumberWidth, kNumberWidth);
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    int number = 0;
    // Blanks may only lead: "  167" gives 167, "1 67" none.
    for (char c : field.substr(first)) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::string_view sourceText(std::string_view line)
{
    return line.size() > kNumberEnd + 1 ? line.substr(kNumberEnd + 1) : std::string_view();
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The kind of an area: bits, code or data, from its attributes or SDCC's usual names.
struct AreaKind {
    bool code = false, bit = false;
};

AreaKind areaKind(std::string_view name, std::string_view attributes)
{
    // Attributes decide before the name: "(ABS,CODE)" is code and any other list makes data,
    // whatever the name; only an ".area" without attributes goes by SDCC's names.
    if (attributes.find("BIT") != std::string_view::npos)
        return {false, true};
    if (attributes.find("CODE") != std::string_view::npos)
        return {true, false};
    if (!attributes.empty())
        return {};
    if (name == "BSEG")
        return {false, true};
    const bool code = name == "CSEG" || name == "HOME" || name == "GSINIT" || name == "GSFINAL" || name == "CONST"
                   || name == "CABS" || name.rfind("GSINIT", 0) == 0;
    return {code, false};
}

} // namespace

RstModule ScanRstModule(std::string_view listing)
{
    RstModule module;
    // Kinds are kept by area name, so a later ".area CSEG" without attributes gets the kind it was
    // first given.
    std::map<std::string, AreaKind, std::less<>> areas;
    AreaKind current{true, false};
    std::set<std::string, std::less<>> declaredGlobal; // by ".globl"
    // The id of a bit area's "<id>==." until the label after it: the equate's own value is
    // the module's, the label's the linked one.
    std::string bitId;
    forEachLine(listing, [&](std::string_view line) {
        const std::optional<int> number = sourceLine(line);
        // Unnumbered lines return before bitId is touched, so they do not part an equate from its
        // label.
        if (!number)
            return;
        const std::string_view text = trimmed(sourceText(line));
        // The equate is cleared at once: only the very next numbered line can be its label.
        const std::string id = std::move(bitId);
        bitId.clear();
        if (current.bit && text.size() > 3 && text.ends_with("==.")) {
            bitId = std::string(text.substr(0, text.size() - 3));
            return;
        }
        if (text.rfind(".globl", 0) == 0) {
            // Applied after the scan, so a ".globl" after its label counts too.
            declaredGlobal.emplace(trimmed(text.substr(6)));
            return;
        }
        if (text.rfind(".area", 0) == 0) {
            std::string_view rest = trimmed(text.substr(5));
            const std::size_t nameEnd = rest.find_first_of(" \t(");
            const std::string name(rest.substr(0, nameEnd));
            const std::string_view attributes = nameEnd == std::string_view::npos ? "" : rest.substr(nameEnd);
            auto known = areas.find(name);
            if (known == areas.end() || !trimmed(attributes).empty())
                known = areas.insert_or_assign(name, areaKind(name, trimmed(attributes))).first;
            current = known->second;
            return;
        }
        const std::optional<uint32_t> address = lineAddress(line);
        if (!address)
            return;
        // Code lines count in every area, but lastCode only moves in code areas and stays 0
        // without any.
        if (RstCodeAddress(line)) {
            module.lines.push_back({*number, *address});
            if (current.code)
                module.lastCode = std::max(module.lastCode, *address);
            return;
        }
        const std::size_t colon = text.find(':');
        // A label is text up to a ':' with no blank, tab or ';' before it: "_main::" gives
        // "_main", global by its second colon.
        if (colon == std::string_view::npos || colon == 0 || text.find_first_of(" \t;") < colon)
            return;
        RstModule::Label label;
        label.name = std::string(text.substr(0, colon));
        label.global = colon + 1 < text.size() && text[colon + 1] == ':';
        label.code = current.code;
        label.address = *address;
        if (current.bit && !id.empty())
            module.bits[id] = *address;
        module.labels.push_back(std::move(label));
    });
    for (RstModule::Label& label : module.labels)
        label.global = label.global || declaredGlobal.count(label.name) > 0;
    return module;
}

std::optional<uint32_t> RstCodeAddress(std::string_view line)
{
    // The address, a blank, then the first code byte and a blank.
    constexpr std::size_t kFirstByte = 13;
    // Then columns 13 and 14 must be hex digits and 15 a blank: "      000062 7F 00" gives 0x62; a
    // label line has no byte there.
    const std::optional<uint32_t> address = lineAddress(line);
    if (!address || line.size() < kFirstByte + 3 || !isHex(line[kFirstByte]) || !isHex(line[kFirstByte + 1])
        || line[kFirstByte + 2] != ' ')
        return std::nullopt;
    return address;
}

int AppendListing(std::string_view listing, int firstLine, std::string& text, std::vector<ListingLine>& code)
{
    int count = 0;
    forEachLine(listing, [&](std::string_view line) {
        text.append(line);
        text.push_back('\n');
        if (std::optional<uint32_t> address = RstCodeAddress(line))
            code.push_back({*address, firstLine + count});
        ++count;
    });
    return count;
}

} // namespace sdccmap

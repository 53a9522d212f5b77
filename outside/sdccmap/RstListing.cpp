#include "outside/sdccmap/RstListing.h"

#include <cctype>

namespace sdccmap {

namespace {

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<uint32_t> RstCodeAddress(std::string_view line)
{
    // Six blanks, six hexadecimal digits of address, a blank, then the first code byte.
    constexpr std::size_t kAddress = 6, kDigits = 6, kFirstByte = kAddress + kDigits + 1;
    if (line.size() < kFirstByte + 3 || line.substr(0, kAddress).find_first_not_of(' ') != std::string_view::npos)
        return std::nullopt;
    uint32_t address = 0;
    for (std::size_t i = kAddress; i < kAddress + kDigits; ++i) {
        if (!isHex(line[i]))
            return std::nullopt;
        address = address * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(line[i]))
                                                           ? line[i] - '0'
                                                           : std::tolower(static_cast<unsigned char>(line[i])) - 'a' + 10);
    }
    if (line[kAddress + kDigits] != ' ' || !isHex(line[kFirstByte]) || !isHex(line[kFirstByte + 1])
        || line[kFirstByte + 2] != ' ')
        return std::nullopt;
    return address;
}

int AppendListing(std::string_view listing, int firstLine, std::string& text, std::vector<ListingLine>& code)
{
    int count = 0;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        std::string_view line = listing.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? listing.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        text.append(line);
        text.push_back('\n');
        if (std::optional<uint32_t> address = RstCodeAddress(line))
            code.push_back({*address, firstLine + count});
        ++count;
    }
    return count;
}

} // namespace sdccmap

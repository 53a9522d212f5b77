/*
 * Answers "--help" or "--version" when it is the only argument, writing the chosen text to
 * standard output and returning the exit status.
 */
#include "platform/InformationOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

std::optional<int> answerInformationOption(const std::vector<std::string>& arguments, const std::string& usage,
                                           const std::string& version)
{
    if (arguments.size() != 1 || (arguments[0] != "--help" && arguments[0] != "--version"))
        return std::nullopt;
    const std::string& text = arguments[0] == "--help" ? usage : version;
    // Cleared so that an errno left over from earlier is not reported. EIO stands in when neither
    // fwrite nor fflush sets errno.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written) {
        std::fprintf(stderr, "The text of %s could not be written: %s\n", arguments[0].c_str(),
                     std::strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    return 0;
}

} // namespace platform

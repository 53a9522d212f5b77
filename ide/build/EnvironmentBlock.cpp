/*
 * Builds a child process's environment by applying name=value entries in order onto a base block,
 * each value first expanding %NAME% references against the block as built so far.
 */
#include "ide/build/EnvironmentBlock.h"

#include "platform/Process.h"

namespace ide {

std::string ExpandEnvironmentReferences(const std::string& text, const std::vector<std::string>& block)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find('%', pos);
        if (open == std::string::npos)
            break;
        size_t close = text.find('%', open + 1);
        if (close == std::string::npos)
            break;
        out.append(text, pos, open - pos);
        std::string name = text.substr(open + 1, close - open - 1);
        auto value = name.empty() ? std::nullopt : platform::findEnvironmentValue(block, name);
        if (value) {
            out += *value;
            pos = close + 1;
        } else {
            // Not a reference: keep the "%" and look again from the closing one.
            out += '%';
            // "50%X%Y%" with only Y set keeps "50%X" and then expands %Y%, since the search
            // resumes at the second "%".
            pos = open + 1;
        }
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::vector<std::string> BuildChildEnvironment(const std::vector<std::string>& entries,
                                               std::vector<std::string> base)
{
    for (const std::string& entry : entries) {
        size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        std::string name = entry.substr(0, eq);
        // Expansion reads base, so a later entry sees earlier ones: PATH=a then PATH=%PATH%;x
        // gives "a;x".
        std::string value = ExpandEnvironmentReferences(entry.substr(eq + 1), base);
        // An empty expanded value is passed as no value rather than as an empty string.
        platform::setEnvironmentValue(base, name, value.empty() ? std::nullopt : std::optional<std::string>(value));
    }
    return base;
}

} // namespace ide

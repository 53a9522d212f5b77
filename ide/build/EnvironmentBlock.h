// The environment block of a toolkit run: the entries NAME=VALUE of a toolkit record laid
// over the program's own environment, with %NAME% references expanded, built for the child
// alone so the program's own environment never changes while threads run.
#pragma once

#include <string>
#include <vector>

namespace ide {

// Replaces every %NAME% whose NAME is set in the block by its value; references to names
// that are not set, and a lone "%", stay as they stand.
std::string ExpandEnvironmentReferences(const std::string& text, const std::vector<std::string>& block);

// The base block with each entry applied in order: entries without "=" are skipped; the
// value after the first "=" is expanded against the block built so far (so an entry may
// extend a variable, "PATH=/opt/x/bin:%PATH%"); an empty value removes the variable.
std::vector<std::string> BuildChildEnvironment(const std::vector<std::string>& entries,
                                               std::vector<std::string> base);

} // namespace ide

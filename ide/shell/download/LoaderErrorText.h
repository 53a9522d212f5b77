// The texts of the loader result codes (1022, 2100-2184) shown in the Loader pane and in
// message boxes.
#pragma once

#include <string>

namespace ide {

class CIdeLoader;

// The text of code; path fills the texts that name the file, loader (may be null) those that
// name the loader.
std::string GetLoaderErrorText(int code, const std::string& path, const CIdeLoader* loader);

} // namespace ide

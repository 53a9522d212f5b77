// Any text read as a hive file: no crash, and what the reader kept writes back into a file
// that reads again without a problem and formats to the same text.
#include "platform/RegFileFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view root = "HKEY_CURRENT_USER";
    platform::RegFileContents first = platform::parseRegFile(text, root);
    std::string written = platform::formatRegFile(first.tree, root);
    platform::RegFileContents second = platform::parseRegFile(written, root);
    if (!second.problems.empty())
        std::abort();
    if (platform::formatRegFile(second.tree, root) != written)
        std::abort();
    return 0;
}

/*
 * Maps a loader result code to the text shown to the user, filling in the file path or the
 * loader's name where the text names one. Any code not listed gets a generic text that includes
 * the path and the code itself.
 */
#include "ide/shell/download/LoaderErrorText.h"

#include "ide/shell/download/CIdeLoader.h"

namespace ide {

namespace {

// Joins the fixed text before and after the value; the value goes in as it is, without escaping.
std::string quoted(const char* before, const std::string& value, const char* after)
{
    return before + value + after;
}

} // namespace

std::string GetLoaderErrorText(int code, const std::string& path, const CIdeLoader* loader)
{
    switch (code) {
    case 1022: return "Timeout error";
    case 2100: return "Unknown loader.";
    case 2101: return "No loader selected.";
    case 2102: return "Operation not supported by the loader.";
    case 2103: return quoted("Error loading '", path, "'.");
    case 2104: return quoted("Invalid output file: '", path, "'.");
    case 2105: return quoted("Error opening '", path, "'.");
    case 2106: return quoted("Error reading '", path, "'.");
    case 2111:
        // The loader may be null, as when Create has just failed with 2111 and left no object; the
        // text then names no loader.
        return loader ? quoted("Error loading '", loader->GetName(), "' loader.") : "Error loading the loader.";
    case 2112:
        return loader ? quoted("Error executing '", loader->GetName(), "' loader or external loader returned error.")
                      : "Error executing external loader or external loader returned error.";
    case 2120: return "Error putting board into PROGRAM mode.";
    case 2121: return "Error putting board into RUN mode.";
    case 2140: return "Error setting program counter on the board.";
    case 2143: return quoted("Error downloading '", path, "'.");
    case 2144: return quoted("Error uploading '", path, "'.");
    case 2145: return quoted("Error verifying '", path, "'.");
    case 2150: return quoted("Out of memory error when downloading '", path, "'.");
    case 2160: return "Error sending data to COM port.";
    case 2170: return quoted("Error erasing target memory when downloading '", path, "'.");
    case 2175: return "Error setting microcontroller type";
    case 2176: return "Error purging receive buffer";
    case 2181: return "Error purging transmit buffer";
    case 2182: return "Error reading data from COM port";
    case 2183: return "Reading wrong reply";
    case 2184: return "Bad parameter in loader function";
    default:
        // Example: code 9999 with path "a.hex" gives "Unknown error loading 'a.hex' to the board.
        // Error code: 9999."
        return "Unknown error loading '" + path + "' to the board. Error code: " + std::to_string(code) + ".";
    }
}

} // namespace ide

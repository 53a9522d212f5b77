/*
 * Registers the view's texts once and formats the not-found message.
 */
#include "ide/editor/ui/TextViewStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace ide {

std::string CannotFindStringText(const std::string& text)
{
    // Registering first lets loadString find the text before any view exists; only the first "%s"
    // is replaced.
    RegisterTextViewStrings();
    std::string format = platform::loadString(IDS_CANNOT_FIND_STRING);
    size_t pos = format.find("%s");
    if (pos != std::string::npos)
        format.replace(pos, 2, text);
    return format;
}

void RegisterTextViewStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::StringTable::instance().add(IDS_CANNOT_FIND_STRING, "Cannot find string\"%s\""); });
}

} // namespace ide

#include "ide/editor/ui/TextViewStrings.h"

#include "platform/StringTable.h"

#include <mutex>

void RegisterTextViewStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::StringTable::instance().add(IDS_CANNOT_FIND_STRING, "Cannot find string\"%s\""); });
}

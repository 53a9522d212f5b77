#include "ide/editor/html/CIdeHtmlDoc.h"

namespace ide {

bool CIdeHtmlDoc::OnOpenDocument(const std::string& path)
{
    strPath_ = path;
    return true;
}

} // namespace ide

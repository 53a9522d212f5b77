#include "ide/editor/html/CIdeHtmlDoc.h"

bool CIdeHtmlDoc::OnOpenDocument(const std::string& path)
{
    strPath_ = path;
    return true;
}

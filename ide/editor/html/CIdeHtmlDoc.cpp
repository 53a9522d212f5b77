#include "ide/editor/html/CIdeHtmlDoc.h"

bool CIdeHtmlDoc::OnOpenDocument(const std::string& path)
{
    m_strPath = path;
    return true;
}

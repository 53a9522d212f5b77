/*
 * Keeps the path of an HTML page for its view and copies the page's file on Save As. Opening only
 * stores the path. SetPathName, called with the new name after a save, switches the stored path
 * and makes the views reload, so the window shows the copy. Save stays disabled, and Save As is
 * enabled only for local files.
 */
#include "ide/editor/html/CIdeHtmlDoc.h"

#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"

#include <QApplication>

#include <filesystem>
#include <optional>

namespace ide {

namespace {

void ShowError(const std::string& text)
{
    platform::messageBox(text, QApplication::applicationName().toStdString(), platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace

bool IsWebAddress(const std::string& path)
{
    // Only the first six characters are lowered and tested, which is enough for "https:"; a
    // shorter path gives a shorter prefix and fails both tests.
    const std::string start = platform::lowerCase(path.substr(0, 6));
    return start.starts_with("http:") || start.starts_with("https:");
}

CIdeHtmlDoc::CIdeHtmlDoc()
{
    Commands().onUpdate(cmd::FILE_SAVE, [](platform::CommandUpdate& u) { u.enable(false); });
    // A page from the web has no file here to copy.
    Commands().onUpdate(cmd::FILE_SAVE_AS, [this](platform::CommandUpdate& u) { u.enable(!IsWebAddress(strPath_)); });
}

bool CIdeHtmlDoc::OnOpenDocument(const std::string& path)
{
    strPath_ = path;
    return true;
}

bool CIdeHtmlDoc::OnSaveDocument(const std::string& path)
{
    if (IsWebAddress(strPath_))
        return false;
    // Its own file (by another name, too) already holds the page.
    std::error_code ec;
    // With the error-code overload, equivalent reports a missing or unreadable path as false
    // instead of throwing, so the copy below goes ahead.
    if (path == strPath_ || std::filesystem::equivalent(path, strPath_, ec))
        return true;
    // The whole page is read before the target is opened, so a failed read leaves the target
    // untouched.
    const std::optional<std::string> bytes = platform::readRegularFile(strPath_);
    if (!bytes) {
        ShowError("Cannot open the file '" + strPath_ + "'.");
        return false;
    }
    platform::AtomicFile file(path, platform::AtomicFile::Keep::SameFile);
    if (!file.open() || !file.write(*bytes) || !file.commit()) {
        ShowError(platform::cannotWriteFileText(path, file.cause()));
        return false;
    }
    return true;
}

void CIdeHtmlDoc::SetPathName(const std::string& path)
{
    platform::Document::SetPathName(path);
    if (path == strPath_)
        return;
    strPath_ = path;
    UpdateAllViews(nullptr);
}

} // namespace ide

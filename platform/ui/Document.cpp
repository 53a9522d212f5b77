/*
 * Base document of the document/view layer. It keeps the path, title and modified flag and the
 * list of attached views, and maps File Save, Save As and Close to its own methods. Opening in the
 * base only checks that the file can be read and clears the contents; the base OnSaveDocument
 * returns false, so saving works only where a subclass overrides it. Closing detaches every view
 * and closes its frame, then has the template delete the document, so nothing may use it after
 * OnCloseDocument returns.
 */
#include "platform/ui/Document.h"

#include "platform/FileHelpers.h"
#include "platform/MessageBox.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocManager.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/DocumentView.h"

#include <QApplication>

#include <algorithm>
#include <unistd.h>

namespace platform {

namespace {

std::string appName()
{
    return QApplication::applicationName().toStdString();
}

// "/home/a/b.txt" gives "b.txt"; a path with no slash is returned whole.
std::string fileNameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

Document::Document()
{
    commands_.on(cmd::FILE_SAVE, [this] { DoFileSave(); });
    commands_.on(cmd::FILE_SAVE_AS, [this] { DoSave({}, true); });
    // Close only proceeds when CanCloseFrame agrees.
    commands_.on(cmd::FILE_CLOSE, [this] {
        if (CanCloseFrame())
            OnCloseDocument();
    });
}

Document::~Document()
{
    // Clears each view's back pointer so a surviving view never reaches the deleted document.
    for (DocumentView* view : views_)
        view->document_ = nullptr;
}

void Document::SetPathName(const std::string& path)
{
    path_ = path;
    // The title becomes the last part of the path; the path goes to the recent-file list only when
    // the template has a manager.
    SetTitle(fileNameOf(path));
    if (template_ && template_->GetDocManager())
        template_->GetDocManager()->AddToRecentFileList(path);
}

void Document::SetTitle(const std::string& title)
{
    title_ = title;
    // Every frame showing a view of this document takes the new title.
    for (DocumentView* view : views_)
        if (DocumentFrame* frame = view->GetParentFrame())
            frame->setWindowTitle(QString::fromStdString(title_));
}

void Document::SetModifiedFlag(bool modified)
{
    modified_ = modified;
}

bool Document::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnOpenDocument(const std::string& path)
{
    // The file is only opened to prove it is readable and then closed; nothing is read here.
    const int probe = openFileForReading(path);
    if (probe < 0) {
        messageBox("Cannot open the file '" + path + "'.", appName(), MB_OK | MB_ICONERROR);
        return false;
    }
    ::close(probe);
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnSaveDocument(const std::string&)
{
    return false;
}

void Document::OnCloseDocument()
{
    // Any second call returns at once; closing_ is never cleared, because the document is about to
    // be deleted.
    if (closing_)
        return;
    closing_ = true;
    // The list is copied and emptied first, so RemoveView calls made while frames close find
    // nothing to change.
    std::vector<DocumentView*> views = views_;
    views_.clear();
    for (DocumentView* view : views) {
        view->OnDetachFromDocument();
        view->document_ = nullptr;
        if (DocumentFrame* frame = view->GetParentFrame())
            frame->CloseWithoutAsking();
    }
    DeleteContents();
    if (template_) {
        template_->OnDocumentClosed(path_);
        // Nothing may follow this call, because the document no longer exists.
        template_->RemoveDocument(this); // deletes this
    }
}

bool Document::DoSave(const std::string& path, bool replace)
{
    std::string target = path;
    // An empty path means ask the user; the dialog starts from the current file or a proposed
    // name.
    if (target.empty()) {
        // A document that has a file proposes that file: its own name in its own folder.
        target = path_.empty() ? ProposedFileName() : path_;
        // Falls back to the current manager when the template has none.
        DocManager* manager = template_ && template_->GetDocManager() ? template_->GetDocManager() : DocManager::Current();
        // Cancelling the dialog, or having no manager at all, returns false without saving.
        if (!manager || !manager->DoPromptFileName(target, replace ? "Save As" : "Save Copy As", false, template_))
            return false;
    }
    // A failed save leaves whatever file stood at the target as it was: the document's own
    // save replaces a file only once the new one is whole.
    if (!OnSaveDocument(target))
        return false;
    // Only Save As (replace) takes on the new path; Save Copy As leaves the document on its old
    // file.
    if (replace && target != path_)
        SetPathName(target);
    return true;
}

bool Document::DoFileSave()
{
    // An untitled document has an empty path, so Save asks for a name just as Save As does.
    return DoSave(path_, true);
}

bool Document::SaveModified()
{
    if (!IsModified())
        return true;
    // A trailing "*" is stripped from the title, so "Untitled1*" is asked about as "Untitled1".
    std::string name = path_.empty() ? title_ : fileNameOf(path_);
    if (name.ends_with('*'))
        name.pop_back();
    // Cancel and any answer other than yes or no count as cancelled.
    switch (messageBox("Save changes to " + name + "?", appName(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // A save that fails or is cancelled also returns false, which stops the close.
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

void Document::AddView(DocumentView* view)
{
    // Adding a view a second time does nothing; a view attached elsewhere is first taken from its
    // old document.
    if (view->document_ == this)
        return;
    if (view->document_)
        view->document_->RemoveView(view);
    view->document_ = this;
    views_.push_back(view);
}

void Document::RemoveView(DocumentView* view)
{
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end())
        return;
    views_.erase(it);
    view->document_ = nullptr;
}

void Document::UpdateAllViews(DocumentView* sender)
{
    // Iterates a copy so an OnUpdate handler may add or remove views.
    for (DocumentView* view : std::vector<DocumentView*>(views_))
        if (view != sender)
            view->OnUpdate(sender);
}

} // namespace platform

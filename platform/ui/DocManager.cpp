/*
 * Keeps the document templates, owned in the order they were added, and acts on the documents
 * those templates own. Opening a file picks the template that scores the path highest, or
 * activates the window of a document that already has it open. Save-all and close-all walk every
 * template's documents. The most recently constructed manager is held in a file-level pointer that
 * Current returns; it is cleared only when the manager being destroyed is still that one.
 */
#include "platform/ui/DocManager.h"

#include "platform/MessageBox.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/DocumentView.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>

#include <filesystem>

namespace platform {

namespace {
DocManager* g_current = nullptr;
}

DocManager::DocManager()
{
    g_current = this;
}

DocManager::~DocManager()
{
    // An older manager's destruction leaves a newer current manager in place.
    if (g_current == this)
        g_current = nullptr;
    // The templates delete their documents; the views they showed are gone with the frame.
    while (!templates_.empty())
        templates_.pop_back();
}

DocManager* DocManager::Current()
{
    return g_current;
}

void DocManager::AddDocTemplate(std::unique_ptr<DocTemplate> t)
{
    // The template learns its manager before it is stored, so its documents can reach the
    // recent-file list.
    t->SetDocManager(this);
    templates_.push_back(std::move(t));
}

Document* DocManager::OpenDocumentFile(const std::string& path)
{
    DocTemplate* best = nullptr;
    Document* open = nullptr;
    DocTemplate::Confidence bestMatch = DocTemplate::noAttempt;
    for (const auto& t : templates_) {
        Document* doc = nullptr;
        DocTemplate::Confidence match = t->MatchDocType(path, doc);
        // The strict comparison keeps the first template when scores tie; with two
        // yesAttemptNative templates, the earlier one wins.
        if (match > bestMatch) {
            bestMatch = match;
            best = t.get();
        }
        // An already open document ends the search at once, whatever later templates would score.
        if (match == DocTemplate::yesAlreadyOpen) {
            open = doc;
            break;
        }
    }
    if (open) {
        // Only the window of the document's first view is activated; a document without views is
        // returned as it is.
        if (!open->GetViews().empty())
            if (DocumentFrame* frame = open->GetViews().front()->GetParentFrame())
                frame->ActivateFrame();
        return open;
    }
    // best stays null only when every template scored noAttempt, or when there are no templates.
    if (!best) {
        messageBox("Failed to open document.", QApplication::applicationName().toStdString(), MB_OK);
        return nullptr;
    }
    return best->OpenDocumentFile(path, true);
}

bool DocManager::DoPromptFileName(std::string& fileName, const std::string& title, bool open, DocTemplate*)
{
    const QString caption = QString::fromStdString(title);
    const QString start = QString::fromStdString(fileName);
    QString chosen = open ? QFileDialog::getOpenFileName(dialogParent_, caption, start)
                          : QFileDialog::getSaveFileName(dialogParent_, caption, start);
    // An empty result means the dialog was cancelled; fileName keeps its old value.
    if (chosen.isEmpty())
        return false;
    fileName = chosen.toStdString();
    return true;
}

void DocManager::OnFileOpen()
{
    std::string name;
    if (DoPromptFileName(name, "Open", true, nullptr))
        OpenDocumentFile(name);
}

std::vector<Document*> DocManager::GetDocuments() const
{
    std::vector<Document*> docs;
    for (const auto& t : templates_)
        for (const auto& d : t->GetDocuments())
            docs.push_back(d.get());
    return docs;
}

Document* DocManager::FindOpenDocument(const std::string& path) const
{
    for (Document* doc : GetDocuments()) {
        std::error_code ec;
        // Exact text is compared first. equivalent with an error_code does not throw: an error,
        // such as a path that does not exist, counts as no match.
        if (!doc->GetPathName().empty() && (doc->GetPathName() == path || std::filesystem::equivalent(doc->GetPathName(), path, ec)))
            return doc;
    }
    return nullptr;
}

std::string DocManager::SaveAsRefusal(const std::string& path, const std::string& own) const
{
    const Document* open = FindOpenDocument(path);
    // A path open as the document's own file is no refusal.
    if (!open || open->GetPathName() == own)
        return {};
    return path + "\nThis file is open in another window, " + open->GetTitle() +
           ".\nClose that window first, or save under another name.";
}

bool DocManager::SaveAllModified()
{
    // Stops at the first cancel; documents before it have already been saved or declined.
    for (Document* doc : GetDocuments())
        if (!doc->SaveModified())
            return false;
    return true;
}

void DocManager::CloseAllDocuments()
{
    // GetDocuments returns a snapshot of pointers, so each OnCloseDocument can remove and delete
    // its document without disturbing this loop.
    for (Document* doc : GetDocuments())
        doc->OnCloseDocument();
}

} // namespace platform

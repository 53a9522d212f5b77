// The document manager of the document/view layer: the templates in their order, opening a
// file with the template that fits it best (or activating its open document), the file
// dialog of Open and Save As with the templates' filters, and the commands on all open
// documents (save all, close all).
#pragma once

#include "platform/ui/DocTemplate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform {

class Document;

class DocManager {
public:
    DocManager();
    virtual ~DocManager();
    DocManager(const DocManager&) = delete;
    DocManager& operator=(const DocManager&) = delete;

    virtual void AddDocTemplate(std::unique_ptr<DocTemplate> t);
    const std::vector<std::unique_ptr<DocTemplate>>& GetTemplates() const { return templates_; }

    // Opens the file with the best template, or activates its window when it is open;
    // null when nothing could open it.
    virtual Document* OpenDocumentFile(const std::string& path);
    // Asks for a file name (open or save); true with the chosen path in fileName.
    virtual bool DoPromptFileName(std::string& fileName, const std::string& title, bool open, DocTemplate* t);
    // File > Open: asks for a file and opens it.
    virtual void OnFileOpen();

    std::vector<Document*> GetDocuments() const;
    // The open document of the file the path names (by that path, or another name of the same
    // file), or null.
    Document* FindOpenDocument(const std::string& path) const;
    // Why a document whose file is own may not be saved under the path: another window shows
    // that file, and a file has one window; empty when it may.
    std::string SaveAsRefusal(const std::string& path, const std::string& own) const;
    // Asks every modified document whether to save it; false when one was cancelled.
    bool SaveAllModified();
    // Closes every document (without asking).
    void CloseAllDocuments();

    // The recent-file list of File: a document that gets a path (opened, or saved under a new
    // name) goes to it. The application gives the list; without one nothing is kept.
    using RecentFileSink = std::function<void(const std::string& path)>;
    void SetRecentFileSink(RecentFileSink sink) { recentFiles_ = std::move(sink); }
    void AddToRecentFileList(const std::string& path) const
    {
        if (recentFiles_)
            recentFiles_(path);
    }

    // The parent of the file dialogs.
    void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }
    QWidget* DialogParent() const { return dialogParent_; }

    // The manager that documents ask for file names (the last made), or null.
    static DocManager* Current();

private:
    std::vector<std::unique_ptr<DocTemplate>> templates_;
    QWidget* dialogParent_ = nullptr;
    RecentFileSink recentFiles_;
};

} // namespace platform

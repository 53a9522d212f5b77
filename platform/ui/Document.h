// A document of the document/view layer: the data behind one or more views, with its path,
// title and modified state, loading and saving (which a derived document fills in), the
// "save changes?" question, and closing, which closes its windows and hands it back to its
// template. The document's own commands are in its command map.
#pragma once

#include "platform/ui/CommandMap.h"

#include <string>
#include <vector>

namespace platform {

class DocTemplate;
class DocumentView;

class Document {
public:
    Document();
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The full path; empty for a document never saved.
    const std::string& GetPathName() const { return path_; }
    // Stores the path and makes its file name the title.
    virtual void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return title_; }
    // The title, shown by every window of the document.
    void SetTitle(const std::string& title);

    bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true);

    // A new, empty document: the contents go, the state is not modified.
    virtual bool OnNewDocument();
    // Checks that the file can be read (a message names the file otherwise), then the
    // contents go and the state is not modified; a derived document then loads.
    virtual bool OnOpenDocument(const std::string& path);
    // Writes the document to the path; here nothing can be saved.
    virtual bool OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}
    // Closes every window of the document, then the template deletes it: nothing of the
    // object may be used afterwards.
    virtual void OnCloseDocument();
    // Save (replace: the document takes the new path) to the path, or with an empty path
    // after asking for one, proposing the document's path (ProposedFileName when it has
    // none). False when the user cancelled or the save failed.
    virtual bool DoSave(const std::string& path, bool replace = true);
    // The Save command: under the document's path, or asking for one when it has none.
    bool DoFileSave();
    // Before a close: a modified document asks whether to save it (Yes saves, No drops the
    // changes, Cancel keeps the document open). True when the document may close.
    virtual bool SaveModified();
    // Whether the document may close now (the question of SaveModified).
    virtual bool CanCloseFrame() { return SaveModified(); }

    // Views.
    void AddView(DocumentView* view);
    void RemoveView(DocumentView* view);
    const std::vector<DocumentView*>& GetViews() const { return views_; }
    // Every view but the sender is told that the document changed.
    void UpdateAllViews(DocumentView* sender);

    DocTemplate* GetDocTemplate() const { return template_; }
    void SetDocTemplate(DocTemplate* t) { template_ = t; }

    // The document's commands (Save, Save As, Close and those a derived document adds);
    // the frame asks them after the active view's.
    const CommandMap* commandMap() const { return &commands_; }

protected:
    CommandMap& Commands() { return commands_; }
    // The proposed name of a never-saved document in the Save As dialog.
    virtual std::string ProposedFileName() const { return title_; }

private:
    std::string path_;
    std::string title_;
    bool modified_ = false;
    bool closing_ = false;
    std::vector<DocumentView*> views_;
    DocTemplate* template_ = nullptr;
    CommandMap commands_;
};

} // namespace platform

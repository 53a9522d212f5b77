// A document template of the document/view layer: one kind of document (its names and the
// file extensions it opens, in a document string of "\n"-separated parts), how to make its
// document and its view, and the list of its open documents, which it owns. Opening a file
// makes the document, loads it, and shows a view of it in a new document window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DocManager;
class Document;
class DocumentFrame;
class DocumentView;

class DocTemplate {
public:
    // How well a template fits a path, worst first.
    enum Confidence {
        noAttempt = 0,
        maybeAttemptForeign = 1,
        maybeAttemptNative = 2,
        yesAttemptForeign = 3,
        yesAttemptNative = 4,
        yesAlreadyOpen = 5,
    };
    // The parts of the document string, in their order.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    // Makes a view (a widget without parent) of the document.
    using ViewFactory = std::function<DocumentView*(Document&)>;
    // Makes the window a view of the document goes in (in the document area).
    using FrameFactory = std::function<DocumentFrame*(Document&)>;

    DocTemplate(int resourceId, std::string docString, DocumentFactory makeDocument, ViewFactory makeView);
    virtual ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    int GetResourceId() const { return resourceId_; }
    // False (and an empty text) for a part the string does not have.
    bool GetDocString(std::string& text, DocStringIndex index) const;

    // Already open (doc set), a file of the template's extensions, or foreign.
    virtual Confidence MatchDocType(const std::string& path, Document*& doc);
    // Opens the file (an empty path: a new untitled document) in a new window; null when
    // it could not be opened (the document has then been deleted).
    virtual Document* OpenDocumentFile(const std::string& path, bool visible = true);

    const std::vector<std::unique_ptr<Document>>& GetDocuments() const { return documents_; }
    // A document of this template is closing (it is still in the list).
    virtual void OnDocumentClosed(const std::string& path) { (void)path; }
    // Deletes a document of this template (its windows are gone).
    void RemoveDocument(Document* doc);
    // Makes a new window with a new view of the document; null without a frame factory.
    DocumentFrame* CreateNewFrame(Document& doc);

    void SetFrameFactory(FrameFactory factory) { makeFrame_ = std::move(factory); }
    DocManager* GetDocManager() const { return manager_; }
    void SetDocManager(DocManager* manager) { manager_ = manager; }

protected:
    Document* AddDocument(std::unique_ptr<Document> doc);

private:
    int resourceId_;
    std::vector<std::string> docString_;
    DocumentFactory makeDocument_;
    ViewFactory makeView_;
    FrameFactory makeFrame_;
    std::vector<std::unique_ptr<Document>> documents_;
    DocManager* manager_ = nullptr;
    int untitledCount_ = 0;
};

} // namespace platform

/*
 * Splits the document string into its parts at construction and answers with them by index. It
 * scores a path as already open, native by extension, or foreign, and owns the documents it makes.
 * OpenDocumentFile makes a document, loads it or starts it new, and then builds a view and a frame
 * for it through the factories. A document that fails to load or start is removed and deleted
 * before null is returned.
 */
#include "platform/ui/DocTemplate.h"

#include "platform/StringHelpers.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/DocumentView.h"

#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// Always yields at least one part, with empty parts kept: "" gives {""}, "a\n\nb" gives
// {"a","","b"}, and a trailing separator gives a trailing empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

DocTemplate::DocTemplate(int resourceId, std::string docString, DocumentFactory makeDocument, ViewFactory makeView)
    : resourceId_(resourceId), docString_(split(docString, '\n')), makeDocument_(std::move(makeDocument)),
      makeView_(std::move(makeView))
{
}

DocTemplate::~DocTemplate()
{
    // Documents go before the template that made them; their windows are gone by now.
    while (!documents_.empty())
        documents_.pop_back();
}

// An index past the last part gives false, and so does a part that exists but is empty.
bool DocTemplate::GetDocString(std::string& text, DocStringIndex index) const
{
    text.clear();
    if (static_cast<size_t>(index) >= docString_.size())
        return false;
    text = docString_[static_cast<size_t>(index)];
    return !text.empty();
}

DocTemplate::Confidence DocTemplate::MatchDocType(const std::string& path, Document*& doc)
{
    doc = nullptr;
    // Open documents match only on the exact path string, not on another name of the same file.
    for (const auto& open : documents_)
        if (open->GetPathName() == path) {
            doc = open.get();
            return yesAlreadyOpen;
        }
    std::string extensions;
    if (GetDocString(extensions, filterExt)) {
        // The extension is taken only from a dot after the last slash, so "/a.b/file" has none. It
        // keeps the dot: with ".txt;.log", "/x/Notes.TXT" matches ".txt" case-insensitively and
        // scores native.
        size_t dot = path.rfind('.');
        size_t slash = path.rfind('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            const std::string ext = path.substr(dot);
            for (const std::string& candidate : split(extensions, ';'))
                if (equalsNoCase(candidate, ext))
                    return yesAttemptNative;
        }
    }
    // Any other path is foreign, never noAttempt, so a template with a document factory can always
    // be chosen.
    return yesAttemptForeign;
}

Document* DocTemplate::AddDocument(std::unique_ptr<Document> doc)
{
    doc->SetDocTemplate(this);
    documents_.push_back(std::move(doc));
    return documents_.back().get();
}

void DocTemplate::RemoveDocument(Document* doc)
{
    auto it = std::find_if(documents_.begin(), documents_.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it == documents_.end())
        return;
    // The document is moved out first, so it is destroyed at the end of this function, after it
    // has left the list.
    std::unique_ptr<Document> gone = std::move(*it);
    documents_.erase(it);
}

DocumentFrame* DocTemplate::CreateNewFrame(Document& doc)
{
    // Both a frame factory and a view factory are needed; with either one missing, no view is
    // made.
    if (!makeFrame_ || !makeView_)
        return nullptr;
    DocumentView* view = makeView_(doc);
    if (!view)
        return nullptr;
    // The view is attached to the document before the frame is made, so the frame factory sees a
    // document that already has it.
    doc.AddView(view);
    DocumentFrame* frame = makeFrame_(doc);
    if (!frame) {
        delete view->Widget();
        return nullptr;
    }
    frame->SetView(view);
    return frame;
}

Document* DocTemplate::OpenDocumentFile(const std::string& path, bool visible)
{
    if (!makeDocument_)
        return nullptr;
    Document* doc = AddDocument(makeDocument_());
    if (path.empty()) {
        std::string name;
        GetDocString(name, docName);
        // The counter belongs to the template and is pre-incremented: the first new document is
        // "Untitled1", or "Sheet1" for a docName of "Sheet".
        doc->SetTitle((name.empty() ? std::string("Untitled") : name) + std::to_string(++untitledCount_));
        if (!doc->OnNewDocument()) {
            RemoveDocument(doc);
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            RemoveDocument(doc);
            return nullptr;
        }
        // The path is set only after a successful load; SetPathName also sets the title and adds
        // the path to the recent-file list.
        doc->SetPathName(path);
    }
    // Without a frame, the document is still returned but has no window.
    if (DocumentFrame* frame = CreateNewFrame(*doc)) {
        // The view's initial update runs before the window is activated.
        frame->GetActiveView()->OnInitialUpdate();
        if (visible)
            frame->ActivateFrame();
    }
    return doc;
}

} // namespace platform

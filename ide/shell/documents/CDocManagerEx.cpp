/*
 * Opens, prompts for and watches the documents of `ide` on top of the platform document manager.
 * AddStandardTemplates fills the template list from kSourceTemplates, and SetFrameFactory must
 * follow, since it only reaches templates already added. OpenDocumentFile cleans the path, may
 * divert hex files to a disassembly handler, and adds each opened document's folder to a folder
 * watcher. The watcher's callback posts WM_IDE_DOCS_CHANGED to the user-interface thread, and
 * CheckModifiedDocuments offers to reload each source document whose file changed on disk.
 */
#include "ide/shell/documents/CDocManagerEx.h"

#include "ide/editor/html/CIdeHtmlDoc.h"
#include "ide/editor/html/CIdeHtmlView.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/settings/PathHelpers.h"
#include "ide/shell/documents/CIdeMultiDocTemplate.h"
#include "ide/shell/documents/CMultiExtFilterFileDialog.h"
#include "ide/shell/documents/COpenHexAsDisassmDlg.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/StringHelpers.h"
#include "platform/ui/AcceptedFile.h"
#include "platform/ui/Document.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>

namespace ide {

namespace {

// One file type: its template id, its doc string, and which kind of document and view it gets.
struct TemplateEntry {
    int id;
    const char* docString; // "\n" docName "\n" fileNewName "\n" filterName "\n" extensions
    bool html = false;     // an HTML page in the browser view
};

// The file types `ide` opens, in the order they are rated (the first of equal ratings wins).
// All but the HTML pages are source documents in the source view.
constexpr TemplateEntry kSourceTemplates[] = {
    {144, "\nCFile\n\nC/C++ Files\n.c;.cpp;.cxx;.h;.hpp"},
    {148, "\nC Source\nC Source\nC Source Files\n.c"},
    {207, "\nC++ Source\nC++ Source\nC++ Source Files\n.cpp"},
    {149, "\nHeader\nHeader\nC Header Files\n.h"},
    {146, "\nText\nText\nText Files\n.txt"},
    {147, "\nHEX\nHEX\nHEX Files\n.hex"},
    {164, "\nAssembler\nAssembler\nAssembler Files\n.asm;.s"},
    {184, "\nListing\nListing\nListing Files\n.lst"},
    {175, "\nHTML\nHTML\nHTML Files\n.htm;.html", true},
    {186, "\nBASIC\nBASIC\nBASIC Files\n.bas"},
    {151, "\nJava\nJava\nJava Files\n.java"},
    {206, "\nShell Script\nShell Script\nShell Scripts\n.sh"},
    {208, "\nSketch\nSketch\nSketch Files\n.pde"},
};

std::string appName()
{
    return QApplication::applicationName().toStdString();
}

// The path as a document is known by: without the quotes a shell or a link may have put
// around it, made absolute and folded ("." and "..").
std::string CleanPath(std::string path)
{
    // The path is cut to 259 characters, then a leading quote and everything from the last quote
    // on are removed: "\"/tmp/a.c\" x" becomes /tmp/a.c. An empty result or an http: address is
    // returned without being made absolute.
    if (path.size() > 259)
        path.resize(259);
    if (!path.empty() && path.front() == '"')
        path.erase(0, 1);
    if (size_t quote = path.rfind('"'); quote != std::string::npos)
        path.resize(quote);
    if (path.empty() || path.starts_with("http:"))
        return path;
    // When the path cannot be made absolute, it is kept as given.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

} // namespace

CDocManagerEx::CDocManagerEx() : uiThread_(platform::currentThreadId())
{
    const platform::ThreadId ui = uiThread_;
    // The flag lets only one WM_IDE_DOCS_CHANGED wait at a time, however many changes the watcher
    // reports; a failed post clears it so the next change tries again.
    watcher_ = std::make_unique<platform::FolderWatcher>([this, ui] {
        if (!changeQueued_.exchange(true) && !platform::postThreadMessage(ui, WM_IDE_DOCS_CHANGED, 0, 0))
            changeQueued_ = false;
    });
}

CDocManagerEx::~CDocManagerEx()
{
    // The watcher is ended before the other members, since its callback uses this object.
    watcher_.reset();
}

void CDocManagerEx::AddDocTemplate(std::unique_ptr<platform::DocTemplate> t)
{
    platform::DocManager::AddDocTemplate(std::move(t));
}

void CDocManagerEx::AddStandardTemplates(const platform::Profile* profile)
{
    // Every source template shares these factories, and each view gets the profile given here.
    auto makeDoc = [] { return std::unique_ptr<platform::Document>(new CSourceDoc); };
    auto makeView = [profile](platform::Document&) -> platform::DocumentView* {
        auto* view = new CSourceView;
        view->SetProfile(profile);
        return view;
    };
    auto makeHtmlDoc = [] { return std::unique_ptr<platform::Document>(new CIdeHtmlDoc); };
    auto makeHtmlView = [](platform::Document&) -> platform::DocumentView* { return new CIdeHtmlView; };
    for (const TemplateEntry& entry : kSourceTemplates) {
        if (entry.html)
            AddDocTemplate(std::make_unique<CIdeMultiDocTemplate>(entry.id, entry.docString, makeHtmlDoc, makeHtmlView));
        else
            AddDocTemplate(std::make_unique<CIdeMultiDocTemplate>(entry.id, entry.docString, makeDoc, makeView));
    }
}

void CDocManagerEx::SetFrameFactory(const platform::DocTemplate::FrameFactory& factory)
{
    // Only templates present now get the factory.
    for (const auto& t : GetTemplates())
        t->SetFrameFactory(factory);
}

platform::Document* CDocManagerEx::OpenDocumentFile(const std::string& requested)
{
    // The open is refused for a path that cleans down to nothing.
    const std::string path = CleanPath(requested);
    if (path.empty())
        return nullptr;
    // A hex file may be opened as disassembly instead; that path returns null, since no document
    // is made here.
    if (IsHexFile(path)) {
        const int answer = AskOpenHexAs();
        if (answer == kOpenHexCancelled)
            return nullptr;
        if (answer == kOpenHexAsDisassembly) {
            hexDisassembly_.open(path);
            return nullptr;
        }
    }
    platform::Document* doc = platform::DocManager::OpenDocumentFile(path);
    // The folder of the name the document ended up with is watched, so that a change on disk there
    // is noticed.
    if (doc)
        WatchDocumentDir(doc->GetPathName());
    return doc;
}

bool CDocManagerEx::IsHexFile(const std::string& path)
{
    // Case-insensitive, so "A.HEX" counts.
    return platform::equalsNoCase(GetFileExtension(path), "hex");
}

int CDocManagerEx::AskOpenHexAs()
{
    // With no working disassembly handler, the question is not asked and the file opens as text.
    if (!hexDisassembly_.available || !hexDisassembly_.open || !hexDisassembly_.available())
        return kOpenHexAsText;
    COpenHexAsDisassmDlg dialog(DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return kOpenHexCancelled;
    return dialog.OpenAsDisassembly() ? kOpenHexAsDisassembly : kOpenHexAsText;
}

QStringList CDocManagerEx::FilterList(const std::vector<platform::DocTemplate*>& templates, QString& selected)
{
    QStringList filters;
    selected.clear();
    // Templates without a filter name or extension list are skipped. ".c;.cpp" under "C/C++ Files"
    // becomes "C/C++ Files (*.c *.cpp)", the first such filter is preselected, and "All Files (*)"
    // closes the list.
    for (platform::DocTemplate* t : templates) {
        std::string name, extensions;
        if (!t->GetDocString(name, platform::DocTemplate::filterName) ||
            !t->GetDocString(extensions, platform::DocTemplate::filterExt))
            continue;
        QStringList patterns;
        for (const std::string& ext : SplitText(extensions, ';'))
            patterns << QStringLiteral("*") + QString::fromStdString(ext);
        const QString filter = QString::fromStdString(name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                               QStringLiteral(")");
        if (filters.isEmpty())
            selected = filter;
        filters << filter;
    }
    filters << QStringLiteral("All Files (*)");
    return filters;
}

CDocManagerEx::DialogStart CDocManagerEx::StartOfDialog(const std::string& proposed, const std::string& lastFolder,
                                                        bool open)
{
    // A proposal with a folder starts there with its bare name. Otherwise the last folder is used,
    // and when saving the name is cut at its first ';' ("a.c;b.c" gives "a.c").
    const std::string folder = GetFileFolder(proposed);
    if (!folder.empty())
        return {folder, GetFileNameWithExt(proposed)};
    return {lastFolder, open ? proposed : proposed.substr(0, proposed.find(';'))};
}

bool CDocManagerEx::DoPromptFileName(std::string& fileName, const std::string& title, bool open,
                                     platform::DocTemplate* t)
{
    // One template limits the filters to its own type; null offers every template's.
    std::vector<platform::DocTemplate*> templates;
    if (t)
        templates.push_back(t);
    else
        for (const auto& each : GetTemplates())
            templates.push_back(each.get());
    QString selected;
    const QStringList filters = FilterList(templates, selected);

    CMultiExtFilterFileDialog dialog(DialogParent(), QString::fromStdString(title), open, open);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selected);
    const DialogStart start = StartOfDialog(fileName, lastFolder_ ? lastFolder_() : std::string(), open);
    if (!start.folder.empty())
        dialog.setDirectory(QString::fromStdString(start.folder));
    if (!start.name.empty())
        dialog.ProposeName(QString::fromStdString(start.name));
    // When saving, each path the user picks is passed to SaveAsRefusal together with the
    // document's own name.
    if (!open)
        dialog.setNameCheck([this, own = fileName](const QString& path) { return SaveAsRefusal(path.toStdString(), own); });
    // An empty answer means the dialog was cancelled, and fileName is left as it was.
    const QString chosen = platform::execForAcceptedFile(dialog);
    if (chosen.isEmpty())
        return false;
    fileName = chosen.toStdString();
    // lastFolder_ returns a reference, so assigning to it stores the folder in the current
    // project, or in a throw-away string when there is none.
    if (lastFolder_) {
        const std::string folder = GetFileFolder(fileName);
        if (!folder.empty())
            lastFolder_() = folder;
    }
    return true;
}

bool CDocManagerEx::RegisterShellFileTypes(const std::string& programPath)
{
    using platform::Hive;
    using platform::RegKey;
    // Each key's default value is written. && stops at the first key that fails, so later keys are
    // left unwritten and false is returned.
    auto setDefault = [](const char* key, const std::string& value) {
        auto k = RegKey::create(Hive::ClassesRoot, key);
        return k && k->writeString("", value) == platform::kRegOk;
    };
    return setDefault(".prj", "Tessaly project") && setDefault("Tessaly project\\DefaultIcon", programPath + ",0") &&
           setDefault("Tessaly project\\shell\\open\\command", programPath + " %1");
}

void CDocManagerEx::WatchDocumentDir(const std::string& path)
{
    const std::string folder = GetFileFolder(path);
    // Each folder is watched once, however many documents it holds, and the whole list is handed
    // to the watcher on each change.
    if (folder.empty() || std::find(folders_.begin(), folders_.end(), folder) != folders_.end())
        return;
    folders_.push_back(folder);
    watcher_->SetFolders(folders_);
}

void CDocManagerEx::OnDocumentClosed(const std::string& path)
{
    const std::string folder = GetFileFolder(path);
    // The closed document may still be in the list, so only other documents with a different path
    // keep the folder watched.
    for (platform::Document* doc : GetDocuments())
        if (doc->GetPathName() != path && GetFileFolder(doc->GetPathName()) == folder)
            return;
    auto it = std::find(folders_.begin(), folders_.end(), folder);
    if (it == folders_.end())
        return;
    folders_.erase(it);
    watcher_->SetFolders(folders_);
}

bool CDocManagerEx::IsOpen(const platform::Document* doc) const
{
    const std::vector<platform::Document*> docs = GetDocuments();
    return std::find(docs.begin(), docs.end(), doc) != docs.end();
}

void CDocManagerEx::OfferReload(CSourceDoc& doc)
{
    const std::string path = doc.GetPathName();
    std::string text = "Document file '" + path + "' was modified outside " + appName() + ".\nDo you want to reload it?";
    if (doc.IsModified())
        text += "\nYour unsaved changes stay here: Undo brings them back after a reload.";
    ++questions_;
    const int answer = platform::messageBox(text, appName(), platform::MB_YESNO | platform::MB_ICONQUESTION);
    // The document may have been closed while the question was on screen.
    if (!IsOpen(&doc))
        return;
    // If the user declines, or the reload fails, the document's text stays and the file's present
    // time is recorded for it.
    if (answer != platform::IDYES || !doc.Reload())
        doc.KeepCurrentFileTime();
}

void CDocManagerEx::CheckModifiedDocuments()
{
    // From here on a change is looked at by a check to come.
    changeQueued_ = false;
    // A change that arrives while a question is on screen is looked at after it.
    if (checking_) {
        // The check already running, whose message box let this call in, goes through every
        // document again when it finishes its pass.
        checkAgain_ = true;
        return;
    }
    checking_ = true;
    do {
        checkAgain_ = false;
        bool restart = true;
        // Each question may open, close or reload documents, so the list is read afresh after
        // every one. Documents without a path, unchanged ones and those whose file is gone are
        // passed over.
        while (restart) {
            restart = false;
            for (platform::Document* doc : GetDocuments()) {
                auto* source = dynamic_cast<CSourceDoc*>(doc);
                if (!source || source->GetPathName().empty() || source->IsFileUnchanged() ||
                    !IsExistingFile(source->GetPathName()))
                    continue;
                OfferReload(*source);
                restart = true; // the list may have changed meanwhile
                break;
            }
        }
    } while (checkAgain_);
    checking_ = false;
}

} // namespace ide

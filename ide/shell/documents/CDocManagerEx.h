// The document manager of `ide`: the thirteen document templates, opening files by their
// extension, the file dialogs with the templates' filters, the project file type in the
// classes hive, and the folder watcher: the folders of the open documents are watched, and
// a document changed by another program is offered for reloading, once per change.
#pragma once

#include "platform/FolderWatcher.h"
#include "platform/Messages.h"
#include "platform/ui/DocManager.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Profile;
}

namespace ide {

class CSourceDoc;

class CDocManagerEx : public platform::DocManager {
public:
    // Starts the folder watcher last; its message goes to the thread that makes the manager.
    CDocManagerEx();
    ~CDocManagerEx() override;

    void AddDocTemplate(std::unique_ptr<platform::DocTemplate> t) override;
    // Adds the templates of every file type `ide` opens, in the program's order.
    // Their views keep the page setup and Replace choices in the profile.
    void AddStandardTemplates(const platform::Profile* profile = nullptr);
    // Where the templates put their documents' windows.
    void SetFrameFactory(const platform::DocTemplate::FrameFactory& factory);

    // A HEX file is first offered as text or as disassembly (see AskOpenHexAs); as
    // disassembly no document comes back here, the disassembler's project opens its own.
    platform::Document* OpenDocumentFile(const std::string& path) override;
    bool DoPromptFileName(std::string& fileName, const std::string& title, bool open, platform::DocTemplate* t) override;
    // The dialog's filter list: each template's name with its patterns, then all files;
    // selected: the filter of the first template with one (or of the given template). A save
    // gives a name typed without an extension the first extension of the chosen filter.
    static QStringList FilterList(const std::vector<platform::DocTemplate*>& templates, QString& selected);
    // Where the dialog starts and what its name box holds. A proposed path (the file of the
    // document being saved) starts in its folder with its name, which a save keeps as it
    // stands. A bare name (a document never saved; a save cuts it at its first ";") or none
    // starts in the project's last folder.
    struct DialogStart {
        std::string folder;
        std::string name;
    };
    static DialogStart StartOfDialog(const std::string& proposed, const std::string& lastFolder, bool open);

    // Opening HEX files as disassembly: whether a toolkit can build the disassembly, and what
    // makes it (the application: a new project, the disassembler, its source opened).
    struct HexDisassembly {
        std::function<bool()> available;
        std::function<void(const std::string& hexPath)> open;
    };
    void SetHexDisassembly(HexDisassembly hooks) { hexDisassembly_ = std::move(hooks); }
    // The text after the last "." is "hex" (any case).
    static bool IsHexFile(const std::string& path);
    static constexpr int kOpenHexAsDisassembly = 6;
    static constexpr int kOpenHexAsText = 7;
    static constexpr int kOpenHexCancelled = 2;
    // As text without asking when no toolkit can build a disassembly; else the "Open As"
    // dialog decides (cancelled: 2).
    int AskOpenHexAs();

    // The classes hive: ".prj" as "Tessaly project" with its icon and open command.
    bool RegisterShellFileTypes(const std::string& programPath);

    // The folders of the open documents.
    void WatchDocumentDir(const std::string& path);
    void OnDocumentClosed(const std::string& path);
    const std::vector<std::string>& GetWatchedFolders() const { return folders_; }
    platform::FolderWatcher& Watcher() { return *watcher_; }

    // The watcher's message arrived: every source document whose file changed on disk is
    // offered for reloading (not again while the question is on screen).
    void CheckModifiedDocuments();
    // One changed document: the question, then the reload or the kept file time.
    void OfferReload(CSourceDoc& doc);
    int ReloadQuestionsAsked() const { return questions_; }

    // The project's folder of the last file dialog (read and written around the dialogs).
    using FolderAccess = std::function<std::string&()>;
    void SetLastFolderAccess(FolderAccess access) { lastFolder_ = std::move(access); }

private:
    bool IsOpen(const platform::Document* doc) const;

    std::vector<std::string> folders_;
    platform::ThreadId uiThread_;
    // The watcher's message waits on the queue: a later change needs no second one (while a
    // tool runs the message is held, and a build's every write would add one).
    std::atomic<bool> changeQueued_{false};
    std::unique_ptr<platform::FolderWatcher> watcher_;
    bool checking_ = false;
    bool checkAgain_ = false;
    int questions_ = 0;
    FolderAccess lastFolder_;
    HexDisassembly hexDisassembly_;
};

} // namespace ide

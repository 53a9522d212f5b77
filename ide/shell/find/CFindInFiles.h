// One Find in Files search: the files of a folder (and, when asked, its subfolders) that
// match the masks are read one by one and every matching line is posted to the thread that
// made the engine as WM_IDE_OUTPUT operation 4 for a Find in Files pane, followed by one
// summary line. The search runs on a thread of its own at idle priority; stopping it sets
// a flag the thread looks at between files, within long files and while it waits, and then
// joins it, so a thread is never killed and the engine never goes before its thread.
#pragma once

#include "ide/shell/core/IdeMessages.h"
#include "platform/Event.h"
#include "platform/Messages.h"
#include "platform/Thread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ide {

class CFindInFiles {
public:
    // Hits are posted to the calling thread.
    CFindInFiles();
    // Stops and joins a running search.
    ~CFindInFiles();
    CFindInFiles(const CFindInFiles&) = delete;
    CFindInFiles& operator=(const CFindInFiles&) = delete;

    // Posts "Searching for '<text>'" to the pane, then searches: on a thread of its own
    // (at idle priority) with onThread, else at once on the calling thread. An engine
    // searches once.
    void Start(const std::string& searchText, std::vector<std::string> masks, const std::string& folder,
               bool lookInSubfolders, bool matchWholeWord, bool matchCase, bool usePane2, bool onThread = true);

    // Whether the search thread still runs (the user-interface thread asks).
    bool IsRunning() const;
    // Sets the stop flag and waits up to three seconds, a second at a time, handling the
    // messages sent to this thread meanwhile; a thread still running then (its process
    // starved of processor time) is raised to normal priority and joined. The search has
    // ended when it returns.
    void Stop();

    // The pane the search writes to: "Find in Files 1", or "Find in Files 2" with use pane 2.
    int Pane() const;
    // Hits reported so far; read it once the search has ended.
    int HitCount() const { return hitCount_; }

private:
    void Run();
    void SearchFolder(const std::string& folder);
    void SearchFile(const std::string& path);
    void ReportHit(const std::string& path, int line, std::string_view text);
    void ReportSummary();
    // Posts to the user-interface thread, again every second while its queue is full;
    // false (the payload freed) when the search is stopped meanwhile.
    bool Post(const OutputMessage& message);
    bool Stopping() const { return stop_.isSet(); }
    // Reads the whole file into buffer_; false for a file that cannot be read or is empty.
    bool ReadFile(const std::string& path);

    const platform::ThreadId uiThread_;
    // Made and joined by the user-interface thread only; the search thread never touches it.
    std::unique_ptr<platform::Thread> thread_;
    platform::Event stop_{platform::Event::Reset::Manual};
    bool lookInSubfolders_ = false;
    bool matchWholeWord_ = false;
    bool matchCase_ = false;
    bool usePane2_ = false;
    int hitCount_ = 0;
    std::string folder_;
    std::string searchText_; // as searched: lower-cased unless match case
    std::vector<std::string> masks_;
    // The search thread's own: the file read and its lower-cased copy, kept between files.
    std::string buffer_;
    std::string lowered_;
};

} // namespace ide

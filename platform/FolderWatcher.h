// Watches folders for changes to the files in them (a write that ends, a file moved in, as
// editors that save by rename do, and changed attributes) on a thread of its own, and calls
// back on that thread after each burst of changes. The list of folders can be replaced at
// any time from any thread; the watcher then watches the new list.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class FolderWatcher {
public:
    using Callback = std::function<void()>;

    // Starts the thread. The callback runs on it; it must not block for long.
    explicit FolderWatcher(Callback changed);
    ~FolderWatcher(); // stops the thread
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // The folders to watch (only the folders themselves, not their sub-folders). A folder
    // that cannot be watched is left out.
    void SetFolders(std::vector<std::string> folders);
    // The folders being watched once the thread has taken the last list (for tests).
    std::vector<std::string> WatchedFolders() const;
    // Waits until the thread has taken the last list given.
    void WaitUntilWatching() const;

private:
    void Run();

    Callback changed_;
    int inotify_ = -1;
    int wake_ = -1; // eventfd
    mutable std::mutex mutex_;
    mutable std::condition_variable taken_;
    std::vector<std::string> folders_;
    unsigned generation_ = 0;
    unsigned takenGeneration_ = 0;
    std::vector<std::string> watched_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace platform

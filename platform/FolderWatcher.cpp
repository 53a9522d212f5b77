/*
 * Watches folders for file changes on a thread of its own. The constructor opens a non-blocking
 * inotify descriptor and an eventfd, then starts the thread in Run. SetFolders and the destructor
 * change shared state under mutex_ and then write to the eventfd to wake the thread. On a wake,
 * Run rebuilds every watch from the latest list and records which generation it took, which
 * releases WaitUntilWatching. When inotify has events, Run reads all of them and calls the
 * callback once.
 */
#include "platform/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <map>

namespace platform {

namespace {
// The kinds of change that count. They are also used to filter the events that are read, so other
// events the kernel reports (such as a removed watch) never trigger the callback.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB;
}

FolderWatcher::FolderWatcher(Callback changed) : changed_(std::move(changed))
{
    // If either call fails, its descriptor stays -1 and Run returns at once, so nothing is watched
    // and nothing is called back.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Started last so that both descriptors are set before Run reads them.
    thread_ = std::thread([this] { Run(); });
}

FolderWatcher::~FolderWatcher()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock before the wake, so the thread sees it when it handles that wake.
        stop_ = true;
    }
    // An eventfd write adds to its counter, so several writes made before the thread reads come
    // out as one wake.
    uint64_t one = 1;
    if (wake_ >= 0)
        (void)!write(wake_, &one, sizeof one);
    // Joined before the descriptors are closed, because Run uses them until it returns.
    thread_.join();
    if (inotify_ >= 0)
        close(inotify_);
    if (wake_ >= 0)
        close(wake_);
}

void FolderWatcher::SetFolders(std::vector<std::string> folders)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folders_ = std::move(folders);
        // Counted so that WaitUntilWatching can tell whether the thread has taken this list yet.
        ++generation_;
    }
    uint64_t one = 1;
    if (wake_ >= 0)
        (void)!write(wake_, &one, sizeof one);
}

std::vector<std::string> FolderWatcher::WatchedFolders() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return watched_;
}

void FolderWatcher::WaitUntilWatching() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Example: after two SetFolders calls, generation_ is 2. The thread may take both lists in one
    // wake, since it copies the latest list together with its generation, and the wait ends when
    // takenGeneration_ becomes 2.
    taken_.wait(lock, [this] { return takenGeneration_ == generation_ || stop_ || inotify_ < 0; });
}

void FolderWatcher::Run()
{
    if (inotify_ < 0 || wake_ < 0)
        return;
    std::map<int, std::string> watches; // watch descriptor -> folder
    alignas(inotify_event) char events[4096];
    while (true) {
        pollfd fds[2] = {{wake_, POLLIN, 0}, {inotify_, POLLIN, 0}};
        // An interrupted poll (EINTR) simply polls again.
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            (void)!read(wake_, &count, sizeof count);
            std::vector<std::string> folders;
            unsigned generation = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // A stop is only noticed on a wake.
                if (stop_)
                    return;
                folders = folders_;
                generation = generation_;
            }
            // The watches are made anew for the new list: only the watcher thread holds them.
            for (const auto& [wd, folder] : watches)
                inotify_rm_watch(inotify_, wd);
            watches.clear();
            std::vector<std::string> watched;
            for (const std::string& folder : folders) {
                // IN_ONLYDIR makes a path that is not a folder fail, so it is left out of
                // watched_.
                int wd = inotify_add_watch(inotify_, folder.c_str(), kEvents | IN_ONLYDIR);
                if (wd >= 0) {
                    watches[wd] = folder;
                    watched.push_back(folder);
                }
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                watched_ = std::move(watched);
                // Records the generation copied earlier, not the current one. If SetFolders ran in
                // between, its own write to the eventfd brings another round.
                takenGeneration_ = generation;
            }
            // Called after the lock is released, so woken waiters can take the mutex at once.
            taken_.notify_all();
        }
        if (fds[1].revents & POLLIN) {
            bool any = false;
            // Every event waiting is read; one burst of changes is one call back.
            while (true) {
                // The descriptor is non-blocking, so once the queue is empty, read fails with
                // EAGAIN and the loop ends.
                ssize_t n = read(inotify_, events, sizeof events);
                if (n <= 0)
                    break;
                for (char* p = events; p < events + n;) {
                    auto* e = reinterpret_cast<inotify_event*>(p);
                    if (e->mask & kEvents)
                        any = true;
                    // Each record is a fixed header followed by a name of e->len bytes.
                    p += sizeof(inotify_event) + e->len;
                }
            }
            // Called on the watcher thread, with the mutex not held.
            if (any && changed_)
                changed_();
        }
    }
}

} // namespace platform

#include "ide/shell/find/CFindInFiles.h"

#include "ide/shell/find/FindInFilesText.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/FileHelpers.h"

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ide {

namespace {

using namespace std::chrono_literals;

// A full queue is tried again after this long.
constexpr auto kRetryInterval = 1000ms;
// After every kPauseHits hits the search rests, so the user-interface thread catches up.
constexpr int kPauseHits = 200;
constexpr auto kPause = 200ms;
// How long a stop waits, a second at a time, before it waits for the thread however long.
constexpr int kStopWaits = 3;
constexpr auto kStopWait = 1000ms;
// Files are read in pieces of this size, the stop flag asked between them.
constexpr std::size_t kReadPiece = 8u << 20;
// A buffer that grew past this for one large file is given back after it.
constexpr std::size_t kKeptBuffer = 64u << 20;

} // namespace

CFindInFiles::CFindInFiles() : uiThread_(platform::currentThreadId())
{
    // The hits go to this thread's queue: it must exist before the first of them.
    platform::MessageQueue::current();
}

CFindInFiles::~CFindInFiles()
{
    Stop();
}

int CFindInFiles::Pane() const
{
    return usePane2_ ? IDE_PANE_FIND2 : IDE_PANE_FIND1;
}

void CFindInFiles::Start(const std::string& searchText, std::vector<std::string> masks, const std::string& folder,
                         bool lookInSubfolders, bool matchWholeWord, bool matchCase, bool usePane2, bool onThread)
{
    if (thread_)
        return;
    lookInSubfolders_ = lookInSubfolders;
    matchWholeWord_ = matchWholeWord;
    matchCase_ = matchCase;
    usePane2_ = usePane2;
    masks_ = std::move(masks);
    folder_ = folder;
    searchText_ = matchCase ? searchText : LowerAscii(searchText);
    PostOutput(uiThread_, OutputText(Pane(), FindStartText(searchText)));
    if (onThread)
        thread_ = std::make_unique<platform::Thread>([this] { Run(); }, platform::ThreadPriority::Lowest);
    else
        Run();
}

bool CFindInFiles::IsRunning() const
{
    return thread_ && thread_->running();
}

void CFindInFiles::Stop()
{
    if (!thread_)
        return;
    stop_.set();
    // Idle priority keeps the search out of everyone's way; a search that is to end should
    // get to its next look at the flag at once, however busy the processors are.
    if (thread_->running())
        thread_->setPriority(platform::ThreadPriority::Normal);
    for (int i = 0; i < kStopWaits && thread_->running(); ++i)
        platform::waitWithPump(thread_->finished(), kStopWait);
    thread_->join();
    thread_.reset();
}

void CFindInFiles::Run()
{
    SearchFolder(folder_);
    if (!Stopping())
        ReportSummary();
    buffer_ = {};
    lowered_ = {};
}

void CFindInFiles::SearchFolder(const std::string& folder)
{
    const std::vector<platform::FolderEntry> entries = platform::listFolder(folder);
    // The files of each mask in turn, each file once even when several masks match it.
    std::vector<bool> taken(entries.size(), false);
    std::vector<const platform::FolderEntry*> files;
    for (const std::string& mask : masks_) {
        if (Stopping())
            return;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const platform::FolderEntry& e = entries[i];
            if (!taken[i] && e.kind == platform::FileKind::File && !e.hidden && platform::matchesMask(e.name, mask)) {
                taken[i] = true;
                files.push_back(&e);
            }
        }
    }
    for (const platform::FolderEntry* file : files) {
        if (Stopping())
            return;
        SearchFile(file->path);
    }
    if (!lookInSubfolders_)
        return;
    // A link to a folder is not followed: it may lead back up the tree.
    for (const platform::FolderEntry& e : entries) {
        if (Stopping())
            return;
        if (e.kind == platform::FileKind::Folder && !e.link)
            SearchFolder(e.path);
    }
}

bool CFindInFiles::ReadFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    std::size_t got = 0;
    if (ok) {
        const auto size = static_cast<std::size_t>(st.st_size);
        if (buffer_.capacity() > kKeptBuffer && size <= kKeptBuffer)
            buffer_ = {};
        buffer_.resize(size);
        while (got < size && !Stopping()) {
            const ssize_t n = ::read(fd, buffer_.data() + got, std::min(kReadPiece, size - got));
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        buffer_.resize(got);
        ok = got > 0 && !Stopping();
    }
    ::close(fd);
    return ok;
}

void CFindInFiles::SearchFile(const std::string& path)
{
    if (!ReadFile(path))
        return;
    std::string_view text = buffer_;
    std::string_view haystack = text;
    if (!matchCase_) {
        if (lowered_.capacity() > kKeptBuffer && buffer_.size() <= kKeptBuffer)
            lowered_ = {};
        LowerAsciiInto(text, lowered_);
        haystack = lowered_;
    }
    FindMatchingLines(
        text, haystack, searchText_, matchWholeWord_,
        [&](int line, std::string_view lineText, std::size_t column) {
            if (!Stopping())
                ReportHit(path, line, ShownLineText(lineText, column, searchText_.size()));
        },
        [this] { return !Stopping(); });
}

void CFindInFiles::ReportHit(const std::string& path, int line, std::string_view text)
{
    if (!Post(OutputLocated(Pane(), {path, FindHitText(path, line, text), line})))
        return;
    if (++hitCount_ % kPauseHits == 0)
        stop_.wait(kPause);
}

void CFindInFiles::ReportSummary()
{
    Post(OutputText(Pane(), FindSummaryText(hitCount_, searchText_)));
}

bool CFindInFiles::Post(const OutputMessage& message)
{
    while (!TryPostOutput(uiThread_, message)) {
        if (stop_.wait(kRetryInterval)) {
            FreeOutput(message);
            return false;
        }
    }
    return true;
}

} // namespace ide

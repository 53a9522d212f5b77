/*
 * Builds the text of a batch build's report and appends it to a file descriptor or to standard
 * output. A failed open or write gives an errno; FileExceptionCauseFromErrno turns it into a cause
 * number, GetFileExceptionText turns that into a text, and the Format functions wrap the text into
 * a message. CReportFile::Open opens non-blocking only to find out whether anything reads the
 * path, then switches the descriptor back to blocking writes. Append gathers its pieces into one
 * writev call, and AppendBuildReport passes the build log's own pieces through without joining
 * them.
 */
#include "ide/build/BatchReport.h"

#include "platform/FileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace ide {

std::string ReportRule() { return std::string(55, '='); }

std::string FormatErrorBlock(const std::string& errorText)
{
    // No line end is put between the error text and the second rule, so the text must end its own
    // last line, or the rule runs on after it.
    return ReportRule() + "\n" + errorText + ReportRule() + "\n\n";
}

std::string GetFileExceptionText(int cause)
{
    switch (cause) {
    case 1: return "An unspecified error occurred.";
    case 2: return "The file could not be located.";
    case 3: return "All or part of the path is invalid.";
    case 4: return "The permitted number of open files was exceeded.";
    case 5: return "The file could not be accessed.";
    case 6: return "There was an attempt to use an invalid file handle.";
    case 7: return "The current working directory cannot be removed.";
    case 8: return "There are no more directory entries.";
    case 9: return "There was an error trying to set the file pointer.";
    case 10: return "There was a hardware error.";
    case 11: return "SHARE.EXE was not loaded, or a shared region was locked.";
    case 12: return "There was an attempt to lock a region that was already locked.";
    case 13: return "The disk is full.";
    case 14: return "The end of file was reached.";
    default: return "No any errors.";
    }
}

// Cause 2 is never returned: with O_CREAT an absent file is created, so ENOENT means a folder of
// the path is missing, which is cause 3.
int FileExceptionCauseFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENXIO:
    case EROFS:
    case ETXTBSY:
        return 5;
    case EMFILE:
    case ENFILE:
        return 4;
    case EBADF:
        return 6;
    case EIO:
        return 10;
    case ENOSPC:
    case EDQUOT:
        return 13;
    default:
        // Any other errno, such as EINVAL, gives cause 1, the unspecified error.
        return 1;
    }
}

std::string FormatReportWriteError(const std::string& path, int cause)
{
    return "Can't write to file for output: " + path + "\nError Description: " + GetFileExceptionText(cause) + "\n";
}

std::string FormatReportOpenError(const std::string& path, int cause, const std::string& refusedKind)
{
    std::string description = GetFileExceptionText(cause);
    // For example, cause 5 with "a folder" reads "The file could not be accessed. It is a folder."
    if (!refusedKind.empty())
        description += " It is " + refusedKind + ".";
    return "Can't open file for output: " + path + "\nError Description: " + description +
           "\n\nProgram will be terminate.";
}

CReportFile::~CReportFile() { Close(); }

int CReportFile::Open(const std::string& path)
{
    // Closing first releases an earlier descriptor, and clearing the kind makes RefusedKind
    // describe this call alone.
    Close();
    refusedKind_.clear();
    // Non-blocking, so that a named pipe no one reads fails at once (ENXIO) instead of
    // holding the program for ever; a pipe that has a reader, a terminal or a device such as
    // /dev/null takes the report as a file does. A folder fails with EISDIR.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        // Only ENXIO (a FIFO without a reader, or a device) and EISDIR are looked into. stat
        // follows links, so a link to a FIFO is named as the FIFO.
        if ((error == ENXIO || error == EISDIR) && ::stat(path.c_str(), &info) == 0)
            refusedKind_ = S_ISFIFO(info.st_mode) ? std::string("a named pipe (FIFO) that no program reads")
                                                  : platform::nonFileKindName(info.st_mode);
        return FileExceptionCauseFromErrno(error);
    }
    // The writes wait for a slow reader, as those to a file wait for the disk.
    const int flags = ::fcntl(fd, F_GETFL);
    // If blocking writes cannot be restored, the descriptor is closed and fd_ stays -1, because
    // Close already reset it, so the report counts as not open.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return FileExceptionCauseFromErrno(error);
    }
    fd_ = fd;
    owned_ = true;
    return 0;
}

void CReportFile::UseStandardOutput()
{
    Close();
    // owned_ stays false after Close, so neither Close nor the destructor ever closes standard
    // output.
    fd_ = STDOUT_FILENO;
}

bool CReportFile::Append(const std::vector<std::string_view>& pieces)
{
    // Empty pieces are dropped. Otherwise a tail made only of empty pieces would make writev
    // return 0, which counts as a full disk.
    std::vector<iovec> left;
    for (std::string_view piece : pieces)
        if (!piece.empty())
            left.push_back({const_cast<char*>(piece.data()), piece.size()});
    size_t first = 0;
    while (first < left.size()) {
        // A list longer than IOV_MAX goes out over several calls. For example, with IOV_MAX 1024
        // and 1500 pieces all written whole, one call takes 1024 pieces and the next takes 476.
        const int count = static_cast<int>(std::min<size_t>(left.size() - first, IOV_MAX));
        ssize_t n = ::writev(fd_, left.data() + first, count);
        // Nothing was written, so the same vectors are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing and says nothing counts as a full disk.
            writeError_ = FileExceptionCauseFromErrno(n < 0 ? errno : ENOSPC);
            return false;
        }
        // What was written comes off the front; a piece written in part goes on from there.
        for (size_t done = static_cast<size_t>(n); done > 0;) {
            iovec& piece = left[first];
            const size_t step = std::min(done, piece.iov_len);
            piece.iov_base = static_cast<char*>(piece.iov_base) + step;
            piece.iov_len -= step;
            done -= step;
            // first moves on only past a piece that is used up. n never exceeds what is left, so
            // first stays inside the list.
            if (piece.iov_len == 0)
                ++first;
        }
    }
    return true;
}

void CReportFile::Close()
{
    // Only a descriptor Open made is closed.
    if (fd_ >= 0 && owned_)
        ::close(fd_);
    fd_ = -1;
    owned_ = false;
}

bool AppendBuildReport(CReportFile& report, const std::string& projectPath, int buildResult, const BuildLog& buildLog)
{
    std::string head = "Project path: " + projectPath + "\n";
    head += buildResult != 0 ? ">>>    Error building project.\n" : "Building All: OK\n";
    // 21 + 13 + 21 = 55 characters, the width of ReportRule.
    head += std::string(21, '=') + "  Build Tab  " + std::string(21, '=') + "\n";
    const std::string end = ReportRule() + "\n\n\n";
    // head and end live until Append returns, so the string_views over them stay valid. The log's
    // pieces are viewed, not copied.
    std::vector<std::string_view> pieces{head};
    pieces.insert(pieces.end(), buildLog.Pieces().begin(), buildLog.Pieces().end());
    pieces.push_back(end);
    return report.Append(pieces);
}

// The parse flag is ignored.
void CBuildPaneLog::AddText(const std::string& text, bool)
{
    if (text.empty())
        return;
    log_.Append(text);
    // For example, "abc" is kept as "abc\n", and "abc\n" stays as it is.
    if (text.back() != '\n')
        log_.Append("\n");
}

} // namespace ide

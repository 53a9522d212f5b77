#include "ide/build/BatchReport.h"

#include "platform/FileHelpers.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ide {

std::string ReportRule() { return std::string(55, '='); }

std::string FormatBuildReport(const std::string& projectPath, int buildResult, const std::string& buildLog)
{
    std::string report = "Project path: " + projectPath + "\n";
    report += buildResult != 0 ? ">>>    Error building project.\n" : "Building All: OK\n";
    report += std::string(21, '=') + "  Build Tab  " + std::string(21, '=') + "\n";
    report += buildLog;
    report += ReportRule() + "\n\n\n";
    return report;
}

std::string FormatErrorBlock(const std::string& errorText)
{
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
    if (!refusedKind.empty())
        description += " It is " + refusedKind + ".";
    return "Can't open file for output: " + path + "\nError Description: " + description +
           "\n\nProgram will be terminate.";
}

CReportFile::~CReportFile() { Close(); }

int CReportFile::Open(const std::string& path)
{
    Close();
    refusedKind_.clear();
    // Non-blocking, so that a named pipe no one reads fails at once (ENXIO) instead of
    // holding the program for ever; a pipe that has a reader, a terminal or a device such as
    // /dev/null takes the report as a file does. A folder fails with EISDIR.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if ((error == ENXIO || error == EISDIR) && ::stat(path.c_str(), &info) == 0)
            refusedKind_ = S_ISFIFO(info.st_mode) ? std::string("a named pipe (FIFO) that no program reads")
                                                  : platform::nonFileKindName(info.st_mode);
        return FileExceptionCauseFromErrno(error);
    }
    // The writes wait for a slow reader, as those to a file wait for the disk.
    const int flags = ::fcntl(fd, F_GETFL);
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
    fd_ = STDOUT_FILENO;
}

bool CReportFile::Append(const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing and says nothing counts as a full disk.
            writeError_ = FileExceptionCauseFromErrno(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void CReportFile::Close()
{
    if (fd_ >= 0 && owned_)
        ::close(fd_);
    fd_ = -1;
    owned_ = false;
}

void CBuildPaneLog::AddText(const std::string& text, bool)
{
    if (text.empty())
        return;
    text_ += text;
    if (text_.back() != '\n')
        text_ += '\n';
}

} // namespace ide

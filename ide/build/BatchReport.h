// The report of a command-line batch build: the texts of its blocks, the report file that is
// only ever appended to (or standard output), and the texts of the file-error causes shown
// when it cannot be opened or written.
#pragma once

#include "ide/build/IBuildOutputSink.h"

#include <string>

namespace ide {

// "=" repeated 55 times: the rule that closes a block of the report.
std::string ReportRule();
// The header and Build tab of one build, then the closing rule and two blank lines.
std::string FormatBuildReport(const std::string& projectPath, int buildResult, const std::string& buildLog);
// An error block: the error text between two rules.
std::string FormatErrorBlock(const std::string& errorText);

// The text of a file error's cause (1-14); "No any errors." for any other.
std::string GetFileExceptionText(int cause);
// The cause for an errno of a failed open.
int FileExceptionCauseFromErrno(int error);

// The message of a report that cannot be opened, with the cause's text and, for a path that
// takes no report, what it is ("a folder").
std::string FormatReportOpenError(const std::string& path, int cause, const std::string& refusedKind);
// The message of a report that opened but could not be written, with the cause's text.
std::string FormatReportWriteError(const std::string& path, int cause);

// The report file, opened for appending (created when absent, never truncated), or the
// program's standard output when a batch build names no report file.
class CReportFile {
public:
    CReportFile() = default;
    ~CReportFile();
    CReportFile(const CReportFile&) = delete;
    CReportFile& operator=(const CReportFile&) = delete;

    // 0, or the file error's cause when it cannot be opened for writing without waiting. A
    // folder and a named pipe that no program reads are refused (cause 5, RefusedKind says
    // what they are): the pipe would hold the build for ever. Anything else that opens takes
    // the report: a regular file, a link to one, a pipe with a reader, a terminal, /dev/null.
    int Open(const std::string& path);
    // What the last Open refused as taking no report; "" when it refused nothing.
    const std::string& RefusedKind() const { return refusedKind_; }
    // Writes to standard output, which stays open after Close.
    void UseStandardOutput();
    bool IsOpen() const { return fd_ >= 0; }
    // Appends the whole text; false when a write failed, with the cause in WriteError.
    bool Append(const std::string& text);
    // The file error's cause of the last failed Append; 0 when every write succeeded.
    int WriteError() const { return writeError_; }
    void Close();

private:
    int fd_ = -1;
    bool owned_ = false;
    int writeError_ = 0;
    std::string refusedKind_;
};

// The Build pane of a batch build that has no report file: its lines kept for the report
// that goes to standard output.
class CBuildPaneLog : public IBuildOutputSink {
public:
    // Each text as lines: one that does not end its last line gets a line end.
    void AddText(const std::string& text, bool parse) override;
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace ide

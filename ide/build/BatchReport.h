// The report of a command-line batch build: the texts of its blocks, the report file that is
// only ever appended to (or standard output), and the texts of the file-error causes shown
// when it cannot be opened or written.
#pragma once

#include "ide/build/BuildLog.h"
#include "ide/build/IBuildOutputSink.h"

#include <string>
#include <string_view>
#include <vector>

namespace ide {

// "=" repeated 55 times: the rule that closes a block of the report.
std::string ReportRule();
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
    bool Append(std::string_view text) { return Append(std::vector<std::string_view>{text}); }
    // Appends the pieces one after the other in one write where the system takes it whole,
    // so that reports several builds append to one file at once do not mix, and a long
    // piece is never copied to join the others.
    bool Append(const std::vector<std::string_view>& pieces);
    // The file error's cause of the last failed Append; 0 when every write succeeded.
    int WriteError() const { return writeError_; }
    void Close();

private:
    int fd_ = -1;
    bool owned_ = false;
    int writeError_ = 0;
    std::string refusedKind_;
};

// Appends the report of one build: the header and Build tab, the build log, then the closing
// rule and two blank lines. The log is written as it stands, never copied, however long the
// tools' output made it. False when a write failed (the report's WriteError says why).
bool AppendBuildReport(CReportFile& report, const std::string& projectPath, int buildResult, const BuildLog& buildLog);

// The Build pane of a batch build that has no report file: its lines kept for the report
// that goes to standard output.
class CBuildPaneLog : public IBuildOutputSink {
public:
    // Each text as lines: one that does not end its last line gets a line end.
    void AddText(const std::string& text, bool parse) override;
    const BuildLog& Log() const { return log_; }

private:
    BuildLog log_;
};

} // namespace ide

// The report of a command-line batch build: the texts of its blocks, the report file that is
// only ever appended to, and the texts of the file-error causes shown when it cannot be
// opened.
#pragma once

#include <string>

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

// The report file, opened for appending (created when absent, never truncated).
class CReportFile {
public:
    CReportFile() = default;
    ~CReportFile();
    CReportFile(const CReportFile&) = delete;
    CReportFile& operator=(const CReportFile&) = delete;

    // 0, or the file error's cause when it cannot be opened.
    int Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // Appends the whole text; false when a write failed.
    bool Append(const std::string& text);
    void Close();

private:
    int fd_ = -1;
};

// Download to a board and the board's PROGRAM/RUN switch: the Download and Set Mode commands,
// the download a build asks for, the port that switches the board, and the mode the board was
// last switched to. A loader object lives for one download or one mode switch; the results
// are 0 or a loader code. The application owns one.
#pragma once

#include "ide/settings/LoaderOptions.h"
#include "platform/comms/CComms.h"
#include "ide/build/CBuildEngine.h"

#include <memory>
#include <string>

namespace ide {

class CIdeLoader;
class IDownloadHost;

class CDownloads {
public:
    explicit CDownloads(IDownloadHost& host);
    // The board port is closed.
    ~CDownloads();
    CDownloads(const CDownloads&) = delete;
    CDownloads& operator=(const CDownloads&) = delete;

    IDownloadHost& Host() { return host_; }

    // The loader object of a record, reporting to the host.
    int MakeLoader(const LoaderOptions& record, CIdeLoader*& out);
    int DownloadFile(const std::string& path);
    int SetBoardMode(int mode);
    // The board was last switched to RUN mode (it counts as such until a switch says not).
    bool GetRunMode() const { return runMode_; }
    // The run-mode flag, which the Set Mode button shows.
    void SetRunModeButton(bool run) { runMode_ = run; }
    // The port that switches the board between program and run mode; made when first used.
    int OpenBoardPort();
    CComms* GetBoardPort() { return boardPort_.get(); }
    // Closes the board port when it holds the terminal's device (the loader's port is the
    // terminal's).
    void ReleaseSharedBoardPort();
    bool IsLoaderPortSeparate();
    void OnDownload();
    void OnSetMode();
    // Download: "Download <target>", enabled with a target file. Set Mode: enabled for a
    // named project whose loader is a known "internal" one, with a target file.
    CommandUpdate OnUpdateDownload();
    bool OnUpdateSetMode();
    // The Build command's tail: the download and the mode switch the project asks for.
    int DownloadAfterBuild(const std::string& downloadFile);

private:
    // The loader opens the port itself, so the board port gives it up for the download and
    // is opened again afterwards when it had been open.
    int DownloadReleasingBoardPort(const std::string& path);
    // A switch that could not even be tried is a failed switch, said as such.
    int ModeSwitchNotMade(int mode, const std::string& why);
    void ToLoaderPane(const std::string& text);

    IDownloadHost& host_;
    bool runMode_ = true;
    std::unique_ptr<CComms> boardPort_;
};

} // namespace ide

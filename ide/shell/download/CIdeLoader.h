// One loader bound for one operation (a download or a mode switch): an "internal" loader is a
// library with up to five entry points, an "external" one a program started from the record's
// command template. Operations answer 0 or a loader code (1022, 2100-2184).
#pragma once

#include "ide/settings/LoaderOptions.h"
#include "contracts/LoaderInterface.h"
#include "platform/DynamicLibrary.h"

#include <optional>
#include <string>

namespace ide {

class IDownloadHost;

class CIdeLoader {
public:
    // The host gets the library's banner and runs a loader program; without one the banner
    // goes nowhere and the program runs on a runner of its own.
    explicit CIdeLoader(const LoaderOptions& record, IDownloadHost* host = nullptr);
    // Releases an internal loader and frees its library.
    ~CIdeLoader();
    CIdeLoader(const CIdeLoader&) = delete;
    CIdeLoader& operator=(const CIdeLoader&) = delete;

    // The loader object of a record: 0 with *out owned by the caller, or 2111 (out null) when
    // its type is neither "internal" nor "external".
    static int Create(const LoaderOptions& record, CIdeLoader*& out, IDownloadHost* host = nullptr);

    // Takes the record over; a library that cannot be loaded leaves every entry point absent.
    void Setup(const LoaderOptions& record);
    bool IsSetUp() const { return setUp_; }
    bool IsInternal() const;
    bool IsLibraryLoaded() const { return library_.has_value(); }
    const std::string& GetName() const { return name_; }

    // Init, with the library's copyright banner sent to the Loader pane.
    int Init();
    int Release();
    int Download(const std::string& path, DownloadProgressCallbackFn callback);
    // mode 0 PROGRAM, 1 RUN; handle: a descriptor of the open board port, which stays ours.
    int SetMode(int mode, intptr_t handle);

private:
    bool IsExternal() const;
    LoaderParams MakeParams() const;
    int RunExternal(DownloadProgressCallbackFn callback);

    IDownloadHost* host_ = nullptr;
    bool setUp_ = false;
    std::optional<platform::DynamicLibrary> library_;
    std::string name_;
    std::string libraryPath_;
    std::string prefix_;
    std::string type_;
    std::string commandLine_;
    comm_settings comm_;
    std::string runCommand_;
    LoaderInitFn* init_ = nullptr;
    LoaderReleaseFn* release_ = nullptr;
    LoaderCopyrightFn* copyright_ = nullptr;
    LoaderDownloadFn* download_ = nullptr;
    LoaderSetModeFn* setMode_ = nullptr;
};

} // namespace ide

/*
 * Binds one loader record to the means of running it. Setup copies the record; for an "internal"
 * type it loads the library and looks up its entry points, while an "external" type needs only the
 * command template. Init, Download, SetMode and Release then dispatch on the type and answer 0, or
 * a loader code such as 2102 when the operation or its entry point is missing. Texts for the user
 * go through the progress callback with position -1, which DownloadProgressCallback sends to the
 * Loader pane without moving the bar.
 */
#include "ide/shell/download/CIdeLoader.h"

#include "ide/build/BuildOutputText.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ProjectHost.h"
#include "ide/build/CommandTemplate.h"
#include "ide/shell/download/IDownloadHost.h"
#include "ide/shell/core/IOutputEntry.h"
#include "ide/build/ProcessRunner.h"
#include "platform/StringHelpers.h"
#include "platform/comms/SerialNumberText.h"

namespace ide {

namespace {

// Passed to RunProcess as the external loader program's time limit: 300000 ms is five minutes.
constexpr int kExternalLoaderTimeLimitMs = 300000;

void tell(DownloadProgressCallbackFn callback, const std::string& text)
{
    if (!callback)
        return;
    DownloadProgressRecord record;
    // The record only borrows the text's buffer, so the pointer is valid only during the callback.
    record.text = text.c_str();
    callback(-1, &record);
}

} // namespace

CIdeLoader::CIdeLoader(const LoaderOptions& record, IDownloadHost* host) : host_(host)
{
    Setup(record);
}

CIdeLoader::~CIdeLoader()
{
    // An object whose type was neither internal nor external never loaded anything, so there is
    // nothing to release.
    if (!setUp_)
        return;
    // The library is released before its entry points go, or it would never be.
    Release();
    init_ = nullptr;
    release_ = nullptr;
    copyright_ = nullptr;
    download_ = nullptr;
    setMode_ = nullptr;
    library_.reset();
    setUp_ = false;
}

int CIdeLoader::Create(const LoaderOptions& record, CIdeLoader*& out, IDownloadHost* host)
{
    // The object is built first and judged afterwards: setUp_ is true only for an internal or
    // external type, so any other type is deleted and reported as 2111.
    out = new CIdeLoader(record, host);
    if (out->IsSetUp())
        return 0;
    delete out;
    out = nullptr;
    return 2111;
}

bool CIdeLoader::IsInternal() const
{
    return setUp_ && platform::equalsNoCase(type_, "internal");
}

bool CIdeLoader::IsExternal() const
{
    return setUp_ && platform::equalsNoCase(type_, "external");
}

void CIdeLoader::Setup(const LoaderOptions& record)
{
    name_ = record.name;
    libraryPath_ = record.loaderLib;
    prefix_ = record.loaderPrefix;
    type_ = record.loaderType;
    commandLine_ = record.loaderCommandLine;
    comm_ = record.comm;
    runCommand_ = record.loaderRunCmdStr;
    // An internal type counts as set up even when its library fails to load. Its entry points then
    // stay null, so Init and Release do nothing and Download and SetMode answer 2102.
    if (platform::equalsNoCase(type_, "internal")) {
        library_ = platform::DynamicLibrary::load(libraryPath_);
        if (library_) {
            // The prefixed name first ("_P_Init@0"), then the plain one ("_Init@0").
            auto entry = [this](const std::string& name, const std::string& size) -> void* {
                if (void* prefixed = library_->symbol("_" + prefix_ + name + size))
                    return prefixed;
                return library_->symbol(name + size);
            };
            init_ = reinterpret_cast<LoaderInitFn*>(entry("_Init", "@0"));
            release_ = reinterpret_cast<LoaderReleaseFn*>(entry("_Release", "@0"));
            copyright_ = reinterpret_cast<LoaderCopyrightFn*>(entry("_Copyright", "@4"));
            download_ = reinterpret_cast<LoaderDownloadFn*>(entry("_Download", "@12"));
            setMode_ = reinterpret_cast<LoaderSetModeFn*>(entry("_SetMode", "@8"));
        }
        setUp_ = true;
    } else if (platform::equalsNoCase(type_, "external")) {
        setUp_ = true;
    }
}

int CIdeLoader::Init()
{
    if (!IsInternal())
        return 0;
    // A library without an init entry point counts as initialised, with result 0.
    const int result = init_ ? init_() : 0;
    if (copyright_) {
        const char* text = nullptr;
        copyright_(&text);
        if (text)
            if (host_)
                host_->Output().WriteText(IDE_PANE_LOADER, text);
    }
    return result;
}

int CIdeLoader::Release()
{
    if (IsInternal() && release_)
        release_();
    return 0;
}

LoaderParams CIdeLoader::MakeParams() const
{
    LoaderParams params;
    // The seven link settings fill the first seven values in this order; Download and SetMode then
    // set the named slots they need.
    const int32_t link[7] = {comm_.port, comm_.baud, comm_.data, comm_.parity, comm_.stop, comm_.echo, comm_.flow};
    for (int i = 0; i < 7; ++i)
        params.values[i] = link[i];
    return params;
}

int CIdeLoader::Download(const std::string& path, DownloadProgressCallbackFn callback)
{
    if (IsInternal()) {
        if (!download_)
            return 2102;
        LoaderParams params = MakeParams();
        const COptions* options = GetProjectHost().GetOptions();
        // The packet delay comes from the current settings, or 20 when no settings exist.
        params.values[kLoaderParamPacketDelay] = options ? options->iterpacketDelay : 20;
        return download_(&params, path.c_str(), callback);
    }
    if (IsExternal())
        return RunExternal(callback);
    return 2102;
}

int CIdeLoader::RunExternal(DownloadProgressCallbackFn callback)
{
    // The command is the record's template; values go in as arguments of a program started
    // without a shell, so a file name can never become part of another command.
    std::string command = commandLine_;
    const CProject* project = GetCurrentProject();
    const COptions* options = GetProjectHost().GetOptions();
    ReplaceFilePlaceholder(command, "{OUTFILE}", project ? project->GetOutputFilePath() : std::string());
    // Port and baud come from the settings' loader link, not from the record's comm_; without
    // settings a value-initialised link is used.
    const comm_settings link = options ? options->loaderComm : comm_settings{};
    ReplacePlaceholder(command, "{PORT}", platform::comNumberText(link.port));
    ReplacePlaceholder(command, "{BAUD}", std::to_string(link.baud));
    ReplacePlaceholder(command, "{TOOLKITDIR}", project ? project->GetToolkitDirForCommand() : std::string());
    tell(callback, command);

    ProcessRunner ownRunner;
    // Without a host the program runs on a local runner that lives only for this call.
    ProcessRunner& runner = host_ ? host_->GetProcessRunner() : ownRunner;
    std::string output;
    int exitCode = 0;
    const bool ran = runner.RunProcess(command, {}, output, exitCode, kExternalLoaderTimeLimitMs);
    // A program that floods its output leaves the pane its start and its end.
    if (!output.empty())
        tell(callback, KeptOutputText(output));
    // The message goes out when RunProcess failed or the exit code was nonzero; the result depends
    // only on RunProcess, which gives 2112 when it returns false.
    if (!ran || exitCode != 0)
        tell(callback, "Error in external loader execution: exit code=" + std::to_string(exitCode));
    return ran ? 0 : 2112;
}

int CIdeLoader::SetMode(int mode, intptr_t handle)
{
    // Only an internal loader with a set-mode entry point can switch the board; anything else
    // answers 2102.
    if (!IsInternal() || !setMode_)
        return 2102;
    LoaderParams params = MakeParams();
    params.values[kLoaderParamHandle] = handle;
    // The run command travels as the address of runCommand_'s characters, which stay valid for as
    // long as this object lives.
    params.values[kLoaderParamRunCommand] = reinterpret_cast<intptr_t>(runCommand_.c_str());
    return setMode_(&params, mode);
}

} // namespace ide

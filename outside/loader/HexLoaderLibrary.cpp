// The kit's loader library: downloads an Intel HEX file to the board over the loader's serial
// link and switches the board between PROGRAM and RUN mode. Built twice: with every entry
// point under its plain name, and (HEXLOADER_PREFIX) with only a prefixed Download, as
// a vendor library whose entry points carry its prefix.
#include "contracts/LoaderInterface.h"
#include "outside/loader/HexDownload.h"

#define HEXLOADER_EXPORT extern "C" __attribute__((visibility("default")))

namespace loader {

namespace {

comm_settings linkOf(const LoaderParams& params)
{
    comm_settings link;
    link.port = int32_t(params.values[0]);
    link.baud = int32_t(params.values[1]);
    link.data = int32_t(params.values[2]);
    link.parity = int32_t(params.values[3]);
    link.stop = int32_t(params.values[4]);
    link.echo = int32_t(params.values[5]);
    link.flow = int32_t(params.values[6]);
    return link;
}

int download(LoaderParams* params, const char* path, DownloadProgressCallbackFn callback)
{
    if (!params || !path)
        return 2184;
    HexDownloadProgress progress;
    progress.step = [callback](int percent) { return callback && callback(percent, nullptr) != 0; };
    progress.say = [callback](const std::string& text) {
        if (!callback)
            return;
        DownloadProgressRecord record;
        record.text = text.c_str();
        callback(-1, &record);
    };
    int rc = DownloadHexFile(linkOf(*params), int(params->values[kLoaderParamPacketDelay]), path, progress);
    if (rc == 0 && callback) {
        DownloadProgressRecord record; // the download leaves the board in PROGRAM mode
        record.mode = -1;
        callback(-1, &record);
    }
    return rc;
}

} // namespace

} // namespace loader

#ifdef HEXLOADER_PREFIX
HEXLOADER_EXPORT int HX_Download(LoaderParams* params, const char* path, DownloadProgressCallbackFn callback)
{
    return loader::download(params, path, callback);
}
#else
HEXLOADER_EXPORT int Init()
{
    return 0;
}

HEXLOADER_EXPORT int Release()
{
    return 0;
}

HEXLOADER_EXPORT void Copyright(const char** text)
{
    if (text)
        *text = "Tessaly HEX loader 1.0";
}

HEXLOADER_EXPORT int Download(LoaderParams* params, const char* path, DownloadProgressCallbackFn callback)
{
    return loader::download(params, path, callback);
}

HEXLOADER_EXPORT int SetMode(LoaderParams* params, int mode)
{
    if (!params || params->values[kLoaderParamHandle] < 0)
        return 2184;
    const char* runCommand = reinterpret_cast<const char*>(params->values[kLoaderParamRunCommand]);
    return loader::SwitchBoardMode(int(params->values[kLoaderParamHandle]), mode, runCommand ? runCommand : "");
}
#endif

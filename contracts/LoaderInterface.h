// The calls between `ide` and a loader library: the parameter block, the progress record
// and the function types of the five entry points. Both sides build from this header.
#pragma once

#include <cstdint>

// Fourteen pointer-sized integers (a handle and a text pointer travel in them): 0-6 the
// loader's serial settings (port, baud, data, parity, stop, echo, flow), 7 a duplicated
// serial-port descriptor (mode switch only), 8 the run-command text (mode switch only), 10
// the inter-packet delay in milliseconds (download only), the others 0.
struct LoaderParams {
    intptr_t values[14] = {};
};

inline constexpr int kLoaderParamHandle = 7;
inline constexpr int kLoaderParamRunCommand = 8;
inline constexpr int kLoaderParamPacketDelay = 10;

// Passed with the progress callback. The callback fills result (the progress bar's position),
// position (its position argument) and cancel (1 when the user pressed Cancel since the last
// call); the library fills text (a text for the Loader pane, or null) and mode (positive: the
// board is now in RUN mode, negative: in PROGRAM mode, 0: nothing to say).
struct DownloadProgressRecord {
    intptr_t result = 0;
    intptr_t position = 0;
    intptr_t cancel = 0;
    const char* text = nullptr;
    intptr_t mode = 0;
    intptr_t reserved[4] = {};
};

// Position 0 steps the bar, a positive one sets it, a negative one only reads it; the result
// is the cancel flag.
using DownloadProgressCallbackFn = int (*)(int position, DownloadProgressRecord* record);

extern "C" {
using LoaderInitFn = int();
using LoaderReleaseFn = int();
using LoaderCopyrightFn = void(const char** text);
using LoaderDownloadFn = int(LoaderParams* params, const char* path, DownloadProgressCallbackFn callback);
using LoaderSetModeFn = int(LoaderParams* params, int mode);
}

inline constexpr int LOADER_MODE_PROGRAM = 0;
inline constexpr int LOADER_MODE_RUN = 1;

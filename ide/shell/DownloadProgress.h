// The progress of one download as the loaders report it: the bar's position and the user's
// cancel request, and the callback handed to loader libraries, which also carries their texts
// to the Loader pane and their board-mode news to the Set Mode button.
#pragma once

#include "contracts/LoaderInterface.h"

// The progress shown while a download runs (the progress dialog's state).
class CDownloadProgress {
public:
    static CDownloadProgress& Current();

    void Start() { position_ = 0; cancel_ = false; }
    void Step() { position_ = position_ + kStep > 100 ? 100 : position_ + kStep; }
    void SetPosition(int position) { position_ = position; }
    int Position() const { return position_; }
    // The Cancel button.
    void Cancel() { cancel_ = true; }
    // Reads and clears the cancel request.
    bool TakeCancel()
    {
        const bool cancel = cancel_;
        cancel_ = false;
        return cancel;
    }

private:
    static constexpr int kStep = 10;
    int position_ = 0;
    bool cancel_ = false;
};

int DownloadProgressCallback(int position, DownloadProgressRecord* record);

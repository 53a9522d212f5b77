// The progress of one download as the loaders report it: the bar's position and the user's
// cancel request, and the callback handed to loader libraries, which also carries their texts
// to the Loader pane and their board-mode news to the Set Mode button.
#pragma once

#include "contracts/LoaderInterface.h"

namespace ide {

class CDownloads;
class CProgressDlg;

// The progress shown while a download runs: the progress dialog while one is shown (it
// keeps the position and the cancel flag), else a record of its own.
class CDownloadProgress {
public:
    static CDownloadProgress& Current();

    // The dialog that shows the download from now on (null: none).
    void Attach(CProgressDlg* dialog) { dialog_ = dialog; }
    CProgressDlg* Dialog() const { return dialog_; }
    // Where the loaders' texts and board-mode news go (null: nowhere).
    void SetReceiver(CDownloads* receiver) { receiver_ = receiver; }
    CDownloads* Receiver() const { return receiver_; }

    void Start();
    void Step();
    void SetPosition(int position);
    int Position() const;
    // The Cancel button.
    void Cancel();
    // Reads and clears the cancel request.
    bool TakeCancel();

private:
    static constexpr int kStep = 10;
    int position_ = 0;
    bool cancel_ = false;
    CProgressDlg* dialog_ = nullptr;
    CDownloads* receiver_ = nullptr;
};

int DownloadProgressCallback(int position, DownloadProgressRecord* record);

} // namespace ide

/*
 * Keeps one progress state for the whole process, since a loader library's callback carries no
 * context of its own. DownloadProgressCallback moves that state and forwards the record's text and
 * mode news to the registered CDownloads. It then lets messages through and reports back the
 * position and any cancel request. Each operation goes to the attached dialog when there is one,
 * and otherwise to the object's own position and flag.
 */
#include "ide/shell/download/DownloadProgress.h"

#include "ide/shell/download/CDownloads.h"
#include "ide/shell/download/CProgressDlg.h"
#include "ide/shell/download/IDownloadHost.h"
#include "ide/shell/core/IOutputEntry.h"
#include "platform/Messages.h"

namespace ide {

CDownloadProgress& CDownloadProgress::Current()
{
    static CDownloadProgress progress;
    return progress;
}

void CDownloadProgress::Start()
{
    position_ = 0;
    cancel_ = false;
    if (dialog_)
        dialog_->SetPos(0);
}

void CDownloadProgress::Step()
{
    if (dialog_)
        dialog_->StepIt();
    else
        position_ = position_ + kStep > 100 ? 100 : position_ + kStep;
}

void CDownloadProgress::SetPosition(int position)
{
    if (dialog_)
        dialog_->SetPos(position);
    else
        position_ = position;
}

int CDownloadProgress::Position() const
{
    return dialog_ ? dialog_->GetPos() : position_;
}

void CDownloadProgress::Cancel()
{
    if (dialog_)
        dialog_->reject();
    else
        cancel_ = true;
}

bool CDownloadProgress::TakeCancel()
{
    if (dialog_)
        return dialog_->CheckCancelButton();
    const bool cancel = cancel_;
    cancel_ = false;
    return cancel;
}

int DownloadProgressCallback(int position, DownloadProgressRecord* record)
{
    CDownloadProgress& progress = CDownloadProgress::Current();
    // Position 0 asks for one step and a positive one sets the bar. A negative one, such as the -1
    // of a text-only report, leaves the bar alone.
    if (position == 0)
        progress.Step();
    else if (position > 0)
        progress.SetPosition(position);
    CDownloads* downloads = progress.Receiver();
    if (record && downloads) {
        if (record->text)
            downloads->Host().Output().WriteText(IDE_PANE_LOADER, record->text);
        // Mode 0 carries no news; a positive mode sets the run-mode flag and a negative one clears
        // it.
        if (record->mode != 0)
            downloads->SetRunModeButton(record->mode > 0);
    }
    // The windows live on only through this call while a library downloads.
    platform::MessageQueue::current().processPending();
    const bool cancel = progress.TakeCancel();
    if (record) {
        record->result = progress.Position();
        record->position = position;
        record->cancel = cancel ? 1 : 0;
    }
    return cancel ? 1 : 0;
}

} // namespace ide

// Runs a file dialog and answers the file it accepted, as it accepted it. Read back after the
// dialog has closed, its view may already show something else: a save dialog's file list is
// refreshed when its folder changes while its replace question stands open, and then names
// the folder.
#pragma once

#include <QString>

class QFileDialog;

namespace platform {

// The accepted file; empty when the dialog was cancelled.
QString execForAcceptedFile(QFileDialog& dialog);

} // namespace platform

// The file dialog of `ide`: in an open dialog, a name typed without an extension is
// completed with the patterns of the selected filter ("main" with "*.c;*.h" opens main.c
// when it exists, else main.h), before the dialog's own check that the file exists; in a
// save dialog it gets the extension of the chosen filter (of the first filter when the chosen
// one takes every file), while the proposed name is kept as it stands (README stays README).
// A name in a folder that does not exist is refused, and the dialog stays open.
#pragma once

#include "platform/ui/FileDialog.h"

namespace ide {

class CMultiExtFilterFileDialog : public platform::FileDialog {
    Q_OBJECT
public:
    // open: an open dialog (the file must exist when mustExist); else a save dialog.
    CMultiExtFilterFileDialog(QWidget* parent, const QString& caption, bool open, bool mustExist);

    // The name the dialog starts with in its name box.
    void ProposeName(const QString& name);

    // Ends the dialog with the file it chose, told through fileSelected (the completed name
    // of an open dialog too): run it with platform::execForAcceptedFile.
    void accept() override;

    // The completed name of a typed one: the name itself when it exists or has an
    // extension, else the first name + pattern extension that exists, else empty.
    static QString CompleteName(const QString& name, const QString& filter);

private:
    bool bOpen_;
    bool bMustExist_;
    QString proposed_;
};

} // namespace ide

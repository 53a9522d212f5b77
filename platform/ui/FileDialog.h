// The programs' file dialog: Qt's own, with the path-must-exist option. A name whose folder
// does not exist (or is a file) is refused with a message over the dialog, which stays open
// for another name; Qt's dialog would accept it, and the save would then fail with nothing
// written. Run it with execForAcceptedFile.
#pragma once

#include <QFileDialog>

namespace platform {

// No Q_OBJECT: it adds no signal, slot or property to Qt's dialog.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override;
};

} // namespace platform

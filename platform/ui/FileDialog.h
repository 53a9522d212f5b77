// The programs' file dialog: Qt's own, with the path-must-exist option. A name whose folder
// does not exist (or is a file) is refused with a message over the dialog, which stays open
// for another name; Qt's dialog would accept it, and the save would then fail with nothing
// written. Run it with execForAcceptedFile. Choosing several existing files, it takes every
// name in its name box, those its filter hides from the list too (Qt's would drop them
// unsaid once one name is in the list), and refuses names of files that are not there with a
// message naming them.
#pragma once

#include <QFileDialog>

#include <functional>
#include <string>

namespace platform {

// No Q_OBJECT: it adds no signal, slot or property to Qt's dialog.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override;

    // A check of the one name chosen, made before the dialog's own (its replace question):
    // the text of a message that refuses the name (the dialog stays open for another), or
    // empty to let it pass.
    using NameCheck = std::function<std::string(const QString& path)>;
    void setNameCheck(NameCheck check) { check_ = std::move(check); }

    // The files accepted: with several existing files to choose, each name of the name box as
    // a full path; else what Qt's dialog selected.
    QStringList chosenFiles() const;

private:
    void acceptExistingFiles();

    NameCheck check_;
    QStringList chosen_;
};

} // namespace platform

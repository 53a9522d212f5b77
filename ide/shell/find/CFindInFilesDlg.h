// The "Find in Files" dialog: what to find, where (the recent search folders and the
// project's folder), which file types, and the four choices, all remembered in the
// profile's "Find In Files" section. Find clears and shows the chosen pane, records the
// text and the folder in their histories and starts the engine.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ide {

class CFindInFiles;
class IFindHost;

class CFindInFilesDlg : public QDialog {
    Q_OBJECT
public:
    // The file-types entries, in the order they are offered before the box sorts them.
    static const char* const kFileTypes[8];

    CFindInFilesDlg(IFindHost& host, CFindInFiles& engine, QWidget* parent = nullptr);

    QComboBox* FindWhat() const { return findWhat_; }
    QComboBox* Location() const { return location_; }
    QComboBox* FileTypes() const { return fileTypes_; }
    QPushButton* FindButton() const { return find_; }

    // The Find button: starts the search and closes the dialog.
    void OnFind();
    // The browse button: a chosen folder becomes the location.
    void OnBrowse();

private:
    void Load();
    // The selection of the active source view when it lies on one line, else "".
    std::string ActiveSelection() const;
    void UpdateFind();

    IFindHost& host_;
    CFindInFiles& engine_;
    QComboBox* findWhat_;
    QComboBox* location_;
    QComboBox* fileTypes_;
    QCheckBox* wholeWord_;
    QCheckBox* matchCase_;
    QCheckBox* subfolders_;
    QCheckBox* pane2_;
    QPushButton* find_;
};

} // namespace ide

// The one view of Brevik's window: it owns the variable map and the variables of the opened
// environment script, shows one large icon per section the script uses, opens the variables
// dialog of a section on double click (or Enter), and carries Open, Save and Save As.
#pragma once

#include "panel/CVarsMap.h"
#include "platform/ui/CommandMap.h"

#include <QIcon>
#include <QListWidget>

#include <array>
#include <string>
#include <vector>

namespace brevik {

class CToolsView : public QListWidget {
    Q_OBJECT
public:
    // mapPath: the variable map, read once at the first update.
    explicit CToolsView(std::string mapPath, QWidget* parent = nullptr);

    // One-time set-up: the section icons and the map. The title is sent every time.
    void OnInitialUpdate();

    void OnFileOpen();   // asks for a script, then OpenScript
    void OnFileSave();   // writes the changes back when there are any
    void OnFileSaveAs(); // asks for another file, then SaveAs
    // Reads a script and shows its sections; on failure its message, and nothing changes.
    // False when it was not read. A whole copy that an interrupted save left of it is
    // offered first.
    bool OpenScript(const std::string& chosenPath);
    // Copies the script to another file and saves the changes there (see OnFileSaveAs).
    void SaveAs(const std::string& chosenPath);
    // Before the changes would be lost: asks whether to save them. False when the user
    // cancels or the save failed, and the changes must stay.
    bool SaveModified();

    // The variables dialog of the item's section.
    void OnItemDblClk(QListWidgetItem* item);

    // The folders the Open and Save As dialogs start in: the opened script's, else
    // OpenDialogFolder and SaveAsDialogFolder.
    std::string OpenFolder() const;
    std::string SaveAsFolder() const;
    // The folders the Open and Save As dialogs start in when no script is open.
    static std::string OpenDialogFolder();
    static std::string SaveAsDialogFolder();

    QIcon GetSectionIcon(int sectionId) const;
    const platform::CommandMap& commandMap() const { return commands_; }

    const CVarsMap& map() const { return map_; }
    const std::vector<CVariable>& variables() const { return variables_; }
    const std::string& path() const { return path_; }
    const std::string& fileName() const { return fileName_; }
    bool modified() const { return modified_; }
    const QString& title() const { return title_; }

signals:
    // The main frame's title.
    void titleChanged(const QString& title);
    // A script was read, by whatever way it was chosen (full path).
    void scriptOpened(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tells the user of the copy of the new text that a save cut off in the middle left, and
    // finishes that save with it when the user says so; names anything else found at a
    // copy's name.
    void OfferInterruptedSave(const std::string& path);
    void FillList();
    void UpdateTitle();

    std::array<QIcon, 5> iconHandle_;
    CVarsMap map_;
    std::vector<CVariable> variables_;
    std::string path_;
    std::string fileName_;
    bool initialised_ = false;
    bool modified_ = false;

    std::string mapPath_;
    QString title_;
    platform::CommandMap commands_;
};

} // namespace brevik

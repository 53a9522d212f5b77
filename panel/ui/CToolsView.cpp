/*
 * Holds the opened environment script's variables and shows one icon per section they use, along
 * with the commands that read and write the script. OpenScript reads into a local vector and
 * replaces variables_, path_ and fileName_ only on success. The section dialog edits variables_ in
 * place and can only raise modified_. OnFileSave writes variables_ back to path_ and clears
 * modified_ only when the write succeeds, and SaveModified stands in front of every step that
 * would drop changes.
 */
#include "panel/ui/CToolsView.h"

#include "panel/PanelHelpers.h"
#include "panel/ReplaceFile.h"
#include "panel/ui/CDlgProperties.h"
#include "panel/ui/PanelPictures.h"
#include "panel/ui/ProgramInfo.h"
#include "platform/MessageBox.h"
#include "platform/ui/AcceptedFile.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyle>

#include <filesystem>

namespace brevik {

namespace {

constexpr const char* kShellFilter = "Unix Shell files (*.sh);;All Files (*)";
constexpr const char* kFerroliteKey = "Software\\Quelmar Electronics\\Ferrolite";
constexpr const char* kKelvaneKey = "Software\\Quelmar Electronics\\Kelvane";
// Where the file dialogs start when no product names its folder: the top of the file system.
constexpr const char* kRootFolder = "/";

// The folder of the script being edited, where its neighbours are; without one, the other.
std::string FolderBeside(const std::string& script, const std::string& otherwise)
{
    // For example, "/home/u/env.sh" gives "/home/u", and an empty script path gives otherwise.
    return script.empty() ? otherwise : std::filesystem::path(script).parent_path().string();
}

// The picture of each section icon id: the theme's, or else the style's.
struct SectionPicture {
    const char* name;
    QStyle::StandardPixmap fallback;
};
// The table is indexed by a section's iconId. Its length must match iconHandle_, because
// OnInitialUpdate walks iconHandle_ and reads this table at the same index.
constexpr SectionPicture kSectionPictures[] = {
    {"network-workgroup", QStyle::SP_DriveNetIcon},          // 0
    {"computer", QStyle::SP_ComputerIcon},                   // 1
    {"drive-harddisk", QStyle::SP_DriveHDIcon},              // 2
    {"user-desktop", QStyle::SP_DesktopIcon},                // 3
    {"preferences-system", QStyle::SP_FileDialogDetailedView}, // 4
};

// Where the theme has no drawing: the style's picture drawn for the view's icon size on
// screens of scale 1 and 2, each from the style's own picture of that many pixels or more
// where it has one. The style may have only small pictures: the largest is then scaled up, so
// that the icons are large still.
QIcon LargeIcon(const QIcon& picture, const QSize& size)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        const QSize pixels = size * scale;
        // With the 32x32 view size, the first pass asks for 32x32 and the second for 64x64. A
        // style that has only a 32-pixel picture returns that for 64x64 too, and it is then scaled
        // up with its aspect kept.
        QPixmap drawn = picture.pixmap(pixels, 1.0);
        if (drawn.size() != pixels)
            drawn = drawn.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        icon.addPixmap(drawn);
    }
    return icon;
}

std::string FullPath(const std::string& path)
{
    // For example, "x/../env.sh" from "/w" becomes "/w/env.sh". This gives one form of each path,
    // which SaveAs compares with path_.
    return std::filesystem::absolute(path).lexically_normal().string();
}

std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

CToolsView::CToolsView(std::string mapPath, QWidget* parent) : QListWidget(parent), mapPath_(std::move(mapPath))
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(32, 32));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust); // arranged anew when the window changes size
    setWrapping(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &CToolsView::OnItemDblClk);

    commands_.on(cmd::FILE_OPEN, [this] { OnFileOpen(); });
    commands_.on(cmd::FILE_SAVE, [this] { OnFileSave(); });
    commands_.on(cmd::FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    // Save is enabled only while there are unsaved changes, and Save As only once a script is
    // open.
    commands_.onUpdate(cmd::FILE_SAVE, [this](platform::CommandUpdate& u) { u.enable(modified_); });
    commands_.onUpdate(cmd::FILE_SAVE_AS, [this](platform::CommandUpdate& u) { u.enable(!fileName_.empty()); });
}

void CToolsView::OnInitialUpdate()
{
    // The title is sent before the one-time check, so every call refreshes the frame's title.
    UpdateTitle();
    if (initialised_)
        return;
    for (size_t id = 0; id < iconHandle_.size(); ++id) {
        iconHandle_[id] = PanelPicture(*this, kSectionPictures[id].name);
        // Without a fallback, PanelPicture gives a null icon when the theme lacks the name; the
        // style's picture is then enlarged to the view's icon size.
        if (iconHandle_[id].isNull())
            iconHandle_[id] = LargeIcon(style()->standardIcon(kSectionPictures[id].fallback), iconSize());
    }
    // Without a map the panel still opens scripts, but shows no sections: say why.
    if (map_.LoadMap(mapPath_) != MAP_DONE)
        platform::messageBox(map_.errorText, ProgramName, platform::MB_OK | platform::MB_ICONWARNING);
    initialised_ = true;
}

void CToolsView::FillList()
{
    // The list is rebuilt from scratch: one item per distinct section name, in the order the
    // variables first use it. Variables whose section the map does not know get no item.
    clear();
    for (const CVariable& v : variables_) {
        s_Section section;
        if (map_.GetSection(v.section, section) != MAP_DONE)
            continue;
        const QString name = QString::fromStdString(section.name);
        // MatchFixedString compares without regard to case, so names that differ only in case
        // share one item.
        if (!findItems(name, Qt::MatchFixedString).isEmpty())
            continue;
        auto* item = new QListWidgetItem(iconHandle_[static_cast<size_t>(section.iconId)], name, this);
        // The section id travels with the item and is read back by OnItemDblClk.
        item->setData(Qt::UserRole, section.id);
    }
}

QIcon CToolsView::GetSectionIcon(int sectionId) const
{
    s_Section section;
    if (map_.GetSection(sectionId, section) != MAP_DONE)
        return {};
    return iconHandle_[static_cast<size_t>(section.iconId)];
}

void CToolsView::OnItemDblClk(QListWidgetItem* item)
{
    if (!item)
        return;
    const int sectionId = item->data(Qt::UserRole).toInt();
    CDlgProperties dialog(sectionId, GetSectionIcon(sectionId), &map_, &variables_, this);
    dialog.exec();
    // The flag is only ever raised here, so a dialog closed with no change keeps earlier unsaved
    // changes.
    if (!modified_)
        modified_ = dialog.changed();
}

void CToolsView::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter on a selected item opens its dialog just as a double click would; all other
    // keys keep the list's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() &&
        currentItem()->isSelected()) {
        OnItemDblClk(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

std::string CToolsView::OpenDialogFolder()
{
    std::string folder = GetInstallPath(kFerroliteKey, "");
    if (folder.empty())
        folder = GetInstallPath(kKelvaneKey, "");
    // When an install path is found, its sh subfolder is used; for example, "/opt/x" gives
    // "/opt/x/sh".
    return folder.empty() ? kRootFolder : folder + "/sh";
}

std::string CToolsView::SaveAsDialogFolder()
{
    return GetInstallPath(kFerroliteKey, kRootFolder);
}

std::string CToolsView::OpenFolder() const
{
    return FolderBeside(path_, OpenDialogFolder());
}

std::string CToolsView::SaveAsFolder() const
{
    return FolderBeside(path_, SaveAsDialogFolder());
}

void CToolsView::OnFileOpen()
{
    // The question comes before the file dialog, so cancelling it keeps everything. An empty
    // choice means the file dialog was cancelled.
    if (!SaveModified())
        return;
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Open"), QString::fromStdString(OpenFolder()),
                                                        QString::fromLatin1(kShellFilter));
    if (!chosen.isEmpty())
        OpenScript(chosen.toStdString());
}

bool CToolsView::OpenScript(const std::string& chosenPath)
{
    const std::string full = FullPath(chosenPath);
    // The offer is made before the read, so a save finished here is what gets read next.
    OfferInterruptedSave(full);
    // A script that cannot be read changes nothing: the opened one, its changes and the
    // file they belong to stay as they were.
    std::vector<CVariable> read;
    if (map_.ReadScript(full, read) != MAP_DONE) {
        platform::messageBox(map_.errorText, ProgramName, platform::MB_OK);
        return false;
    }
    // State changes only after a successful read. modified_ resets because the variables shown now
    // match the file.
    variables_ = std::move(read);
    path_ = full;
    fileName_ = NameOf(full);
    modified_ = false;
    FillList();
    UpdateTitle();
    emit scriptOpened(QString::fromStdString(full));
    return true;
}

void CToolsView::OfferInterruptedSave(const std::string& path)
{
    std::string notOurs;
    const std::string copy = FindInterruptedSave(path, &notOurs);
    // This warning is independent of the copy: it appears whether or not a copy was found.
    if (!notOurs.empty())
        platform::messageBox(FillText("%s\n\nThe script opens as it is. Saving it in place (where a new copy could not "
                                      "have its owner, group and names, or its folder takes no new file) needs that "
                                      "name: move that away first.",
                                      {notOurs}),
                             ProgramName, platform::MB_OK | platform::MB_ICONWARNING);
    if (copy.empty())
        return;
    const std::string question = FillText(
        "The last save of\n%s\nwas cut off before it ended, so the script may be only partly written. The whole text "
        "that save was writing is still in\n%s\n\nDo you want to finish that save with it?\n\n(No opens the script as "
        "it is; the copy stays until the script is saved again.)",
        {path, copy});
    // Any answer but Yes opens the script as it is and leaves the copy in place.
    if (platform::messageBox(question, ProgramName, platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
        return;
    std::string why;
    if (!FinishInterruptedSave(path, &why))
        platform::messageBox(FillText("Cannot finish the save of\n%s\n\n%s\n\nThe script opens as it is; the copy "
                                      "stays.",
                                      {path, why}),
                             ProgramName, platform::MB_OK | platform::MB_ICONWARNING);
}

void CToolsView::OnFileSave()
{
    if (path_.empty() || !modified_)
        return;
    if (map_.WriteScript(path_, variables_) == MAP_DONE) {
        // On failure modified_ stays set, so SaveModified reports that the changes must stay.
        modified_ = false;
        return;
    }
    // The writer's own words say what went wrong and what became of the file.
    platform::messageBox(FillText("Cannot save changes to file\n%s\n\n%s", {path_, map_.errorText}), ProgramName,
                         platform::MB_OK);
}

void CToolsView::OnFileSaveAs()
{
    platform::FileDialog dialog(this, tr("Save As"), QString::fromStdString(SaveAsFolder()),
                       QString::fromLatin1(kShellFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("sh"));
    // An empty result means no file was accepted. The default suffix adds .sh to a name typed
    // without one.
    const QString file = platform::execForAcceptedFile(dialog);
    if (file.isEmpty())
        return;
    SaveAs(file.toStdString());
}

void CToolsView::SaveAs(const std::string& chosenPath)
{
    const std::string full = FullPath(chosenPath);
    std::string why;
    // A different target first receives a copy of the current file, and CopyFileContents signals
    // success with 1. If the copy fails, path_ keeps the old file. Saving to the same path skips
    // the copy.
    if (full != path_ && CopyFileContents(full, path_, &why) != 1) {
        platform::messageBox(FillText("Cannot save changes to file\n%s\n\n%s", {full, why}), ProgramName, platform::MB_OK);
        return;
    }
    path_ = full;
    fileName_ = NameOf(full);
    // This writes the pending changes into the new file; with none pending, the copy alone is the
    // save.
    OnFileSave();
    // The title names the file that Save now writes.
    UpdateTitle();
}

bool CToolsView::SaveModified()
{
    if (!modified_)
        return true;
    // Yes returns true only when the save cleared modified_. No drops the changes. Cancel, or
    // closing the box, keeps them and stops the caller.
    switch (platform::messageBox("Do you want save the changes?", ProgramName,
                                 platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
    case platform::IDYES:
        OnFileSave();
        return !modified_;
    case platform::IDNO:
        return true;
    default:
        return false;
    }
}

void CToolsView::UpdateTitle()
{
    title_ = QString::fromLatin1(ProgramName);
    if (!fileName_.empty())
        title_ = QStringLiteral("%1: Editing %2").arg(title_, QString::fromStdString(fileName_));
    emit titleChanged(title_);
}

} // namespace brevik

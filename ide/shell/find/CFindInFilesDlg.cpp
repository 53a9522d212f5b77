/*
 * Builds the Find in Files dialog, fills it from the profile, the host's histories, the active
 * selection and the project's folder, and keeps Find enabled only while there is text to find and
 * a location. OnFind reads every field, posts a clear and a show for the chosen pane to this
 * thread's own queue, records the text and the folder in their histories, starts the engine with
 * the masks parsed from the file-types text and the location made a full path, writes the choices
 * back to the profile and accepts. Host and engine are held by reference, so both must outlive the
 * dialog.
 */
#include "ide/shell/find/CFindInFilesDlg.h"

#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/find/CFindInFiles.h"
#include "ide/shell/find/IFindHost.h"
#include "ide/settings/CRecentProjectList.h"
#include "ide/shell/find/FindInFilesText.h"
#include "ide/shell/core/IdeMessages.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "platform/FileHelpers.h"
#include "platform/Profile.h"
#include "platform/ui/TypedTextCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ide {

namespace {

// Load reads and OnFind writes these keys under this one section, so a key renamed in one of them
// must be renamed in the other.
constexpr const char* kSection = "Find In Files";
// This text starts no entry of kFileTypes, so with nothing stored Load selects no item and shows
// this text only as the edit text.
constexpr const char* kDefaultFileTypes = "C Files ( *.c, *.h )";

QString toQ(const std::string& s)
{
    return QString::fromStdString(s);
}

// The object name lets other code find the box by name; the minimum contents length widens the box
// to hold 36 characters.
QComboBox* makeCombo(const char* id, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(id));
    platform::makeTypedTextCombo(box);
    box->setMinimumContentsLength(36);
    return box;
}

QCheckBox* makeCheck(const char* id, const char* text, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(id));
    return box;
}

} // namespace

// ParseFileMasks takes the masks from between the parentheses of the chosen text, so each entry
// must keep its comma-separated masks there; Load sorts these entries, so this order is not the
// one the box shows.
const char* const CFindInFilesDlg::kFileTypes[8] = {
    "C/C++ Files ( *.c, *.cpp, *.cxx, *.h, *.hpp )",
    "C Source Files ( *.c )",
    "C++ Source Files ( *.cpp )",
    "C Header Files ( *.h )",
    "Assembler Files ( *.asm, *.inc, *.s )",
    "BASIC Files ( *.bas )",
    "Text Files ( *.txt )",
    "All Files ( *.* )",
};

CFindInFilesDlg::CFindInFilesDlg(IFindHost& host, CFindInFiles& engine, QWidget* parent)
    : QDialog(parent),
      host_(host),
      engine_(engine),
      findWhat_(makeCombo("1092", this)),
      location_(makeCombo("8606", this)),
      fileTypes_(makeCombo("1059", this)),
      wholeWord_(makeCheck("8603", "Match &whole word only", this)),
      matchCase_(makeCheck("8604", "Match &case", this)),
      subfolders_(makeCheck("1096", "Look in &subfolders", this)),
      pane2_(makeCheck("1111", "O&utput to pane 2", this)),
      find_(new QPushButton(QStringLiteral("&Find"), this))
{
    setObjectName(QStringLiteral("FindInFilesDlg"));
    setWindowTitle(QStringLiteral("Find in Files"));
    find_->setObjectName(QStringLiteral("1070"));
    // As the default button, Find is pressed by Enter in any of the boxes; OnFind checks for
    // itself that the button is enabled.
    find_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QStringLiteral("1069"));

    auto* grid = new QGridLayout;
    // The buddy lets a label's & letter move the focus to its field.
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("Fi&nd what:", findWhat_), 0, 0);
    // Find what and file types span two columns; the location leaves its second column to Browse.
    grid->addWidget(findWhat_, 0, 1, 1, 2);
    grid->addWidget(label("&Location:", location_), 1, 0);
    grid->addWidget(location_, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(label("File &Types:", fileTypes_), 2, 0);
    grid->addWidget(fileTypes_, 2, 1, 1, 2);
    auto* checks = new QGridLayout;
    checks->addWidget(wholeWord_, 0, 0);
    checks->addWidget(subfolders_, 0, 1);
    checks->addWidget(matchCase_, 1, 0);
    checks->addWidget(pane2_, 1, 1);
    grid->addLayout(checks, 3, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(find_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);

    connect(find_, &QPushButton::clicked, this, [this] { OnFind(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // Only these two boxes are watched: the file-types text never disables Find.
    connect(findWhat_, &QComboBox::editTextChanged, this, [this] { UpdateFind(); });
    connect(location_, &QComboBox::editTextChanged, this, [this] { UpdateFind(); });
    // Load runs after the connections, so its setEditText calls already update the Find button
    // through them.
    Load();
}

void CFindInFilesDlg::Load()
{
    // The file types, kept in alphabetical order; the stored text shows even when it is
    // not one of them.
    QStringList types;
    for (const char* t : kFileTypes)
        types << QString::fromLatin1(t);
    // Sorted without regard to case, so the box's order follows only the letters of each text.
    std::sort(types.begin(), types.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    fileTypes_->addItems(types);
    const platform::Profile& profile = host_.GetProfile();
    const QString stored = toQ(profile.getString(kSection, "File Types", kDefaultFileTypes));
    int selected = -1;
    // The first item that begins with the stored text (case ignored) is selected; a stored "c
    // header" selects "C Header Files ( *.h )", while the default text matches none and leaves -1.
    for (int i = 0; i < types.size() && selected < 0; ++i)
        if (types[i].startsWith(stored, Qt::CaseInsensitive))
            selected = i;
    fileTypes_->setCurrentIndex(selected);
    // The edit text is set after the index, as setting the index replaces it; this way a stored
    // text that is no item still shows.
    fileTypes_->setEditText(stored);
    // Any nonzero stored value checks a box; a missing key leaves it unchecked.
    subfolders_->setChecked(profile.getInt(kSection, "Look In Subfolders", 0) != 0);
    matchCase_->setChecked(profile.getInt(kSection, "Match Case", 0) != 0);
    wholeWord_->setChecked(profile.getInt(kSection, "Match Whole Word", 0) != 0);
    pane2_->setChecked(profile.getInt(kSection, "Use Pane 2", 0) != 0);

    if (CRecentProjectList* folders = host_.GetRecentSearchFolders())
        for (const std::string& folder : folders->Entries())
            if (!folder.empty())
                location_->addItem(toQ(folder));
    std::vector<std::string> history;
    if (COptions* options = host_.GetOptions())
        options->GetFindHistory(history);
    for (const std::string& text : history)
        findWhat_->addItem(toQ(text));

    std::string findText = ActiveSelection();
    if (findText.empty() && !history.empty())
        findText = history.front();
    // An exact, case-sensitive lookup: a text not in the history leaves the index at -1, and
    // setEditText shows it anyway.
    findWhat_->setCurrentIndex(findWhat_->findText(toQ(findText), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    findWhat_->setEditText(toQ(findText));

    std::string projectFolder;
    if (CProject* project = host_.GetCurrentProject())
        projectFolder = project->GetProjectDir();
    // A trailing "/" is dropped unless the folder is "/" itself, so "/home/p/" becomes "/home/p"
    // and is found among stored folders written without it.
    if (projectFolder.size() > 1 && projectFolder.back() == '/')
        projectFolder.pop_back();
    int projectEntry = -1;
    // An empty folder and "." are never offered; a new one is added as the last entry.
    if (!projectFolder.empty() && projectFolder != ".") {
        projectEntry = location_->findText(toQ(projectFolder), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (projectEntry < 0) {
            location_->addItem(toQ(projectFolder));
            projectEntry = location_->count() - 1;
        }
    }
    // The project's folder is preselected only while the host reports a project opened since the
    // last search; otherwise the first entry is, or none when the box is empty.
    if (host_.ProjectOpenedSinceSearch() && projectEntry >= 0)
        location_->setCurrentIndex(projectEntry);
    else
        location_->setCurrentIndex(location_->count() > 0 ? 0 : -1);
    // Called once more in case setting the index emitted no text change.
    UpdateFind();
    findWhat_->setFocus();
    findWhat_->lineEdit()->selectAll();
}

std::string CFindInFilesDlg::ActiveSelection() const
{
    CSourceView* view = host_.GetActiveSourceView();
    // No view, no selection, or a selection spanning two lines gives an empty text, and Load then
    // falls back on the newest history entry.
    if (!view || !view->HasSelection())
        return {};
    TextPoint start, end;
    view->GetSelection(start, end);
    if (start.y != end.y)
        return {};
    std::string text;
    view->GetText(start, end, text);
    // Any run of '\v' or '\b' at the selection's end is dropped before it is used.
    while (!text.empty() && (text.back() == '\v' || text.back() == '\b'))
        text.pop_back();
    return text;
}

void CFindInFilesDlg::UpdateFind()
{
    // Nothing to find, or nowhere to look: there is no search to start.
    find_->setEnabled(!findWhat_->currentText().isEmpty() && !location_->currentText().trimmed().isEmpty());
}

void CFindInFilesDlg::OnBrowse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), location_->currentText());
    // A cancelled folder dialog returns an empty string and leaves the location as it was.
    if (!folder.isEmpty())
        location_->setEditText(folder);
}

void CFindInFilesDlg::OnFind()
{
    // Enter can reach this while Find is disabled, and OnFind is public, so the button's state is
    // checked again here.
    if (!find_->isEnabled())
        return;
    host_.SearchStarted();
    const std::string text = findWhat_->currentText().toStdString();
    // Trimmed just as UpdateFind judges it, so the folder searched is the one that enabled Find.
    const std::string location = location_->currentText().trimmed().toStdString();
    const std::string fileTypes = fileTypes_->currentText().toStdString();
    const bool subfolders = subfolders_->isChecked();
    const bool wholeWord = wholeWord_->isChecked();
    const bool matchCase = matchCase_->isChecked();
    const bool pane2 = pane2_->isChecked();
    std::vector<std::string> masks = ParseFileMasks(fileTypes);

    // Through the queue, so hits of an earlier search still queued land before the clear.
    const int pane = pane2 ? IDE_PANE_FIND2 : IDE_PANE_FIND1;
    // Both go to this thread's own queue, behind whatever it already holds, including hits of an
    // earlier search.
    const platform::ThreadId self = platform::currentThreadId();
    PostOutput(self, OutputClear(pane));
    PostOutput(self, OutputShow(pane));

    if (COptions* options = host_.GetOptions())
        options->AddFindHistory(text);
    if (CRecentProjectList* folders = host_.GetRecentSearchFolders())
        folders->Add(location);

    // The engine gets the location as a full path, while the folder history keeps the text as
    // typed.
    engine_.Start(text, std::move(masks), platform::fullPath(location), subfolders, wholeWord, matchCase, pane2);

    // The choices are saved only once the search has started; the booleans are stored as 0 or 1,
    // and "Search Key" is written here but never read by Load.
    const platform::Profile& profile = host_.GetProfile();
    profile.writeString(kSection, "File Types", fileTypes);
    profile.writeInt(kSection, "Look In Subfolders", subfolders);
    profile.writeInt(kSection, "Match Case", matchCase);
    profile.writeInt(kSection, "Match Whole Word", wholeWord);
    profile.writeInt(kSection, "Use Pane 2", pane2);
    profile.writeString(kSection, "Search Key", text);
    accept();
}

} // namespace ide

/*
 * Builds the New project dialog, fills its toolkit and debugger lists from the options store, and
 * chains the device boxes: choosing a debugger opens its simulator library through the catalogue,
 * whose families fill the manufacturer box, whose selection fills the chip box. The toolkit choice
 * only enables or disables the debugger, manufacturer and chip boxes, according to the toolkit's
 * debug-map support. accept checks name and location in a fixed order and stops at the first
 * failure, with a message and focus on that field. It creates a missing folder on request, and
 * only then copies the values the getters return.
 */
#include "ide/settings/ui/CNewProjectDlg.h"

#include "ide/settings/ISimDeviceCatalogue.h"
#include "ide/settings/COptions.h"
#include "ide/settings/DisassemblyToolkit.h"
#include "ide/settings/PathHelpers.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"
#include "platform/ui/TypedTextCombo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ide {

namespace {

// Always item 0 of the debugger list, so index 0 means no debugger and accept leaves debugger_
// empty for it.
const char* const kNoDebugger = "[no debugger]";

// The longest file name the file systems take, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

// The toolkits whose tools need short (8.3) names, by a part of their name.
const char* const kShortNameToolkitFragments[] = {"68HC08", "68Hc08", "6809", "68HC11", "68HC12", "68HC16",
                                                  "8051-8052", "8080-8085", "8096", "8086", "Assembler for AVR",
                                                  "Dalvin C AVR"};

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string text(const QComboBox* box)
{
    // A box with nothing selected yields an empty string, so an empty manufacturer or chip list
    // gives empty ids.
    return box->currentIndex() < 0 ? std::string() : box->currentText().toStdString();
}

// Only length and blanks are checked, not dots: "test.prj" (8 bytes) counts as short, "myproject"
// (9) does not.
bool isShortName(const std::string& name)
{
    return name.size() <= 8 && name.find(' ') == std::string::npos;
}

// Returns the messageBox result, which the yes/no prompts compare with platform::IDYES and the
// OK-only ones ignore.
int ask(const char* message, unsigned style)
{
    return platform::messageBox(message, "New project", style);
}

} // namespace

// Every widget gets this dialog as parent, so Qt deletes them with it.
CNewProjectDlg::CNewProjectDlg(COptions& options, const ISimDeviceCatalogue& simDevices, const std::string& initialFolder,
                               bool fixedToolkit, const std::string& initialName, QWidget* parent)
    : QDialog(parent), options_(options), simDevices_(simDevices), nameEdit_(new QLineEdit(this)), locationEdit_(new QLineEdit(this)),
      toolkitList_(new QComboBox(this)), debuggerList_(new QComboBox(this)), manufacturerList_(new QComboBox(this)),
      chipList_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("New project"));
    nameEdit_->setObjectName(QStringLiteral("name"));
    locationEdit_->setObjectName(QStringLiteral("location"));
    platform::makeTypedTextCombo(toolkitList_);
    auto* browse = new QPushButton(QStringLiteral("&Browse"), this);
    connect(browse, &QPushButton::clicked, this, &CNewProjectDlg::OnBrowse);
    auto* where = new QHBoxLayout;
    where->addWidget(locationEdit_, 1);
    where->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Project name:"), nameEdit_);
    auto* location = new QLabel(QStringLiteral("&Location:"), this);
    // The location row's field is a layout, not a widget, so its label is made by hand to give the
    // &Location mnemonic a buddy.
    location->setBuddy(locationEdit_);
    form->addRow(location, where);
    form->addRow(QStringLiteral("&Toolkit:"), toolkitList_);
    form->addRow(QStringLiteral("&Debugger:"), debuggerList_);
    form->addRow(QStringLiteral("&Manufacturer ID"), manufacturerList_);
    form->addRow(QStringLiteral("&Chip ID"), chipList_);
    auto* note = new QLabel(
        QStringLiteral("It is recommended NOT to put spaces in project name as some toolkits may not support this."), this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // QDialog::accept is virtual, so OK runs the checks in CNewProjectDlg::accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setMinimumWidth(480);

    // OnInitDialog.
    nameEdit_->setText(q(initialName));
    std::vector<std::string> toolkits;
    std::string current;
    options_.GetToolkitNames(toolkits, current);
    // Taken before sorting, so it is the store's first toolkit, the fallback for a fixed toolkit.
    const std::string firstStored = toolkits.empty() ? std::string() : toolkits.front();
    std::sort(toolkits.begin(), toolkits.end());
    for (const std::string& t : toolkits)
        toolkitList_->addItem(q(t));
    if (fixedToolkit) {
        // MatchFixedString compares without case; if neither name is listed, index stays -1 and no
        // toolkit is selected.
        int index = toolkitList_->findText(q(DisassemblyToolkitName(options_)), Qt::MatchFixedString);
        if (index < 0)
            index = toolkitList_->findText(q(firstStored));
        toolkitList_->setCurrentIndex(index);
        toolkitList_->setEnabled(false);
    } else {
        // A current toolkit that is not listed gives -1, leaving the box unselected.
        toolkitList_->setCurrentIndex(toolkitList_->findText(q(current)));
    }
    // A network path is no place for a project.
    const bool network = initialFolder.starts_with("\\\\") || initialFolder.starts_with("//");
    // A location starting with two backslashes or two slashes is left blank, so the user must
    // choose another.
    locationEdit_->setText(network ? QString() : q(initialFolder));
    std::vector<std::string> debuggers;
    std::string choice;
    options_.GetDebuggerNames(debuggers, choice);
    debuggerList_->addItem(QString::fromLatin1(kNoDebugger));
    for (const std::string& d : debuggers)
        debuggerList_->addItem(q(d));
    const std::string preferred = options_.GetDefaultDebuggerName();
    // Exact match on the stored default, or on the store's choice when no default is set.
    int index = debuggerList_->findText(q(preferred.empty() ? choice : preferred), Qt::MatchExactly);
    // A name that is not found (-1) falls back to "[no debugger]"; a match at index 0 is that
    // entry anyway.
    debuggerList_->setCurrentIndex(index < 1 ? 0 : index);
    // Connected only after the lists are filled and preselected, so filling them runs no handler;
    // the handlers are called once by hand below.
    connect(toolkitList_, &QComboBox::currentIndexChanged, this, &CNewProjectDlg::OnSelchangeToolkit);
    connect(debuggerList_, &QComboBox::currentIndexChanged, this, &CNewProjectDlg::OnSelchangeDebugger);
    connect(manufacturerList_, &QComboBox::currentIndexChanged, this, &CNewProjectDlg::OnSelchangeManufacturer);
    // Must come before OnSelchangeDebugger: it sets whether the debugger box is enabled, which
    // FillDeviceLists and OnSelchangeManufacturer read to enable the manufacturer and chip boxes.
    OnSelchangeToolkit();
    // The preselected debugger offers its devices too: a project made without touching the
    // debugger list still gets the chip its simulator knows.
    OnSelchangeDebugger();
}

// Defined here because the header only declares ISimDevices, and destroying library_ needs the
// complete type.
CNewProjectDlg::~CNewProjectDlg() = default;

bool CNewProjectDlg::IsShortNameToolkit(const std::string& name)
{
    // A plain case-sensitive substring search, which is why two spellings of one fragment are
    // listed; a toolkit name containing "6809" anywhere matches.
    return std::any_of(std::begin(kShortNameToolkitFragments), std::end(kShortNameToolkitFragments),
                       [&](const char* fragment) { return name.find(fragment) != std::string::npos; });
}

bool CNewProjectDlg::IsShortNamePath(const std::string& folder)
{
    // Only segments ending at "/" are checked: "C:/work/long folder" checks "C:" and "work" and
    // returns true; "C:/my work/" fails on "my work".
    std::size_t start = 0;
    for (std::size_t slash = folder.find('/'); slash != std::string::npos; slash = folder.find('/', start)) {
        if (!isShortName(folder.substr(start, slash - start)))
            return false;
        start = slash + 1;
    }
    return true;
}

void CNewProjectDlg::OnBrowse()
{
    // Cancelling the folder picker returns an empty string, which keeps the typed location.
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), locationEdit_->text());
    if (!folder.isEmpty())
        locationEdit_->setText(folder);
}

void CNewProjectDlg::OnSelchangeToolkit()
{
    if (toolkitList_->currentIndex() < 0)
        debuggerList_->setEnabled(false);
    CBuildToolkitOptions record;
    options_.GetToolkit(text(toolkitList_), record);
    // A toolkit with no debug-map support disables the debugger box; the device boxes also need
    // entries to be enabled.
    const bool debuggable = !record.debugMapSupport.empty();
    debuggerList_->setEnabled(debuggable);
    manufacturerList_->setEnabled(debuggable && manufacturerList_->count() > 0);
    chipList_->setEnabled(debuggable && chipList_->count() > 0);
}

void CNewProjectDlg::OnSelchangeDebugger()
{
    // Runs for index 0 too, so choosing "[no debugger]" refills, here emptying, the device boxes.
    if (debuggerList_->currentIndex() >= 0)
        FillDeviceLists(text(debuggerList_));
}

void CNewProjectDlg::FillDeviceLists(const std::string& debuggerName)
{
    // Released first, so a debugger with no library leaves none open and OnSelchangeManufacturer
    // sees null.
    library_.reset();
    // Signals are blocked while the box is cleared and refilled, so the manufacturer handler does
    // not run for each change; it runs once at the end.
    manufacturerList_->blockSignals(true);
    manufacturerList_->clear();
    chipList_->clear();
    DebuggerOptions record;
    // FindDebugger returns 0 when it finds the debugger; only then is the record's library name
    // used.
    const std::string library = options_.FindDebugger(debuggerName, record) == 0 ? record.debuggerLib : std::string();
    std::vector<std::string> families;
    if (!library.empty())
        library_ = simDevices_.Open(debuggerName, library);
    if (library_)
        library_->GetFamilyList(families);
    std::sort(families.begin(), families.end());
    for (const std::string& f : families)
        manufacturerList_->addItem(q(f));
    // "Generic" is preselected when offered, otherwise the first family after sorting, or none
    // when the list is empty.
    const int generic = manufacturerList_->findText(QStringLiteral("Generic"), Qt::MatchExactly);
    manufacturerList_->setCurrentIndex(generic >= 0 ? generic : (families.empty() ? -1 : 0));
    // Enabled only when the toolkit allows a debugger, so device boxes stay greyed for toolkits
    // without debug-map support.
    manufacturerList_->setEnabled(manufacturerList_->count() > 0 && debuggerList_->isEnabled());
    manufacturerList_->blockSignals(false);
    OnSelchangeManufacturer();
}

void CNewProjectDlg::OnSelchangeManufacturer()
{
    chipList_->clear();
    // Without a family or library the chip box stays cleared and disabled.
    if (manufacturerList_->currentIndex() < 0 || !library_) {
        chipList_->setEnabled(false);
        return;
    }
    std::vector<std::string> devices;
    library_->GetDeviceList(text(manufacturerList_), devices);
    std::sort(devices.begin(), devices.end());
    for (const std::string& d : devices)
        chipList_->addItem(q(d));
    // The first chip in sorted order is preselected.
    if (!devices.empty())
        chipList_->setCurrentIndex(0);
    chipList_->setEnabled(!devices.empty() && debuggerList_->isEnabled());
}

void CNewProjectDlg::stayOn(QLineEdit* edit)
{
    // Selecting all lets the user retype at once; accept uses "return stayOn(...)" to end without
    // closing.
    edit->setFocus();
    edit->selectAll();
}

void CNewProjectDlg::accept()
{
    const std::string name(platform::trimmed(nameEdit_->text().toStdString()));
    const std::string location(platform::trimmed(locationEdit_->text().toStdString()));
    // Not trimmed, and taken even with no selection.
    const std::string toolkit = toolkitList_->currentText().toStdString();
    if (name.empty()) {
        ask("Please fill in project name", platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(nameEdit_);
    }
    // The name becomes one file in the location: a "/" would make it a path into folders
    // that are not there, found out only after the location was made.
    if (name.find('/') != std::string::npos) {
        ask("A project name cannot hold \"/\": it names one file in the location's folder.",
            platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(nameEdit_);
    }
    if (location.empty()) {
        ask("Please fill in project location", platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(locationEdit_);
    }
    // Both warnings are only for the short-name toolkits; Yes goes on, No returns to the field.
    if (IsShortNameToolkit(toolkit)) {
        if (!isShortName(name) &&
            ask("Project name has long name format (non-8.3 format). This may cause problems during compilation.\n"
                "It is recommended to use short form of name.\n\nContinue creating project?\n",
                platform::MB_YESNO | platform::MB_ICONERROR) != platform::IDYES)
            return stayOn(nameEdit_);
        if (!IsShortNamePath(location) &&
            ask("Project is located in directory with long (non-8.3 format) name. This may cause problems during "
                "compilation.\nIt is recommended to use short form of name.\n\nContinue creating project?",
                platform::MB_YESNO | platform::MB_ICONERROR) != platform::IDYES)
            return stayOn(locationEdit_);
    }
    std::string fileName = name;
    const std::size_t dot = name.rfind('.');
    // "blinky" becomes "blinky.prj"; "blinky.PRJ" is kept as typed; "v1.2" and "blinky." have
    // another extension and are refused.
    if (dot == std::string::npos) {
        fileName += ".prj";
    } else if (!platform::equalsNoCase(name.substr(dot + 1), "prj")) {
        ask("Please do not specify any extension, or extension should be \"prj\".", platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(nameEdit_);
    }
    // Measured after ".prj" was added, in UTF-8 bytes: a 252-byte name gives 256 and is refused.
    if (fileName.size() > kMaxFileNameBytes) {
        ask("The project name is too long for a file name.", platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(nameEdit_);
    }
    if (IsExistingFolder(location) && IsExistingFileInFolder(location, fileName)) {
        if (ask("Project already exists. Do you want to overwrite it ?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES) {
            // Declining to overwrite closes the dialog as if cancelled, not back to the name.
            reject();
            return;
        }
    } else if (!IsExistingFolder(location)) {
        // No project can be made in a folder that is not there: No keeps the dialog open.
        if (ask("Directory does not exist. Do you want to create it ?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES)
            return stayOn(locationEdit_);
        // CreateFolderPath returns 0 on success; any other value keeps the dialog open.
        if (CreateFolderPath(location) != 0) {
            ask("Error creating project folder", platform::MB_OK | platform::MB_ICONERROR);
            return stayOn(locationEdit_);
        }
    }
    // Set only after every check passed, so after Cancel or a refused entry the getters keep their
    // earlier (at first empty) values.
    name_ = fileName;
    location_ = location;
    toolkit_ = toolkit;
    // Index 0 ("[no debugger]") and no selection both give an empty debugger name.
    debugger_ = debuggerList_->currentIndex() > 0 ? text(debuggerList_) : std::string();
    manufacturer_ = text(manufacturerList_);
    chip_ = text(chipList_);
    QDialog::accept();
}

} // namespace ide

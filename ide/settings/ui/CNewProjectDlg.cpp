#include "ide/settings/ui/CNewProjectDlg.h"

#include "ide/settings/ISimDeviceCatalogue.h"
#include "ide/settings/COptions.h"
#include "ide/settings/DisassemblyToolkit.h"
#include "ide/settings/PathHelpers.h"
#include "ide/settings/TextHelpers.h"
#include "platform/MessageBox.h"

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

namespace {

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
    return box->currentIndex() < 0 ? std::string() : box->currentText().toStdString();
}

bool isShortName(const std::string& name)
{
    return name.size() <= 8 && name.find(' ') == std::string::npos;
}

int ask(const char* message, unsigned style)
{
    return platform::messageBox(message, "New project", style);
}

} // namespace

CNewProjectDlg::CNewProjectDlg(COptions& options, const ISimDeviceCatalogue& simDevices, const std::string& initialFolder,
                               bool fixedToolkit, const std::string& initialName, QWidget* parent)
    : QDialog(parent), m_options(options), m_simDevices(simDevices), m_nameEdit(new QLineEdit(this)), m_locationEdit(new QLineEdit(this)),
      m_toolkitList(new QComboBox(this)), m_debuggerList(new QComboBox(this)), m_manufacturerList(new QComboBox(this)),
      m_chipList(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("New project"));
    m_nameEdit->setObjectName(QStringLiteral("name"));
    m_locationEdit->setObjectName(QStringLiteral("location"));
    m_toolkitList->setEditable(true);
    m_toolkitList->setInsertPolicy(QComboBox::NoInsert);
    auto* browse = new QPushButton(QStringLiteral("Browse"), this);
    connect(browse, &QPushButton::clicked, this, &CNewProjectDlg::OnBrowse);
    auto* where = new QHBoxLayout;
    where->addWidget(m_locationEdit, 1);
    where->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Project name:"), m_nameEdit);
    form->addRow(QStringLiteral("Location:"), where);
    form->addRow(QStringLiteral("Toolkit:"), m_toolkitList);
    form->addRow(QStringLiteral("Debugger:"), m_debuggerList);
    form->addRow(QStringLiteral("Manufacturer ID"), m_manufacturerList);
    form->addRow(QStringLiteral("Chip ID"), m_chipList);
    auto* note = new QLabel(
        QStringLiteral("It is recommended NOT to put spaces in project name as some toolkits may not support this."), this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setMinimumWidth(480);

    // OnInitDialog.
    m_nameEdit->setText(q(initialName));
    std::vector<std::string> toolkits;
    std::string current;
    m_options.GetToolkitNames(toolkits, current);
    const std::string firstStored = toolkits.empty() ? std::string() : toolkits.front();
    std::sort(toolkits.begin(), toolkits.end());
    for (const std::string& t : toolkits)
        m_toolkitList->addItem(q(t));
    if (fixedToolkit) {
        int index = m_toolkitList->findText(q(DisassemblyToolkitName(m_options)), Qt::MatchFixedString);
        if (index < 0)
            index = m_toolkitList->findText(q(firstStored));
        m_toolkitList->setCurrentIndex(index);
        m_toolkitList->setEnabled(false);
    } else {
        m_toolkitList->setCurrentIndex(m_toolkitList->findText(q(current)));
    }
    // A network path is no place for a project.
    const bool network = initialFolder.starts_with("\\\\") || initialFolder.starts_with("//");
    m_locationEdit->setText(network ? QString() : q(initialFolder));
    std::vector<std::string> debuggers;
    std::string choice;
    m_options.GetDebuggerNames(debuggers, choice);
    m_debuggerList->addItem(QString::fromLatin1(kNoDebugger));
    for (const std::string& d : debuggers)
        m_debuggerList->addItem(q(d));
    const std::string preferred = m_options.GetDefaultDebuggerName();
    int index = m_debuggerList->findText(q(preferred.empty() ? choice : preferred), Qt::MatchExactly);
    m_debuggerList->setCurrentIndex(index < 1 ? 0 : index);
    connect(m_toolkitList, &QComboBox::currentIndexChanged, this, &CNewProjectDlg::OnSelchangeToolkit);
    connect(m_debuggerList, &QComboBox::currentIndexChanged, this, &CNewProjectDlg::OnSelchangeDebugger);
    connect(m_manufacturerList, &QComboBox::currentIndexChanged, this, &CNewProjectDlg::OnSelchangeManufacturer);
    OnSelchangeToolkit();
    // The preselected debugger offers its devices too: a project made without touching the
    // debugger list still gets the chip its simulator knows.
    OnSelchangeDebugger();
}

CNewProjectDlg::~CNewProjectDlg() = default;

bool CNewProjectDlg::IsShortNameToolkit(const std::string& name)
{
    return std::any_of(std::begin(kShortNameToolkitFragments), std::end(kShortNameToolkitFragments),
                       [&](const char* fragment) { return name.find(fragment) != std::string::npos; });
}

bool CNewProjectDlg::IsShortNamePath(const std::string& folder)
{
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
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), m_locationEdit->text());
    if (!folder.isEmpty())
        m_locationEdit->setText(folder);
}

void CNewProjectDlg::OnSelchangeToolkit()
{
    if (m_toolkitList->currentIndex() < 0)
        m_debuggerList->setEnabled(false);
    CBuildToolkitOptions record;
    m_options.GetToolkit(text(m_toolkitList), record);
    const bool debuggable = !record.debugMapSupport.empty();
    m_debuggerList->setEnabled(debuggable);
    m_manufacturerList->setEnabled(debuggable && m_manufacturerList->count() > 0);
    m_chipList->setEnabled(debuggable && m_chipList->count() > 0);
}

void CNewProjectDlg::OnSelchangeDebugger()
{
    if (m_debuggerList->currentIndex() >= 0)
        FillDeviceLists(text(m_debuggerList));
}

void CNewProjectDlg::FillDeviceLists(const std::string& debuggerName)
{
    m_library.reset();
    m_manufacturerList->blockSignals(true);
    m_manufacturerList->clear();
    m_chipList->clear();
    DebuggerOptions record;
    const std::string library = m_options.FindDebugger(debuggerName, record) == 0 ? record.debuggerLib : std::string();
    std::vector<std::string> families;
    if (!library.empty())
        m_library = m_simDevices.Open(debuggerName, library);
    if (m_library)
        m_library->GetFamilyList(families);
    std::sort(families.begin(), families.end());
    for (const std::string& f : families)
        m_manufacturerList->addItem(q(f));
    const int generic = m_manufacturerList->findText(QStringLiteral("Generic"), Qt::MatchExactly);
    m_manufacturerList->setCurrentIndex(generic >= 0 ? generic : (families.empty() ? -1 : 0));
    m_manufacturerList->setEnabled(m_manufacturerList->count() > 0 && m_debuggerList->isEnabled());
    m_manufacturerList->blockSignals(false);
    OnSelchangeManufacturer();
}

void CNewProjectDlg::OnSelchangeManufacturer()
{
    m_chipList->clear();
    if (m_manufacturerList->currentIndex() < 0 || !m_library) {
        m_chipList->setEnabled(false);
        return;
    }
    std::vector<std::string> devices;
    m_library->GetDeviceList(text(m_manufacturerList), devices);
    std::sort(devices.begin(), devices.end());
    for (const std::string& d : devices)
        m_chipList->addItem(q(d));
    if (!devices.empty())
        m_chipList->setCurrentIndex(0);
    m_chipList->setEnabled(!devices.empty() && m_debuggerList->isEnabled());
}

void CNewProjectDlg::stayOn(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

void CNewProjectDlg::accept()
{
    const std::string name = Trim(m_nameEdit->text().toStdString());
    const std::string location = Trim(m_locationEdit->text().toStdString());
    const std::string toolkit = m_toolkitList->currentText().toStdString();
    if (name.empty()) {
        ask("Please fill in project name", platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(m_nameEdit);
    }
    // The name becomes one file in the location: a "/" would make it a path into folders
    // that are not there, found out only after the location was made.
    if (name.find('/') != std::string::npos) {
        ask("A project name cannot hold \"/\": it names one file in the location's folder.",
            platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(m_nameEdit);
    }
    if (location.empty()) {
        ask("Please fill in project location", platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(m_locationEdit);
    }
    if (IsShortNameToolkit(toolkit)) {
        if (!isShortName(name) &&
            ask("Project name has long name format (non-8.3 format). This may cause problems during compilation.\n"
                "It is recommended to use short form of name.\n\nContinue creating project?\n",
                platform::MB_YESNO | platform::MB_ICONERROR) != platform::IDYES)
            return stayOn(m_nameEdit);
        if (!IsShortNamePath(location) &&
            ask("Project is located in directory with long (non-8.3 format) name. This may cause problems during "
                "compilation.\nIt is recommended to use short form of name.\n\nContinue creating project?",
                platform::MB_YESNO | platform::MB_ICONERROR) != platform::IDYES)
            return stayOn(m_locationEdit);
    }
    std::string fileName = name;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        fileName += ".prj";
    } else if (!EqualsNoCase(name.substr(dot + 1), "prj")) {
        ask("Please do not specify any extension, or extension should be \"prj\".", platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(m_nameEdit);
    }
    if (fileName.size() > kMaxFileNameBytes) {
        ask("The project name is too long for a file name.", platform::MB_OK | platform::MB_ICONERROR);
        return stayOn(m_nameEdit);
    }
    if (IsExistingFolder(location) && IsExistingFileInFolder(location, fileName)) {
        if (ask("Project already exists. Do you want to overwrite it ?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES) {
            reject();
            return;
        }
    } else if (!IsExistingFolder(location)) {
        // No project can be made in a folder that is not there: No keeps the dialog open.
        if (ask("Directory does not exist. Do you want to create it ?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES)
            return stayOn(m_locationEdit);
        if (CreateFolderPath(location) != 0) {
            ask("Error creating project folder", platform::MB_OK | platform::MB_ICONERROR);
            return stayOn(m_locationEdit);
        }
    }
    m_name = fileName;
    m_location = location;
    m_toolkit = toolkit;
    m_debugger = m_debuggerList->currentIndex() > 0 ? text(m_debuggerList) : std::string();
    m_manufacturer = text(m_manufacturerList);
    m_chip = text(m_chipList);
    QDialog::accept();
}

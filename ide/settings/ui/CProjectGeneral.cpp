/*
 * Edits the project's toolkit, loader, debugger, automation switches and simulated device.
 * SetSettings fills the lists from COptions and the settings. When the stored debugger is listed,
 * LoadDeviceLists opens its simulator library through the catalogue and fills the family list, and
 * FillDevices uses the chosen family to fill the chip list. A user's choice of debugger or family
 * reloads these lists through OnDebuggerChanged and OnManufacturerChanged, and UpdateDebugControls
 * enables them only for a toolkit with debug-map support. ApplySettings writes names and switches
 * to the settings and the chosen family and chip to the project.
 */
#include "ide/settings/ui/CProjectGeneral.h"

#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ISimDeviceCatalogue.h"
#include "platform/StringHelpers.h"
#include "platform/ui/TypedTextCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace ide {

namespace {

// Each list is sized for at least 24 characters, so long names are not cut short.
QComboBox* makeList(QWidget* page, const char* id, const char* tip)
{
    auto* list = new QComboBox(page);
    list->setObjectName(QString::fromLatin1(id));
    list->setToolTip(QString::fromUtf8(tip));
    list->setMinimumContentsLength(24);
    return list;
}

std::string chosen(const QComboBox* list)
{
    // Gives an empty string when nothing is chosen, rather than the current text.
    return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
}

// Adds the names sorted; chooses the wanted one when listed, else the one named first
// (empty for none), else the first item.
void fillSorted(QComboBox* list, std::vector<std::string> names, const std::string& wanted, const std::string& fallback)
{
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        list->addItem(QString::fromStdString(n));
    int index = list->findText(QString::fromStdString(wanted), Qt::MatchExactly);
    if (index < 0 && !fallback.empty())
        index = list->findText(QString::fromStdString(fallback), Qt::MatchExactly);
    // Example: families A, Generic, Z with wanted X and fallback Generic: X is not found, so
    // Generic at index 1 is chosen. An empty list gets -1, which means no choice.
    list->setCurrentIndex(index < 0 && list->count() > 0 ? 0 : index);
}

const char* yesNo(bool on)
{
    return on ? "YES" : "NO";
}

} // namespace

CProjectGeneral::CProjectGeneral(COptions& options, CProject& project, const ISimDeviceCatalogue& simDevices,
                                 QWidget* parent)
    : CProjectPropertyPage(parent), options_(options), project_(project), simDevices_(simDevices),
      toolkits_(makeList(this, "1089", "The toolkit that builds the project; a project keeps its toolkit")),
      build_(MakeCheckBox("1085", "A&utomate", "Build (F7) builds the project; off, it does nothing")),
      loaders_(makeList(this, "1090", "The loader that downloads the program to the board")),
      download_(MakeCheckBox("1086", "Au&tomate", "A successful build downloads the program with the loader")),
      debuggers_(makeList(this, "1059", "The simulator that debugs the project")),
      manufacturers_(makeList(this, "1145", "The device family the simulator simulates")),
      chips_(makeList(this, "1112", "The device of that family the simulator simulates")),
      run_(MakeCheckBox("1088", "&Run on target board", "After the download the board runs the program")),
      openListing_(MakeCheckBox("1126", "Automatically &start with assembly listing",
                                "A debug session starts in the assembly listing rather than in the C source"))
{
    setObjectName(QStringLiteral("ProjectGeneral"));
    // The toolkit list is read-only: it shows the project's toolkit, and ApplySettings stores
    // toolkitName_ unchanged.
    toolkits_->setEnabled(false);
    platform::makeTypedTextCombo(loaders_);
    for (QComboBox* list : {loaders_, debuggers_, manufacturers_, chips_})
        Watch(list);
    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const char* label, QWidget* field, QWidget* extra) {
        auto* name = new QLabel(QString::fromUtf8(label), this);
        name->setBuddy(field);
        grid->addWidget(name, row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow("&Build project with", toolkits_, build_);
    addRow("&Download with", loaders_, download_);
    addRow("D&ebug with", debuggers_, nullptr);
    addRow("&Manufacturer ID", manufacturers_, nullptr);
    addRow("&Chip ID", chips_, nullptr);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(run_);
    layout->addWidget(openListing_);
    layout->addStretch();
    // activated fires only on a user's choice, so the setCurrentIndex calls in SetSettings and
    // fillSorted do not reload the libraries.
    connect(debuggers_, &QComboBox::activated, this, &CProjectGeneral::OnDebuggerChanged);
    connect(manufacturers_, &QComboBox::activated, this, &CProjectGeneral::OnManufacturerChanged);
}

CProjectGeneral::~CProjectGeneral() = default;

void CProjectGeneral::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    toolkitName_ = settings->toolkitName;
    debuggerName_ = settings->debugger;
    build_->setChecked(platform::equalsNoCase(settings->buildEnabled, "yes"));
    download_->setChecked(platform::equalsNoCase(settings->downloadEnabled, "yes"));
    run_->setChecked(platform::equalsNoCase(settings->runModeEnabled, "yes"));
    openListing_->setChecked(settings->openListing != 0);

    std::vector<CBuildToolkitOptions> toolkits;
    std::string current;
    options_.GetToolkits(toolkits, current);
    for (const CBuildToolkitOptions& t : toolkits)
        toolkits_->addItem(q(t.name));
    // An unconfigured toolkit gives index -1, and the placeholder then shows its stored name.
    toolkits_->setCurrentIndex(toolkits_->findText(q(toolkitName_), Qt::MatchExactly));
    toolkits_->setPlaceholderText(q(toolkitName_));

    std::vector<std::string> names;
    std::string selected;
    options_.GetLoaderNames(names, selected);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        loaders_->addItem(q(n));
    loaders_->setCurrentIndex(loaders_->findText(q(settings->loaderName), Qt::MatchExactly));
    // The loader list is editable, so a name that is not listed is still shown, and ApplySettings
    // stores it from currentText.
    loaders_->setEditText(q(settings->loaderName));

    options_.GetDebuggerNames(names, selected);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        debuggers_->addItem(q(n));
    debuggers_->setCurrentIndex(debuggers_->findText(q(debuggerName_), Qt::MatchExactly));
    debuggers_->setPlaceholderText(q(debuggerName_));
    // Without a listed debugger no library is opened, and the family and chip lists stay empty.
    if (debuggers_->currentIndex() >= 0)
        LoadDeviceLists(debuggerName_, project_.manufacturerId, project_.chipId);
    UpdateDebugControls();
}

void CProjectGeneral::LoadDeviceLists(const std::string& debugger, const std::string& family, const std::string& chip)
{
    // The old library is released before the catalogue opens the next one, and both lists are
    // cleared first.
    library_.reset();
    manufacturers_->clear();
    chips_->clear();
    DebuggerOptions record;
    // When FindDebugger does not return 0, the catalogue is asked with an empty library file.
    const std::string file = options_.FindDebugger(debugger, record) == 0 ? record.debuggerLib : std::string();
    library_ = simDevices_.Open(debugger, file);
    std::vector<std::string> families;
    if (library_)
        library_->GetFamilyList(families);
    // The project's family is chosen when listed, else Generic, else the first family; FillDevices
    // then lists that family's devices.
    fillSorted(manufacturers_, families, family, "Generic");
    FillDevices(chip);
}

void CProjectGeneral::FillDevices(const std::string& chip)
{
    chips_->clear();
    std::vector<std::string> devices;
    // With no library or no chosen family the chip list stays empty, and UpdateDebugControls
    // disables it.
    if (library_ && manufacturers_->currentIndex() >= 0)
        library_->GetDeviceList(chosen(manufacturers_), devices);
    fillSorted(chips_, devices, chip, {});
    UpdateDebugControls();
}

void CProjectGeneral::OnDebuggerChanged()
{
    // Does nothing when the list has no choice.
    if (debuggers_->currentIndex() < 0)
        return;
    debuggerName_ = chosen(debuggers_);
    // A new debugger starts at Generic (or its first family) and its first device, not at the
    // project's family and chip.
    LoadDeviceLists(debuggerName_, "Generic", {});
    SetModified(true);
}

void CProjectGeneral::OnManufacturerChanged()
{
    FillDevices({});
    SetModified(true);
}

void CProjectGeneral::UpdateDebugControls()
{
    CBuildToolkitOptions record;
    options_.GetToolkit(toolkitName_, record);
    // Debugging needs a non-empty debug-map support value in the toolkit's record.
    const bool debuggable = !record.debugMapSupport.empty();
    debuggers_->setEnabled(debuggable);
    // The family and chip lists are enabled only when they also have entries.
    manufacturers_->setEnabled(debuggable && manufacturers_->count() > 0);
    chips_->setEnabled(debuggable && chips_->count() > 0);
}

void CProjectGeneral::ApplySettings()
{
    settings_->toolkitName = toolkitName_;
    settings_->loaderName = loaders_->currentText().toStdString();
    settings_->openListing = openListing_->isChecked() ? 1 : 0;
    // Switches are stored as the strings YES or NO, which SetSettings reads back without regard to
    // case.
    settings_->buildEnabled = yesNo(build_->isChecked());
    settings_->downloadEnabled = yesNo(download_->isChecked());
    settings_->runModeEnabled = yesNo(run_->isChecked());
    settings_->debugger = debuggerName_;
    // The project's debug load time is reset to 0 on every apply.
    project_.SetDebugLoadTime(0);
    // Lists the debugger's library could not fill keep the project's family and chip.
    if (chips_->currentIndex() >= 0)
        project_.chipId = chosen(chips_);
    if (manufacturers_->currentIndex() >= 0)
        project_.manufacturerId = chosen(manufacturers_);
    SetModified(false);
}

} // namespace ide

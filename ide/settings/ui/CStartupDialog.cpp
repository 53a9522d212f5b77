/*
 * Runs the startup dialog: three radio choices (new, open, example), a toolkit combo box, a tree
 * of that toolkit's example projects, and a show-at-startup box. Picking a toolkit fills paths_
 * with its .prj files and fills the tree with those whose header names that toolkit. Each row
 * carries its index in paths_, and selected_ follows the highlighted row. accept and reject copy
 * the choices into public fields, and GetSelectedProject turns selected_ into a path. In example
 * mode only the toolkit and example pickers are shown.
 */
#include "ide/settings/ui/CStartupDialog.h"

#include "ide/settings/COptions.h"
#include "ide/settings/PathHelpers.h"
#include "ide/settings/ProjectFile.h"
#include "ide/settings/UserExamples.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ide {

CStartupDialog::CStartupDialog(COptions& options, int mode, QWidget* parent)
    : QDialog(parent), options_(options), mode_(mode),
      group_(new QGroupBox(QStringLiteral("What do you want to start with:"), this)),
      create_(new QRadioButton(QStringLiteral("&Create a new project"), group_)),
      open_(new QRadioButton(QStringLiteral("&Open an existing project"), group_)),
      example_(new QRadioButton(QStringLiteral("Open an e&xample project"), group_)),
      show_(new QCheckBox(QStringLiteral("&Show this dialog at startup."), this)), toolkits_(new QComboBox(group_)),
      examples_(new QTreeWidget(group_))
{
    setWindowTitle(QStringLiteral("Welcome to Tessaly program Development Environment"));
    auto* inner = new QVBoxLayout(group_);
    inner->addWidget(create_);
    inner->addWidget(open_);
    inner->addWidget(example_);
    inner->addWidget(toolkits_);
    inner->addWidget(examples_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_, 1);
    layout->addWidget(show_);
    layout->addWidget(buttons);
    resize(720, 420);

    // OnInitDialog.
    show_->setChecked(true);
    open_->setChecked(true);
    std::string current;
    options_.GetToolkits(records_, current);
    QStringList names;
    for (const CBuildToolkitOptions& r : records_)
        names << QString::fromStdString(r.name);
    names.sort();
    toolkits_->addItems(names);
    // No toolkit is current at first, so the example tree stays empty until the user picks one.
    toolkits_->setCurrentIndex(-1);
    examples_->setColumnCount(2);
    examples_->setHeaderLabels({QStringLiteral("Project"), QStringLiteral("Description")});
    examples_->setRootIsDecorated(false);
    examples_->header()->resizeSection(0, 250);
    examples_->header()->resizeSection(1, 600);
    // The toolkit and example pickers are usable only while the example choice is on; the toggled
    // connection below keeps them in step.
    enableExampleChoice(false);
    if (mode_ == kExampleMode) {
        setWindowTitle(QStringLiteral("Open Example Project"));
        group_->setTitle(QStringLiteral("Select Toolkit and Example"));
        create_->hide();
        open_->hide();
        example_->hide();
        show_->hide();
        enableExampleChoice(true);
    }
    // The dialog opens on its choice: Up and Down move between the three, or, with only the
    // examples to choose from, through the toolkits.
    (mode_ == kExampleMode ? static_cast<QWidget*>(toolkits_) : open_)->setFocus();
    connect(example_, &QRadioButton::toggled, this, [this](bool on) { enableExampleChoice(on); });
    connect(toolkits_, &QComboBox::currentIndexChanged, this, &CStartupDialog::OnSelchangeToolkit);
    // The highlighted row is the chosen example, however it came to be highlighted: a click,
    // the arrow keys, Home and End, or typing the first letters of its name. Return then
    // opens that row and no other.
    connect(examples_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> rows = examples_->selectedItems();
        // The row's stored index is kept rather than its row number, because rows skip projects
        // that failed the header check.
        selected_ = rows.isEmpty() ? -1 : rows.front()->data(0, Qt::UserRole).toInt();
    });
    connect(examples_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        selected_ = item->data(0, Qt::UserRole).toInt();
        // This goes through the overridden accept, so the same checks run as for OK.
        accept();
    });
}

void CStartupDialog::enableExampleChoice(bool on)
{
    toolkits_->setEnabled(on);
    examples_->setEnabled(on);
}

std::string CStartupDialog::DisplayName(const std::string& examplesFolder, const std::string& projectPath)
{
    std::string folder = examplesFolder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    const std::string name = GetFileBaseName(projectPath);
    std::string below = GetFileFolder(projectPath);
    if (below.empty() || below.back() != '/')
        below += '/';
    // Keep the "/" that follows the examples folder.
    below = below.size() >= folder.size() ? below.substr(folder.size() - 1) : std::string("/");
    below = below.substr(0, below.rfind('/'));   // the trailing "/" goes
    below = below.substr(0, below.rfind('/') + 1); // so does the last folder
    return below == "/" || below.empty() ? name : below + name;
}

void CStartupDialog::OnSelchangeToolkit()
{
    examples_->clear();
    // The examples of another toolkit never stay chosen.
    selected_ = -1;
    paths_.clear();
    // With no toolkit chosen, a toolkit missing from the records, or no existing examples folder,
    // the tree stays empty.
    if (toolkits_->currentIndex() < 0)
        return;
    const std::string toolkit = toolkits_->currentText().toStdString();
    auto record = std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.name == toolkit; });
    if (record == records_.end())
        return;
    const std::string folder = ExamplesFolder(*record, options_.RootDir);
    if (!IsExistingFolder(folder))
        return;
    FindFilesRecursive(paths_, folder, "*.prj");
    // Paths are sorted without regard to case, so rows appear in that order and each index in
    // paths_ stays fixed once it is set in a row.
    std::sort(paths_.begin(), paths_.end(), [](const std::string& a, const std::string& b) { return platform::lowerCase(a) < platform::lowerCase(b); });
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        ProjectHeader header;
        // A header that fails to read (a non-zero result) or names another toolkit, compared
        // without case, leaves its path in paths_ but gets no row. For paths 0 to 3 with path 1
        // skipped, the rows carry 0, 2 and 3.
        if (ReadProjectHeader(paths_[i], header) != 0 || !platform::equalsNoCase(header.toolkitName, toolkit))
            continue;
        auto* row = new QTreeWidgetItem(examples_, {QString::fromStdString(DisplayName(folder, paths_[i])),
                                                     QString::fromStdString(header.description)});
        row->setData(0, Qt::UserRole, static_cast<int>(i));
        // A description longer than its column shows whole when the mouse rests on it.
        row->setToolTip(1, QString::fromStdString(header.description));
    }
    // Highlighting the first row chooses it.
    if (QTreeWidgetItem* first = examples_->topLevelItem(0))
        examples_->setCurrentItem(first);
}

std::string CStartupDialog::GetSelectedProject() const
{
    // Returns an empty string when nothing is chosen or the index is past the end of paths_.
    return selected_ >= 0 && static_cast<std::size_t>(selected_) < paths_.size() ? paths_[static_cast<std::size_t>(selected_)]
                                                                                  : std::string();
}

void CStartupDialog::accept()
{
    showAtStartup = show_->isChecked() ? 1 : 0;
    createNew = create_->isChecked();
    openExisting = open_->isChecked();
    openExample = example_->isChecked();
    if (openExample) {
        // With the example choice on, returning without calling QDialog::accept keeps the dialog
        // open after the warning: first when the toolkit has no rows, then when no row is chosen.
        if (examples_->topLevelItemCount() == 0) {
            platform::messageBox("This toolkit doesn't have examples. Please select another toolkit.", "Welcome",
                                 platform::MB_OK | platform::MB_ICONWARNING);
            return;
        }
        if (selected_ < 0) {
            platform::messageBox("You should select an example from the list or select another option.", "Welcome",
                                 platform::MB_OK | platform::MB_ICONWARNING);
            return;
        }
    }
    QDialog::accept();
}

void CStartupDialog::reject()
{
    // The show-at-startup choice is recorded even on Cancel; the other choices are not.
    showAtStartup = show_->isChecked() ? 1 : 0;
    QDialog::reject();
}

} // namespace ide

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

namespace {

std::string lowerCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

CStartupDialog::CStartupDialog(COptions& options, int mode, QWidget* parent)
    : QDialog(parent), m_options(options), m_mode(mode),
      m_group(new QGroupBox(QStringLiteral("What do you want to start with:"), this)),
      m_create(new QRadioButton(QStringLiteral("Create a new project"), m_group)),
      m_open(new QRadioButton(QStringLiteral("Open an existing project"), m_group)),
      m_example(new QRadioButton(QStringLiteral("Open an example project"), m_group)),
      m_show(new QCheckBox(QStringLiteral("Show this dialog at startup."), this)), m_toolkits(new QComboBox(m_group)),
      m_examples(new QTreeWidget(m_group))
{
    setWindowTitle(QStringLiteral("Welcome to Tessaly program Development Environment"));
    auto* inner = new QVBoxLayout(m_group);
    inner->addWidget(m_create);
    inner->addWidget(m_open);
    inner->addWidget(m_example);
    inner->addWidget(m_toolkits);
    inner->addWidget(m_examples, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group, 1);
    layout->addWidget(m_show);
    layout->addWidget(buttons);
    resize(720, 420);

    // OnInitDialog.
    m_show->setChecked(true);
    m_open->setChecked(true);
    std::string current;
    m_options.GetToolkits(m_records, current);
    QStringList names;
    for (const CBuildToolkitOptions& r : m_records)
        names << QString::fromStdString(r.name);
    names.sort();
    m_toolkits->addItems(names);
    m_toolkits->setCurrentIndex(-1);
    m_examples->setColumnCount(2);
    m_examples->setHeaderLabels({QStringLiteral("Project"), QStringLiteral("Description")});
    m_examples->setRootIsDecorated(false);
    m_examples->header()->resizeSection(0, 250);
    m_examples->header()->resizeSection(1, 600);
    enableExampleChoice(false);
    if (m_mode == kExampleMode) {
        setWindowTitle(QStringLiteral("Open Example Project"));
        m_group->setTitle(QStringLiteral("Select Toolkit and Example"));
        m_create->hide();
        m_open->hide();
        m_example->hide();
        m_show->hide();
        enableExampleChoice(true);
    }
    connect(m_example, &QRadioButton::toggled, this, [this](bool on) { enableExampleChoice(on); });
    connect(m_toolkits, &QComboBox::currentIndexChanged, this, &CStartupDialog::OnSelchangeToolkit);
    connect(m_examples, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            m_selected = item->data(0, Qt::UserRole).toInt();
    });
    connect(m_examples, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        m_selected = item->data(0, Qt::UserRole).toInt();
        accept();
    });
}

void CStartupDialog::enableExampleChoice(bool on)
{
    m_toolkits->setEnabled(on);
    m_examples->setEnabled(on);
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
    m_examples->clear();
    // The examples of another toolkit never stay chosen.
    m_selected = -1;
    m_paths.clear();
    if (m_toolkits->currentIndex() < 0)
        return;
    const std::string toolkit = m_toolkits->currentText().toStdString();
    auto record = std::find_if(m_records.begin(), m_records.end(), [&](const auto& r) { return r.name == toolkit; });
    if (record == m_records.end())
        return;
    const std::string folder = ExamplesFolder(*record, m_options.RootDir);
    if (!IsExistingFolder(folder))
        return;
    FindFilesRecursive(m_paths, folder, "*.prj");
    std::sort(m_paths.begin(), m_paths.end(), [](const std::string& a, const std::string& b) { return lowerCase(a) < lowerCase(b); });
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        ProjectHeader header;
        if (ReadProjectHeader(m_paths[i], header) != 0 || !platform::equalsNoCase(header.toolkitName, toolkit))
            continue;
        auto* row = new QTreeWidgetItem(m_examples, {QString::fromStdString(DisplayName(folder, m_paths[i])),
                                                     QString::fromStdString(header.description)});
        row->setData(0, Qt::UserRole, static_cast<int>(i));
        // A description longer than its column shows whole when the mouse rests on it.
        row->setToolTip(1, QString::fromStdString(header.description));
    }
    if (QTreeWidgetItem* first = m_examples->topLevelItem(0)) {
        m_examples->setCurrentItem(first);
        m_selected = first->data(0, Qt::UserRole).toInt();
    }
}

std::string CStartupDialog::GetSelectedProject() const
{
    return m_selected >= 0 && static_cast<std::size_t>(m_selected) < m_paths.size() ? m_paths[static_cast<std::size_t>(m_selected)]
                                                                                  : std::string();
}

void CStartupDialog::accept()
{
    showAtStartup = m_show->isChecked() ? 1 : 0;
    createNew = m_create->isChecked();
    openExisting = m_open->isChecked();
    openExample = m_example->isChecked();
    if (openExample) {
        if (m_examples->topLevelItemCount() == 0) {
            platform::messageBox("This toolkit doesn't have examples. Please select another toolkit.", "Welcome",
                                 platform::MB_OK | platform::MB_ICONWARNING);
            return;
        }
        if (m_selected < 0) {
            platform::messageBox("You should select an example from the list or select another option.", "Welcome",
                                 platform::MB_OK | platform::MB_ICONWARNING);
            return;
        }
    }
    QDialog::accept();
}

void CStartupDialog::reject()
{
    showAtStartup = m_show->isChecked() ? 1 : 0;
    QDialog::reject();
}

#include "ide/settings/ui/CNewFileDialog.h"

#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/PathHelpers.h"
#include "ide/settings/ProjectHost.h"
#include "platform/MessageBox.h"
#include "platform/ui/DocTemplate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

int ask(const char* text, unsigned style)
{
    return platform::messageBox(text, "New File", style);
}

} // namespace

std::vector<std::size_t> CNewFileDialog::OfferedTypes(const std::vector<std::string>& names, const std::string& filter)
{
    std::vector<std::size_t> all, kept;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            continue;
        all.push_back(i);
        if (IsInDelimitedList(names[i], ';', filter))
            kept.push_back(i);
    }
    // A toolkit that names no file types (or none that exist) must not leave the user with
    // an empty list: every type is offered then.
    return filter.empty() || kept.empty() ? all : kept;
}

CNewFileDialog::CNewFileDialog(const std::vector<platform::DocTemplate*>& templates, std::function<void()> projectChanged,
                               QWidget* parent)
    : QDialog(parent), m_projectChanged(std::move(projectChanged)), m_types(new QListWidget(this)),
      m_add(new QCheckBox(QStringLiteral("Add to project"), this)), m_nameEdit(new QLineEdit(this)),
      m_locationEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("New File"));
    CProject* project = GetCurrentProject();
    const bool named = project && project->IsNamed();
    std::string filter;
    if (named)
        if (COptions* options = GetProjectHost().GetOptions()) {
            CBuildToolkitOptions toolkit;
            options->GetToolkit(project->GetToolkitName(), toolkit);
            filter = toolkit.toolkitFileTypes + ";" + options->GlobalFileTypes;
        }
    std::vector<std::string> names;
    for (platform::DocTemplate* t : templates) {
        std::string name;
        t->GetDocString(name, platform::DocTemplate::fileNewName);
        names.push_back(name);
    }
    for (std::size_t i : OfferedTypes(names, filter)) {
        m_typeNames.push_back(names[i]);
        m_typeTemplates.push_back(templates[i]);
        m_types->addItem(QString::fromStdString(names[i]));
    }

    auto* browse = new QPushButton(QStringLiteral("Browse"), this);
    auto* where = new QHBoxLayout;
    where->addWidget(m_locationEdit, 1);
    where->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Filename"), m_nameEdit);
    form->addRow(QStringLiteral("Location"), where);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_types);
    layout->addWidget(m_add);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // OnInitDialog.
    m_ok->setEnabled(false);
    if (m_types->count() > 0)
        m_types->setCurrentRow(0);
    m_add->setEnabled(named);
    m_add->setChecked(named);
    if (project)
        m_locationEdit->setText(QString::fromStdString(project->lastBrowseDirectory));
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this](const QString& t) { m_ok->setEnabled(!t.isEmpty()); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), m_locationEdit->text());
        if (!folder.isEmpty())
            m_locationEdit->setText(folder);
    });
    m_nameEdit->setFocus();
}

void CNewFileDialog::accept()
{
    const std::string location = m_locationEdit->text().toStdString();
    const std::string name = m_nameEdit->text().toStdString();
    if (!location.empty()) {
        std::string folder = location;
        if (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        std::error_code ec;
        if (!fs::exists(folder, ec)) {
            if (ask("The specified directory path is invalid.\nDo you want to create the directory?",
                    platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
                return;
            // The first missing folder of the path is the one to remove when the dialog
            // does not go on.
            fs::path missing = folder;
            while (missing.has_parent_path() && !fs::exists(missing.parent_path(), ec))
                missing = missing.parent_path();
            if (CreateFolderPath(folder) != 0) {
                ask("Cannot create the directory.\nMake sure parent directory is valid.", platform::MB_OK);
                return;
            }
            m_createdFolder = missing.string();
        }
    }
    const int row = m_types->currentRow();
    std::string extension;
    if (row >= 0)
        m_typeTemplates[static_cast<std::size_t>(row)]->GetDocString(extension, platform::DocTemplate::filterExt);
    if (row < 0 || extension.empty()) {
        reject();
        return;
    }
    std::string fileName = name;
    if (name.find('.') == std::string::npos)
        fileName += extension.substr(0, extension.find(';'));
    std::string path = location.empty() ? fileName
                       : location.back() == '/' ? location + fileName
                                                : location + "/" + fileName;
    if (IsExistingFile(path) &&
        ask("A file with the specified name at the specified location exist. Do you want to overwrite it with this new one?",
            platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2) != platform::IDYES)
        return;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) {
            ask("Cannot create the file at specified location.", platform::MB_OK);
            return;
        }
    }
    CProject* project = GetCurrentProject();
    if (project && project->IsNamed() && m_add->isChecked()) {
        std::error_code ec;
        const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
        project->AddSource(absolute, true);
        project->Save();
        if (m_projectChanged)
            m_projectChanged();
    }
    m_path = path;
    m_chosen = m_typeTemplates[static_cast<std::size_t>(row)];
    if (project && !location.empty())
        project->lastBrowseDirectory = location;
    m_createdFolder.clear();
    QDialog::accept();
}

void CNewFileDialog::reject()
{
    // A folder this dialog made for a file it then did not create goes again, as long as
    // nothing was put into it meanwhile.
    if (!m_createdFolder.empty()) {
        std::error_code ec;
        bool holdsFiles = false;
        for (auto it = fs::recursive_directory_iterator(m_createdFolder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (!it->is_directory(ec))
                holdsFiles = true;
        if (!holdsFiles)
            fs::remove_all(m_createdFolder, ec);
        m_createdFolder.clear();
    }
    QDialog::reject();
}

/*
 * Creates an empty new file of a chosen document type. OfferedTypes narrows the document templates
 * to the types the current project's toolkit and the global list name. The constructor fills the
 * list and fields. accept creates a missing folder if asked, adds the type's extension, writes the
 * empty file and may add it to a named project, calling projectChanged_. A folder accept created
 * stays in createdFolder_ until a file is made, so reject can remove it again if it holds no
 * files.
 */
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

namespace ide {

namespace fs = std::filesystem;

namespace {

int ask(const char* text, unsigned style)
{
    return platform::messageBox(text, "New File", style);
}

} // namespace

// Returns indices into names and skips templates with an empty new-file name; for example, names
// {"C File", "", "Asm File"} with an empty filter give {0, 2}.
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
    : QDialog(parent), projectChanged_(std::move(projectChanged)), types_(new QListWidget(this)),
      add_(new QCheckBox(QStringLiteral("&Add to project"), this)), nameEdit_(new QLineEdit(this)),
      locationEdit_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("New File"));
    CProject* project = GetCurrentProject();
    // Only a named project takes part: its toolkit's file types filter the list, and the Add box
    // is on.
    const bool named = project && project->IsNamed();
    std::string filter;
    if (named)
        if (COptions* options = GetProjectHost().GetOptions()) {
            CBuildToolkitOptions toolkit;
            options->GetToolkit(project->GetToolkitName(), toolkit);
            // The toolkit's own types and the global ones form one ';'-separated list.
            filter = toolkit.toolkitFileTypes + ";" + options->GlobalFileTypes;
        }
    std::vector<std::string> names;
    for (platform::DocTemplate* t : templates) {
        std::string name;
        t->GetDocString(name, platform::DocTemplate::fileNewName);
        names.push_back(name);
    }
    // typeNames_ and typeTemplates_ stay parallel to the list's rows, which accept relies on when
    // it indexes typeTemplates_ by the current row.
    for (std::size_t i : OfferedTypes(names, filter)) {
        typeNames_.push_back(names[i]);
        typeTemplates_.push_back(templates[i]);
        types_->addItem(QString::fromStdString(names[i]));
    }

    auto* browse = new QPushButton(QStringLiteral("&Browse"), this);
    auto* where = new QHBoxLayout;
    where->addWidget(locationEdit_, 1);
    where->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Filename"), nameEdit_);
    auto* location = new QLabel(QStringLiteral("&Location"), this);
    location->setBuddy(locationEdit_);
    form->addRow(location, where);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(types_);
    layout->addWidget(add_);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // OnInitDialog.
    ok_->setEnabled(false);
    if (types_->count() > 0)
        types_->setCurrentRow(0);
    // Adding to the project is offered, and checked, only for a named project.
    add_->setEnabled(named);
    add_->setChecked(named);
    if (project)
        locationEdit_->setText(QString::fromStdString(project->lastBrowseDirectory));
    // OK is enabled only while the file name is not empty; it starts disabled.
    connect(nameEdit_, &QLineEdit::textChanged, this, [this](const QString& t) { ok_->setEnabled(!t.isEmpty()); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), locationEdit_->text());
        if (!folder.isEmpty())
            locationEdit_->setText(folder);
    });
    nameEdit_->setFocus();
}

void CNewFileDialog::accept()
{
    const std::string location = locationEdit_->text().toStdString();
    const std::string name = nameEdit_->text().toStdString();
    if (!location.empty()) {
        std::string folder = location;
        // A trailing '/' is dropped for the existence check, but a lone "/" is kept.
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
            // This walks up to the topmost missing folder: for /a/b/c with only /a existing,
            // missing ends as /a/b.
            while (missing.has_parent_path() && !fs::exists(missing.parent_path(), ec))
                missing = missing.parent_path();
            if (CreateFolderPath(folder) != 0) {
                ask("Cannot create the directory.\nMake sure parent directory is valid.", platform::MB_OK);
                return;
            }
            // It is recorded only after the folders were made, so reject removes only what this
            // dialog created.
            createdFolder_ = missing.string();
        }
    }
    const int row = types_->currentRow();
    std::string extension;
    if (row >= 0)
        typeTemplates_[static_cast<std::size_t>(row)]->GetDocString(extension, platform::DocTemplate::filterExt);
    // No chosen type, or a type without an extension, ends the dialog as if cancelled, which also
    // removes a folder made above.
    if (row < 0 || extension.empty()) {
        reject();
        return;
    }
    std::string fileName = name;
    // A name without a dot gets the first ';'-separated entry of the type's extension; for
    // example, "main" with ".c;.h" gives "main.c".
    if (name.find('.') == std::string::npos)
        fileName += extension.substr(0, extension.find(';'));
    // The path joins location and name with exactly one '/', or is the bare name when location is
    // empty.
    std::string path = location.empty() ? fileName
                       : location.back() == '/' ? location + fileName
                                                : location + "/" + fileName;
    // Overwriting needs an explicit Yes, and No is the default button.
    if (IsExistingFile(path) &&
        ask("A file with the specified name at the specified location exist. Do you want to overwrite it with this new one?",
            platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2) != platform::IDYES)
        return;
    {
        // Opening with trunc creates the file, or empties an existing one, and the block closes it
        // at once.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        // On failure the dialog stays open and createdFolder_ is kept, so a later Cancel still
        // removes the folder.
        if (!file) {
            ask("Cannot create the file at specified location.", platform::MB_OK);
            return;
        }
    }
    CProject* project = GetCurrentProject();
    if (project && project->IsNamed() && add_->isChecked()) {
        std::error_code ec;
        // The project gets an absolute, normalized path even when the location was relative or
        // empty.
        const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
        project->AddSource(absolute, true);
        project->Save();
        if (projectChanged_)
            projectChanged_();
    }
    path_ = path;
    chosen_ = typeTemplates_[static_cast<std::size_t>(row)];
    // The location is remembered for the next dialog only once a file was made.
    if (project && !location.empty())
        project->lastBrowseDirectory = location;
    // This is cleared before accepting, so the folder that now holds the new file is never
    // removed.
    createdFolder_.clear();
    QDialog::accept();
}

void CNewFileDialog::reject()
{
    // A folder this dialog made for a file it then did not create goes again, as long as
    // nothing was put into it meanwhile.
    if (!createdFolder_.empty()) {
        std::error_code ec;
        bool holdsFiles = false;
        // Any file at any depth keeps the folder; empty subfolders alone do not.
        for (auto it = fs::recursive_directory_iterator(createdFolder_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (!it->is_directory(ec))
                holdsFiles = true;
        if (!holdsFiles)
            fs::remove_all(createdFolder_, ec);
        createdFolder_.clear();
    }
    QDialog::reject();
}

} // namespace ide

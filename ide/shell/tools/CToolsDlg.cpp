/*
 * Edits a copy of the profile's user tools and writes it back only on OK. The list's rows and
 * tools_ stay index for index, so each edit changes both at once. The four edits are a scratch
 * area: Add stores them by name, a double click stores them back into the tool loaded_ names and
 * then loads the highlighted one, and Remove, New, Up and Down first empty them and forget
 * loaded_. OK stores what the fields hold, writes the list, then runs rebuildMenu_.
 */
#include "ide/shell/tools/CToolsDlg.h"

#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"
#include "platform/ui/WholeValueEdit.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ide {

namespace {

QString toQ(const std::string& s)
{
    return QString::fromStdString(s);
}

QLineEdit* makeEdit(QWidget* parent, const char* objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    platform::takeValuesOfAnyLength(edit);
    return edit;
}

} // namespace

CToolsDlg::CToolsDlg(const platform::Profile& profile, std::function<void()> rebuildMenu, QWidget* parent)
    : QDialog(parent), profile_(profile), rebuildMenu_(std::move(rebuildMenu)), list_(new QListWidget(this)),
      name_(makeEdit(this, "1026")), command_(makeEdit(this, "1027")), arg_(makeEdit(this, "1028")),
      dir_(makeEdit(this, "1029"))
{
    setObjectName(QStringLiteral("136"));
    setWindowTitle(QStringLiteral("Customize Tools"));
    list_->setObjectName(QStringLiteral("1022"));
    name_->setMaxLength(kMaxToolNameLength);

    // Each side button gets its object name, its handler and no auto-default, so a focused side
    // button does not take Return away from the OK of the button box.
    auto button = [this](const char* text, const char* objectName, void (CToolsDlg::*handler)()) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    QPushButton* add = button("&Add", "1136", &CToolsDlg::OnAdd);
    remove_ = button("&Remove", "1057", &CToolsDlg::OnRemove);
    QPushButton* create = button("&New", "1030", &CToolsDlg::OnNew);
    up_ = button("&Up", "1149", &CToolsDlg::OnUp);
    down_ = button("&Down", "1059", &CToolsDlg::OnDown);
    QPushButton* browse = button("&Browse", "1097", &CToolsDlg::OnBrowse);

    // Ctrl+click and Ctrl+Space take the highlight off a row without moving the current row.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { LoadSelected(); });

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, remove_, create, up_, down_})
        side->addWidget(b);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(side);

    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(dir_, 1);
    dirRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Tool:"), name_);
    form->addRow(QStringLiteral("&Command:"), command_);
    form->addRow(QStringLiteral("Ar&guments:"), arg_);
    auto* dirLabel = new QLabel(QStringLiteral("&Working Directory:"), this);
    dirLabel->setBuddy(dir_);
    form->addRow(dirLabel, dirRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addWidget(buttons);

    name_->setFocus(); // a person opens the dialog to type a tool
    // Rows are added in the order read, which makes row i show tools_[i] from the start.
    tools_ = ReadUserTools(profile_);
    for (const UserTool& tool : tools_)
        list_->addItem(toQ(tool.name));
    UpdateButtons();
}

UserTool CToolsDlg::Fields() const
{
    // Only the name is trimmed, so a name of blanks counts as empty; the other three texts are
    // kept as typed.
    return {std::string(platform::trimmed(name_->text().toStdString())), command_->text().toStdString(), arg_->text().toStdString(),
            dir_->text().toStdString()};
}

void CToolsDlg::SetFields(const UserTool& tool)
{
    name_->setText(toQ(tool.name));
    command_->setText(toQ(tool.command));
    arg_->setText(toQ(tool.arg));
    dir_->setText(toQ(tool.dir));
}

void CToolsDlg::ClearFields()
{
    // Emptying the edits and dropping loaded_ go together, so empty fields are never later written
    // back into the tool loaded before.
    SetFields({});
    loaded_ = -1;
}

int CToolsDlg::SelectedRow() const
{
    const int row = list_->currentRow();
    const QListWidgetItem* item = list_->currentItem();
    // The current row counts only while its item is highlighted; the bound on tools_.size() keeps
    // a row the vector lacks from becoming an index.
    return item && item->isSelected() && row < static_cast<int>(tools_.size()) ? row : -1;
}

void CToolsDlg::UpdateButtons()
{
    const int row = SelectedRow();
    const bool selected = row >= 0;
    remove_->setEnabled(selected);
    // With three tools, row 0 leaves only Down enabled and row 2 only Up.
    up_->setEnabled(selected && row > 0);
    down_->setEnabled(selected && row + 1 < static_cast<int>(tools_.size()));
}

bool CToolsDlg::AddFields()
{
    const UserTool tool = Fields();
    // Nothing typed is nothing to add, not an error, so OK with empty fields just saves the list.
    if (tool.name.empty())
        return true;
    if (const std::string problem = ToolNameProblem(tool.name); !problem.empty()) {
        platform::messageBox(problem, "Customize Tools", platform::MB_OK | platform::MB_ICONWARNING);
        name_->setFocus();
        return false;
    }
    // Names match without regard to case: fields named "Grep" over a tool "grep" replace that tool
    // whole, and its row then shows "Grep".
    if (const int same = FindUserTool(tools_, tool.name); same >= 0) {
        tools_[same] = tool;
        list_->item(same)->setText(toQ(tool.name));
    } else {
        tools_.push_back(tool);
        list_->addItem(toQ(tool.name));
    }
    ClearFields();
    UpdateButtons();
    return true;
}

void CToolsDlg::OnAdd()
{
    AddFields();
}

void CToolsDlg::OnRemove()
{
    // The fields are emptied before the erase because the rows after the removed one move up by
    // one, which would leave loaded_ naming another tool.
    ClearFields();
    const int row = SelectedRow();
    if (row < 0)
        return;
    tools_.erase(tools_.begin() + row);
    delete list_->takeItem(row);
    UpdateButtons();
}

void CToolsDlg::OnNew()
{
    // A new tool is no longer the one loaded: a later double click must not store the
    // emptied fields into it.
    ClearFields();
    name_->setFocus();
}

void CToolsDlg::Move(int step)
{
    // As in OnRemove, after the swap loaded_ could name the other tool. Moving row 2 up gives
    // other 1; row 0 up gives -1 and returns with nothing moved.
    ClearFields();
    const int row = SelectedRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= static_cast<int>(tools_.size()))
        return;
    std::swap(tools_[row], tools_[other]);
    list_->item(row)->setText(toQ(tools_[row].name));
    list_->item(other)->setText(toQ(tools_[other].name));
    list_->setCurrentRow(other);
    UpdateButtons();
}

void CToolsDlg::OnBrowse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Working Directory"), dir_->text());
    if (!folder.isEmpty())
        dir_->setText(folder);
}

bool CToolsDlg::LoadSelected()
{
    // Only a tool loaded by an earlier double click, and still in the list, has the fields written
    // back.
    if (loaded_ >= 0 && loaded_ < static_cast<int>(tools_.size())) {
        UserTool back = Fields();
        if (back.name.empty())
            back.name = tools_[loaded_].name; // an emptied name field keeps the tool's name
        std::string problem = ToolNameProblem(back.name);
        // A clash counts only with another tool: keeping the loaded tool's own name, even in other
        // case, passes, while taking the name of the tool at another index is refused.
        if (const int same = FindUserTool(tools_, back.name); problem.empty() && same >= 0 && same != loaded_)
            problem = "A tool named \"" + tools_[same].name + "\" already exists.";
        if (!problem.empty()) {
            platform::messageBox(problem, "Customize Tools", platform::MB_OK | platform::MB_ICONWARNING);
            name_->setFocus();
            return false;
        }
        tools_[loaded_] = back;
        list_->item(loaded_)->setText(toQ(back.name));
    }
    const int row = SelectedRow();
    // With no highlighted row the write-back stands and nothing new is loaded.
    if (row < 0)
        return true;
    SetFields(tools_[row]);
    loaded_ = row;
    return true;
}

void CToolsDlg::accept()
{
    // Pending fields are stored first; a refused name keeps the dialog open for correction.
    if (!AddFields())
        return;
    if (const int result = WriteUserTools(profile_, tools_); result != platform::kRegOk) {
        platform::messageBox("The tools could not be saved (registry error " + std::to_string(result) + ").",
                             "Customize Tools", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // Reached only after a successful write, so the menu shows what the profile holds.
    if (rebuildMenu_)
        rebuildMenu_();
    QDialog::accept();
}

} // namespace ide

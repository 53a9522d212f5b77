// The welcome dialog of start-up (create a new project, open one, or open an example, and
// whether to show it again) and, in its example mode, the choice of an example project:
// the project files below a toolkit's examples folder that belong to that toolkit.
#pragma once

#include "ide/settings/CBuildToolkitOptions.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ide {

class COptions;

class CStartupDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kExampleMode = 1;

    CStartupDialog(COptions& options, int mode, QWidget* parent = nullptr);

    // After OK (the show flag after Cancel too).
    int createNew = 1, openExisting = 0, openExample = 0;
    int showAtStartup = 1;
    // The chosen example's path; empty when none is chosen.
    std::string GetSelectedProject() const;

    // The name an example is listed under: its folder below the examples folder (the last
    // folder left out) and its file name without extension.
    static std::string DisplayName(const std::string& examplesFolder, const std::string& projectPath);

    QComboBox* ToolkitList() const { return toolkits_; }
    QTreeWidget* ExampleList() const { return examples_; }
    QRadioButton* CreateNewButton() const { return create_; }
    QRadioButton* OpenExistingButton() const { return open_; }
    QRadioButton* OpenExampleButton() const { return example_; }
    QCheckBox* ShowAtStartupBox() const { return show_; }

    void accept() override;
    void reject() override;

private:
    void OnSelchangeToolkit();
    void enableExampleChoice(bool on);

    COptions& options_;
    int mode_;
    std::vector<CBuildToolkitOptions> records_;
    std::vector<std::string> paths_;
    int selected_ = -1;
    QGroupBox* group_;
    QRadioButton* create_;
    QRadioButton* open_;
    QRadioButton* example_;
    QCheckBox* show_;
    QComboBox* toolkits_;
    QTreeWidget* examples_;
};

} // namespace ide

// The welcome dialog of start-up (create a new project, open one, or open an example, and
// whether to show it again) and, in its example mode, the choice of an example project:
// the project files below a toolkit's examples folder that belong to that toolkit.
#pragma once

#include "ide/settings/CBuildToolkitOptions.h"

#include <QDialog>

#include <string>
#include <vector>

class COptions;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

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

    QComboBox* ToolkitList() const { return m_toolkits; }
    QTreeWidget* ExampleList() const { return m_examples; }
    QRadioButton* CreateNewButton() const { return m_create; }
    QRadioButton* OpenExistingButton() const { return m_open; }
    QRadioButton* OpenExampleButton() const { return m_example; }
    QCheckBox* ShowAtStartupBox() const { return m_show; }

    void accept() override;
    void reject() override;

private:
    void OnSelchangeToolkit();
    void enableExampleChoice(bool on);

    COptions& m_options;
    int m_mode;
    std::vector<CBuildToolkitOptions> m_records;
    std::vector<std::string> m_paths;
    int m_selected = -1;
    QGroupBox* m_group;
    QRadioButton* m_create;
    QRadioButton* m_open;
    QRadioButton* m_example;
    QCheckBox* m_show;
    QComboBox* m_toolkits;
    QTreeWidget* m_examples;
};

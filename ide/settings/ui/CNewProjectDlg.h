// The New project dialog: name, folder, toolkit, debugger, and the device family and chip
// that the debugger's simulator library offers. It checks the name and folder, warns about
// long names for the toolkits that need short ones, creates the folder on request and
// leaves the values in its getters; the caller makes the project.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class COptions;
class ISimDeviceCatalogue;
class ISimDevices;
class QComboBox;
class QLineEdit;
class QPushButton;

class CNewProjectDlg : public QDialog {
    Q_OBJECT
public:
    // With fixedToolkit the toolkit is the one a disassembly is built with (else the first
    // stored) and cannot be changed.
    CNewProjectDlg(COptions& options, const ISimDeviceCatalogue& simDevices, const std::string& initialFolder,
                   bool fixedToolkit, const std::string& initialName, QWidget* parent = nullptr);
    ~CNewProjectDlg() override;

    // After OK.
    const std::string& GetProjectName() const { return m_name; } // with ".prj"
    const std::string& GetLocation() const { return m_location; }
    const std::string& GetToolkitName() const { return m_toolkit; }
    const std::string& GetDebuggerName() const { return m_debugger; } // empty for "[no debugger]"
    const std::string& GetManufacturerId() const { return m_manufacturer; }
    const std::string& GetChipId() const { return m_chip; }

    static bool IsShortNameToolkit(const std::string& name);
    // Every folder name that ends at a "/" (the last one too when the folder ends so) is
    // at most 8 characters long and holds no blank.
    static bool IsShortNamePath(const std::string& folder);

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QLineEdit* LocationEdit() const { return m_locationEdit; }
    QComboBox* ToolkitList() const { return m_toolkitList; }
    QComboBox* DebuggerList() const { return m_debuggerList; }
    QComboBox* ManufacturerList() const { return m_manufacturerList; }
    QComboBox* ChipList() const { return m_chipList; }

    void accept() override;

private:
    void OnBrowse();
    void OnSelchangeToolkit();
    void OnSelchangeDebugger();
    void OnSelchangeManufacturer();
    void FillDeviceLists(const std::string& debuggerName);
    void stayOn(QLineEdit* edit);

    COptions& m_options;
    const ISimDeviceCatalogue& m_simDevices;
    std::unique_ptr<ISimDevices> m_library;
    std::string m_name, m_location, m_toolkit, m_debugger, m_manufacturer, m_chip;
    QLineEdit* m_nameEdit;
    QLineEdit* m_locationEdit;
    QComboBox* m_toolkitList;
    QComboBox* m_debuggerList;
    QComboBox* m_manufacturerList;
    QComboBox* m_chipList;
};

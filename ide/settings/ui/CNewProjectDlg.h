// The New project dialog: name, folder, toolkit, debugger, and the device family and chip
// that the debugger's simulator library offers. It checks the name and folder, warns about
// long names for the toolkits that need short ones, creates the folder on request and
// leaves the values in its getters; the caller makes the project.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ide {

class COptions;
class ISimDeviceCatalogue;
class ISimDevices;

class CNewProjectDlg : public QDialog {
    Q_OBJECT
public:
    // With fixedToolkit the toolkit is the one a disassembly is built with (else the first
    // stored) and cannot be changed.
    CNewProjectDlg(COptions& options, const ISimDeviceCatalogue& simDevices, const std::string& initialFolder,
                   bool fixedToolkit, const std::string& initialName, QWidget* parent = nullptr);
    ~CNewProjectDlg() override;

    // After OK.
    const std::string& GetProjectName() const { return name_; } // with ".prj"
    const std::string& GetLocation() const { return location_; }
    const std::string& GetToolkitName() const { return toolkit_; }
    const std::string& GetDebuggerName() const { return debugger_; } // empty for "[no debugger]"
    const std::string& GetManufacturerId() const { return manufacturer_; }
    const std::string& GetChipId() const { return chip_; }

    static bool IsShortNameToolkit(const std::string& name);
    // Every folder name that ends at a "/" (the last one too when the folder ends so) is
    // at most 8 characters long and holds no blank.
    static bool IsShortNamePath(const std::string& folder);

    QLineEdit* NameEdit() const { return nameEdit_; }
    QLineEdit* LocationEdit() const { return locationEdit_; }
    QComboBox* ToolkitList() const { return toolkitList_; }
    QComboBox* DebuggerList() const { return debuggerList_; }
    QComboBox* ManufacturerList() const { return manufacturerList_; }
    QComboBox* ChipList() const { return chipList_; }

    void accept() override;

private:
    void OnBrowse();
    void OnSelchangeToolkit();
    void OnSelchangeDebugger();
    void OnSelchangeManufacturer();
    void FillDeviceLists(const std::string& debuggerName);
    void stayOn(QLineEdit* edit);

    COptions& options_;
    const ISimDeviceCatalogue& simDevices_;
    std::unique_ptr<ISimDevices> library_;
    std::string name_, location_, toolkit_, debugger_, manufacturer_, chip_;
    QLineEdit* nameEdit_;
    QLineEdit* locationEdit_;
    QComboBox* toolkitList_;
    QComboBox* debuggerList_;
    QComboBox* manufacturerList_;
    QComboBox* chipList_;
};

} // namespace ide

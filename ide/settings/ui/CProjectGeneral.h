// The General page of the Project Settings sheet: the project's toolkit (shown, not chosen
// here), loader and debugger, the build, download and run switches, the assembly-listing
// switch, and the device family and chip that the debugger's simulator library offers.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

#include <memory>
#include <string>

namespace ide {

class COptions;
class CProject;
class ISimDeviceCatalogue;
class ISimDevices;

class CProjectGeneral : public CProjectPropertyPage {
    Q_OBJECT
public:
    CProjectGeneral(COptions& options, CProject& project, const ISimDeviceCatalogue& simDevices,
                    QWidget* parent = nullptr);
    ~CProjectGeneral() override;

    void SetSettings(CProjectSettings* settings) override;
    void ApplySettings() override;

    // The user chose another debugger: its library's families and devices, "Generic" (or
    // the first family) and its first device chosen.
    void OnDebuggerChanged();
    // The user chose another family: its devices, the first chosen.
    void OnManufacturerChanged();

    QComboBox* ToolkitList() const { return toolkits_; }
    QComboBox* LoaderList() const { return loaders_; }
    QComboBox* DebuggerList() const { return debuggers_; }
    QComboBox* ManufacturerList() const { return manufacturers_; }
    QComboBox* ChipList() const { return chips_; }

private:
    // Loads the debugger's simulator library and lists its families and devices, choosing
    // family and chip when listed (else "Generic" or the first family, and the first device).
    void LoadDeviceLists(const std::string& debugger, const std::string& family, const std::string& chip);
    void FillDevices(const std::string& chip);
    // The debugger and device lists serve only a toolkit with debug-map support.
    void UpdateDebugControls();

    COptions& options_;
    CProject& project_;
    const ISimDeviceCatalogue& simDevices_;
    std::unique_ptr<ISimDevices> library_;
    // What the lists show when they show nothing: a toolkit or debugger that is not
    // configured here keeps its name, and the chip and family stay when the debugger
    // offers none.
    std::string toolkitName_;
    std::string debuggerName_;
    QComboBox* toolkits_;
    QCheckBox* build_;
    QComboBox* loaders_;
    QCheckBox* download_;
    QComboBox* debuggers_;
    QComboBox* manufacturers_;
    QComboBox* chips_;
    QCheckBox* run_;
    QCheckBox* openListing_;
};

} // namespace ide

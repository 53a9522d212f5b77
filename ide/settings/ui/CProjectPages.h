// Project > Settings: the modal property sheet over the current project's build settings,
// with the pages General, Debugger, Environment, Compiler, Linker, Output, Pre-Build,
// Post-Build and Visual Plugins. Every page shows the project's values from the start and
// all of them write back when the sheet applies (OK or Apply), after which the project file
// is saved; Cancel leaves what was not applied. Apply is enabled while a page is modified.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace ide {

class COptions;
class CProject;
class ISimDeviceCatalogue;

class CProjectPages : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGeneralPage = 0, kDebuggerPage = 1, kEnvironmentPage = 2, kCompilerPage = 3,
                         kLinkerPage = 4, kOutputPage = 5, kPreBuildPage = 6, kPostBuildPage = 7,
                         kPluginsPage = 8;

    CProjectPages(CProject& project, COptions& options, const ISimDeviceCatalogue& simDevices, QWidget* parent = nullptr,
                  int firstPage = kGeneralPage);
    ~CProjectPages() override;

    // Applies every page, then saves the project.
    void OnApplyNow();

    // Shows the sheet over the project; true when it closed with OK.
    static bool Edit(CProject& project, COptions& options, const ISimDeviceCatalogue& simDevices, QWidget* parent);

    QWidget* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)).page; }
    QTabWidget* Tabs() const { return tabs_; }
    QPushButton* ApplyButton() const;

public slots:
    void accept() override;

private:
    // A page: anything with SetSettings, ApplySettings, IsModified and a modifiedChanged
    // signal, the pages of this folder and the Visual Plugins page alike.
    template <class PageType>
    void AddPage(PageType* page, const QString& title);
    void UpdateApplyButton();

    struct Entry {
        QWidget* page;
        std::function<void()> apply;
        std::function<bool()> modified;
    };

    CProject& project_;
    QTabWidget* tabs_;
    QDialogButtonBox* buttons_;
    std::vector<Entry> pages_; // in the sheet's order
};

} // namespace ide

// Tools > Options: the modal property sheet over the settings store with the pages General,
// Editor, Terminal and Loader. Pages edit copies; OK applies the pages the user opened,
// Cancel leaves the store as it was. The welcome-window choice, which two pages show, has
// one owner here, so what one page changes the other shows; so have the COM names the two
// serial pages map, which reach the user hive only when the sheet applies.
#pragma once

#include "ide/settings/ui/PendingPortMap.h"

#include <QDialog>

#include <vector>

class QDialogButtonBox;
class QTabWidget;

namespace ide {

class COptionPropertyPage;
class COptions;
class IOptionsHost;

class COptionPages : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGeneralPage = 0, kEditorPage = 1, kTerminalPage = 2, kLoaderPage = 3;

    COptionPages(COptions& options, IOptionsHost* host, QWidget* parent = nullptr, int firstPage = kGeneralPage);
    ~COptionPages() override;

    // Writes the mapped COM names into the user hive and the opened pages into the store, in
    // order, then has the default project follow.
    void ApplyChanges();

    COptionPropertyPage* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    QTabWidget* Tabs() const { return tabs_; }
    IOptionsHost* Host() const { return host_; }

    // The welcome-window choice shared by the General and Editor pages.
    int ShowStartupDialog() const { return showStartupDialog_; }
    void SetShowStartupDialog(int value);

signals:
    void showStartupDialogChanged(int value);

public slots:
    void accept() override;

private:
    void onTabChange(int index);

    COptions& options_;
    IOptionsHost* host_;
    PendingPortMap portMap_;
    QTabWidget* tabs_;
    QDialogButtonBox* buttons_;
    std::vector<COptionPropertyPage*> pages_;
    int current_ = 0;
    bool switching_ = false;
    int showStartupDialog_;
};

} // namespace ide

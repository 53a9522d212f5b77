// "Add Visual Plugin": lists the class names of the classes hive ("Library.Class") and
// gives the one the user picks.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace ide {

class CAddVisualPluginDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddVisualPluginDlg(QWidget* parent = nullptr);

    // After OK: the chosen class name.
    const std::string& GetPluginName() const { return name_; }
    QListWidget* List() const { return list_; }

    // Which key names of the classes hive read as class names: a "." that is not the first
    // character, and no "*", "{" or digit in front.
    static bool IsClassName(const std::string& keyName);

    void accept() override;

private:
    void OnInitDialog();

    QListWidget* list_;
    std::string name_;
};

} // namespace ide

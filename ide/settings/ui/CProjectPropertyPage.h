// One page of the Project Settings sheet: it shows the project's values in its controls when
// the sheet is built and writes them back into the project's settings only when the sheet
// applies. A user's edit, choice or click marks the page modified (the sheet's Apply button
// follows the marks); applying clears the mark.
#pragma once

#include <QWidget>

#include <string>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

namespace ide {

class CProjectSettings;

class CProjectPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CProjectPropertyPage(QWidget* parent = nullptr) : QWidget(parent) {}

    // Keeps the settings and shows their values in the page's controls.
    virtual void SetSettings(CProjectSettings* settings) { settings_ = settings; }
    // Writes the controls' values into the settings and clears the modified mark.
    virtual void ApplySettings() = 0;

    bool IsModified() const { return modified_; }
    void SetModified(bool modified);

signals:
    void modifiedChanged(bool modified);

protected:
    // A user's change of the control marks the page modified (changes made by the page
    // itself do not).
    void Watch(QLineEdit* edit);
    void Watch(QAbstractButton* button);
    void Watch(QComboBox* list);
    // The page's layout: a form of labelled fields at its top.
    QFormLayout* AddForm();
    // A watched edit named by its control id, with its label and tool-tip, as a row of form
    // (with the widget beside it, when there is one).
    QLineEdit* AddEdit(QFormLayout* form, const char* id, const char* label, const char* tip,
                       QWidget* beside = nullptr);
    // A watched check box named by its control id.
    QCheckBox* MakeCheckBox(const char* id, const char* label, const char* tip);

    static QString q(const std::string& text) { return QString::fromStdString(text); }
    static std::string text(const QLineEdit* edit);

    CProjectSettings* settings_ = nullptr;

private:
    bool modified_ = false;
};

} // namespace ide

// One page of the Options sheet: it holds copies of its options, shows them in its controls
// when the user first opens it, and writes them into the settings store only when the sheet
// applies (and only when the user opened it).
#pragma once

#include <QWidget>

namespace ide {

class COptionPages;
class COptions;

class COptionPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit COptionPropertyPage(QWidget* parent = nullptr) : QWidget(parent) {}

    void SetSheet(COptionPages* sheet) { sheet_ = sheet; }
    COptionPages* Sheet() const { return sheet_; }

    // Keeps the store and copies the page's values from it.
    virtual void SetOptions(COptions* options) { options_ = options; }
    virtual bool IsInitialized() const { return initialized_; }
    // Writes the page's values into the store.
    virtual void ApplyOptions() {}

    // The page is left (another page, or OK): false keeps the user on it (the reason has
    // been shown). The controls' values are taken into the copies first.
    virtual bool OnKillActive() { TakeControls(); return true; }
    // Copies the controls' values into the page's copies.
    virtual void TakeControls() {}

    // Shows the copies in the controls and marks the page opened; once.
    void Initialize();

protected:
    // Fills the controls from the copies.
    virtual void OnInitDialog() {}
    void showEvent(QShowEvent* event) override;

    COptions* options_ = nullptr;

private:
    bool initialized_ = false;
    COptionPages* sheet_ = nullptr;
};

} // namespace ide

// The call stack window: the simulator's call stack as read-only text, refreshed by the
// debug session after every stop, with the caret kept at the end of the text.
#pragma once

#include "ide/debugger/IDebugWindows.h"
#include "ide/debugger/ui/CGenericEditCtrlBar.h"

namespace ide {

class CCallstackBar : public CGenericEditCtrlBar, public IDebugCallStackWindow {
    Q_OBJECT
public:
    static constexpr int kControlId = 142;

    explicit CCallstackBar(QWidget* parent = nullptr);

    void SetText(const std::string& text) override;
};

} // namespace ide

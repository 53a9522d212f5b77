// The text inside a debugger docking window: a multi-line edit with a fixed-pitch font and
// both scroll bars, whose text is replaced whole and keeps the place the user scrolled to.
#pragma once

#include <QPlainTextEdit>

#include <string>

namespace ide {

class CGenericEditCtrlBar : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CGenericEditCtrlBar(QWidget* parent = nullptr);

    // Replaces the text; the view scrolls down by the first line it showed before (by one
    // line when that was the first line).
    virtual void SetText(const std::string& text);
};

} // namespace ide

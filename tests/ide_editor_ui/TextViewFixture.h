// A shown text view on a real text buffer, for the widget tests: the buffer is filled from
// a text with CR LF between lines, and the caret placed without selection.
#pragma once

#include "ide/editor/CTextBuffer.h"
#include "ide/editor/ui/CTextView.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <string>

namespace ide {

class TextViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(420, 20 * 16 + 40);
        view.show();
        view.AttachToBuffer(&buffer);
    }
    void Load(const std::string& text)
    {
        buffer.ResetNew();
        int endLine = 0, endChar = 0;
        ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, text, endLine, endChar));
        Place({0, 0});
    }
    // Lines "line 0" ... "line n-1".
    void LoadNumbered(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i ? "\r\n" : "") + std::string("line ") + std::to_string(i);
        Load(text);
    }
    void Place(TextPoint pt)
    {
        view.SetCursorPos(pt);
        view.SetAnchor(pt);
        view.SetSelection(pt, pt);
    }
    TextRange Selection() const
    {
        TextRange r;
        view.GetSelection(r.start, r.end);
        return r;
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(&view, static_cast<Qt::Key>(key), mods);
    }
    // The client point of the middle of a character cell.
    QPoint CellCentre(TextPoint pt)
    {
        QPoint p = view.TextToClient(pt);
        return p + QPoint(view.GetCharWidth() / 2 - 1, view.GetLineHeight() / 2);
    }

    QApplication& app = testsupport::qtApp(); // before any widget
    CTextBuffer buffer;
    CTextView view;
};

} // namespace ide

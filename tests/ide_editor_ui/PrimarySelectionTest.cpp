// The editor and the X11 primary selection: text selected with the mouse or the keys becomes
// the primary selection (the clipboard stays as it was), and a middle click pastes the
// primary selection at the click, as one undo step, in this view or another, whoever owns
// it; a read-only view takes nothing. Run on an X display (an X server of the test's own
// when the platform has none).
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/ui/CTextEditView.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/PrimarySelection.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

using namespace ide;

namespace {

class PrimarySelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (CTextEditView* v : {&view, &other}) {
            v->resize(420, 200);
            v->show();
        }
        view.AttachToBuffer(&buffer);
        other.AttachToBuffer(&otherBuffer);
    }
    void Load(CTextBuffer& b, const std::string& text)
    {
        ASSERT_TRUE(b.LoadFromFile(dir.write("text" + std::to_string(++files), text)));
    }
    static std::string Text(const CTextBuffer& b)
    {
        std::string t;
        const int last = b.GetLineCount() - 1;
        b.GetText(0, 0, last, b.GetLineLength(last), t);
        return t;
    }
    // The client point of a character boundary, as a click there gives it.
    static QPoint At(CTextEditView& v, TextPoint pt) { return v.TextToClient(pt) + QPoint(1, v.GetLineHeight() / 2); }
    static void MiddleClick(CTextEditView& v, TextPoint pt) { QTest::mouseClick(v.viewport(), Qt::MiddleButton, {}, At(v, pt)); }
    static std::string Primary() { return QApplication::clipboard()->text(QClipboard::Selection).toStdString(); }

    QApplication& app = testsupport::qtApp();
    testsupport::TempDir dir;
    int files = 0;
    CTextBuffer buffer, otherBuffer;
    CTextEditView view, other;
};

TEST_F(PrimarySelectionTest, WhatIsSelectedBecomesThePrimarySelectionAndAMiddleClickPastesIt)
{
    if (!testsupport::primarySelectionHere())
        return;
    using Select = std::function<void(CTextEditView&)>;
    const struct {
        const char* name;
        Select select;
        std::string selected;
    } cases[] = {
        {"a drag of the mouse",
         [](CTextEditView& v) {
             QTest::mousePress(v.viewport(), Qt::LeftButton, {}, At(v, {0, 0}));
             QTest::mouseMove(v.viewport(), At(v, {3, 0}));
             QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, At(v, {3, 0}));
         },
         "abc"},
        {"a drag backwards", [](CTextEditView& v) {
             QTest::mousePress(v.viewport(), Qt::LeftButton, {}, At(v, {3, 1}));
             QTest::mouseMove(v.viewport(), At(v, {4, 0}));
             QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, At(v, {4, 0}));
         },
         "def\r\nghi"},
        // Through the window system, which makes the second press a double click as a mouse does.
        {"a double click on a word",
         [](CTextEditView& v) { QTest::mouseDClick(v.windowHandle(), Qt::LeftButton, {}, v.viewport()->mapTo(&v, At(v, {5, 0}))); },
         "def"},
        {"a line chosen in the margin",
         [](CTextEditView& v) { QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(5, v.GetLineHeight() * 3 / 2)); },
         "ghi"},
        {"Shift+End",
         [](CTextEditView& v) {
             v.SetCursorPos({4, 0});
             v.SetAnchor({4, 0});
             QTest::keyClick(&v, Qt::Key_End, Qt::ShiftModifier);
         },
         "def"},
        {"Select All", [](CTextEditView& v) { QTest::keyClick(&v, Qt::Key_A, Qt::ControlModifier); }, "abc def\r\nghi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(buffer, "abc def\r\nghi");
        Load(otherBuffer, "xyz");
        QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
        QApplication::clipboard()->setText(QStringLiteral("before"), QClipboard::Selection);
        c.select(view);
        EXPECT_EQ(Primary(), c.selected);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "on the clipboard");

        // Pasted where the other view is clicked, whatever it had selected.
        other.SetAnchor({0, 0});
        other.SetSelection({0, 0}, {3, 0});
        MiddleClick(other, {1, 0});
        EXPECT_EQ(Text(otherBuffer), "x" + c.selected + "yz");
        QTest::keyClick(&other, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Text(otherBuffer), "xyz");
        // And in the view that owns it, at the click.
        MiddleClick(view, {3, 1});
        EXPECT_EQ(Text(buffer), "abc def\r\nghi" + c.selected);
    }
}

TEST_F(PrimarySelectionTest, AnotherProgramsSelectionGoesInAtTheClickAsLinesAndNotIntoAReadOnlyView)
{
    if (!testsupport::primarySelectionHere())
        return;
    Load(buffer, "abc def");
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    QApplication::clipboard()->setText(QStringLiteral("one\ntwo "), QClipboard::Selection);
    view.SetAnchor({0, 0});
    view.SetSelection({0, 0}, {3, 0});
    MiddleClick(view, {4, 0});
    // The selection is not replaced: the text goes in at the click, the caret after it.
    EXPECT_EQ(Text(buffer), "abc one\r\ntwo def");
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{4, 1}));
    EXPECT_FALSE(view.HasSelection());

    Load(otherBuffer, "xyz");
    otherBuffer.SetReadOnly(true);
    MiddleClick(other, {1, 0});
    EXPECT_EQ(Text(otherBuffer), "xyz");
}

} // namespace

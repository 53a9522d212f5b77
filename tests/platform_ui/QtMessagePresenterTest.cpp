// The message box as a person meets it: Enter takes the default button the style names, and
// a key typed before the box came up (still waiting for the window under it) answers nothing.
#include "platform/ui/QtMessagePresenter.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

namespace {

using namespace platform;

TEST(QtMessagePresenter, EnterTakesTheDefaultButtonOfTheStyle)
{
    testsupport::qtApp();
    struct Case {
        unsigned style;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases) {
        testsupport::whenShown<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
        EXPECT_EQ(QtMessagePresenter::show({"Overwrite it?", "Question", c.style}), c.answer) << c.style;
    }
}

// Stands for the window under the box: a key it was given is handed, when it arrives, to
// whatever modal window is on screen by then.
class KeysForTheWindowOnTop : public QObject {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::event(e);
        auto* key = static_cast<QKeyEvent*>(e);
        if (QWidget* top = QApplication::activeModalWidget()) {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(top, &copy);
        }
        return true;
    }
};

TEST(QtMessagePresenter, AKeyTypedBeforeTheBoxCameUpAnswersNothing)
{
    testsupport::qtApp();
    KeysForTheWindowOnTop typedBefore;
    // "y" typed on while the question was on its way; the person then answers No with "n".
    QCoreApplication::postEvent(&typedBefore, new QKeyEvent(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y"));
    testsupport::whenShown<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_N); });
    EXPECT_EQ(QtMessagePresenter::show({"Overwrite it?", "Question", MB_YESNO | MB_ICONQUESTION}), IDNO);
}

} // namespace

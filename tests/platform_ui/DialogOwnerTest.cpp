// Dialogs stand over their owner: one without a parent, or whose parent is a window that is
// not shown, is made transient for the modal dialog on top or else for the main window as it
// shows; one that belongs to a shown dialog stays over that dialog; and the message service's
// boxes are owned by the main window even when nothing has the focus (a box just answered).
// As a dialog closes, the window it was opened from is active again with its focus where it
// was; one closed while another window has the focus leaves that window active.
#include "platform/ui/DialogOwner.h"
#include "platform/ui/QtMessagePresenter.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

using namespace platform;

namespace {

enum class Made { NoParent, HiddenParent, OverAShownDialog, NoParentWhileAModalIsUp };
enum class Owner { MainWindow, ShownDialog };

struct Case {
    const char* what;
    Made made;
    Owner owner;
};

const Case kCases[] = {
    {"a dialog without a parent", Made::NoParent, Owner::MainWindow},
    {"a dialog whose parent is a window never shown", Made::HiddenParent, Owner::MainWindow},
    {"a dialog of a shown dialog", Made::OverAShownDialog, Owner::ShownDialog},
    {"a dialog without a parent while a modal dialog is up", Made::NoParentWhileAModalIsUp, Owner::ShownDialog},
};

class DialogOwner : public ::testing::Test {
protected:
    DialogOwner()
    {
        keepDialogsOverWindow(window);
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QApplication& qt = testsupport::qtApp();
    QMainWindow window;
};

TEST_F(DialogOwner, ADialogIsTransientForItsOwnerAsItShows)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QWidget hidden;
        QDialog shownDialog(&window);
        std::unique_ptr<QDialog> dialog;
        switch (c.made) {
        case Made::NoParent: dialog = std::make_unique<QDialog>(); break;
        case Made::HiddenParent: dialog = std::make_unique<QDialog>(&hidden); break;
        case Made::OverAShownDialog:
            shownDialog.show();
            dialog = std::make_unique<QDialog>(&shownDialog);
            break;
        case Made::NoParentWhileAModalIsUp:
            shownDialog.setWindowModality(Qt::ApplicationModal);
            shownDialog.show();
            dialog = std::make_unique<QDialog>();
            break;
        }
        const QWindow* transientParent = nullptr;
        bool asked = false;
        testsupport::whenShown<QDialog>([&](QDialog& d) {
            asked = &d == dialog.get();
            transientParent = d.windowHandle()->transientParent();
            d.reject();
        });
        dialog->exec();
        shownDialog.hide();

        ASSERT_TRUE(asked);
        const QWindow* expected = c.owner == Owner::MainWindow ? window.windowHandle() : shownDialog.windowHandle();
        EXPECT_EQ(transientParent, expected);
    }
}

TEST_F(DialogOwner, TheQuestionAfterAnAnsweredOneIsOwnedByTheMainWindow)
{
    struct Seen {
        const QWidget* parent = nullptr;
        const QWindow* transientParent = nullptr;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 2; ++i) {
        testsupport::whenShown<QMessageBox>([&](QMessageBox& box) {
            seen.push_back({box.parentWidget(), box.windowHandle()->transientParent()});
            box.button(QMessageBox::No)->click();
        });
        EXPECT_EQ(QtMessagePresenter::show({"Reload it?", "Question", MB_YESNO | MB_ICONQUESTION}), IDNO);
    }
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.parent, &window);
        EXPECT_EQ(s.transientParent, window.windowHandle());
    }
}

TEST_F(DialogOwner, AClosedDialogGivesTheFocusBackToTheWindowItWasOpenedFrom)
{
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    auto* field = new QLineEdit;
    window.setCentralWidget(field);
    settle();
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    // A question asked from a dialog: the dialog is active again once it is answered, and
    // the window with its field once the dialog closes too.
    QDialog dialog(&window);
    bool dialogActiveAgain = false;
    testsupport::whenShown<QDialog>([&](QDialog& d) {
        testsupport::whenShown<QMessageBox>([&](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, &d);
        QMessageBox::question(&d, "Tessaly", "Replace it?", QMessageBox::Yes | QMessageBox::No);
        settle();
        dialogActiveAgain = QApplication::activeWindow() == &d;
        d.reject();
    });
    dialog.exec();
    settle();
    EXPECT_TRUE(dialogActiveAgain);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // A dialog left open while the user went to another window, closed from a timer.
    QDialog left(&window);
    left.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&left));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    left.hide();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

} // namespace

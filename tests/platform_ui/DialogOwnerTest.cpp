// Dialogs stand over their owner: one without a parent, or whose parent is a window that is
// not shown, is made transient for the modal dialog on top or else for the main window as it
// shows; one that belongs to a shown dialog stays over that dialog; and the message service's
// boxes are owned by the main window even when nothing has the focus (a box just answered).
#include "platform/ui/DialogOwner.h"
#include "platform/ui/QtMessagePresenter.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QDialog>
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

} // namespace

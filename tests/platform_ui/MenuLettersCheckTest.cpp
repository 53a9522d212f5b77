// The check the menu and dialog letter tests rely on: it finds two items or controls that show
// together with one letter, and only those: controls on different tab pages never meet, an
// item hidden for good is not there, a label's letter needs a control to lead to. It finds
// the items and the labelled controls that have no letter, and only those.
#include "tests/common/MenuLetters.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

// Two tab pages repeat the same letters, and Apply and a hidden button sit below the tabs. A clash
// is therefore expected only where two items are visible at the same time: on one page, or on a
// page together with what lies outside the tabs.
TEST(MenuLettersCheck, FindsTheLettersThatTwoItemsShownTogetherShare)
{
    testsupport::qtApp();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Sheet"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    layout->addWidget(tabs);
    layout->addWidget(new QPushButton(QStringLiteral("&Apply"), &dialog));
    auto* hidden = new QPushButton(QStringLiteral("&Hidden"), &dialog);
    layout->addWidget(hidden);
    // Because it is hidden before the dialog shows, "&Hidden" does not meet "Be &hidden" on either
    // page, even though both use h.
    hidden->hide();
    for (const char* name : {"&First", "&Second"}) {
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        rows->addWidget(new QPushButton(QStringLiteral("&Map"), page));            // on each page: no clash
        rows->addWidget(new QCheckBox(QStringLiteral("Be &hidden"), page));       // the hidden button is not there
        tabs->addTab(page, QString::fromLatin1(name));
    }
    // Only the second page gets "&Always" and the label, so the A clash with Apply comes from that
    // page alone; the first page has no A.
    auto* second = tabs->widget(1);
    second->layout()->addWidget(new QCheckBox(QStringLiteral("&Always"), second)); // meets Apply
    auto* label = new QLabel(QStringLiteral("&Name:"), second);                   // leads nowhere
    second->layout()->addWidget(label);
    dialog.show();

    // Two findings are expected: the label whose &N has no buddy, and A shared by a check box on
    // the second page and the button below. "&Map" and "Be &hidden" appear once per page and are
    // not reported.
    EXPECT_EQ(testsupport::windowLetterClashes(&dialog),
              (std::vector<std::string>{"Sheet: label \"&Name:\" has a letter but no control it leads to",
                                        "Sheet: \"&Always\" (QCheckBox), \"&Apply\" (QPushButton) share A"}));

    auto* edit = new QLineEdit(second);
    second->layout()->addWidget(edit);
    // Once the label has a buddy, its finding goes and only the clashes remain.
    label->setBuddy(edit);
    // The second argument adds a "&Sheet" item that shows with the dialog, named "menu bar". It
    // meets the "&Second" tab on S, which the first call did not report.
    EXPECT_EQ(testsupport::windowLetterClashes(&dialog, {{QStringLiteral("&Sheet"), QStringLiteral("menu bar")}}),
              (std::vector<std::string>{"Sheet: \"&Always\" (QCheckBox), \"&Apply\" (QPushButton) share A",
                                        "Sheet: \"&Second\" (QTabBar), \"&Sheet\" (menu bar) share S"}));
}

// Letters are compared within one menu at a time. A submenu, the bar's own items and a context
// menu owned by the window are each checked as a group of their own.
TEST(MenuLettersCheck, FindsTheLettersThatTwoVisibleItemsOfOneMenuShare)
{
    testsupport::qtApp();
    QWidget window;
    QMenuBar bar(&window);
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));
    file->addAction(QStringLiteral("Save &All"));
    // The invisible "Close &All" does not clash with "Save &All".
    file->addAction(QStringLiteral("Close &All"))->setVisible(false);
    QMenu* recent = file->addMenu(QStringLiteral("&Recent"));
    recent->addAction(QStringLiteral("&1 a"));
    // "&1 a" and "&10 b" both use 1, because & marks the character after it.
    recent->addAction(QStringLiteral("&10 b"));
    file->addSeparator();
    file->addAction(QStringLiteral("&Options"))->setEnabled(false); // a greyed item takes its letter too
    bar.addMenu(QStringLiteral("&Find"));
    auto* context = new QMenu(&window);
    context->addAction(QStringLiteral("&Copy"));
    context->addAction(QStringLiteral("&Cut"));

    // The context menu is found as a child of the window and is named after the window's class.
    // Save All and Recent are the only items with their letters, so they are absent.
    EXPECT_EQ(testsupport::menuClashes(&window, &bar),
              (std::vector<std::string>{"File > Recent: \"&1 a\", \"&10 b\" share 1",
                                        "File: \"&Open\", \"&Options\" share O", "menu bar: \"&File\", \"&Find\" share F",
                                        "context menu of QWidget: \"&Copy\", \"&Cut\" share C"}));
}

// The first half checks menu items, the second half checks dialog controls and the labels that
// lead to them.
TEST(MenuLettersCheck, FindsTheItemsAndLabelledControlsWithoutALetter)
{
    testsupport::qtApp();
    QWidget window;
    QMenuBar bar(&window);
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));
    file->addAction(QStringLiteral("Break"));
    // An invisible item is not reported even though it has no letter.
    file->addAction(QStringLiteral("Gone"))->setVisible(false);
    file->addAction(QStringLiteral("R&&D"));               // a shown "&" is no letter
    // A greyed item that has a letter is not listed.
    file->addAction(QStringLiteral("Gre&yed"))->setEnabled(false);
    // The submenu's title "Recent" is reported even though its own item has a letter.
    file->addMenu(QStringLiteral("Recent"))->addAction(QStringLiteral("&1 a.c"));
    bar.addMenu(QStringLiteral("Tools"));
    auto* context = new QMenu(&window);
    context->addAction(QStringLiteral("Copy\tCtrl+C"));

    EXPECT_EQ(testsupport::menuItemsWithoutLetters(&window, &bar),
              (std::vector<std::string>{"File: \"Break\" has no letter", "File: \"R&&D\" has no letter",
                                        "File: \"Recent\" has no letter", "menu bar: \"Tools\" has no letter",
                                        "context menu of QWidget: \"Copy\tCtrl+C\" has no letter"}));

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Find"));
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(QStringLiteral("Find what:"), &dialog), 0, 0);       // before an edit
    grid->addWidget(new QLineEdit(&dialog), 0, 1);
    // This label stands before another label, not a control, so it is not expected in the list;
    // neither is "(text)".
    grid->addWidget(new QLabel(QStringLiteral("Searches the open file."), &dialog), 1, 0); // before a label
    grid->addWidget(new QLabel(QStringLiteral("(text)"), &dialog), 1, 1);
    grid->addWidget(new QCheckBox(QStringLiteral("Match case"), &dialog), 2, 0);
    grid->addWidget(new QCheckBox(QStringLiteral("&Whole word"), &dialog), 2, 1);
    auto* rows = new QVBoxLayout;
    rows->addWidget(new QLabel(QStringLiteral("Projects :"), &dialog));             // above a list
    rows->addWidget(new QListWidget(&dialog));
    rows->addWidget(new QLabel(QStringLiteral("&Files:"), &dialog));               // has one, and leads on
    rows->addWidget(new QListWidget(&dialog));
    grid->addLayout(rows, 3, 0, 1, 2);
    auto* form = new QFormLayout;
    // A row label of the form counts as the label of its field, as "Location" does in the expected
    // list.
    form->addRow(QStringLiteral("Location"), new QLineEdit(&dialog));              // the form's label
    form->addRow(QStringLiteral("&Name"), new QLineEdit(&dialog));
    grid->addLayout(form, 4, 0, 1, 2);
    auto* icon = new QToolButton(&dialog);
    // The tool button shows only its icon, and the hidden button below is not shown at all;
    // neither is expected in the list.
    icon->setText(QStringLiteral("Browse"));                                      // shows only its icon
    grid->addWidget(icon, 5, 0);
    auto* hidden = new QPushButton(QStringLiteral("Hidden"), &dialog);
    hidden->hide();
    grid->addWidget(hidden, 5, 1);
    // Of this box's buttons, only the added "Find Next" is expected to be reported.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close, &dialog);
    buttons->addButton(QStringLiteral("Find Next"), QDialogButtonBox::ActionRole);
    grid->addWidget(buttons, 6, 0, 1, 2);
    dialog.show();
    // "&Files:" leads nowhere (no buddy), which the clash check reports.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("&Files:"))
            label->setBuddy(dialog.findChildren<QListWidget*>().back());

    // The expected list holds one check box, one button and three labels, each named with the
    // control it leads to.
    EXPECT_EQ(testsupport::controlsWithoutLetters(&dialog),
              (std::vector<std::string>{"Find: QCheckBox \"Match case\" has no letter",
                                        "Find: QPushButton \"Find Next\" has no letter",
                                        "Find: label \"Find what:\" of QLineEdit has no letter",
                                        "Find: label \"Location\" of QLineEdit has no letter",
                                        "Find: label \"Projects :\" of QListWidget has no letter"}));
}

} // namespace

// The check the menu and dialog letter tests rely on: it finds two items or controls that show
// together with one letter, and only those: controls on different tab pages never meet, an
// item hidden for good is not there, a label's letter needs a control to lead to.
#include "tests/common/MenuLetters.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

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
    hidden->hide();
    for (const char* name : {"&First", "&Second"}) {
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        rows->addWidget(new QPushButton(QStringLiteral("&Map"), page));            // on each page: no clash
        rows->addWidget(new QCheckBox(QStringLiteral("Be &hidden"), page));       // the hidden button is not there
        tabs->addTab(page, QString::fromLatin1(name));
    }
    auto* second = tabs->widget(1);
    second->layout()->addWidget(new QCheckBox(QStringLiteral("&Always"), second)); // meets Apply
    auto* label = new QLabel(QStringLiteral("&Name:"), second);                   // leads nowhere
    second->layout()->addWidget(label);
    dialog.show();

    EXPECT_EQ(testsupport::windowLetterClashes(&dialog),
              (std::vector<std::string>{"Sheet: label \"&Name:\" has a letter but no control it leads to",
                                        "Sheet: \"&Always\" (QCheckBox), \"&Apply\" (QPushButton) share A"}));

    auto* edit = new QLineEdit(second);
    second->layout()->addWidget(edit);
    label->setBuddy(edit);
    EXPECT_EQ(testsupport::windowLetterClashes(&dialog, {{QStringLiteral("&Sheet"), QStringLiteral("menu bar")}}),
              (std::vector<std::string>{"Sheet: \"&Always\" (QCheckBox), \"&Apply\" (QPushButton) share A",
                                        "Sheet: \"&Second\" (QTabBar), \"&Sheet\" (menu bar) share S"}));
}

TEST(MenuLettersCheck, FindsTheLettersThatTwoVisibleItemsOfOneMenuShare)
{
    testsupport::qtApp();
    QWidget window;
    QMenuBar bar(&window);
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));
    file->addAction(QStringLiteral("Save &All"));
    file->addAction(QStringLiteral("Close &All"))->setVisible(false);
    QMenu* recent = file->addMenu(QStringLiteral("&Recent"));
    recent->addAction(QStringLiteral("&1 a"));
    recent->addAction(QStringLiteral("&10 b"));
    file->addSeparator();
    file->addAction(QStringLiteral("&Options"))->setEnabled(false); // a greyed item takes its letter too
    bar.addMenu(QStringLiteral("&Find"));
    auto* context = new QMenu(&window);
    context->addAction(QStringLiteral("&Copy"));
    context->addAction(QStringLiteral("&Cut"));

    EXPECT_EQ(testsupport::menuClashes(&window, &bar),
              (std::vector<std::string>{"File > Recent: \"&1 a\", \"&10 b\" share 1",
                                        "File: \"&Open\", \"&Options\" share O", "menu bar: \"&File\", \"&Find\" share F",
                                        "context menu of QWidget: \"&Copy\", \"&Cut\" share C"}));
}

} // namespace

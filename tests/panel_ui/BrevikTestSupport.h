// What the panel's window tests share: a fixture with the hives in a temporary folder and a
// copy of the kit's sample script beside the kit's map, the lines a save changed, and
// driving the property grid's editors and modal dialogs with real keys and clicks.
#pragma once

#include "panel/ui/CMainFrame.h"
#include "panel/ui/CToolsView.h"
#include "panel/ui/PropertyGrid.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace brevik_test {

using namespace brevik;

inline std::string kitMap()
{
    return (testsupport::sourceDir() / "kit/panel/varsmap.xml").string();
}

inline std::string kitScript()
{
    return (testsupport::sourceDir() / "kit/panel/board-env.sh").string();
}

class BrevikTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::qtApp();
        platform::reloadRegistry(); // the hives of this test, not of the one before
        original = testsupport::readFile(kitScript());
        script = dir.write("board-env.sh", original);
    }
    void TearDown() override { platform::reloadRegistry(); }

    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
    std::string original;
    std::string script;
};

inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of after that differ from before, by line number; both must have as many lines.
inline std::map<size_t, std::string> changedLines(const std::string& before, const std::string& after)
{
    const auto a = linesOf(before), b = linesOf(after);
    EXPECT_EQ(a.size(), b.size());
    std::map<size_t, std::string> changed;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            changed[i] = b[i];
    return changed;
}

// Shows a window and waits until it is the active one, so that focus moves settle before
// a test types into it.
inline void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Brevik's profile, where its frame keeps the look and the recent files.
inline const platform::Profile& brevikProfile()
{
    static const platform::Profile profile("Local AppWizard-Generated Applications", "Brevik");
    return profile;
}

// Brevik's main window with the kit's map, shown and active, its view set up as at start.
inline std::unique_ptr<CMainFrame> makeShownFrame()
{
    auto frame = std::make_unique<CMainFrame>(brevikProfile(), kitMap());
    showActive(frame.get());
    frame->view()->OnInitialUpdate();
    return frame;
}

// The editor the grid opened for a property (the one still shown in its view).
inline QWidget* openEditor(PropertyGrid* grid, const QString& label)
{
    QTreeWidgetItem* property = grid->findProperty(label);
    if (!property) {
        ADD_FAILURE() << "no property " << label.toStdString();
        return nullptr;
    }
    grid->editValue(property);
    QWidget* editor = nullptr;
    for (QWidget* w : grid->tree()->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            editor = w;
    EXPECT_NE(editor, nullptr) << "no editor for " << label.toStdString();
    return editor;
}

// Types a text over the value of a text or number property and presses Enter.
inline void typeValue(PropertyGrid* grid, const QString& label, const QString& text)
{
    QWidget* editor = openEditor(grid, label);
    if (!editor)
        return;
    QWidget* keys = editor;
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->selectAll();
    else
        ADD_FAILURE() << label.toStdString() << " has no text editor";
    if (text.isEmpty())
        QTest::keyClick(keys, Qt::Key_Delete);
    QTest::keyClicks(keys, text);
    QTest::keyClick(keys, Qt::Key_Return);
    QCoreApplication::processEvents(); // Enter commits through a queued call
}

// Picks a value of a drop-down property with the arrow keys, as a user does.
inline void chooseValue(PropertyGrid* grid, const QString& label, const QString& text)
{
    for (int step = 0; step < 32; ++step) {
        auto* combo = qobject_cast<QComboBox*>(openEditor(grid, label));
        if (!combo) {
            ADD_FAILURE() << label.toStdString() << " has no drop-down list";
            return;
        }
        const int target = combo->findText(text);
        if (target < 0) {
            ADD_FAILURE() << text.toStdString() << " is not offered for " << label.toStdString();
            return;
        }
        if (target == combo->currentIndex()) {
            QTest::keyClick(combo, Qt::Key_Escape);
            return;
        }
        // Each move is a choice, which closes the list.
        QTest::keyClick(combo, target > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    }
    ADD_FAILURE() << "could not choose " << text.toStdString();
}

// Runs trigger, which opens a modal dialog, and drive on that dialog inside its loop (the
// dialog is looked for until it is there, since driving the mouse runs the loop too). A
// dialog still open after drive is cancelled, so a failing test never hangs.
template <typename Dialog>
void withModal(const std::function<void(Dialog*)>& drive, const std::function<void()>& trigger)
{
    bool driven = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || driven)
            return;
        driven = true;
        poll.stop();
        drive(dialog);
        if (auto* still = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            still->reject();
    });
    poll.start();
    trigger();
    poll.stop();
    if (!driven)
        ADD_FAILURE() << "the trigger did not open a dialog of the expected kind";
}

} // namespace brevik_test

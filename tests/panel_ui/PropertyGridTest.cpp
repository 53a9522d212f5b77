// The property grid as a user meets it: double clicks, the label column, long values, and
// the rows that are not live settings or cannot be edited.
#include "panel/ui/PropertyGrid.h"

#include "tests/panel_ui/BrevikTestSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using namespace brevik;

using namespace brevik_test;

namespace {

// Everything Qt reports while it lives.
class MessageCatcher {
public:
    // The constructor installs the handler and the destructor puts the previous one back, so
    // capture lasts as long as the catcher. The list is a function-local static that outlives
    // every catcher, so a test must clear it before use, as the double-click test does.
    MessageCatcher() { previous_ = qInstallMessageHandler(&MessageCatcher::handle); }
    ~MessageCatcher() { qInstallMessageHandler(previous_); }
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    // Type and context are ignored, so a debug line counts as much as a warning. Any message
    // except the size-hint remark ends up in the list and fails the final isEmpty check.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // The offscreen platform's own remark about window sizes is not the program's.
        if (!text.contains("propagateSizeHints"))
            messages().append(text);
    }
    QtMessageHandler previous_;
};

// Looks only at the viewport's direct children and takes the first one not hidden as the open
// editor. A nullptr result means no editor is showing.
QWidget* shownEditor(PropertyGrid& grid)
{
    for (QWidget* w : grid.tree()->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            return w;
    return nullptr;
}

// Gives a point in viewport coordinates. Horizontally it is the column's viewport offset plus half
// its width; vertically it is half the row height, both added to the row rectangle's top-left. For
// a row at (0,40) of height 20 and column 1 at 150 with width 250, the result is (275,50).
QPoint cellCentre(PropertyGrid& grid, QTreeWidgetItem* item, int column)
{
    return grid.tree()->visualItemRect(item).topLeft() +
           QPoint(grid.tree()->columnViewportPosition(column) + grid.tree()->columnWidth(column) / 2,
                  grid.tree()->visualItemRect(item).height() / 2);
}

class PropertyGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::qtApp();
        // The application must exist before the widget is made. owned keeps the grid alive for the
        // whole test, while grid is the plain pointer the helpers take.
        owned = std::make_unique<PropertyGrid>();
        grid = owned.get();
        group = grid->addGroup("General");
        text = grid->addProperty(group, "Host name", "HOSTNAME", QString("board"), PropertyGrid::Editor::Text, {}, 0);
        number = grid->addProperty(group, "Port", "PORT", 80, PropertyGrid::Editor::Number, {}, 1);
        grid->resize(400, 300);
        // Shown and active, so the mouse and key events sent by QTest reach the tree.
        showActive(grid);
    }

    std::unique_ptr<PropertyGrid> owned;
    PropertyGrid* grid = nullptr;
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* text = nullptr;
    QTreeWidgetItem* number = nullptr;
};

TEST_F(PropertyGridTest, ADoubleClickOnEitherColumnOpensTheValuesEditorQuietly)
{
    MessageCatcher catcher;
    MessageCatcher::messages().clear();
    // Rows go text, number, text, so an editor must open again on a row whose previous editor was
    // closed with Escape. The single click before each double click makes the row current first.
    for (int column : {0, 1}) {
        for (QTreeWidgetItem* item : {text, number, text}) {
            SCOPED_TRACE(testing::Message() << item->text(0).toStdString() << " column " << column);
            const QPoint at = cellCentre(*grid, item, column);
            QTest::mouseClick(grid->tree()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->tree()->viewport(), Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
            QWidget* editor = shownEditor(*grid);
            // Joining the caught messages into the failure text shows what Qt reported when no
            // editor appeared.
            ASSERT_NE(editor, nullptr) << MessageCatcher::messages().join("\n").toStdString();
            EXPECT_EQ(grid->tree()->currentItem(), item);
            QTest::keyClick(editor, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }
    // One click on a value is enough.
    QTest::mouseClick(grid->tree()->viewport(), Qt::LeftButton, {}, cellCentre(*grid, number, 1));
    ASSERT_NE(shownEditor(*grid), nullptr);
    EXPECT_EQ(grid->tree()->currentItem(), number);
    EXPECT_TRUE(MessageCatcher::messages().isEmpty()) << MessageCatcher::messages().join("\n").toStdString();
}

TEST_F(PropertyGridTest, ALongTextIsNeverCutByOpeningAndClosingItsEditor)
{
    // 40003 characters, more than QLineEdit's default maximum length of 32767. The editor
    // therefore has to lift that limit to show and keep the text whole.
    const QString longText = QString(40000, QLatin1Char('v')) + QStringLiteral("end");
    QTreeWidgetItem* banner =
        grid->addProperty(group, "Banner", "BANNER", longText, PropertyGrid::Editor::Text, {}, 2);
    // Round 0 closes the editor through commitEditor and round 1 through Return. After each, the
    // value is unchanged and so must not count as modified.
    for (int round = 0; round < 2; ++round) {
        grid->editValue(banner);
        auto* edit = qobject_cast<QLineEdit*>(shownEditor(*grid));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), longText);
        if (round == 0)
            grid->commitEditor(); // closed as OK closes it
        else
            QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(PropertyGrid::value(banner).toString(), longText);
        EXPECT_FALSE(PropertyGrid::isModified(banner));
    }
    // Typing at its end keeps all of it.
    grid->editValue(banner);
    auto* edit = qobject_cast<QLineEdit*>(shownEditor(*grid));
    ASSERT_NE(edit, nullptr);
    // Moves the cursor to the end without selecting, so the typed "!" is appended instead of
    // replacing a selection.
    edit->end(false);
    QTest::keyClicks(edit, "!");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(PropertyGrid::value(banner).toString(), longText + "!");
}

TEST_F(PropertyGridTest, TheLabelColumnFitsItsLabelsAndCanBeWidened)
{
    // A grid of its own, so the label share and width are set before it is first shown.
    PropertyGrid wide;
    QTreeWidgetItem* g = wide.addGroup("General");
    const QString label = QStringLiteral("Ask a DHCP server for the address at every boot");
    wide.addProperty(g, label, "NET_DHCP", QString("NO"), PropertyGrid::Editor::Text, {}, 0);
    wide.setLabelColumnShare(65);
    wide.resize(600, 300);
    showActive(&wide);
    QHeaderView* header = wide.tree()->header();
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_GE(wide.tree()->columnWidth(0), wide.tree()->fontMetrics().horizontalAdvance(label));

    // Dragged wider by the edge of its header section, as a user does.
    const int before = wide.tree()->columnWidth(0);
    // One pixel inside the right edge of section 0, where a press starts a resize of that section.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    // The move is built by hand so that it carries the left button as held, as a drag does.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 60, y), header->viewport()->mapToGlobal(QPointF(edge + 60, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
    EXPECT_GT(wide.tree()->columnWidth(0), before);
}

TEST_F(PropertyGridTest, InactiveAndReadOnlyRowsSayWhy)
{
    // From the checks, the first flag makes the text row inactive and italic. The description area
    // shows the note of the current row.
    grid->setPropertyNote(text, "Not used by the board: commented out.", true, false);
    grid->setPropertyNote(number, "Read-only: the value goes on over the next line.", false, true);
    EXPECT_TRUE(PropertyGrid::isInactive(text));
    EXPECT_FALSE(PropertyGrid::isInactive(number));
    EXPECT_TRUE(text->font(0).italic());

    grid->tree()->setCurrentItem(text);
    EXPECT_TRUE(grid->descriptionArea()->text().contains("commented out"));
    grid->tree()->setCurrentItem(number);
    EXPECT_TRUE(grid->descriptionArea()->text().contains("Read-only"));

    // An inactive row is still edited; a read-only one never opens an editor.
    QTest::mouseDClick(grid->tree()->viewport(), Qt::LeftButton, {}, cellCentre(*grid, text, 0));
    ASSERT_NE(shownEditor(*grid), nullptr);
    QTest::keyClick(shownEditor(*grid), Qt::Key_Escape);
    QCoreApplication::processEvents();
    // For the read-only row, neither a double click on either column, nor F2, nor a typed key may
    // open an editor. The value stays 80.
    for (int column : {0, 1}) {
        QTest::mouseDClick(grid->tree()->viewport(), Qt::LeftButton, {}, cellCentre(*grid, number, column));
        QTest::keyClick(grid->tree(), Qt::Key_F2);
        QTest::keyClicks(grid->tree(), "9");
        EXPECT_EQ(shownEditor(*grid), nullptr) << column;
    }
    EXPECT_EQ(PropertyGrid::value(number), QVariant(80));
}

} // namespace

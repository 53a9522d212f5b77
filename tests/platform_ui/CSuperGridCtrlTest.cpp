// The tree-grid control as the debugger windows use it: items under items found by their
// text, children removed in one pass with the rest keeping their places, tens of thousands
// of children, the in-place editors (line edit, drop-down list, check box) ending in the
// end-of-edit hook, and a cell's own text colour readable on a light and a dark palette.
#include "platform/ColourContrast.h"
#include "platform/ui/CSuperGridCtrl.h"
#include "tests/platform_ui/PaintedContrast.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

// Records the hooks; cells take no text of their own.
class RecordingGrid : public CSuperGridCtrl {
public:
    RecordingGrid()
    {
        InsertColumns({"Name", "Value", "Note"}, {80, 80, 80});
        resize(400, 300);
    }
    struct Edit {
        Item* item;
        int column;
        QString text;
    };
    std::vector<Edit> edits;
    std::vector<std::pair<Item*, int>> clicks;
    bool editNames = false;

protected:
    void OnEndEdit(Item* item, int column, const QString& text) override { edits.push_back({item, column, text}); }
    bool OnCellClick(Item* item, int column) override
    {
        clicks.push_back({item, column});
        return CSuperGridCtrl::OnCellClick(item, column);
    }
    bool CanEditCell(Item* item, int column) const override
    {
        return (column != 0 || editNames) && CSuperGridCtrl::CanEditCell(item, column);
    }
};

class SuperGridTest : public ::testing::Test {
protected:
    QApplication& qt = testsupport::qtApp();
};

TEST_F(SuperGridTest, ChildrenAreFoundByTextAndKeepTheirPlacesWhenOthersGo)
{
    RecordingGrid grid;
    CSuperGridCtrl::Item* root = grid.InsertRootItem({"Globals"});
    std::vector<CSuperGridCtrl::Item*> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(grid.InsertItem(root, {QString("v%1").arg(i), QString::number(i)}));
    EXPECT_EQ(grid.FindRootItem("Globals"), root);
    EXPECT_EQ(grid.FindChildItem(root, "v4"), items[4]);
    EXPECT_EQ(grid.FindChildItem(root, "v9"), nullptr);
    EXPECT_EQ(grid.GetParentItem(items[2]), root);
    EXPECT_EQ(grid.GetParentItem(root), nullptr);

    // v1, v2 and v4 go; the others move up in order and stay found.
    grid.DeleteChildrenIf(root, [&](CSuperGridCtrl::Item* item) {
        return item == items[1] || item == items[2] || item == items[4];
    });
    ASSERT_EQ(grid.GetChildCount(root), 3);
    const char* left[] = {"v0", "v3", "v5"};
    for (int i = 0; i < 3; ++i) {
        CSuperGridCtrl::Item* child = grid.GetChildItem(root, i);
        EXPECT_EQ(grid.GetItemText(child, 0), left[i]);
        EXPECT_EQ(grid.IndexOf(child, 1).row(), i);
        EXPECT_EQ(grid.ItemOf(grid.model()->index(i, 0, grid.IndexOf(root, 0))), child);
    }
    EXPECT_EQ(grid.FindChildItem(root, "v5"), items[5]);
    EXPECT_EQ(grid.FindChildItem(root, "v4"), nullptr);
    // A renamed item is found by its new text.
    grid.SetItemText(items[3], 0, "renamed");
    EXPECT_EQ(grid.FindChildItem(root, "renamed"), items[3]);
    EXPECT_EQ(grid.FindChildItem(root, "v3"), nullptr);
    grid.DeleteItem(items[0]);
    EXPECT_EQ(grid.GetChildItem(root, 0), items[3]);
    grid.DeleteAllItems();
    EXPECT_EQ(grid.GetChildCount(nullptr), 0);
}

TEST_F(SuperGridTest, FortyThousandChildrenExpandWithTheirRowsAndParents)
{
    RecordingGrid grid;
    CSuperGridCtrl::Item* array = grid.InsertRootItem({"big"});
    for (int i = 0; i < 40000; ++i)
        grid.SetItemData(grid.InsertItem(array, {QString("big[%1]").arg(i)}), i);
    grid.Expand(array);
    EXPECT_TRUE(grid.IsExpanded(array));
    CSuperGridCtrl::Item* last = grid.FindChildItem(array, "big[39999]");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(grid.GetItemData(last), 39999);
    EXPECT_EQ(grid.IndexOf(last, 0).row(), 39999);
    EXPECT_EQ(grid.ItemOf(grid.IndexOf(last, 0).parent()), array);
    grid.SelectItem(last);
    EXPECT_EQ(grid.GetSelectedItem(), last);
    grid.Collapse(array);
    EXPECT_FALSE(grid.IsExpanded(array));
}

// An item whose children come when it is opened can be opened while it has none: a click on
// its expander opens it and tells so, and the children then inserted show under it.
TEST_F(SuperGridTest, AnItemWithChildrenToComeOpensAndTakesThemThen)
{
    RecordingGrid grid;
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    CSuperGridCtrl::Item* array = grid.InsertRootItem({"samples"});
    CSuperGridCtrl::Item* plain = grid.InsertRootItem({"count"});
    grid.SetChildrenToCome(array, true);
    EXPECT_TRUE(grid.model()->hasChildren(grid.IndexOf(array, 0)));
    EXPECT_FALSE(grid.model()->hasChildren(grid.IndexOf(plain, 0)));
    int opened = 0;
    QObject::connect(&grid, &QTreeView::expanded, [&](const QModelIndex& index) {
        if (grid.ItemOf(index) != array)
            return;
        ++opened;
        for (int i = 0; i < 3; ++i)
            grid.InsertItem(array, {QString("samples[%1]").arg(i)});
    });
    const QRect row = grid.visualRect(grid.IndexOf(array, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(row.left() - grid.indentation() / 2, row.center().y()));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(grid.IsExpanded(array));
    EXPECT_EQ(grid.GetChildCount(array), 3);
    EXPECT_TRUE(grid.visualRect(grid.IndexOf(grid.GetChildItem(array, 2), 0)).isValid());
    grid.SetChildrenToCome(plain, false);
    grid.Expand(plain);
    EXPECT_EQ(opened, 1);
}

TEST_F(SuperGridTest, EnterEditsInPlaceAndTheHookGetsTheText)
{
    RecordingGrid grid;
    CSuperGridCtrl::Item* item = grid.InsertRootItem({"count", "7"});
    CSuperGridCtrl::Item* empty = grid.InsertRootItem({"none", ""});
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    struct Case {
        CSuperGridCtrl::Item* item;
        int column;
        const char* typed;
        Qt::Key end;
        int edits; // hooks called after it
    } cases[] = {
        {item, 1, "42", Qt::Key_Return, 1},
        {item, 1, "99", Qt::Key_Escape, 1}, // cancelled: no hook
        {item, 0, "x", Qt::Key_Return, 1},  // not editable: Enter starts nothing
        {empty, 1, "5", Qt::Key_Return, 1}, // no text: nothing to edit
    };
    for (const Case& c : cases) {
        grid.SelectItem(c.item, c.column);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Return);
        if (auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor())) {
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, c.end);
            QCoreApplication::processEvents(); // the editor ends on the next turn of the loop
        }
        EXPECT_EQ(static_cast<int>(grid.edits.size()), c.edits) << c.typed;
    }
    ASSERT_EQ(grid.edits.size(), 1u);
    EXPECT_EQ(grid.edits[0].item, item);
    EXPECT_EQ(grid.edits[0].column, 1);
    EXPECT_EQ(grid.edits[0].text, "42");
    // The hook took no text: the cell shows what it showed.
    EXPECT_EQ(grid.GetItemText(item, 1), "7");
}

TEST_F(SuperGridTest, ADropDownListEndsWithTheChosenText)
{
    RecordingGrid grid;
    CSuperGridCtrl::Item* item = grid.InsertRootItem({"Device", "8051"});
    grid.SetControlType(item, 1, CSuperGridCtrl::kDropDownList);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_FALSE(grid.ShowDropDownList(grid.InsertRootItem({"plain"}), 1, {"a"}, 0)); // not a list cell
    ASSERT_TRUE(grid.ShowDropDownList(item, 1, {"8051", "8052", "8031", "8751"}, 0));
    auto* combo = qobject_cast<QComboBox*>(grid.GetEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentIndex(), 0);
    // The list is open: two down and Enter choose the third item.
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    ASSERT_EQ(grid.edits.size(), 1u);
    EXPECT_EQ(grid.edits[0].text, "8031");
}

TEST_F(SuperGridTest, AClickOnACheckBoxCellTogglesItAndOtherCellsOnlyReportTheClick)
{
    RecordingGrid grid;
    CSuperGridCtrl::Item* item = grid.InsertRootItem({"Stop", "", "note"});
    grid.SetControlType(item, 1, CSuperGridCtrl::kCheckBox);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto click = [&](int column) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(item, column).center());
    };
    click(1);
    EXPECT_TRUE(grid.GetCheck(item, 1));
    ASSERT_EQ(grid.edits.size(), 1u);
    EXPECT_EQ(grid.edits[0].text, "1");
    click(2);
    click(1);
    EXPECT_FALSE(grid.GetCheck(item, 1));
    ASSERT_EQ(grid.edits.size(), 2u);
    EXPECT_EQ(grid.edits[1].text, "0");
    ASSERT_EQ(grid.clicks.size(), 3u);
    EXPECT_EQ(grid.clicks[1].second, 2);
}

TEST_F(SuperGridTest, ACellsOwnColourStandsOutOnALightAndADarkPalette)
{
    RecordingGrid grid;
    // Large enough that every digit has a stroke of whole pixels, whatever the font.
    grid.setFont(QFont(QStringLiteral("Monospace"), 20));
    grid.resize(500, 300);
    grid.show();
    CSuperGridCtrl::Item* root = grid.InsertRootItem({"Globals"});
    CSuperGridCtrl::Item* changed = grid.InsertItem(root, {"count", "0x4711"});
    CSuperGridCtrl::Item* alternate = grid.InsertItem(root, {"other", "0x4712"});
    grid.expandAll();
    // A changed value's dark red, as the Variables window marks it; on every other row too.
    grid.setAlternatingRowColors(true);
    for (CSuperGridCtrl::Item* item : {changed, alternate})
        grid.SetItemColor(item, 1, QColor(0xC0, 0, 0));
    for (const testsupport::DesktopPalette& desktop : testsupport::desktopPalettes()) {
        SCOPED_TRACE(desktop.name);
        testsupport::ScopedAppPalette palette(desktop.make());
        const QImage shot = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (CSuperGridCtrl::Item* item : {changed, alternate}) {
            const testsupport::PaintedInk painted =
                testsupport::paintedInk(shot, grid.visualRect(grid.IndexOf(item, 1)).adjusted(1, 1, -1, -1));
            EXPECT_GE(painted.contrast, platform::kPictureContrast) << painted.named;
            EXPECT_TRUE(testsupport::isRed(painted.ink)) << painted.named;
        }
    }
}

} // namespace

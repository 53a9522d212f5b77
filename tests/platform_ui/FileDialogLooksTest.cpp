// The file dialogs' looks: Qt's own file dialog, shown narrow, grows until every column of its
// list is at least as wide as its header and lies within the list.
#include "platform/ui/FileDialogLooks.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

namespace {

TEST(FileDialogLooks, EveryColumnOfAFileDialogHoldsItsHeader)
{
    QApplication& app = testsupport::qtApp();
    platform::installFileDialogLooks(app);
    testsupport::TempDir dir;
    dir.write("main.c", "int main(void) { return 0; }\n");
    QFileDialog dialog(nullptr, QStringLiteral("Open"), QString::fromStdString(dir.str()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(360, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The dialog grows to hold its columns once it has laid them out.
    auto listHoldsColumns = [&] {
        for (QHeaderView* header : dialog.findChildren<QHeaderView*>())
            if (header->orientation() == Qt::Horizontal && header->isVisible() &&
                header->length() > header->viewport()->width())
                return false;
        return true;
    };
    platform::UiMessagePump::pumpUntil(listHoldsColumns);
    int checked = 0;
    for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
        if (header->orientation() != Qt::Horizontal || !header->model() || !header->isVisible())
            continue;
        const QFontMetrics metrics(header->font());
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GT(header->sectionSize(i), metrics.horizontalAdvance(text)) << text.toStdString();
            // Within the list, not beyond its right edge.
            EXPECT_LE(header->sectionViewportPosition(i) + header->sectionSize(i), header->viewport()->width())
                << text.toStdString();
            ++checked;
        }
    }
    EXPECT_GE(checked, 4) << "Name, Size, Type and Date Modified";
}

} // namespace

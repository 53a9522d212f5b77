#include "platform/ui/FileDialogLooks.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMetaObject>
#include <QPointer>
#include <QStyle>

#include <algorithm>

namespace platform {

namespace {

class FileDialogLooks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
                // Once the dialog has laid out its list, as it is first drawn.
                QPointer<QFileDialog> shown(dialog);
                QMetaObject::invokeMethod(
                    dialog, [shown] { if (shown) fitHeaders(*shown); }, Qt::QueuedConnection);
            }
        return false;
    }

private:
    // Each column at least as wide as its header, and the dialog as wide as the columns
    // need: a column beyond the list's right edge is cut as much as a narrow one.
    static void fitHeaders(QFileDialog& dialog)
    {
        int missing = 0;
        for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
            if (header->orientation() != Qt::Horizontal || !header->model() || !header->isVisible())
                continue;
            const QFontMetrics metrics(header->font());
            // The text, the margins on both sides and the sort arrow.
            const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                                header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 8;
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                const int needed =
                    metrics.horizontalAdvance(header->model()->headerData(i, Qt::Horizontal).toString()) + margins;
                if (header->sectionSize(i) < needed)
                    header->resizeSection(i, needed);
            }
            missing = std::max(missing, header->length() - header->viewport()->width());
        }
        if (missing > 0)
            dialog.resize(dialog.width() + missing, dialog.height());
    }
};

} // namespace

void installFileDialogLooks(QApplication& app)
{
    app.installEventFilter(new FileDialogLooks(&app));
}

} // namespace platform

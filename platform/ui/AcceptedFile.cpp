/*
 * Takes the file that the dialog reports through fileSelected during exec, so that the accepted
 * choice wins over whatever the dialog shows afterwards.
 */
#include "platform/ui/AcceptedFile.h"

#include <QFileDialog>

namespace platform {

QString execForAcceptedFile(QFileDialog& dialog)
{
    QString accepted;
    const QMetaObject::Connection link =
        QObject::connect(&dialog, &QFileDialog::fileSelected, [&accepted](const QString& file) { accepted = file; });
    const bool ok = dialog.exec() == QDialog::Accepted;
    QObject::disconnect(link);
    return ok ? accepted : QString();
}

} // namespace platform

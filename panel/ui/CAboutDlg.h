// The "About Brevik" box: the program's name, version and release date and a link to the
// maker's web site.
#pragma once

#include <QDialog>

class QLabel;

namespace brevik {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* nameText() const { return name_; }
    QLabel* versionText() const { return version_; }
    QLabel* releaseDateText() const { return releaseDate_; }
    QLabel* link() const { return link_; }

private:
    QLabel* name_;
    QLabel* version_;
    QLabel* releaseDate_;
    QLabel* link_;
};

} // namespace brevik

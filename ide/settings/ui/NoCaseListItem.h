// An item of a sorted list that sorts without regard to letter case, as the system's sorted
// list boxes do (Qt's own order puts every capital before every small letter).
#pragma once

#include <QListWidgetItem>

namespace ide {

class NoCaseListItem : public QListWidgetItem {
public:
    explicit NoCaseListItem(const QString& text) : QListWidgetItem(text) {}
    bool operator<(const QListWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace ide

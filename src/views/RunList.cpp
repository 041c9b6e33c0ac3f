#include "views/RunList.h"

#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Items no wider than the list's viewport: the style then elides each line
// of an item's text that does not fit.
class TListWideDelegate : public QStyledItemDelegate {
public:
    explicit TListWideDelegate(QListWidget &list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::min(size.width(), list_.viewport()->width()));
        return size;
    }

private:
    QListWidget &list_;
};

} // namespace

TRunList::TRunList(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new TListWideDelegate(*this));
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    // Laid out again at each width, so that the items follow the list's.
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Each run two lines, the item's margins, and the frame around them.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this) + 1;
    const int run = 2 * fontMetrics().lineSpacing() + 2 * margin;
    setMinimumHeight(RunsInSight * run + 2 * frameWidth() + 2);
}

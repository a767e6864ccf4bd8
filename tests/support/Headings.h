#pragma once
// What the headings of a list show: a caption whole beside the sort mark,
// and rows in the order the mark says. Measured as the header paints: the
// room its style leaves a caption beside the mark, against the caption's
// width in the header's font.
#include "shell/ListText.h"
#include "ui/ListView.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <gtest/gtest.h>

namespace headings {

// The caption of the column's heading is whole while the heading shows the
// sort mark: the header's style gives the caption, beside the mark, at least
// the width the caption takes in the header's font.
inline ::testing::AssertionResult Whole(const ui::ListView* l, int column) {
    const QHeaderView* h = l->header();
    const QString caption = l->ColumnCaption(column);
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.state |= QStyle::State_Horizontal;
    opt.orientation = Qt::Horizontal;
    opt.section = column;
    opt.text = caption;
    opt.sortIndicator = QStyleOptionHeader::SortDown;
    opt.rect = QRect(0, 0, h->sectionSize(column), h->height());
    const int room = h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h).width();
    const int needs = h->fontMetrics().horizontalAdvance(caption);
    if (room >= needs) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "heading " << column << " \"" << caption.toStdString() << "\" is " << h->sectionSize(column)
           << " px wide: " << room << " px beside the mark for a caption of " << needs << " px";
}

// Every shown heading of the list: Whole.
inline ::testing::AssertionResult AllWhole(const ui::ListView* l) {
    for (int c = 0; c < l->ColumnCount(); ++c) {
        if (l->isColumnHidden(c)) continue;
        if (::testing::AssertionResult r = Whole(l, c); !r) return r;
    }
    return ::testing::AssertionSuccess();
}

// The heading shows the sort mark on a column, and the rows are in the order
// of that column's texts (Chinese in pinyin order, numbers as texts) in the
// direction the mark shows.
inline ::testing::AssertionResult SortedAsMarked(const ui::ListView* l) {
    const QHeaderView* h = l->header();
    if (!h->isSortIndicatorShown() || h->sortIndicatorSection() < 0)
        return ::testing::AssertionFailure() << "no sort mark";
    const int c = h->sortIndicatorSection();
    const bool descending = h->sortIndicatorOrder() == Qt::DescendingOrder;
    for (int i = 1; i < l->Count(); ++i) {
        const QString a = l->Item(i - 1)->text(c), b = l->Item(i)->text(c);
        const int order = CompareListText(a, b);
        if (descending ? order < 0 : order > 0)
            return ::testing::AssertionFailure()
                   << "rows " << i - 1 << " and " << i << " of column " << c << ": \"" << a.toStdString()
                   << "\" before \"" << b.toStdString() << "\" under a "
                   << (descending ? "descending" : "ascending") << " mark";
    }
    return ::testing::AssertionSuccess();
}

} // namespace headings

/*
 * Draws one stock take as a clickable row, built once in the constructor from a copy it keeps;
 * nothing here updates the row afterwards. timeLabel() chooses which date stands for the current
 * status, and the constructor prints it at the lower right. The card and its labels let mouse
 * events through, so clicks arrive at the outer widget, whose release handler runs the callback.
 */
#include "stock_take/ui/single_stock_take.h"

#include "widgets/details_look.h"
#include "stock_take/relative_time.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/card.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

using namespace stocktakeui;

// A status date is taken only when the status and its date are both there; otherwise the creation
// date steps in. An approved stock take without approvedAt therefore gives "Created" with
// createdAt. When that is missing too, the label is empty.
QString SingleStockTake::timeLabel(const StockTake& st, std::optional<QDateTime>* when) {
    std::optional<QDateTime> date;
    QString label;
    if (st.isApproved() && st.approvedAt) date = st.approvedAt, label = QStringLiteral("Approved");
    else if (st.isPendingApproval() && st.completedAt) date = st.completedAt, label = QStringLiteral("Completed");
    else if (st.isInProgress() && st.startedAt) date = st.startedAt, label = QStringLiteral("Started");
    else date = st.createdAt, label = QStringLiteral("Created");
    // Written even when no date was found, so a caller's old value never survives the call.
    if (when) *when = date;
    return date ? label : QString();
}

SingleStockTake::SingleStockTake(StockTake stockTake, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), stockTake_(std::move(stockTake)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("singleStockTake"));
    setProperty("stockTakeName", nameOf(stockTake_));
    setCursor(Qt::PointingHandCursor);
    // The parameter was moved from in the initializer list, so everything below must read the
    // member.
    const StockTake& st = stockTake_;
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 6);
    auto card = new Card(this);
    // The attribute covers the card's children too. Without it a click on a label would go to the
    // card first instead of to this widget.
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(card);
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(14, 12, 14, 12);
    c->setSpacing(8);
    auto top = new QHBoxLayout;
    auto name = new ElidedLabel(nameOf(st), 1, card);
    name->setObjectName(QStringLiteral("stockTakeName"));
    QFont f = name->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1);
    name->setFont(f);
    top->addWidget(name, 1);
    top->addWidget(statusChip(st, card));
    c->addLayout(top);
    // A description of blanks only is treated as none, which avoids an empty line in the card.
    if (st.description && !st.description->trimmed().isEmpty()) {
        auto d = new ElidedLabel(*st.description, 2, card);
        d->setStyleSheet(QStringLiteral("color: #757575;"));
        c->addWidget(d);
    }
    c->addWidget(stepper(st, 12, 12, true, card));
    auto bottom = new QHBoxLayout;
    // Captures by reference, which holds because it is called only within this constructor.
    auto figureBox = [&](icons::Glyph glyph, const QString& value, const QString& label) {
        auto box = new QHBoxLayout;
        box->addWidget(look::iconLabel(glyph, QColor(0x75, 0x75, 0x75), 18, card));
        auto v = new QVBoxLayout;
        v->setSpacing(0);
        v->addWidget(look::text(value, 11, 700, QColor(), card));
        v->addWidget(look::text(label, 9, 400, QColor(0x75, 0x75, 0x75), card));
        box->addLayout(v);
        bottom->addLayout(box);
        bottom->addSpacing(16);
    };
    // With 12 counted of 40 products the box is meant to read as counted first, then total, split
    // by a slash.
    figureBox(icons::Glyph::Box, figure(st.itemsCounted) + "/" + figure(st.totalProducts), QStringLiteral("Items"));
    figureBox(icons::Glyph::People, figure(st.participantCount), QStringLiteral("People"));
    bottom->addStretch(1);
    std::optional<QDateTime> when;
    const QString label = timeLabel(st, &when);
    // Without any date the whole corner is left out, label included.
    if (when) {
        auto v = new QVBoxLayout;
        v->setSpacing(0);
        auto ago = look::text(relativeTimeAgo(*when), 10, 500, QColor(), card);
        ago->setObjectName(QStringLiteral("relativeTime"));
        ago->setAlignment(Qt::AlignRight);
        auto l = look::text(label, 9, 400, QColor(0x75, 0x75, 0x75), card);
        l->setAlignment(Qt::AlignRight);
        v->addWidget(ago);
        v->addWidget(l);
        bottom->addLayout(v);
    }
    c->addLayout(bottom);
}

// The release must fall inside the row, so a press that is dragged off and let go elsewhere does
// nothing. An empty callback makes the row inert.
void SingleStockTake::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace app

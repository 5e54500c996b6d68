/*
 * Turns lists of document lines into rows of finished text, then draws those rows as a scrolling
 * column. A table's static rowsOf formats its own item type, and its constructor hands the result
 * to the base constructor, which keeps the rows and builds a widget for each. The rowsOf methods
 * share lineRowBase, which fills what the item types have in common and tells them whether
 * quantities and amounts still have to be added. Drawing depends only on the row's kind and on
 * which texts are empty, so a new document type needs just a new rowsOf. Rows are built once, at
 * construction, so changed data needs a new table.
 */
#include "procurement/widgets/line_items_table.h"

#include "procurement/models/document_view_rules.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace line_items_table_cpp {

using procurement_view::number;
const QString kLineTimes = QStringLiteral(" \u00D7 ");
const QString kLineBullet = QStringLiteral("  \u2022  ");

// Absent counts as 0, so a test such as lineOr0(x) > 0 rules out both an absent and a zero value.
// Code behind that test can therefore dereference the optional.
double lineOr0(const std::optional<double>& v) { return v.value_or(0); }

// Section and note rows, else an item row numbered by its place.
template <class Item>
bool lineRowBase(const Item& item, int index, LineRowText& row) {
    // Set before the kind is known, so sections and notes use up a number too, although buildRow
    // does not print theirs. With a section at index 0, the first product shows "2.".
    row.number = QString::number(index + 1) + QLatin1Char('.');
    // A line with both flags set becomes a section. Its text is the description, moved into name;
    // returning true tells the caller to add no quantities or amounts.
    if (item.isSection || item.isNote) {
        row.kind = item.isSection ? LineRowText::Kind::section : LineRowText::Kind::note;
        row.name = item.description.value_or(QString());
        return true;
    }
    // Only an absent product name becomes "Item"; a name that is present but empty stays empty.
    row.name = item.productName.value_or(QStringLiteral("Item"));
    row.description = item.description.value_or(QString());
    row.listingId = item.businessPriceId;
    return false;
}

// Gives quantity, unit, the times sign and unit price, in that order. A missing quantity or price
// is printed as 0 and a missing unit as nothing, so this text is not empty for any product row.
QString pricedLine(const std::optional<double>& qty, const std::optional<QString>& unit, const QString& currency,
               const std::optional<double>& price) {
    return number(lineOr0(qty)) + QLatin1Char(' ') + unit.value_or(QString()) + kLineTimes +
           procurement_view::money(lineOr0(price), currency);
}

// Taps on an item row open its listing's product page.
class LineItemRowWidget : public QWidget {
public:
    LineItemRowWidget(std::optional<int64_t> listingId, QWidget* parent) : QWidget(parent), listingId_(listingId) {
        // Without a listing the row keeps the normal cursor, matching the release handler, which
        // then does nothing.
        if (listingId_) setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release must still be inside the row, so pressing and dragging away cancels the tap.
        if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()) || !listingId_) return;
        // int64_t may be long, which QVariant has no unambiguous constructor for; the cast picks
        // the qlonglong one.
        NavigationService::push(this, PageFactory::create(pages::kProductDetailsView,
                                                          {{QStringLiteral("businessPriceId"), qlonglong(*listingId_)}}));
    }

private:
    std::optional<int64_t> listingId_;
};

}  // namespace line_items_table_cpp

using namespace line_items_table_cpp;

LineItemsTableBase::LineItemsTableBase(QList<LineRowText> rows, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)) {
    setObjectName(QStringLiteral("lineItemsTable"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Reads rows_, not the parameter, because the parameter has already been moved from.
    if (rows_.isEmpty()) {
        outer->addStretch(1);
        outer->addWidget(look::iconLabel(icons::Glyph::ListView, look::argb(0xFFE0E0E0), 64, this), 0, Qt::AlignHCenter);
        auto none = look::text(QStringLiteral("No line items"), 11, 400, look::argb(look::kGrey), this);
        none->setObjectName(QStringLiteral("noLineItems"));
        outer->addWidget(none, 0, Qt::AlignHCenter);
        outer->addStretch(1);
        return;
    }
    auto scroll = new QScrollArea(this);
    // Lets the body follow the viewport's width, which the word-wrapped labels need to break their
    // lines at the right place.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < rows_.size(); ++i) {
        // A divider goes before every row but the first, so three rows get two lines and none
        // hangs at an edge.
        if (i > 0) {
            auto line = new QFrame(body);
            line->setObjectName(QStringLiteral("lineDivider"));
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
            column->addWidget(line);
        }
        column->addWidget(buildRow(rows_[i], body));
    }
    // Takes the spare height, so that a short list stays at the top instead of spreading over the
    // table.
    column->addStretch(1);
    // The body already has its filled layout here; Qt would not show a body that got its layout
    // after this call.
    scroll->setWidget(body);
    outer->addWidget(scroll);
}

// Builds the widget for one row: a tinted band for a section, an italic label for a note, and
// otherwise a product row. The parent owns the result. Empty description, second and right texts
// get no label at all, which is how rowsOf leaves a part out.
QWidget* LineItemsTableBase::buildRow(const LineRowText& row, QWidget* parent) {
    const QColor brand = look::argb(look::kGreen);
    if (row.kind == LineRowText::Kind::section) {
        auto band = new QWidget(parent);
        band->setObjectName(QStringLiteral("sectionRow"));
        band->setAttribute(Qt::WA_StyledBackground);
        // The selector limits the tint to the band. Without it the label inside would inherit the
        // rule and paint the translucent colour a second time.
        band->setStyleSheet(QStringLiteral("#sectionRow{background:%1;}").arg(look::css(look::withAlpha(brand, 0.05))));
        auto h = new QHBoxLayout(band);
        h->setContentsMargins(12, 10, 12, 10);
        h->addWidget(look::text(row.name, 14, 700, brand, band));
        return band;
    }
    if (row.kind == LineRowText::Kind::note) {
        auto note = look::text(row.name, 13, 400, look::argb(look::kGrey), parent);
        note->setObjectName(QStringLiteral("noteRow"));
        QFont f = note->font();
        f.setItalic(true);
        note->setFont(f);
        note->setWordWrap(true);
        note->setContentsMargins(12, 8, 12, 8);
        return note;
    }
    auto item = new LineItemRowWidget(row.listingId, parent);
    item->setObjectName(QStringLiteral("itemRow"));
    auto h = new QHBoxLayout(item);
    h->setContentsMargins(12, 8, 12, 8);
    auto num = look::text(row.number, 9, 400, look::argb(look::kGrey), item);
    num->setObjectName(QStringLiteral("lineNumber"));
    // A fixed width, measured in the label's own font, makes names start in the same column for
    // "1." and "120.".
    num->setFixedWidth(num->fontMetrics().horizontalAdvance(QStringLiteral("000.")));
    num->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h->addWidget(num, 0, Qt::AlignTop);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto name = look::text(row.name, 11, 600, QColor(), item);
    name->setObjectName(QStringLiteral("lineName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    if (!row.description.isEmpty()) {
        auto d = look::text(row.description, 9, 400, look::argb(look::kGrey), item);
        d->setWordWrap(true);
        texts->addWidget(d);
    }
    if (!row.second.isEmpty()) {
        auto s = look::text(row.second, 9, 400, look::argb(look::kGrey), item);
        s->setObjectName(QStringLiteral("lineSecond"));
        texts->addWidget(s);
    }
    if (row.listingId) {
        auto link = look::text(QStringLiteral("View details \u203A"), 9, 600, brand, item);
        link->setObjectName(QStringLiteral("viewDetailsLink"));
        texts->addWidget(link);
    }
    h->addLayout(texts, 1);
    if (!row.right.isEmpty()) {
        auto r = look::text(row.right, 11, 600, QColor(), item);
        r->setObjectName(QStringLiteral("lineRight"));
        r->setAlignment(Qt::AlignRight | Qt::AlignTop);
        h->addWidget(r, 0, Qt::AlignTop);
    }
    return item;
}

QList<LineRowText> LineItemsTable::rowsOf(const QList<FinancialLineItem>& items, const std::optional<QString>& currency) {
    const QString cur = procurement_view::currencyOf(currency);
    QList<LineRowText> rows;
    for (int i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        LineRowText row;
        if (!lineRowBase(it, i, row)) {
            // A missing total leaves the right side blank, while a total of 0 is printed. This
            // differs from the unit price, where missing reads as 0.
            if (it.lineTotal) row.right = procurement_view::money(*it.lineTotal, cur);
            row.second = pricedLine(it.quantity, it.unit, cur, it.unitPrice);
            if (lineOr0(it.taxRate) > 0) row.second += kLineBullet + QStringLiteral("Tax: ") + number(*it.taxRate) + QLatin1Char('%');
        }
        rows << row;
    }
    return rows;
}

LineItemsTable::LineItemsTable(const QList<FinancialLineItem>& items, const std::optional<QString>& currency,
                               QWidget* parent)
    : LineItemsTableBase(rowsOf(items, currency), parent) {}

QList<LineRowText> LineItemsTableFromPOItems::rowsOf(const QList<PurchaseOrderItem>& items,
                                                     const std::optional<QString>& currency) {
    const QString cur = procurement_view::currencyOf(currency);
    QList<LineRowText> rows;
    for (int i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        LineRowText row;
        if (!lineRowBase(it, i, row)) {
            if (it.lineTotal) row.right = procurement_view::money(*it.lineTotal, cur);
            row.second = pricedLine(it.quantity, it.unit, cur, it.unitPrice);
            // Shown once something has been received: with 4 received of 10 ordered, both figures
            // are added with a slash between them. A missing ordered quantity counts as 0.
            if (lineOr0(it.qtyReceived) > 0)
                row.second += kLineBullet + number(*it.qtyReceived) + QLatin1Char('/') + number(lineOr0(it.quantity)) +
                              QStringLiteral(" received");
        }
        rows << row;
    }
    return rows;
}

// An absent list and an empty one differ: absent gives the plain label, empty gives a table with
// its own "No line items" view. Neither widget has a parent yet, so the caller must place it.
QWidget* pricedLinesOrNone(const std::optional<QList<FinancialLineItem>>& items, const std::optional<QString>& currency) {
    if (items) return new LineItemsTable(*items, currency);
    auto none = new QLabel(QStringLiteral("No items"));
    none->setAlignment(Qt::AlignCenter);
    return none;
}

LineItemsTableFromPOItems::LineItemsTableFromPOItems(const QList<PurchaseOrderItem>& items,
                                                     const std::optional<QString>& currency, QWidget* parent)
    : LineItemsTableBase(rowsOf(items, currency), parent) {}

QList<LineRowText> LineItemsTableFromRfqItems::rowsOf(const QList<RfqItem>& items) {
    QList<LineRowText> rows;
    for (int i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        LineRowText row;
        // Requested lines have no price here, so the quantity takes the right side and second
        // stays empty, which drops the small line.
        if (!lineRowBase(it, i, row)) row.right = number(lineOr0(it.quantity)) + QLatin1Char(' ') + it.unit.value_or(QString());
        rows << row;
    }
    return rows;
}

LineItemsTableFromRfqItems::LineItemsTableFromRfqItems(const QList<RfqItem>& items, QWidget* parent)
    : LineItemsTableBase(rowsOf(items), parent) {}

QList<LineRowText> LineItemsTableFromGrnItems::rowsOf(const QList<GrnItem>& items) {
    QList<LineRowText> rows;
    for (int i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        LineRowText row;
        if (!lineRowBase(it, i, row)) {
            // The received quantity stands beside the name and the ordered one below it; a missing
            // figure is printed as 0. Rejected goods are added only above 0.
            row.right = QStringLiteral("Received: ") + number(lineOr0(it.receivedQuantity));
            row.second = QStringLiteral("Ordered: ") + number(lineOr0(it.orderedQuantity)) + QLatin1Char(' ') +
                         it.unit.value_or(QString());
            if (lineOr0(it.rejectedQuantity) > 0) row.second += kLineBullet + QStringLiteral("Rejected: ") + number(*it.rejectedQuantity);
            // The batch has to be present and not empty, or the label "Batch: " would stand
            // without a value.
            if (it.batchNumber && !it.batchNumber->isEmpty()) row.second += kLineBullet + QStringLiteral("Batch: ") + *it.batchNumber;
        }
        rows << row;
    }
    return rows;
}

LineItemsTableFromGrnItems::LineItemsTableFromGrnItems(const QList<GrnItem>& items, QWidget* parent)
    : LineItemsTableBase(rowsOf(items), parent) {}

}  // namespace app

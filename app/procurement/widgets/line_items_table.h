#pragma once
// Read-only tables of a procurement document's lines: priced lines,
// purchase-order lines, requested lines and received lines. Sections and
// notes are rows of their own; product rows are numbered by their place in
// the whole list and open the product page of their listing.

#include "procurement/models/financial_line_item.h"
#include "procurement/models/goods_received_note.h"
#include "procurement/models/procurement_rfq.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace app {

// One row as the tables show it.
struct LineRowText {
    enum class Kind { section, note, item } kind = Kind::item;
    QString number;   // "2."
    QString name;     // the product name, "Item" without one; the text of a section or note
    QString description;
    QString right;    // beside the name
    QString second;   // the small line under it
    std::optional<int64_t> listingId;
};

class LineItemsTableBase : public QWidget {
    Q_OBJECT
public:
    const QList<LineRowText>& rows() const { return rows_; }

protected:
    LineItemsTableBase(QList<LineRowText> rows, QWidget* parent);

private:
    QWidget* buildRow(const LineRowText& row, QWidget* parent);
    QList<LineRowText> rows_;
};

class LineItemsTable : public LineItemsTableBase {
    Q_OBJECT
public:
    LineItemsTable(const QList<FinancialLineItem>& items, const std::optional<QString>& currency,
                   QWidget* parent = nullptr);
    static QList<LineRowText> rowsOf(const QList<FinancialLineItem>& items, const std::optional<QString>& currency);
};

// The priced lines, or a centred "No items" without a list.
QWidget* pricedLinesOrNone(const std::optional<QList<FinancialLineItem>>& items, const std::optional<QString>& currency);

class LineItemsTableFromPOItems : public LineItemsTableBase {
    Q_OBJECT
public:
    LineItemsTableFromPOItems(const QList<PurchaseOrderItem>& items, const std::optional<QString>& currency,
                              QWidget* parent = nullptr);
    static QList<LineRowText> rowsOf(const QList<PurchaseOrderItem>& items, const std::optional<QString>& currency);
};

class LineItemsTableFromRfqItems : public LineItemsTableBase {
    Q_OBJECT
public:
    explicit LineItemsTableFromRfqItems(const QList<RfqItem>& items, QWidget* parent = nullptr);
    static QList<LineRowText> rowsOf(const QList<RfqItem>& items);
};

class LineItemsTableFromGrnItems : public LineItemsTableBase {
    Q_OBJECT
public:
    explicit LineItemsTableFromGrnItems(const QList<GrnItem>& items, QWidget* parent = nullptr);
    static QList<LineRowText> rowsOf(const QList<GrnItem>& items);
};

}  // namespace app

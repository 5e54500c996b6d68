/*
 * Builds a card for a day's stock transfers: two tiles for incoming and outgoing totals, then a
 * few recent transfers. The constructor fills the layout from sectionCard once, taking tile
 * figures straight from the summary and limiting the recent rows. A row's colours come from the
 * transfer's status. Nothing here reacts to taps, so the builders set up no handlers.
 */
#include "end_of_day_report/ui/widgets/eod_stock_transfers_card.h"

#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

using namespace eodui;

// The comparison is exact and case-sensitive, so "approved" gives green but "Approved" gives grey.
// A missing status is read as an empty string and also ends at grey, like any other unlisted
// value.
QColor EODStockTransfersCard::statusChipColor(const std::optional<QString>& status) {
    const QString s = status.value_or(QString());
    if (s == QLatin1String("approved")) return green();
    if (s == QLatin1String("pending")) return orange();
    if (s == QLatin1String("rejected")) return red();
    return grey();
}

EODStockTransfersCard::EODStockTransfersCard(const EODStockTransfersSummary& t, const QString& currency, QWidget* parent)
    : Card(parent), currency_(currency) {
    setObjectName(QStringLiteral("eodStockTransfersCard"));
    const auto& tr = translation();
    QVBoxLayout* column = sectionCard(this, tr.stockTransfers(), icons::Glyph::Transfer, teal());
    auto tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    // Both tiles have a stretch of 1, so they share the width equally however long their labels or
    // values are.
    tiles->addWidget(_buildTransferStat(green(), t.incomingCount, icons::Glyph::ArrowDown, tr.incoming(), t.incomingValue,
                                        "incomingTile"), 1);
    tiles->addWidget(_buildTransferStat(orange(), t.outgoingCount, icons::Glyph::ArrowUp, tr.outgoing(), t.outgoingValue,
                                        "outgoingTile"), 1);
    column->addLayout(tiles);
    // The heading belongs to the list, so both are left out when there are no recent transfers.
    if (!t.recent.isEmpty()) {
        column->addWidget(styledText(tr.recentTransfers(), 11, 700, QColor(), this));
        for (int i = 0; i < std::min<int>(kRecentShown, int(t.recent.size())); ++i) column->addWidget(_buildTransferItem(t.recent[i]));
    }
}

QWidget* EODStockTransfersCard::_buildTransferStat(const QColor& color, int64_t count, icons::Glyph icon, const QString& label,
                                                   double value, const char* name) {
    QFrame* box = tintBox(color, 0.08, this);
    // The tile's name goes into a dynamic property, not the object name, so code that wants to
    // tell the two tiles apart has to read eodPart. The count label is named transferCount in
    // both.
    box->setProperty("eodPart", QLatin1String(name));
    auto c = new QVBoxLayout(box);
    c->setContentsMargins(12, 10, 12, 10);
    c->setSpacing(2);
    auto top = new QHBoxLayout;
    top->addWidget(iconLabel(icon, color, 16, box));
    top->addWidget(styledText(label, 11, 600, color, box), 1);
    c->addLayout(top);
    auto n = styledText(QString::number(count), 18, 700, color, box);
    n->setObjectName(QStringLiteral("transferCount"));
    c->addWidget(n);
    c->addWidget(styledText(money(value, currency_), 10, 400, textGrey(), box));
    return box;
}

QWidget* EODStockTransfersCard::_buildTransferItem(const StockTransfer& t) {
    auto row = new QWidget(this);
    row->setObjectName(QStringLiteral("transferRow"));
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(2, 4, 2, 4);
    h->setSpacing(8);
    // The status is tested for presence before it is compared. A missing one takes the same branch
    // as any value other than approved, for the glyph, its colour and the object name alike.
    const bool approved = t.status && *t.status == QLatin1String("approved");
    auto arrow = iconLabel(approved ? icons::Glyph::ArrowDown : icons::Glyph::ArrowUp, approved ? green() : orange(), 16, row);
    arrow->setObjectName(approved ? QStringLiteral("arrowIn") : QStringLiteral("arrowOut"));
    h->addWidget(arrow);
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    // The reference number wins whenever it is present. Otherwise the id stands in, so id 42 gives
    // #42, and with neither the text is a bare #.
    const QString reference = t.referenceNumber ? *t.referenceNumber
                                                : QStringLiteral("#") + (t.id ? QString::number(*t.id) : QString());
    auto ref = new ElidedLabel(reference, 1, row);
    ref->setObjectName(QStringLiteral("transferReference"));
    texts->addWidget(ref);
    // A missing product list leaves this line out, while a list that is present but empty shows a
    // count of 0. The number counts the list's entries, not the quantities in them.
    if (t.stockTransferProducts) {
        auto items = styledText(QString::number(t.stockTransferProducts->size()) + QLatin1Char(' ') + translation().items().toLower(),
                                10, 400, grey(), row);
        items->setObjectName(QStringLiteral("transferItems"));
        texts->addWidget(items);
    }
    h->addLayout(texts, 1);
    const QColor c = statusChipColor(t.status);
    auto status = chip(t.status ? t.status->toUpper() : QStringLiteral("N/A"), c, palette::withAlpha(c, 0.15), row);
    status->setObjectName(QStringLiteral("transferStatus"));
    // The colour is also kept as a hex name in a property, so it can be read back without parsing
    // the style sheet.
    status->setProperty("statusColor", c.name());
    h->addWidget(status);
    return row;
}

}  // namespace app

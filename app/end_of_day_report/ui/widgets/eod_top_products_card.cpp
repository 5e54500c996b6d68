/*
 * Builds a card with one row per product, numbered by position in the list it is given, since
 * nothing is sorted here. The constructor sets up the section column and passes each product to
 * _buildProductItem, which returns a finished row. The list itself is not kept, so new figures
 * need a new card.
 */
#include "end_of_day_report/ui/widgets/eod_top_products_card.h"

#include "documents/report_figures.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

using namespace eodui;

// currency_ is set before the body runs because the rows format their revenue with it while they
// are built.
EODTopProductsCard::EODTopProductsCard(const QList<EODTopProduct>& products, const QString& currency, QWidget* parent)
    : Card(parent), currency_(currency) {
    setObjectName(QStringLiteral("eodTopProductsCard"));
    QVBoxLayout* column = sectionCard(this, translation().productsSold(), icons::Glyph::ShoppingBag, amber());
    for (int i = 0; i < products.size(); ++i) column->addWidget(_buildProductItem(i + 1, products[i]));
}

// Ranks 1 to 3 have their own colours; every other number shares the light grey.
QColor EODTopProductsCard::_getRankColor(int rank) {
    if (rank == 1) return amber700();
    if (rank == 2) return grey();
    if (rank == 3) return brown400();
    return grey400();
}

QWidget* EODTopProductsCard::_buildProductItem(int rank, const EODTopProduct& p) {
    // The click can come after the card is gone; the QPointer is null by then and the handler does
    // nothing.
    QPointer<EODTopProductsCard> self(this);
    std::function<void()> tap;
    // The id and name are copied into the handler because p belongs to the caller's list, which
    // need not live until the click. Without an id the function stays empty.
    if (p.productId)
        tap = [self, id = *p.productId, name = p.name] {
            if (self)
                NavigationService::push(self, PageFactory::create(QString::fromLatin1(pages::kProductDetailsView),
                                                                  {{QStringLiteral("productId"), QVariant::fromValue<qlonglong>(id)},
                                                                   {QStringLiteral("title"), name}}));
        };
    auto row = new TapFrame(tap, this);
    row->setObjectName(QStringLiteral("productRow"));
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(2, 4, 2, 4);
    h->setSpacing(10);
    auto badge = new QLabel(QString::number(rank), row);
    badge->setObjectName(QStringLiteral("rankBadge"));
    badge->setProperty("rankColor", _getRankColor(rank).name());
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background:%1; color:white; font-weight:700; border-radius:8px;").arg(_getRankColor(rank).name()));
    h->addWidget(badge);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto name = new ElidedLabel(p.name, 1, row);
    name->setObjectName(QStringLiteral("productName"));
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    texts->addWidget(name);
    auto second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(styledText(money(p.totalRevenue, currency_), 10, 400, textGrey(), row));
    // This tests whether a margin is present, not its value, so a margin of 0 still gets its chip.
    if (p.marginPercent) {
        const QColor c = marginColor(*p.marginPercent);
        auto m = chip(ReportFigures::percent(*p.marginPercent, 0), c, palette::withAlpha(c, 0.15), row);
        m->setObjectName(QStringLiteral("marginChip"));
        m->setProperty("marginColor", c.name());
        second->addWidget(m);
    }
    second->addStretch(1);
    texts->addLayout(second);
    // Stretch 1 gives the spare width to the texts, which keeps the quantity chip and the arrow at
    // the right edge.
    h->addLayout(texts, 1);
    auto qty = chip(QStringLiteral("x") + QString::number(p.quantitySold), amber800(), palette::withAlpha(amber(), 0.18), row);
    qty->setObjectName(QStringLiteral("quantityChip"));
    h->addWidget(qty);
    if (p.productId) h->addWidget(chevron(textGrey(), row));
    return row;
}

}  // namespace app

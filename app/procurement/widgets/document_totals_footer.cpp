/*
 * Lays out the money rows once, in the constructor, from the values it is given; the discount
 * amount is the one figure derived from the others. addRow() only creates label pairs and appends
 * them to labels_, and a final loop places them in the card. A pair of null pointers in that list
 * stands for the divider, so code that walks labels_ has to test for null.
 */
#include "procurement/widgets/document_totals_footer.h"

#include "procurement/models/document_view_rules.h"
#include "widgets/details_look.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

DocumentTotalsFooter::DocumentTotalsFooter(Values values, QWidget* parent) : QWidget(parent), v_(std::move(values)) {
    setObjectName(QStringLiteral("documentTotalsFooter"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto card = look::plainCard(this);
    outer->addWidget(card);
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    using procurement_view::money;
    const auto& c = v_.currency;
    addRow(QStringLiteral("Subtotal"), money(v_.subtotal, c), false, std::nullopt);
    // Absent and zero both leave the row out, as for shipping and tax below.
    if (v_.discountValue.value_or(0) > 0) {
        QString label = QStringLiteral("Discount");
        if (v_.discountType && *v_.discountType == QLatin1String("percentage"))
            label += QStringLiteral(" (") + procurement_view::number(*v_.discountValue) + QStringLiteral("%)");
        const auto amount = calculatedDiscount();
        // A discount whose amount cannot be worked out still gets its row, with a bare dash as the
        // value.
        addRow(label, amount ? QStringLiteral("-") + money(amount, c) : QStringLiteral("-"), false, std::nullopt);
    }
    if (v_.shippingCost.value_or(0) > 0) addRow(QStringLiteral("Shipping"), money(v_.shippingCost, c), false, std::nullopt);
    if (v_.taxTotal.value_or(0) > 0) addRow(QStringLiteral("Tax"), money(v_.taxTotal, c), false, std::nullopt);
    auto rule = new QFrame(card);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
    labels_.append(QPair<QLabel*, QLabel*>(nullptr, nullptr));
    addRow(QStringLiteral("Grand Total"), money(v_.grandTotal, c), true, std::nullopt);
    // Tested for presence, not size: a paid amount of 0 still shows its row, and a balance of 0 or
    // less takes the OK colour instead of red.
    if (v_.amountPaid) addRow(QStringLiteral("Amount Paid"), money(v_.amountPaid, c), false, look::kOk);
    if (v_.balanceDue)
        addRow(QStringLiteral("Balance Due"), money(v_.balanceDue, c), true,
               *v_.balanceDue > 0 ? look::kRed : look::kOk);

    // Rows were collected first so the divider lands before the grand total.
    for (const auto& [label, value] : labels_) {
        if (!label) {
            column->addWidget(rule);
            continue;
        }
        auto h = new QHBoxLayout;
        h->setSpacing(24);
        h->addStretch(1);
        // addRow() creates both labels without a parent; from here on the card owns them.
        label->setParent(card);
        value->setParent(card);
        h->addWidget(label);
        value->setMinimumWidth(140);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(value);
        column->addLayout(h);
    }
}

void DocumentTotalsFooter::addRow(const QString& label, const QString& value, bool bold,
                                  std::optional<unsigned> color) {
    // Sizes are scaled by 3/4 in whole numbers below, so 16 becomes 12 and 14 becomes 10.
    const int size = label == QLatin1String("Grand Total") ? 16 : 14;
    const QColor text = color ? look::argb(*color) : QColor();
    auto l = look::text(label, size * 3 / 4, bold ? 700 : 400,
                        color ? text : look::withAlpha(palette().color(QPalette::WindowText), 0.7), nullptr);
    auto v = look::text(value, size * 3 / 4, bold ? 700 : 500, text, nullptr);
    l->setObjectName(QStringLiteral("totalsLabel"));
    v->setObjectName(QStringLiteral("totalsValue"));
    // An invalid QVariant leaves the property unset, so only rows given a colour carry it.
    v->setProperty("color", color ? QVariant(QColor(text).name()) : QVariant());
    labels_.append(QPair<QLabel*, QLabel*>(l, v));
}

std::optional<double> DocumentTotalsFooter::calculatedDiscount() const {
    return procurement_view::calculatedDiscount(v_.subtotal, v_.discountValue, v_.discountType);
}

QList<QPair<QString, QString>> DocumentTotalsFooter::rows() const {
    QList<QPair<QString, QString>> out;
    for (const auto& [l, v] : labels_)
        if (l) out.append({l->text(), v->text()});
    return out;
}

// Matches by prefix, so "Discount" also finds "Discount (10%)"; the first row that fits wins.
QLabel* DocumentTotalsFooter::valueOf(const QString& labelStart) const {
    for (const auto& [l, v] : labels_)
        if (l && l->text().startsWith(labelStart)) return v;
    return nullptr;
}

}  // namespace app

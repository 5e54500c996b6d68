/*
 * Draws the card in one of three states: loading, error or content. _refresh switches to loading,
 * asks EODReportService for the quick summary, stores the answer in summary_ and showing_, and
 * calls redraw, which replaces the whole body instead of updating labels in place. Content is
 * drawn only while summary_ is set, because redraw dereferences it. The _build methods turn
 * summary fields into widgets, and both refresh buttons lead back to _refresh. generation_ ties
 * each answer to the refresh that asked for it.
 */
#include "end_of_day_report/ui/eod_report_dashboard_widget.h"

#include "widgets/shared_kit.h"
#include "end_of_day_report/eod_json_reading.h"
#include "end_of_day_report/eod_report_service.h"
#include "end_of_day_report/ui/eod_report_settings_view.h"
#include "end_of_day_report/ui/eod_report_view.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/elided_label.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace eodui;
using Json = nlohmann::ordered_json;

double EODReportDashboardWidget::_parseDouble(const Json& v) { return eodjson::real(v); }
int64_t EODReportDashboardWidget::_parseInt(const Json& v) { return eodjson::whole(v); }
// Gives the number without a currency code; the payment card shows the code on a line of its own.
QString EODReportDashboardWidget::_formatNumber(double value) { return money(value); }

EODReportDashboardWidget::EODReportDashboardWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("eodReportDashboardWidget"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // showing_ starts as loading, so this first call draws the placeholder. column_ has to exist
    // by now, as redraw adds the body to it.
    redraw();
    // The queued call may run after the card is gone, hence the guarded pointer.
    QPointer<EODReportDashboardWidget> self(this);
    // Once placed, so the card knows its business.
    QMetaObject::invokeMethod(this, [self] { if (self) self->_refresh(); }, Qt::QueuedConnection);
}

void EODReportDashboardWidget::_refresh() {
    // Numbers this refresh so that late answers can be told apart. If refresh 1 is still waiting
    // when refresh 2 starts, generation_ is 2, and the answer to 1 is dropped whenever it arrives.
    const int generation = ++generation_;
    showing_ = Showing::loading;
    // The old figures are let go at once, so a failed refresh ends in the error state and not in
    // stale numbers.
    summary_.reset();
    redraw();
    QPointer<EODReportDashboardWidget> self(this);
    EODReportService::instance().fetchQuickSummary(this, currentBusinessId(this), [self, generation](const EODSummaryFetch& f) {
        // `self` has to be tested first, since generation_ can only be read while the card exists.
        if (!self || self->generation_ != generation) return;
        self->summary_ = f.summary;
        // ok() is true exactly when the summary pointer is set, which keeps the rule that content
        // never appears without a summary. Having no open business also arrives here as an error.
        self->showing_ = f.ok() ? Showing::content : Showing::error;
        self->redraw();
    });
}

void EODReportDashboardWidget::redraw() {
    // The old body may hold the very button whose click led here, so it is deleted later, once
    // that signal has been handled. Hiding and unparenting take it off the screen and out of
    // column_ right away, before the new body is added.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    if (showing_ == Showing::loading) {
        body_ = new DashboardShimmerLoading(280, this);
        body_->setObjectName(QStringLiteral("eodCardLoading"));
        column_->addWidget(body_);
        return;
    }
    auto card = new Card(this);
    card->setObjectName(showing_ == Showing::error ? QStringLiteral("eodCardError") : QStringLiteral("eodCardContent"));
    body_ = card;
    column_->addWidget(card);
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(14, 12, 14, 14);
    c->setSpacing(12);
    // Has to return before the code below, because summary_ is null in this state.
    if (showing_ == Showing::error) {
        c->addWidget(_buildErrorState(card));
        return;
    }
    const auto& tr = translation();
    const Json& s = *summary_;
    const QString code = currencyCode(this);
    // These switches decide which payment cards appear; entityWallets also decides whether the
    // wallet rows are shown.
    const PaymentSwitches on = PaymentSwitches::of(currentBusiness(this).get());

    auto head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(iconLabel(icons::Glyph::Check, indigo(), 20, card));
    head->addWidget(styledText(tr.endOfDayReport(), 13, 700, QColor(), card), 1);
    auto refresh = new QToolButton(card);
    refresh->setObjectName(QStringLiteral("eodCardRefresh"));
    refresh->setIcon(icons::icon(icons::Glyph::Refresh, textGrey(), 20));
    refresh->setToolTip(tr.refresh());
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &EODReportDashboardWidget::_refresh);
    head->addWidget(refresh);
    c->addLayout(head);
    c->addWidget(_buildCustomizationBanner(card));

    // One row describes one payment card: whether it is shown, its label, the summary field it
    // reads, its look, and the name used to tag the widget. Mobile money, for example, reads
    // "mobile_money_revenue" and is tagged "paymentCard_mobile_money".
    struct Method {
        bool shown;
        QString label;
        const char* key;
        QColor color;
        icons::Glyph glyph;
        const char* name;
    };
    // The order here is the order on the card, filled left to right and then down.
    const Method methods[] = {
        {on.cash, tr.cash(), "cash_revenue", green(), icons::Glyph::Payments, "cash"},
        {on.mobileMoney, tr.mobileMoney(), "mobile_money_revenue", orange(), icons::Glyph::Phone, "mobile_money"},
        {on.entityWallets, tr.customerWallets(), "entity_wallet_revenue", blue(), icons::Glyph::Wallet, "entity_wallet"},
        {on.bank, tr.bankCard(), "bank_revenue", teal(), icons::Glyph::Card, "bank"},
        {on.externalPayment, tr.externalPayment(), "external_payment_revenue", purple(), icons::Glyph::Receipt, "external_payment"},
    };
    QList<QWidget*> cards;
    // A method that is switched on gets its card even when the summary lacks its field;
    // _parseDouble is then given a JSON null.
    for (const Method& m : methods)
        if (m.shown)
            cards << _buildPaymentMethodCard(m.label, _parseDouble(eodjson::present(s, m.key) ? *eodjson::present(s, m.key) : Json()),
                                             m.color, int(m.glyph), QLatin1String(m.name), code, card);
    // With no method switched on, the heading is left out together with the rows.
    if (!cards.isEmpty()) {
        auto heading = styledText(tr.todaySales(), 12, 700, QColor(), card);
        heading->setObjectName(QStringLiteral("todaySalesHeading"));
        c->addWidget(heading);
        c->addWidget(_buildPaymentCardRows(cards, card));
    }
    c->addWidget(_buildStatsSection(s, code, on.entityWallets, card));
    // A missing difference counts as 0, and 0 draws no comparison card at all.
    const Json* diff = eodjson::present(s, "difference");
    const double difference = diff ? _parseDouble(*diff) : 0.0;
    if (difference != 0) {
        // The direction comes from "is_ahead" and not from the sign of the difference. A missing
        // or non-boolean value counts as behind.
        const Json* ahead = eodjson::present(s, "is_ahead");
        c->addWidget(_buildComparisonCard(difference, ahead && ahead->is_boolean() && ahead->get<bool>(), code, card));
    }
    if (const Json* best = eodjson::present(s, "best_selling_product")) c->addWidget(_buildBestSellerPreview(*best, code, card));

    QPointer<EODReportDashboardWidget> self(this);
    // The report view is created on each tap, not when the card is drawn.
    auto full = new TapFrame([self] {
        if (self) NavigationService::push(self, new EODReportView);
    }, card);
    full->setObjectName(QStringLiteral("viewFullReport"));
    // The selector names this one frame, so the background does not spread to the widgets inside
    // it. It has to match the object name set just before.
    full->setStyleSheet(QStringLiteral("QFrame#viewFullReport { background:%1; border-radius:10px; }").arg(indigo().name()));
    auto fh = new QHBoxLayout(full);
    fh->setContentsMargins(14, 11, 14, 11);
    fh->addWidget(iconLabel(icons::Glyph::Chart, Qt::white, 18, full));
    fh->addWidget(styledText(tr.viewFullReport(), 12, 700, Qt::white, full), 1);
    fh->addWidget(iconLabel(icons::Glyph::Chevron, Qt::white, 16, full));
    c->addWidget(full);
}

// `glyph` is an icons::Glyph passed as an int and cast back below, so callers must pass a value of
// that enum. `key` only tags the widget; the figure has already been read.
QWidget* EODReportDashboardWidget::_buildPaymentMethodCard(const QString& label, double figure, const QColor& color, int glyph,
                                                           const QString& key, const QString& code, QWidget* parent) {
    QFrame* box = tintBox(color, 0.08, parent);
    box->setProperty("eodPart", QStringLiteral("paymentCard_") + key);
    auto c = new QVBoxLayout(box);
    c->setContentsMargins(12, 10, 12, 10);
    c->setSpacing(2);
    auto top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(iconLabel(icons::Glyph(glyph), color, 16, box));
    auto l = new ElidedLabel(label, 1, box);
    l->setStyleSheet(QStringLiteral("color:%1; font-weight:600;").arg(color.name()));
    top->addWidget(l, 1);
    c->addLayout(top);
    auto v = styledText(_formatNumber(figure), 17, 700, QColor(), box);
    v->setObjectName(QStringLiteral("paymentFigure"));
    c->addWidget(v);
    c->addWidget(styledText(code, 9, 400, textGrey(), box));
    return box;
}

// Lays the cards out in two columns of equal stretch. With five cards, indexes 0 to 4 land in rows
// 0, 0, 1, 1 and 2, and the fifth leaves the cell to its right empty.
QWidget* EODReportDashboardWidget::_buildPaymentCardRows(const QList<QWidget*>& cards, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("paymentCardRows"));
    auto g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(12);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    for (int i = 0; i < cards.size(); ++i) {
        // The cards were created with the outer card as parent; from here on the grid's widget
        // owns them.
        cards[i]->setParent(w);
        g->addWidget(cards[i], i / 2, i % 2);
    }
    return w;
}

QWidget* EODReportDashboardWidget::_buildStatRow(const QString& label, const QString& value, const QColor& color, int glyph,
                                                 const char* name, QWidget* parent) {
    QFrame* box = tintBox(color, 0.07, parent);
    box->setProperty("eodPart", QLatin1String(name));
    auto h = new QHBoxLayout(box);
    h->setContentsMargins(12, 9, 12, 9);
    h->setSpacing(8);
    h->addWidget(iconLabel(icons::Glyph(glyph), color, 16, box));
    // The label takes all the spare width, which pushes the value to the right edge.
    h->addWidget(styledText(label, 11, 500, QColor(), box), 1);
    auto v = styledText(value, 11, 700, QColor(), box);
    v->setObjectName(QStringLiteral("statValue"));
    h->addWidget(v);
    return box;
}

QWidget* EODReportDashboardWidget::_buildStatsSection(const Json& s, const QString& code, bool wallets, QWidget* parent) {
    auto w = new QWidget(parent);
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);
    // A missing field is shown as zero with the currency code, so a row never disappears for lack
    // of data. The lambda captures by reference and must not outlive this method.
    auto figure = [&](const char* key) {
        const Json* v = eodjson::present(s, key);
        return money(v ? _parseDouble(*v) : 0.0, code);
    };
    const auto& tr = translation();
    c->addWidget(_buildStatRow(tr.totalOrderRevenue(), figure("total_revenue"), deepPurple(), int(icons::Glyph::Cart),
                               "totalRevenueRow", w));
    // Wallet deposits and reductions are shown only for a business that has customer wallets
    // switched on, in step with the wallet payment card.
    if (wallets) {
        c->addWidget(_buildStatRow(tr.walletDeposits(), figure("entity_wallet_deposits"), green(), int(icons::Glyph::ArrowUp),
                                   "walletDepositsRow", w));
        c->addWidget(_buildStatRow(tr.walletReductions(), figure("entity_wallet_reductions"), red(), int(icons::Glyph::ArrowDown),
                                   "walletReductionsRow", w));
    }
    return w;
}

QWidget* EODReportDashboardWidget::_buildComparisonCard(double difference, bool ahead, const QString& code, QWidget* parent) {
    // `ahead` alone picks the colour, the arrow and the wording, so the three cannot disagree.
    const QColor color = ahead ? green() : red();
    QFrame* box = tintBox(color, 0.08, parent);
    box->setProperty("eodPart", QStringLiteral("comparison"));
    box->setProperty("ahead", ahead);
    box->setProperty("color", color.name());
    auto h = new QHBoxLayout(box);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    h->addWidget(iconLabel(ahead ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown, color, 22, box));
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto line = styledText(ahead ? translation().aheadOfYesterday() : translation().behindYesterday(), 11, 700, color, box);
    line->setObjectName(QStringLiteral("comparisonLine"));
    texts->addWidget(line);
    // A plus sign is put in front only when ahead. When behind, the text is just what money
    // returns for the difference as it came.
    const QString amount = (ahead ? QStringLiteral("+") : QString()) + money(difference, code);
    auto a = styledText(amount, 12, 700, color, box);
    a->setObjectName(QStringLiteral("comparisonAmount"));
    texts->addWidget(a);
    h->addLayout(texts, 1);
    return box;
}

QWidget* EODReportDashboardWidget::_buildBestSellerPreview(const Json& best, const QString& code, QWidget* parent) {
    QFrame* box = tintBox(amber(), 0.12, parent);
    box->setProperty("eodPart", QStringLiteral("bestSeller"));
    auto h = new QHBoxLayout(box);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    h->addWidget(iconLabel(icons::Glyph::Trophy, amber800(), 22, box));
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(styledText(QStringLiteral("Best Selling Product"), 9, 400, textGrey(), box));
    QString name = QStringLiteral("N/A");
    // A string is taken as it is, any other type goes through lenient::toText, and a missing name
    // leaves "N/A".
    if (const Json* n = eodjson::present(best, "name")) name = n->is_string() ? QString::fromStdString(n->get<std::string>()) : lenient::toText(*n);
    auto nl = new ElidedLabel(name, 1, box);
    nl->setObjectName(QStringLiteral("bestSellerName"));
    QFont f = nl->font();
    f.setBold(true);
    nl->setFont(f);
    texts->addWidget(nl);
    h->addLayout(texts, 1);
    const Json* rev = eodjson::present(best, "total_revenue");
    const Json* qty = eodjson::present(best, "quantity_sold");
    const double revenue = rev ? _parseDouble(*rev) : 0.0;
    // Revenue is preferred, with the quantity as the fallback: no revenue and 12 sold gives "x12",
    // and with both missing the pill reads "x0".
    const QString pillText = revenue > 0 ? money(revenue, code) : QStringLiteral("x") + QString::number(qty ? _parseInt(*qty) : 0);
    auto pill = chip(pillText, amber800(), palette::withAlpha(amber(), 0.25), box);
    pill->setObjectName(QStringLiteral("bestSellerPill"));
    h->addWidget(pill);
    return box;
}

QWidget* EODReportDashboardWidget::_buildCustomizationBanner(QWidget* parent) {
    QPointer<EODReportDashboardWidget> self(this);
    auto banner = new TapFrame([self] {
        if (self) NavigationService::push(self, new EODReportSettingsView);
    }, parent);
    banner->setObjectName(QStringLiteral("eodCardBanner"));
    // The colour is partly transparent, so it goes through palette::css; QColor::name() by default
    // leaves out the alpha.
    banner->setStyleSheet(QStringLiteral("QFrame#eodCardBanner { background:%1; border-radius:8px; }")
                              .arg(palette::css(palette::withAlpha(indigo(), 0.08))));
    auto h = new QHBoxLayout(banner);
    h->setContentsMargins(10, 7, 10, 7);
    h->addWidget(iconLabel(icons::Glyph::Settings, indigo(), 16, banner));
    h->addWidget(styledText(translation().customizeYourReport(), 10, 600, indigo(), banner), 1);
    h->addWidget(iconLabel(icons::Glyph::Chevron, indigo(), 14, banner));
    return banner;
}

// Shows one general message for every failure; the error text from the fetch is not kept by the
// card. Equal stretches above and below centre the group in the fixed height.
QWidget* EODReportDashboardWidget::_buildErrorState(QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("eodCardErrorState"));
    w->setFixedHeight(180);
    auto c = new QVBoxLayout(w);
    c->addStretch(1);
    c->addWidget(iconLabel(icons::Glyph::ErrorOutline, grey(), 40, w), 0, Qt::AlignCenter);
    auto t = styledText(translation().networkError(), 11, 400, grey(), w);
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    c->addWidget(t);
    auto b = new QPushButton(translation().refresh(), w);
    b->setObjectName(QStringLiteral("eodCardErrorRefresh"));
    b->setCursor(Qt::PointingHandCursor);
    // The marker appears twice, and a single arg() call fills both places.
    b->setStyleSheet(QStringLiteral("QPushButton { border:1px solid %1; color:%1; border-radius:8px; padding:6px 16px; background: transparent; }")
                         .arg(indigo().name()));
    // The click redraws the card and so discards this button, which is why redraw defers the
    // deletion.
    connect(b, &QPushButton::clicked, this, &EODReportDashboardWidget::_refresh);
    c->addWidget(b, 0, Qt::AlignCenter);
    c->addStretch(1);
    return w;
}

}  // namespace app

/*
 * Turns one day's report figures into ESC/POS bytes and sends them to the receipt printer. A
 * business record is first flattened into plain settings with defaults, so the layout code never
 * handles a missing flag. The layout then appends section after section to one builder; the order
 * of the calls is the order on paper. A section appears when its preference is on and, apart from
 * the summary, the day has data for it. Printing builds the complete byte string first and passes
 * only those bytes on, together with the caller's screen and callback.
 */
#include "end_of_day_report/eod_report_print_service.h"

#include "services_and_utils/money_text.h"

#include "bluetooth/services/esc_pos_builder.h"
#include "business/business.h"
#include "currency/currency_model.h"
#include "documents/report_figures.h"
#include "end_of_day_report/eod_report_service.h"
#include "reports/services/report_print_road.h"
#include "services_and_utils/support/app_settings.h"

namespace app {

// A null business returns the struct's own defaults, while a business with unset flags gets the
// value_or defaults below. The two sets agree now and must be changed together, or "no business"
// and "business that says nothing" would print different sections. An empty name or currency code
// counts as unset, so the header line or the code is left out.
EODReportBusiness EODReportBusiness::of(const Business* business) {
    EODReportBusiness b;
    if (!business) return b;
    if (business->name && !business->name->isEmpty()) b.name = *business->name;
    if (business->currency && !business->currency->code.isEmpty()) b.currency = business->currency->code;
    b.cash = business->isCashEnabled.value_or(true);
    b.mobileMoney = business->isMobileMoneyEnabled.value_or(true);
    b.bank = business->isBankEnabled.value_or(true);
    b.entityWallets = business->enableEntityWallets.value_or(false);
    b.externalPayment = business->isExternalPaymentEnabled.value_or(false);
    b.enforcePaymentBeforeService = business->enforcePaymentBeforeService.value_or(false);
    return b;
}

EODReportPrintService& EODReportPrintService::instance() {
    // Built on the first call and kept until the program ends; C++ guarantees a single
    // construction even when threads race here.
    static EODReportPrintService service;
    return service;
}

// The receipt's own amounts don't pass through here: they use the money lambda in
// _generateReceiptBytes, which adds the currency code.
QString EODReportPrintService::_formatNumber(std::optional<double> value) { return ReportFigures::money(value); }

QString EODReportPrintService::cutName(const QString& name, int longest, int keep) {
    // Counted in characters, not UTF-16 units, so a name is never cut inside one.
    const QList<uint> chars = name.toUcs4();
    // With longest 16 and keep 14, a name of 16 characters stays whole, while one of 17 becomes 14
    // characters plus "..", again 16. Keep must not exceed longest, since the next line reads that
    // many characters without checking; keeping it two smaller leaves room for the dots.
    if (chars.size() <= longest) return name;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), keep) + QStringLiteral("..");
}

namespace {

// Only exactly 1 takes the singular, so 0 would read "0 orders".
QString eodOrders(int64_t count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" order") : QStringLiteral(" orders"));
}

}  // namespace

// The time comes in as a parameter rather than being read here, so a caller can fix what
// "Generated: " shows. Nothing is sent from here; the result is just the finished bytes.
QByteArray EODReportPrintService::_generateReceiptBytes(const EODReportBusiness& business, const EODReportData& d,
                                                        const EODReportPreferences& p, const QDateTime& now) {
    using Align = EscPosAlign;
    EscPosBuilder b;
    const EscPosStyle centred{Align::center, false, false};
    const EscPosStyle title{Align::center, true, true};
    const EscPosStyle centredBold{Align::center, true, false};
    const EscPosStyle leftBold{Align::left, true, false};
    const EscPosStyle plain{Align::left, false, false};
    const QString doubleRule(32, QLatin1Char('='));
    const QString singleRule(32, QLatin1Char('-'));
    const QString dottedRule(32, QLatin1Char('.'));
    const QString& code = business.currency;
    auto money = [&code](double v) { return MoneyText::of(v, code, MoneyText::report()); };
    // Widths are shares of a 12-column line, and the right cell gets what the left one leaves:
    // left 5 gives the amount 7, left 8 gives a short count 4. Left must stay between 1 and 11 so
    // that both cells have room.
    auto row = [&b](int left, const QString& l, const QString& r, bool bold = false) {
        b.row({EscPosCell{l, left, Align::left, bold}, EscPosCell{r, 12 - left, Align::right, bold}});
    };
    auto heading = [&](const QString& text) {
        b.text(singleRule, centred);
        b.text(text, centredBold);
        b.text(singleRule, centred);
    };
    const EODSummaryStats& s = d.summary;
    // Rows for one order group, split by payment method. The business settings alone decide which
    // methods are listed, so an enabled method without orders still prints, as "  Cash (0):" with
    // a zero amount.
    auto breakdown = [&](EODOrderGroup group) {
        const struct {
            const char* label;
            EODPaymentMethod method;
            bool on;
        } methods[] = {{"Cash", EODPaymentMethod::cash, business.cash},
                       {"Mobile", EODPaymentMethod::mobileMoney, business.mobileMoney},
                       {"Wallet", EODPaymentMethod::entityWallet, business.entityWallets},
                       {"External", EODPaymentMethod::externalPayment, business.externalPayment},
                       {"Bank", EODPaymentMethod::bank, business.bank}};
        for (const auto& m : methods)
            if (m.on)
                row(5, QStringLiteral("  ") + QLatin1String(m.label) + QStringLiteral(" (") + QString::number(s.countBy(group, m.method)) +
                           QStringLiteral("):"),
                    money(s.amountBy(group, m.method)));
    };
    // Gates the unpaid, cleared and lost blocks of the summary and the pending orders list further
    // down. A business that takes payment before service prints none of them, whatever the figures
    // say.
    const bool payLater = business.payLaterAllowed();

    b.text(doubleRule, centred);
    b.text(QStringLiteral("END OF DAY REPORT"), title);
    b.text(doubleRule, centred);
    if (business.name) b.text(business.name->toUpper(), centredBold);
    b.text(QStringLiteral("Date: ") + ReportFigures::day(d.selectedDate), centred);
    b.text(QStringLiteral("Generated: ") + ReportFigures::format(now, QStringLiteral("hh:mm AP")), centred);

    if (p.showSummary) {
        heading(QStringLiteral("SUMMARY"));
        row(8, QStringLiteral("Completed Orders:"), QString::number(s.completedCount), true);
        row(5, QStringLiteral("Order Revenue:"), money(s.totalRevenue), true);
        // Without completed orders the count and revenue rows still print, but the split is
        // dropped, as it would only list zeros.
        if (s.completedCount > 0) breakdown(EODOrderGroup::completed);
        if (s.averageOrderValue > 0) row(6, QStringLiteral("Avg Order Value:"), money(s.averageOrderValue));
        if (payLater && s.newPendingTodayCount > 0) {
            b.feed(1);
            b.text(QStringLiteral("NEW UNPAID ORDERS"), leftBold);
            row(5, eodOrders(s.newPendingTodayCount), money(s.newPendingTodayAmount));
            breakdown(EODOrderGroup::newPending);
        }
        if (payLater && s.debtsCollectedCount > 0) {
            b.feed(1);
            b.text(QStringLiteral("DEBTS CLEARED"), leftBold);
            row(5, eodOrders(s.debtsCollectedCount), money(s.debtsCollectedAmount));
            breakdown(EODOrderGroup::debtsCollected);
        }
        // Lost debts get a total only, with no split by payment method.
        if (payLater && s.debtsLostCount > 0) {
            b.text(QStringLiteral("*** LOST REVENUE ***"), centredBold);
            row(5, eodOrders(s.debtsLostCount), money(s.debtsLostAmount), true);
        }
    }

    if (p.showTopProducts && !d.topProducts.isEmpty()) {
        heading(QStringLiteral("PRODUCTS SOLD"));
        for (int i = 0; i < d.topProducts.size(); ++i) {
            const EODTopProduct& t = d.topProducts[i];
            b.text(QString::number(i + 1) + QStringLiteral(". ") + cutName(t.name, 16, 14) + QStringLiteral(" x") +
                       QString::number(t.quantitySold),
                   plain);
            row(5, QStringLiteral("   Revenue:"), money(t.totalRevenue));
            // An unset margin prints no line, whereas a margin of 0 is a set value and does print.
            if (t.marginPercent) b.text(QStringLiteral("   Margin: ") + ReportFigures::percent(*t.marginPercent, 0), plain);
        }
    }

    if (p.showTopStaff && !d.topStaff.isEmpty()) {
        heading(QStringLiteral("STAFF ACTIVITY"));
        for (int i = 0; i < d.topStaff.size(); ++i) {
            const EODTopStaff& t = d.topStaff[i];
            b.text(QString::number(i + 1) + QStringLiteral(". ") + cutName(t.name, 18, 16), leftBold);
            if (t.orderCount > 0) b.text(QStringLiteral("   ") + QString::number(t.orderCount) + QStringLiteral(" orders"), plain);
            row(5, QStringLiteral("   Sales:"), money(t.totalSales));
            // Wallet movements need both the business setting and an amount above zero, so a staff
            // member without any shows just the sales row.
            if (business.entityWallets && t.walletDeposits > 0) row(5, QStringLiteral("   Deposits:"), money(t.walletDeposits));
            if (business.entityWallets && t.walletReductions > 0) row(5, QStringLiteral("   Reductions:"), money(t.walletReductions));
        }
    }

    // The total decides for the whole section: at zero, neither categories nor single expenses
    // print.
    if (p.showExpenses && d.expenses.total > 0) {
        heading(QStringLiteral("EXPENSES (") + money(d.expenses.total) + QLatin1Char(')'));
        // The dotted rule parts the categories from the single expenses, so it goes away with them
        // when there is no breakdown.
        if (!d.expenses.categoryBreakdown.isEmpty()) {
            for (const auto& [name, amount] : d.expenses.categoryBreakdown) row(6, cutName(name, 18, 16), money(amount));
            b.text(dottedRule, centred);
        }
        for (const EODExpenseItem& e : d.expenses.topExpenses) row(6, cutName(e.name, 18, 16), money(e.amount));
    }

    // The presence test must come first, because hasData() is read through the dereferenced value.
    if (p.showCustomOrders && d.customOrders && d.customOrders->hasData()) {
        heading(QStringLiteral("CUSTOM ORDERS"));
        row(6, QStringLiteral("Active:"), QString::number(d.customOrders->activeCount));
        row(5, QStringLiteral("Payments:"), money(d.customOrders->paymentsToday));
        row(5, QStringLiteral("Expenses:"), money(d.customOrders->expensesToday));
    }

    const EODStockTransfersSummary& st = d.stockTransfers;
    // Movement in one direction is enough, and then both lines print, the idle one with a count of
    // 0.
    if (p.showStockTransfers && (st.incomingCount > 0 || st.outgoingCount > 0)) {
        heading(QStringLiteral("STOCK TRANSFERS"));
        b.text(QStringLiteral("In: ") + QString::number(st.incomingCount) + QStringLiteral(" (") + money(st.incomingValue) + QLatin1Char(')'), plain);
        b.text(QStringLiteral("Out: ") + QString::number(st.outgoingCount) + QStringLiteral(" (") + money(st.outgoingValue) + QLatin1Char(')'), plain);
    }

    if (payLater && p.showPendingOrders && !d.pendingOrders.isEmpty()) {
        heading(QStringLiteral("PENDING ORDERS (") + QString::number(d.pendingOrders.size()) + QLatin1Char(')'));
        // An order without an id prints as "# - " and its amount, and a missing total counts as 0,
        // so the number of lines matches the count in the heading.
        for (const OrderModel& o : d.pendingOrders)
            b.text(QStringLiteral("#") + (o.id ? QString::number(*o.id) : QString()) + QStringLiteral(" - ") + money(o.grandTotal.value_or(0)),
                   plain);
    }

    if (p.showMarginAnalysis && d.marginAnalysis && d.marginAnalysis->hasCostPriceData) {
        const EODMarginAnalysis& m = *d.marginAnalysis;
        heading(QStringLiteral("MARGIN ANALYSIS"));
        row(5, QStringLiteral("Revenue:"), money(m.totalRevenue));
        row(5, QStringLiteral("Cost:"), money(m.totalCost));
        row(5, QStringLiteral("Profit:"), money(m.grossProfit), true);
        b.text(QStringLiteral("Margin: ") + ReportFigures::percent(m.marginPercentage, 1), centred);
    }

    b.text(singleRule, centred);
    b.feed(1);
    b.text(QStringLiteral("Devid Avererud Adurave"), centred);
    b.text(AppSettings::current().webHost(), centred);
    b.text(doubleRule, centred);
    // The blank lines move the footer on before the cut. The bytes are taken last, since anything
    // added to the builder afterwards would be missing from the printout.
    b.feed(2);
    b.cut();
    return b.bytes();
}

void EODReportPrintService::printEODReport(QObject* screen, const EODReportBusiness& business, const EODReportData& data,
                                           const EODReportPreferences& preferences, std::function<void(bool printed)> done) {
    // The bytes are built before any printer is looked up.
    const QByteArray bytes = _generateReceiptBytes(business, data, preferences, EODReportService::now());
    // The business, data and preferences are no longer needed once the bytes exist, so the caller
    // need not keep them alive until `done` is called.
    ReportPrintRoad::print(screen, bytes, std::move(done));
}

}  // namespace app

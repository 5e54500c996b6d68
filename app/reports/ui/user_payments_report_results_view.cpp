/*
 * Shows the payments that match a filter as a paged list below a summary of totals, and turns the
 * same selection into a PDF or a printout. One set of query parameters feeds the list, the summary
 * request and the full fetch behind both outputs. The summary is first asked for when the page is
 * shown; refresh reloads it together with the list, and its section is rebuilt from the view's
 * fields at each change of state. Export and print take the same path: lock the buttons, run a
 * fetch in a progress dialog, build the output in the callback, unlock. Answers arrive later
 * through callbacks, so these check that the view still exists, and the summary's also check that
 * no newer load has begun.
 */
#include "reports/ui/user_payments_report_results_view.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "documents/report_figures.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "payments/ui/shared/single_payment_history_item.h"
#include "reports/customer_wallet_fetch.h"
#include "reports/services/report_document_frame.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/report_state_pages.h"
#include "reports/user_payments_report_export_service.h"
#include "reports/user_payments_report_print_service.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"
#include "widgets/back_bar.h"
#include "widgets/shared_kit.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// `grow` is added in points to the font the label starts with, so 2 enlarges it, -1 shrinks it and
// 0 leaves it alone. The label gets a parent but no place: the caller must add it to a layout.
QLabel* text(const QString& s, QWidget* parent, bool bold = false, int grow = 0, const QString& style = {}) {
    auto l = new QLabel(s, parent);
    QFont f = l->font();
    f.setBold(bold);
    if (grow) f.setPointSizeF(f.pointSizeF() + grow);
    l->setFont(f);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

}  // namespace

// The constructor wires the fetch but does not start it. Whoever opens the dialog connects to
// `completed` first and then calls start() on fetch(), so that even a fetch that ends at once is
// heard.
PaymentsFetchDialog::PaymentsFetchDialog(const Json& queryParams, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("paymentsFetchDialog"));
    setWindowTitle(QStringLiteral("Preparing PDF Export"));
    setModal(true);
    auto c = new QVBoxLayout(this);
    c->addWidget(text(QStringLiteral("Preparing PDF Export"), this, true, 2));
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setRange(0, 0);  // runs without a value until a total is known
    bar_->setStyleSheet(QStringLiteral("QProgressBar { background: #EEEEEE; border: none; height: 6px; border-radius: 3px; }"
                                       "QProgressBar::chunk { background: #00AD30; border-radius: 3px; }"));
    c->addWidget(bar_);
    text_ = text(QStringLiteral("Fetching payments... 0"), this);
    text_->setObjectName(QStringLiteral("fetchProgress"));
    c->addWidget(text_);
    percent_ = text(QString(), this, false, -1, QStringLiteral("color: grey;"));
    percent_->hide();
    c->addWidget(percent_);
    cancel_ = new QPushButton(translation().cancel(), this);
    cancel_->setObjectName(QStringLiteral("cancelFetch"));
    cancel_->setFlat(true);
    cancel_->setStyleSheet(QStringLiteral("color: #F44336; font-weight: bold;"));
    c->addWidget(cancel_, 0, Qt::AlignRight);
    fetch_ = new UserPaymentsFetch(queryParams, this);
    connect(fetch_, &UserPaymentsFetch::progress, this, &PaymentsFetchDialog::onProgress);
    // The result goes out before the dialog closes, so handlers of `completed` run while it is
    // still open, and accept() is called on it after they return. A handler must therefore not
    // delete the dialog directly.
    connect(fetch_, &UserPaymentsFetch::finished, this, [this](const UserPaymentsFetch::Result& r) {
        Q_EMIT completed(r);
        accept();
    });
    // Cancel goes to the fetch and does not close the dialog itself. The dialog closes here only
    // on `finished`, so the listener hears of a cancelled run the same way as of a complete one,
    // through the result.
    connect(cancel_, &QPushButton::clicked, fetch_, &UserPaymentsFetch::cancel);
}

// The text names a total as soon as there is one, but the bar leaves its busy state only for a
// total of at least 1: a range of 0 to 0 is Qt's busy indicator, and the percentage divides by the
// total. With 100 fetched of 400 the line reads "100 / 400", the bar stands at 100 in 0 to 400 and
// the label shows 25%.
void PaymentsFetchDialog::onProgress(int count, std::optional<int64_t> total) {
    QString line = QStringLiteral("Fetching payments... %1").arg(count);
    if (total) line += QStringLiteral(" / %1").arg(*total);
    text_->setText(line);
    if (total && *total >= 1) {
        bar_->setRange(0, int(*total));
        // The count is capped at the total because QProgressBar ignores a value outside its range:
        // 405 of 400 would leave the bar at its former place instead of full.
        bar_->setValue(std::min<int>(count, int(*total)));
        percent_->setText(QString::number(100.0 * count / double(*total), 'f', 0) + QLatin1Char('%'));
        percent_->show();
    }
}

QString PaymentsFetchDialog::progressText() const { return text_->text(); }

// Builds the whole page but asks for no summary; that waits for the first show. The subtitle and
// the list's parameters are worked out in here, so they rely on the filter, user id and name
// having been set in the initializer list.
UserPaymentsReportResultsView::UserPaymentsReportResultsView(UserPaymentsReportFilter filter, std::optional<int64_t> userId,
                                                             std::optional<QString> userName, QWidget* parent)
    : QWidget(parent), filter_(std::move(filter)), userId_(userId), userName_(std::move(userName)) {
    setObjectName(QStringLiteral("userPaymentsReportResultsView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto refresh = reportRefreshButton(this);
    refresh->setToolTip(t.refresh());
    connect(refresh, &QToolButton::clicked, this, &UserPaymentsReportResultsView::handleRefresh);
    column->addWidget(boldReportBackBar(t.paymentsReportResults(), this, refresh));
    auto sub = text(subtitle(), this, false, -1, QStringLiteral("color: grey; padding: 0 16px 6px 16px;"));
    sub->setObjectName(QStringLiteral("subtitle"));
    column->addWidget(sub);
    summaryHost_ = new QVBoxLayout;
    summaryHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(summaryHost_);

    // Made before the options because they carry it in `listeners`; handleRefresh later signals
    // the list through this same object.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("payments/list"));
    o.httpMethod = HttpMethod::post;
    o.perPage = 10;
    o.loadingBehavior = LoadingBehavior::manual;
    o.headers = PaginateLaravel::apiHeaders();
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.emptyText = t.noPaymentsFound();
    o.listeners = {refresh_};
    o.insets = QMargins(12, 8, 12, 8);
    o.setExtraParams(queryParams());
    // A record that cannot be parsed gets a row of its own with the reason, so one bad payment
    // neither vanishes from the list nor stops the others from being shown. The builder captures
    // nothing and so does not depend on the view.
    o.itemBuilder = [](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto p = PaymentModel::fromJson(items.at(index), &why);
        if (!p) return unreadableRow(QStringLiteral("This payment could not be read"), why);
        // The rows read as the report's totals and its PDF do.
        return new SinglePaymentHistoryItem(*p, nullptr, PaymentDisplay::AmountForm::report);
    };
    o.emptyView = [] {
        auto box = new QWidget;
        auto v = new QVBoxLayout(box);
        auto icon = new QLabel(box);
        icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, QColor(0xBDBDBD), 64));
        v->addWidget(icon, 0, Qt::AlignHCenter);
        v->addWidget(new QLabel(translation().noPaymentsFound(), box), 0, Qt::AlignHCenter);
        auto hint = new QLabel(translation().tryDifferentFilters(), box);
        hint->setStyleSheet(QStringLiteral("color: grey;"));
        v->addWidget(hint, 0, Qt::AlignHCenter);
        return box;
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("paymentsList"));
    column->addWidget(list_, 1);

    auto bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("exportBar"));
    auto row = reportExportRow(bar);
    exportButton_ = addReportExportButton(row, bar, "exportPdf", QStringLiteral("Export PDF"), icons::Glyph::Document, 0xD32F2F);
    printButton_ = addReportExportButton(row, bar, "printUsb", QStringLiteral("Print USB"), icons::Glyph::Usb, 0x303F9F);
    for (QPushButton* b : {exportButton_, printButton_}) b->setMinimumHeight(52);
    connect(exportButton_, &QPushButton::clicked, this, &UserPaymentsReportResultsView::exportToPdf);
    connect(printButton_, &QPushButton::clicked, this, &UserPaymentsReportResultsView::printReport);
    column->addWidget(bar);
    // Gives the section its first state, so that summary_ is set before anything is loaded.
    buildSummary();
}

void UserPaymentsReportResultsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!admitted_) {
        admitted_ = true;
        if (!admitReportPage(this)) return;
    }
    // A widget gets a show event each time it is shown again, so started_ limits the automatic
    // load to one. Later loads come from the refresh and retry buttons.
    if (started_) return;
    started_ = true;
    loadSummary();
}

// No entity management, no current business and an unset flag all count as not using wallets.
bool UserPaymentsReportResultsView::usesEntityWallets() const {
    EntityManagement* entities = entitiesOf(this);
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    return business && business->enableEntityWallets.value_or(false);
}

// The list, the summary and the fetch for export and print all take their parameters from here,
// which keeps rows, totals and documents on the same selection. Without entity management the
// business id is passed as none.
Json UserPaymentsReportResultsView::queryParams() const {
    EntityManagement* entities = entitiesOf(this);
    return filter_.queryParams(entities ? entities->getCurrentBusinessID() : std::nullopt, userId_);
}

QString UserPaymentsReportResultsView::subtitle() const {
    const QString range = ReportFigures::day(filter_.dateRange.start) + QStringLiteral(" - ") + ReportFigures::day(filter_.dateRange.end);
    return userName_ ? *userName_ + QStringLiteral("  •  ") + range : range;
}

// List and summary are separate requests: the flag makes the list reload through its listener,
// while the totals need their own call.
void UserPaymentsReportResultsView::handleRefresh() {
    refresh_->setRefreshed(true);
    loadSummary();
}

// Every call starts a new generation, and callbacks of older ones return before they touch a
// field. If refresh is pressed while load 1 is waiting, the counter goes to 2 and the answers that
// captured 1 are dropped, however late they come.
void UserPaymentsReportResultsView::loadSummary() {
    const int generation = ++summaryGeneration_;
    // Kept for the whole load, so that the placeholders, the wallet request and the cards drawn at
    // the end agree even if the current business changes in between.
    walletsAtLoad_ = usesEntityWallets();
    loadingSummary_ = true;
    // Error, totals and balance are cleared before the redraw, so nothing of the former load can
    // appear beside a new result or survive a failure.
    summaryError_.clear();
    totalDeposits_ = totalDeductions_ = totalOrderPayments_ = 0;
    totalCount_ = 0;
    walletBalance_.reset();
    buildSummary();
    EntityManagement* entities = entitiesOf(this);
    const auto businessId = entities ? entities->getCurrentBusinessID() : std::nullopt;
    // Both answers are awaited together; a later load drops them.
    auto pending = std::make_shared<int>(walletsAtLoad_ && userId_ ? 2 : 1);
    QPointer<UserPaymentsReportResultsView> self(this);
    // Counts the answers down and redraws at the last. With a wallet request `pending` goes 2, 1,
    // 0, so whichever answer comes first changes nothing on screen; without one it starts at 1 and
    // the summary alone ends the load. Each callback of the current load must call this exactly
    // once, or the placeholders stay.
    const auto oneDone = [self, generation, pending] {
        if (!self || generation != self->summaryGeneration_) return;
        if (--*pending > 0) return;
        self->loadingSummary_ = false;
        self->buildSummary();
    };
    if (walletsAtLoad_ && userId_)
        fetchCustomerWallet(this, businessId, *userId_, [self, generation, oneDone](const std::optional<Wallet>& w) {
            // The check is needed here as well as in oneDone, because the balance is written
            // before oneDone runs and a stale answer would overwrite the newer one.
            if (!self || generation != self->summaryGeneration_) return;
            // No wallet is not an error: the balance stays unset, the wallet card is left out and
            // the totals are still shown.
            if (w) self->walletBalance_ = w->balance;
            oneDone();
        });
    ApiService(this).post(QStringLiteral("payments/summary"), queryParams(), [self, generation, oneDone](const ApiResponse& r) {
        if (!self || generation != self->summaryGeneration_) return;
        // The figures under "data" when the body wraps them; absent ones
        // count 0, but one that does not read fails the summary.
        const AnswerReader answer = AnswerReader::recordMaybeUnder(r, "data");
        // Starts as the verdict on the answer as a whole, and `real` can lower it for a single
        // figure. The two can therefore differ, which decides the error text below: the answer's
        // own error if it failed, the general unreadable text if only a figure did.
        bool readable = answer.ok();
        const auto real = [&answer, &readable](const char* k) {
            const Json& v = lenient::at(answer.value(), k);
            if (v.is_null()) return 0.0;
            const std::optional<double> x = realNumber(v);
            if (!x) readable = false;
            return x.value_or(0);
        };
        // All four figures go into locals first. If the count does not read, the three sums before
        // it are discarded too, instead of being shown as half a summary. After the first bad
        // figure the rest are not read.
        const double deposits = readable ? real("total_deposits") : 0;
        const double deductions = readable ? real("total_deductions") : 0;
        const double orderPayments = readable ? real("total_order_payments") : 0;
        const double count = readable ? real("total_count") : 0;
        if (readable) {
            self->totalDeposits_ = deposits;
            self->totalDeductions_ = deductions;
            self->totalOrderPayments_ = orderPayments;
            self->totalCount_ = int64_t(count);
        } else {
            // Shown as a failure with its retry, never as zero totals.
            self->summaryError_ = answer.ok() ? AnswerReader::unreadableText() : answer.errorText();
            qDebug().noquote() << QStringLiteral("Error fetching payments summary: ") + self->summaryError_;
        }
        oneDone();
    });
}

// Draws the section anew from the fields and replaces the old widget, so it can be called after
// any change of state. It sends no request.
void UserPaymentsReportResultsView::buildSummary() {
    // The retry button lives inside the old section, and its click leads here through loadSummary,
    // so deleting the section at once would destroy the button while its signal is still being
    // delivered. Until the deferred deletion happens the old section is hidden, or it would stand
    // beside the new one.
    if (summary_) {
        summary_->hide();
        summary_->deleteLater();
    }
    const auto& t = translation();
    summary_ = new QWidget(this);
    summary_->setObjectName(QStringLiteral("summarySection"));
    summary_->setAttribute(Qt::WA_StyledBackground);
    summary_->setStyleSheet(QStringLiteral("QWidget#summarySection { background: #FAFAFA; border-bottom: 1px solid #E0E0E0; }"));
    auto c = new QVBoxLayout(summary_);
    c->setContentsMargins(12, 10, 12, 10);
    const QString cur = reportCurrency(this);
    // The order of the cases matters. While loading, the totals are zero and would pass for an
    // empty result; a failed load leaves them at zero too, so the error must be tested before the
    // empty case or its retry button could be hidden.
    if (loadingSummary_) {
        auto row = new QHBoxLayout;
        for (int i = 0; i < (walletsAtLoad_ ? 2 : 1); ++i) {
            auto ph = text(t.loading(), summary_, false, 0, QStringLiteral("background: #EEEEEE; border-radius: 10px; color: grey;"));
            ph->setObjectName(QStringLiteral("summaryPlaceholder"));
            ph->setAlignment(Qt::AlignCenter);
            ph->setFixedHeight(80);
            row->addWidget(ph, 1);
        }
        c->addLayout(row);
    } else if (!summaryError_.isEmpty()) {
        auto row = new QHBoxLayout;
        auto l = text(t.errorLoadingData() + QStringLiteral(": ") + summaryError_, summary_, false, 0, QStringLiteral("color: #F44336;"));
        l->setObjectName(QStringLiteral("summaryError"));
        l->setWordWrap(true);
        row->addWidget(l, 1);
        auto retry = reportRetryButton(t.retry(), QStringLiteral("retrySummary"), summary_);
        connect(retry, &QPushButton::clicked, this, &UserPaymentsReportResultsView::loadSummary);
        row->addWidget(retry);
        c->addLayout(row);
    } else if (totalCount_ == 0 && !walletBalance_) {
        // The explicit hide also keeps the section out of sight when it is added to the layout
        // below, since Qt does not show a child that was hidden on purpose. A known wallet balance
        // keeps the section visible even with no payments.
        summary_->hide();
    } else {
        auto row = new QHBoxLayout;
        const auto card = [&](const char* name, const QColor& color, const QString& label, double amount, const QString& countLine) {
            auto w = new QWidget(summary_);
            w->setObjectName(QLatin1String(name));
            w->setAttribute(Qt::WA_StyledBackground);
            // The name serves both as object name and as selector, which limits the border to the
            // card; a plain QWidget rule would also frame the labels inside it.
            w->setStyleSheet(QStringLiteral("QWidget#%1 { background: palette(base); border: 1px solid %2; border-radius: 10px; }")
                                 .arg(QLatin1String(name), color.name()));
            auto v = new QVBoxLayout(w);
            v->addWidget(text(label, w, false, 0, QStringLiteral("color: %1;").arg(color.name())));
            auto value = text(ReportFigures::money(amount, cur), w, true, 4);
            value->setObjectName(QStringLiteral("value"));
            v->addWidget(value);
            if (!countLine.isEmpty()) v->addWidget(text(countLine, w, false, -1, QStringLiteral("color: grey;")));
            row->addWidget(w, 1);
        };
        // The total is a plain sum of the three figures, with deductions added and not subtracted:
        // deposits of 500, deductions of 120 and order payments of 80 show 700. It tells how much
        // was recorded, not a balance.
        card("totalCard", QColor(0x00AD30), t.total(), totalDeposits_ + totalDeductions_ + totalOrderPayments_,
             QStringLiteral("%1 ").arg(totalCount_) + t.payments().toLower());
        // The sign picks the color: a balance of 0 or more is green, -50 is red.
        if (walletsAtLoad_ && walletBalance_)
            card("walletCard", *walletBalance_ >= 0 ? QColor(0x00AD30) : QColor(0xF44336), QStringLiteral("Wallet Balance"), *walletBalance_, {});
        c->addLayout(row);
        if (walletsAtLoad_ && totalCount_ > 0) {
            auto mini = new QHBoxLayout;
            const auto stat = [&](const char* name, const QString& label, double amount, const QString& color) {
                // A kind without a positive amount takes no column, so deposits of 500, deductions
                // of 0 and order payments of 80 give two columns that share the width.
                if (amount <= 0) return;
                auto v = new QVBoxLayout;
                v->addWidget(text(label, summary_, false, -2, QStringLiteral("color: grey;")));
                auto value = text(ReportFigures::money(amount, cur), summary_, true, 0, QStringLiteral("color: %1;").arg(color));
                value->setObjectName(QLatin1String(name));
                v->addWidget(value);
                mini->addLayout(v, 1);
            };
            stat("miniDeposits", t.deposits(), totalDeposits_, QStringLiteral("#00AD30"));
            stat("miniDeductions", t.deductions(), totalDeductions_, QStringLiteral("#F44336"));
            stat("miniOrderPayments", t.orderPayments(), totalOrderPayments_, QStringLiteral("#2196F3"));
            c->addLayout(mini);
        }
    }
    summaryHost_->addWidget(summary_);
}

// Export and print lock each other out, as both use the one dialog_ pointer. Each way out of their
// callbacks must end in setProcessing(false), or both buttons stay disabled.
void UserPaymentsReportResultsView::setProcessing(bool on) {
    processing_ = on;
    const auto& t = translation();
    exportButton_->setEnabled(!on);
    printButton_->setEnabled(!on);
    exportButton_->setText(on ? t.processing() : QStringLiteral("Export PDF"));
    printButton_->setText(on ? t.processing() : QStringLiteral("Print USB"));
}

// The list loads its rows in pages of 10, so a document cannot be built from what is on screen;
// this runs a separate fetch and hands its result to `done`. It returns at once, and `done` runs
// later, also for a failed or cancelled fetch, so callers must look at those flags before they use
// the payments.
void UserPaymentsReportResultsView::fetchEverything(std::function<void(const UserPaymentsFetch::Result&)> done) {
    dialog_ = new PaymentsFetchDialog(queryParams(), this);
    QPointer<UserPaymentsReportResultsView> self(this);
    QPointer<PaymentsFetchDialog> dialog(dialog_);
    connect(dialog_, &PaymentsFetchDialog::completed, this, [self, dialog, done](const UserPaymentsFetch::Result& r) {
        // Deferred because the dialog is still emitting `completed` and calls accept() on itself
        // afterwards. dialog_ is cleared before `done` runs, so the view no longer points to a
        // dialog about to go.
        if (dialog) dialog->deleteLater();
        if (self) self->dialog_ = nullptr;
        if (self) done(r);
    });
    // open() shows the dialog window-modal and returns without waiting, unlike exec(), so the
    // fetch can be started on the next line.
    dialog_->open();
    dialog_->fetch()->start();
}

void UserPaymentsReportResultsView::exportToPdf() {
    if (processing_) return;
    setProcessing(true);
    QPointer<UserPaymentsReportResultsView> self(this);
    fetchEverything([self](const UserPaymentsFetch::Result& r) {
        if (!self) return;
        // A fetch that missed a page writes no file: it would pass for whole.
        if (r.cancelled || r.failed) {
            CommunicationServices::showErrorToast(translation().errorExportingReport());
            self->setProcessing(false);
            return;
        }
        // Totals and sections are worked out from the payments just fetched, not taken from the
        // summary cards, which may stem from an earlier load. The figures in the file thus match
        // the payments it lists.
        const PaymentsSplit split = PaymentsSplit::of(r.payments);
        UserPaymentsReportExportService::Input in;
        // The wallet balance is the one figure here that the fetch does not supply: it comes from
        // the last summary load and is passed as 0 when unset.
        in.summary = {{"summary",
                       {{"total_deposits", split.depositsTotal},
                        {"total_deductions", split.deductionsTotal},
                        {"total_order_payments", split.orderPaymentsTotal},
                        {"highest_deposit", split.highestDeposit},
                        {"current_wallet_balance", self->walletBalance_.value_or(0)}}}};
        in.dateRange = self->filter_.dateRange;
        in.deductions = split.paidDeductions;
        in.deposits = split.paidDeposits;
        in.orderPayments = split.paidOrderPayments;
        in.payments = r.payments;
        in.customerName = self->userName_;
        in.businessName = reportBusinessName(self);
        in.currency = reportCurrency(self);
        in.logo = ReportDocumentFrame::loadLogo();
        in.now = QDateTime::currentDateTime();
        // The export reports its outcome as a return value, so the buttons can be released
        // straight after the toast.
        if (UserPaymentsReportExportService::exportToPdf(in))
            CommunicationServices::showSuccessToast(translation().reportExportedSuccessfully());
        else
            CommunicationServices::showErrorToast(translation().errorExportingReport());
        self->setProcessing(false);
    });
}

// Differs from the export in two ways: an empty result is not printed, and the buttons are
// released by the print service's callback instead of at the end of this one.
void UserPaymentsReportResultsView::printReport() {
    if (processing_) return;
    setProcessing(true);
    QPointer<UserPaymentsReportResultsView> self(this);
    fetchEverything([self](const UserPaymentsFetch::Result& r) {
        if (!self) return;
        // Tested before the empty case, because a failed fetch can also come back without payments
        // and would then be reported as if there were none.
        if (r.failed) {
            // Never a printout missing some payments.
            CommunicationServices::showErrorToast(translation().printingFailed());
            self->setProcessing(false);
            return;
        }
        // A cancelled fetch is stopped here even if some payments had already arrived, so a
        // partial list is not printed.
        if (r.cancelled || r.payments.isEmpty()) {
            CommunicationServices::showInfoToast(translation().noPaymentsFound());
            self->setProcessing(false);
            return;
        }
        const PaymentsSplit split = PaymentsSplit::of(r.payments);
        UserPaymentsPrintInput in;
        in.businessName = reportBusinessName(self);
        in.currency = reportCurrency(self);
        in.dateRange = self->filter_.dateRange;
        in.employee = self->filter_.employee;
        for (const PaymentModel& p : r.payments) in.payments.append(PaymentPrintLine::fromPayment(p));
        in.deductionsTotal = split.deductionsTotal;
        in.depositsTotal = split.depositsTotal;
        in.orderPaymentsTotal = split.orderPaymentsTotal;
        in.customerName = self->userName_;
        // Handed over as an optional, so the print service can tell an unknown balance from a
        // balance of 0.
        in.walletBalance = self->walletBalance_;
        // The buttons stay locked until the service calls back, which keeps a second job from
        // being started from this page meanwhile. The outcome it passes is not used here, and
        // `self` is checked again because the page may have been closed during printing.
        UserPaymentsReportPrintService::instance().printReport(self, in, [self](bool) {
            if (self) self->setProcessing(false);
        });
    });
}

}  // namespace app

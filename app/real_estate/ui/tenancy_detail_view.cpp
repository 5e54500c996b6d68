/*
 * Loads one tenancy and shows it as a header card, its invoices and a button to end it. What is on
 * screen follows from loading_, error_ and tenancy_: _fetchTenancy() changes them, and rebuild()
 * then replaces the whole area under the back bar. A successful termination fetches again, so the
 * new status comes from the back end and is not set here. Widgets in the body live only until the
 * next rebuild, and late answers have to allow for that.
 */
#include "real_estate/ui/tenancy_detail_view.h"

#include "real_estate/ui/invoice_detail_view.h"
#include "real_estate/ui/real_estate_ui_kit.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/loading_widget.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace real_estate;

namespace {

// A missing status equals neither word and ends up grey, as does "terminated".
QColor tdTenancyColour(const std::optional<QString>& s) {
    if (s == QStringLiteral("active")) return toneColor(Tone::green);
    if (s == QStringLiteral("overdue")) return toneColor(Tone::red);
    return toneColor(Tone::grey);
}

// A missing status, or one other than these two, is red, so an unpaid invoice needs no word of its
// own here.
QColor tdInvoiceColour(const std::optional<QString>& s) {
    if (s == QStringLiteral("paid")) return toneColor(Tone::green);
    if (s == QStringLiteral("partially_paid")) return toneColor(Tone::orange);
    return toneColor(Tone::red);
}

// The style is bound to the object name because QLabel is also a QFrame and would otherwise take
// the border too. The name goes straight into the selector, so it must be usable there as an
// identifier.
QWidget* tdWhiteCard(QWidget* parent, const QString& name) {
    auto card = new QFrame(parent);
    card->setObjectName(name);
    card->setStyleSheet(QStringLiteral("QFrame#%1{background:palette(base);border-radius:16px;border:1px solid #E0E0E0;}").arg(name));
    return card;
}

}  // namespace

TenancyDetailView::TenancyDetailView(int64_t tenancyId, QWidget* parent)
    : QWidget(parent), id_(tenancyId), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("tenancyDetailView"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Tenancy Details");
    bar.showNotifications = true;
    column_->addWidget(new BackBar(bar, this));
    // Comes last because its first rebuild() adds the body to column_, which has to land below the
    // bar.
    _fetchTenancy();
}

void TenancyDetailView::_fetchTenancy() {
    loading_ = true;
    error_.reset();
    rebuild();
    // A fetch takes the next number, and its answer is used only while that number is the latest.
    // If fetch 2 starts while fetch 1 is still out, answer 1 arrives with mine = 1 against
    // generation_ = 2 and is dropped.
    const quint64 mine = ++generation_;
    QPointer<TenancyDetailView> self(this);
    ApiService(this).get(QStringLiteral("tenancies/") + QString::number(id_), [self, mine](const ApiResponse& r) {
        if (!self || mine != self->generation_) return;
        self->loading_ = false;
        // A successful status is not enough: the answer must also carry data and must not say
        // success false. Data that does not convert to a tenancy is an error as well. On failure
        // an earlier tenancy_ is kept, but rebuild() puts the error first.
        if (r.succeeded() && r.hasData() && !r.saysSuccessFalse()) {
            if (auto t = TenancyModel::fromJson(r.data())) self->tenancy_ = std::move(*t);
            else self->error_ = QStringLiteral("Failed to load tenancy");
        } else {
            self->error_ = r.messageToShow(QStringLiteral("Failed to load tenancy"));
        }
        self->rebuild();
    });
}

void TenancyDetailView::rebuild() {
    // deleteLater() and not delete: a retry from the error view calls _fetchTenancy() and so gets
    // here from inside the old body's own handler, which must stay alive until it returns.
    if (body_) body_->deleteLater();
    // The old button goes with the old body, so the pointer is cleared before the answer to a
    // termination can use it. It stays null in the loading, error and terminated cases.
    terminate_ = nullptr;
    if (loading_) {
        body_ = new LoadingWidget(this);
    } else if (error_ || !tenancy_) {
        body_ = errorView(error_.value_or(QStringLiteral("Failed to load tenancy")), [this] { _fetchTenancy(); }, this);
    } else {
        auto scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto inner = new QWidget;
        inner->setObjectName(QStringLiteral("tenancyBody"));
        auto c = new QVBoxLayout(inner);
        c->setContentsMargins(16, 16, 16, 24);
        c->setSpacing(16);
        c->addWidget(_buildTenancyHeader(inner));
        c->addWidget(_buildInvoicesSection(inner));
        // A missing status also counts as not terminated, so the button is offered.
        if (tenancy_->status != QStringLiteral("terminated")) {
            terminate_ = new QPushButton(icons::icon(icons::Glyph::Close, toneColor(Tone::red), 18),
                                         QStringLiteral("Terminate Tenancy"), inner);
            terminate_->setObjectName(QStringLiteral("terminateTenancyButton"));
            terminate_->setMinimumHeight(44);
            terminate_->setStyleSheet(QStringLiteral("QPushButton{color:#F44336;border:1px solid #F44336;border-radius:8px;"
                                                     "background:transparent;} QPushButton:disabled{color:#BDBDBD;border-color:#BDBDBD;}"));
            // A rebuild while a termination is under way must not bring back a usable button.
            terminate_->setEnabled(!terminating_);
            connect(terminate_, &QPushButton::clicked, this, &TenancyDetailView::_terminateTenancy);
            c->addWidget(terminate_);
        }
        c->addStretch(1);
        scroll->setWidget(inner);
        body_ = scroll;
    }
    column_->addWidget(body_, 1);
}

QWidget* TenancyDetailView::_buildTenancyHeader(QWidget* parent) {
    const TenancyModel& t = *tenancy_;
    auto card = tdWhiteCard(parent, QStringLiteral("tenancyHeader"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(4);
    auto top = new QHBoxLayout;
    auto names = new QVBoxLayout;
    auto name = textLabel(t.tenantName(), 18, true, {}, card);
    name->setObjectName(QStringLiteral("tenantName"));
    names->addWidget(name);
    names->addWidget(textLabel(t.placeLine(), 0, false, QColor(0x75, 0x75, 0x75), card));
    top->addLayout(names, 1);
    top->addWidget(statusChip(t.statusLabel().toUpper(), tdTenancyColour(t.status), card), 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(8);
    // A missing rent is shown as 0, and further down a missing payment day as day 1, while a
    // missing end date, deposit or balance leaves its row out.
    column->addWidget(infoRow(QStringLiteral("Rent"), shopMoney(t.agreedRent.value_or(0)) + QStringLiteral(" per month"), false, false, card));
    column->addWidget(infoRow(QStringLiteral("Start Date"), t.startDate ? shownDate(*t.startDate) : QStringLiteral("N/A"), false, false, card));
    if (t.endDate) column->addWidget(infoRow(QStringLiteral("End Date"), shownDate(*t.endDate), false, false, card));
    column->addWidget(infoRow(QStringLiteral("Payment Day"),
                              QStringLiteral("Day %1 of month").arg(t.paymentDay.value_or(1)), false, false, card));
    if (t.depositAmount.value_or(0) > 0) column->addWidget(infoRow(QStringLiteral("Deposit"), shopMoney(t.depositAmount), false, false, card));
    // A balance of 0 still gets its row, unlike a deposit of 0; the flag is set only above 0.
    if (t.outstandingBalance)
        column->addWidget(infoRow(QStringLiteral("Outstanding Balance"), shopMoney(t.outstandingBalance), false,
                                  *t.outstandingBalance > 0, card));
    return card;
}

QWidget* TenancyDetailView::_buildInvoicesSection(QWidget* parent) {
    auto w = new QWidget(parent);
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // A missing list and an empty one both give 0, so the loop below dereferences the list only
    // when it exists.
    const int count = tenancy_->tenancyInvoices ? int(tenancy_->tenancyInvoices->size()) : 0;
    auto title = textLabel(QStringLiteral("Invoices (%1)").arg(count), 15, true, {}, w);
    title->setObjectName(QStringLiteral("invoicesTitle"));
    column->addWidget(title);
    if (count == 0) column->addWidget(emptyView(icons::Glyph::Receipt, QStringLiteral("No invoices yet"), w));
    else
        for (const TenancyInvoiceModel& i : *tenancy_->tenancyInvoices) column->addWidget(_buildInvoiceCard(i, w));
    return w;
}

QWidget* TenancyDetailView::_buildInvoiceCard(const TenancyInvoiceModel& invoice, QWidget* parent) {
    const QColor colour = tdInvoiceColour(invoice.status);
    // An invoice without an id gets 0. The local copy lets the click handler work without a
    // reference to the model, which a reload replaces.
    const int64_t id = invoice.id.value_or(0);
    QPointer<TenancyDetailView> self(this);
    auto card = new RowCard(colour, [self, id] {
        // The tenancy is not reloaded when the invoice closes.
        if (self) NavigationService::push(self, new InvoiceDetailView(id));
    }, parent);
    card->setObjectName(QStringLiteral("rowCard"));
    card->setProperty("recordId", qlonglong(id));
    auto line = new QHBoxLayout;
    line->addWidget(iconLabel(icons::Glyph::Receipt, colour, 28, card));
    auto texts = new QVBoxLayout;
    texts->addWidget(textLabel(shownDate(invoice.periodStart.value_or(QString())) + QStringLiteral(" - ") +
                                   shownDate(invoice.periodEnd.value_or(QString())),
                               0, true, {}, card));
    texts->addWidget(textLabel(QStringLiteral("Amount: ") + shopMoney(invoice.amount.value_or(0)) + QStringLiteral("   Paid: ") +
                                   shopMoney(invoice.amountPaid.value_or(0)),
                               0, false, QColor(0x75, 0x75, 0x75), card));
    line->addLayout(texts, 1);
    // "partially_paid" becomes "PARTIALLY PAID". value_or() returns a copy here, so replace()
    // leaves the model as it is.
    line->addWidget(statusChip(invoice.status.value_or(QString()).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper(), colour, card));
    line->addWidget(iconLabel(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 18, card));
    card->column()->addLayout(line);
    return card;
}

void TenancyDetailView::_terminateTenancy() {
    // One termination per confirmed press: the button waits for the answer.
    if (terminating_) return;
    CustomDialogBoxOptions o;
    o.text = QStringLiteral("Are you sure you want to terminate this tenancy?");
    o.points = {QStringLiteral("The property unit will be marked as vacant"), QStringLiteral("End date will be set to today")};
    o.showButton = true;
    o.buttonText = QStringLiteral("Terminate");
    QPointer<TenancyDetailView> self(this);
    DialogService::showMessage(this, o, [self](const QVariant& answer) {
        // Checked again because terminating_ is set only after the answer: two dialogs opened
        // before that would otherwise send two requests. An invalid answer converts to false and
        // counts as no.
        if (!self || !answer.toBool() || self->terminating_) return;
        self->terminating_ = true;
        if (self->terminate_) self->terminate_->setEnabled(false);
        ApiService(self).post(QStringLiteral("tenancies/%1/terminate").arg(self->id_), [self](const ApiResponse& r) {
            if (!self) return;
            self->terminating_ = false;
            // The pointer is tested anew, since a rebuild may have replaced or removed the button
            // during the request. After a failure it can be pressed again.
            if (self->terminate_) self->terminate_->setEnabled(true);
            if (r.succeeded()) {
                CommunicationServices::showSuccessToast(QStringLiteral("Tenancy terminated successfully"));
                self->_fetchTenancy();
            } else {
                CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to terminate tenancy")));
            }
        });
    });
}

}  // namespace app

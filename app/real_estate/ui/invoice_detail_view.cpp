/*
 * Loads one tenancy invoice by id and shows its amounts and payments, with a button for recording
 * another payment. _fetchInvoice() sets loading_, error_ and invoice_, and rebuild() replaces the
 * whole body to match them: a loader, an error with a way to reload, or the invoice. The _build
 * methods dereference invoice_ and may run only in that last state. A recorded payment leads back
 * to _fetchInvoice(), so the figures shown come from the back end and are not adjusted locally.
 */
#include "real_estate/ui/invoice_detail_view.h"

#include "services_and_utils/payment_status.h"

#include "widgets/floating_buttons.h"
#include "real_estate/ui/real_estate_ui_kit.h"
#include "real_estate/ui/record_payment_view.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/loading_widget.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace real_estate;

namespace {

// An absent status equals neither string, so it turns red together with unpaid and unknown ones.
QColor idInvoiceColour(const std::optional<QString>& s) {
    if (s == QStringLiteral("paid")) return toneColor(Tone::green);
    if (s == QStringLiteral("partially_paid")) return toneColor(Tone::orange);
    return toneColor(Tone::red);
}

QColor idPaymentColour(const std::optional<QString>& s) {
    return PaymentStatus::isPaid(s) ? toneColor(Tone::green) : toneColor(Tone::orange);
}

// A missing end of the period leaves its side of the dash empty, so a period with only a start
// reads as the date followed by " - ".
QString idDateOrEmpty(const std::optional<QString>& d) { return d ? shownDate(*d) : QString(); }

}  // namespace

InvoiceDetailView::InvoiceDetailView(int64_t invoiceId, QWidget* parent)
    : QWidget(parent), id_(invoiceId), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("invoiceDetailView"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Invoice Details");
    bar.showNotifications = true;
    column_->addWidget(new BackBar(bar, this));
    // Has to exist before _fetchInvoice() below, since rebuild() uses it at once.
    fabs_ = new FloatingButtonColumn(this);
    QPointer<InvoiceDetailView> self(this);
    fabs_->add(QStringLiteral("recordPaymentButton"), QStringLiteral("Record Payment"), icons::Glyph::Payments,
               toneColor(Tone::green), [self] { if (self) self->_navigateToRecordPayment(); });
    fabs_->hide();
    _fetchInvoice();
}

// invoice_ keeps its last value during a reload and after a failed one, so its presence alone is
// not enough; the loading and error states have to be ruled out too. The test for invoice_ must
// come before the call on it.
bool InvoiceDetailView::offersRecordPayment() const { return !loading_ && !error_ && invoice_ && invoice_->canRecordPayment(); }

void InvoiceDetailView::_fetchInvoice() {
    loading_ = true;
    error_.reset();
    // Shows the loader and hides the payment button before the request goes out.
    rebuild();
    // Numbers this request. If a second fetch starts while the first is under way, generation_
    // becomes 2, and the first reply, holding 1, is dropped even if it arrives last.
    const quint64 mine = ++generation_;
    QPointer<InvoiceDetailView> self(this);
    ApiService(this).get(QStringLiteral("tenancy-invoices/") + QString::number(id_), [self, mine](const ApiResponse& r) {
        if (!self || mine != self->generation_) return;
        self->loading_ = false;
        // A reply counts as loaded only if the request succeeded, it carries data and its body
        // does not report failure.
        if (r.succeeded() && r.hasData() && !r.saysSuccessFalse()) {
            // Data that cannot be read as an invoice becomes an error, not a half-filled page.
            // invoice_ is then left unchanged, but rebuild() looks at error_ first.
            if (auto i = TenancyInvoiceModel::fromJson(r.data())) self->invoice_ = std::move(*i);
            else self->error_ = QStringLiteral("Failed to load invoice");
        } else {
            self->error_ = r.messageToShow(QStringLiteral("Failed to load invoice"));
        }
        self->rebuild();
    });
}

void InvoiceDetailView::rebuild() {
    // Deleted later, not at once, because the reload callback of the error view leads here while
    // that view may still be handling the click.
    if (body_) body_->deleteLater();
    if (loading_) {
        // Tested first, so a reload shows the loader even when an older invoice is still held.
        body_ = new LoadingWidget(this);
    } else if (error_ || !invoice_) {
        body_ = errorView(error_.value_or(QStringLiteral("Failed to load invoice")), [this] { _fetchInvoice(); }, this);
    } else {
        auto scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto inner = new QWidget;
        inner->setObjectName(QStringLiteral("invoiceBody"));
        auto c = new QVBoxLayout(inner);
        // The larger bottom margin gives the last payment card room to scroll up from under the
        // floating button.
        c->setContentsMargins(16, 16, 16, 96);
        c->setSpacing(16);
        c->addWidget(_buildInvoiceHeader(inner));
        c->addWidget(_buildPaymentsSection(inner));
        c->addStretch(1);
        scroll->setWidget(inner);
        body_ = scroll;
    }
    column_->addWidget(body_, 1);
    // Decided anew on each rebuild, as a reload can change whether the invoice still accepts a
    // payment.
    fabs_->setVisible(offersRecordPayment());
    // The new body is a younger sibling and would lie above the button, so the button is raised
    // after the body has been added.
    fabs_->raise();
    fabs_->place();
}

QWidget* InvoiceDetailView::_buildInvoiceHeader(QWidget* parent) {
    const TenancyInvoiceModel& i = *invoice_;
    auto card = new QFrame(parent);
    card->setObjectName(QStringLiteral("invoiceHeader"));
    card->setStyleSheet(QStringLiteral("QFrame#invoiceHeader{background:palette(base);border-radius:16px;border:1px solid #E0E0E0;}"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(4);
    auto top = new QHBoxLayout;
    auto names = new QVBoxLayout;
    // Falls back to the id the view was opened with when the reply has none.
    names->addWidget(textLabel(QStringLiteral("Invoice #") + QString::number(i.id.value_or(id_)), 18, true, {}, card));
    names->addWidget(textLabel(i.placeLine(), 0, false, QColor(0x75, 0x75, 0x75), card));
    top->addLayout(names, 1);
    auto badge = new QLabel(i.statusLabel().toUpper(), card);
    badge->setObjectName(QStringLiteral("invoiceBadge"));
    badge->setStyleSheet(QStringLiteral("color:white;background:%1;border-radius:10px;padding:3px 10px;font-weight:bold;")
                             .arg(idInvoiceColour(i.status).name()));
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(8);
    // The name sits three levels down and each may be missing, so each is tested before the next
    // is read.
    const QString tenant = i.tenancy && i.tenancy->user && i.tenancy->user->name ? *i.tenancy->user->name : QStringLiteral("N/A");
    column->addWidget(infoRow(QStringLiteral("Tenant"), tenant, false, false, card));
    column->addWidget(infoRow(QStringLiteral("Period"), idDateOrEmpty(i.periodStart) + QStringLiteral(" - ") + idDateOrEmpty(i.periodEnd),
                              false, false, card));
    column->addWidget(infoRow(QStringLiteral("Due Date"), i.dueDate ? shownDate(*i.dueDate) : QStringLiteral("N/A"), false, false, card));
    auto divider = new QFrame(card);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
    column->addWidget(divider);
    column->addWidget(infoRow(QStringLiteral("Total Amount"), shopMoney(i.amount), true, false, card));
    column->addWidget(infoRow(QStringLiteral("Amount Paid"), shopMoney(i.amountPaid), false, false, card));
    // The last flag marks money still owed: a balance of 150000 sets it, while 0 or an absent
    // balance does not.
    column->addWidget(infoRow(QStringLiteral("Remaining"), shopMoney(i.remainingBalance), false, i.remainingBalance.value_or(0) > 0, card));
    return card;
}

QWidget* InvoiceDetailView::_buildPaymentsSection(QWidget* parent) {
    auto w = new QWidget(parent);
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // A missing payment list counts as an empty one. The loop below relies on this, as it
    // dereferences the list only when the count is above zero.
    const int count = invoice_->payments ? int(invoice_->payments->size()) : 0;
    auto title = textLabel(QStringLiteral("Payments (%1)").arg(count), 15, true, {}, w);
    title->setObjectName(QStringLiteral("paymentsTitle"));
    column->addWidget(title);
    if (count == 0) column->addWidget(emptyView(icons::Glyph::Payments, QStringLiteral("No payments recorded yet"), w));
    else
        for (const InvoicePayment& p : *invoice_->payments) column->addWidget(_buildPaymentCard(p, w));
    return w;
}

QWidget* InvoiceDetailView::_buildPaymentCard(const InvoicePayment& p, QWidget* parent) {
    // One colour for the card, the icon and the status chip, so they cannot disagree.
    const QColor colour = idPaymentColour(p.status);
    auto card = new RowCard(colour, {}, parent);
    card->setObjectName(QStringLiteral("paymentCard"));
    auto top = new QHBoxLayout;
    top->addWidget(iconLabel(icons::Glyph::Payments, colour, 28, card));
    auto texts = new QVBoxLayout;
    auto amount = textLabel(shopMoney(p.amount), 16, true, {}, card);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    texts->addWidget(amount);
    auto method = textLabel(p.paymentMethod && p.paymentMethod->name ? *p.paymentMethod->name : QStringLiteral("Unknown Method"), 0,
                            false, QColor(0x75, 0x75, 0x75), card);
    method->setObjectName(QStringLiteral("paymentMethod"));
    texts->addWidget(method);
    top->addLayout(texts, 1);
    // A payment without a status gets a chip with empty text.
    top->addWidget(statusChip(p.status.value_or(QString()).toUpper(), colour, card), 0, Qt::AlignTop);
    card->column()->addLayout(top);
    // The label is rich text, so both parts are escaped; a payer entered as "A <B>" would
    // otherwise lose the part read as a tag. Passing both to a single arg() call also keeps a "%2"
    // inside a value from being replaced. The "detail" property holds the same line as plain,
    // unescaped text.
    auto detail = [&](const QString& label, const QString& value) {
        auto l = new QLabel(QStringLiteral("<span style='color:#9E9E9E;font-size:9pt'>%1: </span>%2")
                                .arg(label.toHtmlEscaped(), value.toHtmlEscaped()),
                            card);
        l->setObjectName(QStringLiteral("paymentDetail"));
        l->setProperty("detail", label + QStringLiteral(": ") + value);
        l->setTextFormat(Qt::RichText);
        card->column()->addWidget(l);
    };
    // Reference, payer and note get a row only when present, while the date row is always there
    // and shows "N/A" if need be.
    if (p.paymentReference) detail(QStringLiteral("Reference"), *p.paymentReference);
    if (p.payerName) detail(QStringLiteral("Payer"), *p.payerName);
    if (const auto note = p.metadataReference()) detail(QStringLiteral("Note"), *note);
    detail(QStringLiteral("Date"), p.createdAt ? shownDate(*p.createdAt, true) : QStringLiteral("N/A"));
    return card;
}

void InvoiceDetailView::_navigateToRecordPayment() {
    // The balance and phone number handed over come from the loaded invoice, so there is nothing
    // to open without one.
    if (!invoice_) return;
    QPointer<InvoiceDetailView> self(this);
    NavigationService::push(this, new RecordPaymentView(id_, invoice_->remainingBalance, invoice_->tenantPhone()),
                            [self](const QVariant& r) {
                                // Reloads only when the payment view closes with true; closing it
                                // in another way keeps the page as it is.
                                if (self && r.toBool()) self->_fetchInvoice();
                            });
}

}  // namespace app

/*
 * Configures the generic detail view for an invoice: overview, item lines, a payments tab, an
 * overdue badge and a payment button in the foot. The config is mostly callbacks that receive the
 * loaded record and cast it to an invoice. Recording a payment opens a dialog, ties the view's
 * busy state to its sending and loads the record again when an answer comes. The paid and balance
 * figures are therefore taken from the record and not worked out here.
 */
#include "procurement/invoices/procurement_invoice_detail_view.h"

#include "procurement/invoices/record_invoice_payment_dialog.h"
#include "procurement/models/document_view_rules.h"
#include "procurement/models/procurement_status.h"
#include "procurement/widgets/sales_document_detail.h"
#include "procurement/widgets/sales_document_overview.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/page_names.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace procurement_invoice_detail_view_cpp {

using Record = GenericProcurementDetailView::Record;
using Json = nlohmann::ordered_json;

// The cast is unchecked: it holds because invoiceConfig() asks for ProcurementInvoice records. `r`
// must not be null.
const ProcurementInvoice& invoiceOf(const Record& r) { return static_cast<const ProcurementInvoice&>(*r); }

QWidget* paymentsTab(const ProcurementInvoice& inv) {
    // A missing list is treated as an empty one, so both show the notice.
    const QList<Json> payments = inv.payments.value_or(QList<Json>{});
    if (payments.isEmpty()) {
        auto w = new QWidget;
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        v->addWidget(look::iconLabel(icons::Glyph::Payments, look::argb(0xFFBDBDBD), 64, w), 0, Qt::AlignHCenter);
        auto t = look::text(QStringLiteral("No payments recorded"), 11, 400, look::argb(look::kGrey), w);
        t->setObjectName(QStringLiteral("noPayments"));
        v->addWidget(t, 0, Qt::AlignHCenter);
        v->addStretch(1);
        return w;
    }
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto v = new QVBoxLayout(body);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(10);
    const QColor green = look::argb(look::kGreen);
    for (const Json& p : payments) {
        auto card = look::plainCard(body);
        card->setObjectName(QStringLiteral("paymentCard"));
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(14, 10, 14, 10);
        h->setSpacing(12);
        auto disc = look::iconLabel(icons::Glyph::Payments, green, 22, card);
        // With the radius of 20 below, a 40 by 40 label gets a round background; the two sizes go
        // together.
        disc->setFixedSize(40, 40);
        disc->setAlignment(Qt::AlignCenter);
        disc->setStyleSheet(QStringLiteral("background:%1; border-radius:20px;").arg(look::css(look::withAlpha(green, 0.12))));
        h->addWidget(disc);
        auto texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto title = look::text(ProcurementInvoiceDetailView::paymentTitle(p, inv.currency), 12, 700, QColor(), card);
        title->setObjectName(QStringLiteral("paymentTitle"));
        texts->addWidget(title);
        // Empty when a payment has no notes, reference or creation time; the label is then left
        // out and adds no blank line.
        const QString sub = ProcurementInvoiceDetailView::paymentSubtitle(p);
        if (!sub.isEmpty()) {
            auto s = look::text(sub, 9, 400, look::argb(look::kGrey), card);
            s->setObjectName(QStringLiteral("paymentSubtitle"));
            // Notes are free text: as plain text, angle brackets in them are shown as typed and
            // not read as markup.
            s->setTextFormat(Qt::PlainText);
            s->setWordWrap(true);
            texts->addWidget(s);
        }
        h->addLayout(texts, 1);
        v->addWidget(card);
    }
    v->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

GenericProcurementDetailView::Config invoiceConfig(int64_t id, std::function<QDateTime()> now) {
    auto c = GenericProcurementDetailView::Config::forRecord<ProcurementInvoice>(ProcurementDocType::invoice, id);
    c.title = QStringLiteral("Invoice");
    c.notFoundText = QStringLiteral("Not found");
    c.rejectTitle = QStringLiteral("Reject");
    c.rejectHint = QStringLiteral("Reason...");
    c.advance = nullptr;  // no step of its own: payments move it on
    c.headerBadges = [now](const Record& r) {
        // The clock is read each time the badges are built, not once at opening, so an invoice
        // left open can turn overdue at a later rebuild.
        return invoiceOf(r).isOverdue(now()) ? QStringList{QStringLiteral("overdue")} : QStringList{};
    };
    c.overviewBuilder = [](const Record& r) {
        const auto& inv = invoiceOf(r);
        SalesDocumentOverview o;
        o.row(QStringLiteral("Reference"), inv.referenceNumber);
        // An absent status stays absent: displayName() is called only when there is a value to
        // dereference.
        o.row(QStringLiteral("Status"), inv.status ? std::optional<QString>(ProcurementStatus::displayName(*inv.status)) : std::nullopt);
        o.customerRow(inv.customerName(), inv.customerId);
        o.dateRow(QStringLiteral("Invoice Date"), inv.invoiceDate);
        o.dateRow(QStringLiteral("Due Date"), inv.dueDate);
        o.row(QStringLiteral("Payment Terms"), inv.paymentTerms);
        o.row(QStringLiteral("Currency"), inv.currency);
        o.rejection(inv.rejectedReason);
        // The totals shared by sales documents come first, then the two figures set for an
        // invoice, as the record holds them.
        auto totals = sales_document_detail::totalsOf(inv);
        totals.amountPaid = inv.amountPaid;
        totals.balanceDue = inv.balanceDue;
        o.totals(totals);
        return o.take();
    };
    c.linesBuilder = [](const Record& r) {
        const auto& inv = invoiceOf(r);
        return sales_document_detail::itemsTab(inv.items, inv.currency);
    };
    c.extraTabLabel = QStringLiteral("Payments");
    c.extraTabFor = [](const Record& r) { return paymentsTab(invoiceOf(r)); };
    c.footExtra = [](const Record& r, GenericProcurementDetailView* view) -> QWidget* {
        // In any status but sent there is no button. Otherwise it sits in a holder widget, which
        // gives it its margins.
        if (!invoiceOf(r).isSent()) return nullptr;
        auto b = look::filledButton(QStringLiteral("Record Payment"), icons::Glyph::Payments, look::argb(look::kGreen));
        b->setObjectName(QStringLiteral("recordPayment"));
        b->setMinimumHeight(44);
        // The callback gets the view as its base type, so it is cast back; on a view of another
        // class the click would do nothing. With `view` as context, the connection ends when the
        // view is destroyed.
        QObject::connect(b, &QPushButton::clicked, view, [view] {
            if (auto d = qobject_cast<ProcurementInvoiceDetailView*>(view)) d->recordPayment();
        });
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(16, 8, 16, 0);
        l->addWidget(b);
        return holder;
    };
    c.formBuilder = [](const Record& r) {
        return sales_document_detail::formWith(pages::kProcurementInvoiceFormView, QStringLiteral("Edit Invoice"), r);
    };
    return c;
}

}  // namespace procurement_invoice_detail_view_cpp

using namespace procurement_invoice_detail_view_cpp;

// An empty `now` is replaced by the system clock, since calling an empty std::function throws.
ProcurementInvoiceDetailView::ProcurementInvoiceDetailView(int64_t invoiceId, QWidget* parent,
                                                           std::function<QDateTime()> now)
    : GenericProcurementDetailView(
          invoiceConfig(invoiceId, now ? std::move(now) : std::function<QDateTime()>([] { return QDateTime::currentDateTime(); })),
          parent) {
    setObjectName(QStringLiteral("procurementInvoiceDetailView"));
}

// Null while there is no record. The pointer reaches into the record and is no copy, so it must
// not be kept longer than the record lives.
const ProcurementInvoice* ProcurementInvoiceDetailView::invoice() const {
    return record() ? &invoiceOf(record()) : nullptr;
}

RecordInvoicePaymentDialog* ProcurementInvoiceDetailView::paymentDialog() const { return dialog_.data(); }

void ProcurementInvoiceDetailView::recordPayment() {
    const ProcurementInvoice* inv = invoice();
    // The button is shown only while sent, but this is public, so the status is checked again. The
    // busy and dialog checks keep a second payment from being started beside one that is open or
    // sending.
    if (!inv || !inv->id || !inv->isSent() || isBusy() || dialog_) return;
    QPointer<ProcurementInvoiceDetailView> self(this);
    auto dialog = new RecordInvoicePaymentDialog(*inv->id, inv->balanceDue, inv->currency,
                                                 [self](RecordInvoicePaymentDialog::Outcome) {
        // After any answer the balance shown is the back end's.
        if (!self) return;
        self->setBusy(false);
        self->load();
    });
    // A QPointer goes null by itself when the dialog is deleted, which lets a later call past the
    // check above.
    dialog_ = dialog;
    // The request runs with the dialog open: the screen's buttons wait too.
    connect(dialog, &RecordInvoicePaymentDialog::sendingChanged, this, [self](bool sending) {
        if (self) self->setBusy(sending);
    });
    // Not closed by a tap beside it: a payment under way keeps its key.
    if (!DialogService::showDialog(this, dialog, [](const QVariant&) {}, false)) dialog->deleteLater();
}

QString ProcurementInvoiceDetailView::paymentTitle(const Json& payment, const std::optional<QString>& currency) {
    return RecordInvoicePaymentDialog::moneyText(ProcurementInvoice::paymentAmount(payment), currency);
}

// Joins only the parts that are there, so no separator is left over: without notes, reference
// "TX9" and creation time "2025-03-01T10:15:00" give "Ref: TX9 • 2025-03-01".
QString ProcurementInvoiceDetailView::paymentSubtitle(const Json& payment) {
    QStringList parts;
    auto textOf = [&payment](const char* key) -> std::optional<QString> {
        // A payment that is not an object, a missing key and a null value all count as absent.
        if (!payment.is_object()) return std::nullopt;
        const auto it = payment.find(key);
        if (it == payment.end() || it->is_null()) return std::nullopt;
        return lenient::toText(*it);
    };
    if (const auto n = textOf("notes")) parts << *n;
    if (const auto r = textOf("payment_reference")) parts << QStringLiteral("Ref: ") + *r;
    // Keeps what stands before the "T"; a text without one is kept whole.
    if (const auto at = textOf("created_at")) parts << at->section(QLatin1Char('T'), 0, 0);
    return parts.join(QStringLiteral(" \u2022 "));
}

}  // namespace app

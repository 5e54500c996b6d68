/*
 * Turns the generic procurement detail screen into one for quotations by filling a config with
 * callbacks for the overview, line items, edit form, footer and an extra tab of proforma invoices.
 * The base class receives that config at construction, and the callbacks work from the record
 * handed to them. Buttons placed by the overview and footer callbacks lead back to the view's own
 * methods, which read the current record at click time. One status test decides whether either
 * button appears.
 */
#include "procurement/quotations/quotation_detail_view.h"

#include "procurement/models/procurement_status.h"
#include "procurement/quotations/quotation_pdf_service.h"
#include "procurement/widgets/sales_document_detail.h"
#include "procurement/widgets/sales_document_overview.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace quotation_detail_view_cpp {

using Record = GenericProcurementDetailView::Record;

// The cast is unchecked: it relies on the config being made with forRecord<ProcurementQuotation>,
// and the record must not be null.
const ProcurementQuotation& quotationOf(const Record& r) { return static_cast<const ProcurementQuotation&>(*r); }

// The screen a button of its tabs sits on (the builders run before it is known).
QuotationDetailView* screenOf(QWidget* w) {
    // The search starts at the widget itself and climbs through its parents; a null start or a
    // chain without this screen ends in nullptr.
    for (; w; w = w->parentWidget())
        if (auto v = qobject_cast<QuotationDetailView*>(w)) return v;
    return nullptr;
}

// The callbacks outlive this call, so those needing the id capture it by value. The forRecord
// result has to come first, since it supplies the whole config that the later lines adjust.
GenericProcurementDetailView::Config quotationConfig(int64_t id) {
    auto c = GenericProcurementDetailView::Config::forRecord<ProcurementQuotation>(ProcurementDocType::quotation, id);
    c.notFoundText = QStringLiteral("Not found");
    c.rejectTitle = QStringLiteral("Reject");
    c.rejectHint = QStringLiteral("Reason...");
    c.attachTarget = [id](const Record& r) -> std::optional<GenericProcurementDetailView::Config::AttachTarget> {
        return GenericProcurementDetailView::Config::AttachTarget{ProcurementDocType::quotation, id,
                                                                  r->referenceNumber.value_or(QString())};
    };
    c.advance = nullptr;
    c.extraTabLabel = QStringLiteral("Proforma Invoices");
    c.extraTab = [id] {
        // The cast gives QVariant an integer type it accepts directly, whichever type int64_t is
        // on the platform.
        return PageFactory::create(pages::kProformaInvoicesListView,
                                   {{QStringLiteral("embedded"), true}, {QStringLiteral("quotationId"), qlonglong(id)}});
    };
    c.overviewBuilder = [](const Record& r) {
        const auto& q = quotationOf(r);
        SalesDocumentOverview o;
        o.row(QStringLiteral("Reference"), q.referenceNumber);
        o.row(QStringLiteral("Status"), q.status ? std::optional<QString>(ProcurementStatus::displayName(*q.status)) : std::nullopt);
        o.customerRow(q.customerName(), q.customerId);
        o.dateRow(QStringLiteral("Issue Date"), q.issueDate);
        o.dateRow(QStringLiteral("Valid Until"), q.validUntil);
        o.row(QStringLiteral("Currency"), q.currency);
        o.noteCard(QStringLiteral("Customer Note"), q.customerNote);
        o.noteCard(QStringLiteral("Internal Notes"), q.notes);
        o.rejection(q.rejectedReason);
        o.totals(sales_document_detail::totalsOf(q));
        // A missing status becomes an empty string, which mayBill turns down, so such a quotation
        // gets no download button.
        if (QuotationDetailView::mayBill(q.status.value_or(QString()))) {
            auto pdf = look::outlinedButton(QStringLiteral("Download Quotation"), icons::Glyph::Download, look::argb(look::kBlue));
            pdf->setObjectName(QStringLiteral("downloadQuotation"));
            pdf->setMinimumHeight(44);
            // This builder is not given the screen, so it is looked up from the button on click,
            // when the button already sits inside it. Capturing the raw pointer works because the
            // button is also the connection's context, and the connection ends with it.
            QObject::connect(pdf, &QPushButton::clicked, pdf, [pdf] {
                if (auto v = screenOf(pdf)) v->downloadPdf();
            });
            o.add(pdf);
        }
        return o.take();
    };
    c.linesBuilder = [](const Record& r) {
        const auto& q = quotationOf(r);
        return sales_document_detail::itemsTab(q.items, q.currency);
    };
    c.formBuilder = [](const Record& r) {
        return sales_document_detail::formWith(pages::kQuotationFormView, QStringLiteral("Edit Quotation"), r);
    };
    // Unlike the overview builder, this one receives the screen and needs no parent search. The
    // holder is created without a parent, so it is up to the caller to place it; nullptr means no
    // extra footer.
    c.footExtra = [](const Record& r, GenericProcurementDetailView* detail) -> QWidget* {
        if (!QuotationDetailView::mayBill(r->status.value_or(QString()))) return nullptr;
        auto holder = new QWidget;
        auto v = new QVBoxLayout(holder);
        v->setContentsMargins(16, 8, 16, 0);
        auto b = look::outlinedButton(QStringLiteral("Create Proforma Invoice"), icons::Glyph::Receipt, look::argb(look::kGreen), holder);
        b->setObjectName(QStringLiteral("createProformaInvoice"));
        b->setMinimumHeight(44);
        QPointer<QuotationDetailView> self(qobject_cast<QuotationDetailView*>(detail));
        QObject::connect(b, &QPushButton::clicked, b, [self] { if (self) self->createProformaInvoice(); });
        v->addWidget(b);
        return holder;
    };
    return c;
}

}  // namespace quotation_detail_view_cpp

using namespace quotation_detail_view_cpp;

QuotationDetailView::QuotationDetailView(int64_t quotationId, QWidget* parent)
    : GenericProcurementDetailView(quotationConfig(quotationId), parent) {
    setObjectName(QStringLiteral("quotationDetailView"));
}

// Exact, case-sensitive match: "sent" passes, while "Sent", "draft" and an empty string do not. It
// governs both the download and the proforma button at the moment they are built.
bool QuotationDetailView::mayBill(const QString& status) {
    return status == QLatin1String("approved") || status == QLatin1String("accepted") || status == QLatin1String("sent");
}

// Null while no record is held. The result points into the record and owns nothing, so do not keep
// it across a reload.
const ProcurementQuotation* QuotationDetailView::quotation() const {
    return record() ? &quotationOf(record()) : nullptr;
}

// Does nothing without a record or while the screen is busy. The quotation travels to the form as
// a SharedProcurementDocument, the type the form has to ask the variant for.
void QuotationDetailView::createProformaInvoice() {
    if (!record() || isBusy()) return;
    PageArgs args{{QStringLiteral("title"), QStringLiteral("New Proforma Invoice")},
                  {QStringLiteral("quotation"), QVariant::fromValue(SharedProcurementDocument(record()))}};
    QPointer<QuotationDetailView> self(this);
    // Reloads only if the form closes with a true result; an empty QVariant converts to false. The
    // QPointer covers this screen being destroyed while the form is open.
    NavigationService::push(this, PageFactory::create(pages::kProformaInvoiceFormView, args), [self](const QVariant& result) {
        if (self && result.toBool()) self->load();
    });
}

void QuotationDetailView::downloadPdf() {
    if (!record()) return;
    QPointer<QuotationDetailView> self(this);
    // The writer keeps its own copy: the screen may reload while it works.
    const ProcurementQuotation copy = quotationOf(record());
    // Only a failure is reported here, and only while the screen still exists; the callback's
    // second argument is ignored.
    QuotationPdfService::exportToPdf(this, copy, [self](bool written, const QString&) {
        if (!written && self) CommunicationServices::showErrorToast(QStringLiteral("Failed to generate PDF"));
    });
}

}  // namespace app

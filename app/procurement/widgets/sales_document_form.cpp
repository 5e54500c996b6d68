/*
 * Sets up the three kinds of sales form and turns their values into checked request bodies,
 * without any widget. A factory fills a config, and the class built from it leaves the header
 * values to an inner generic form, adding the quotation link, the extra checks and the key order
 * itself. A new document goes from blank through check to createBody. An edit must call startFrom
 * before updateBody, because start_ and the inner form hold what the update is compared with.
 */
#include "procurement/widgets/sales_document_form.h"

#include "procurement/models/procurement_quotation.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/page_names.h"

#include <QLocale>

namespace app {

namespace sales_document_form_cpp {

GenericFormField date(const char* key, const char* label) { return {key, label, true, false}; }
GenericFormField terms() { return {"payment_terms", "Payment Terms", false, false}; }

}  // namespace sales_document_form_cpp

using namespace sales_document_form_cpp;

// allChecks stays false for this kind, so check asks for a customer and then goes straight to the
// rate.
SalesDocumentForm::Config SalesDocumentForm::quotation() {
    Config c;
    c.kind = Kind::quotation;
    c.generic.title = QStringLiteral("Quotation");
    c.generic.kind = ProcurementDocType::quotation;
    c.generic.fields = {date("issue_date", "Issue Date"), date("valid_until", "Valid Until")};
    c.generic.detailPage = QLatin1String(pages::kQuotationDetailView);
    c.firstDateKey = QStringLiteral("issue_date");
    c.secondDateKey = QStringLiteral("valid_until");
    c.needsCustomer = true;
    c.keyOrder = {"business_id", "customer_id", "currency", "exchange_rate_to_ugx", "issue_date", "valid_until",
                  "notes", "customer_note", "items"};
    c.rateLabel = QStringLiteral("Exchange Rate to UGX");
    c.noDate = QStringLiteral("Select date");
    c.productLabel = QStringLiteral("Add Product");
    c.customerNoteLines = 4;
    return c;
}

SalesDocumentForm::Config SalesDocumentForm::proformaInvoice() {
    Config c;
    c.kind = Kind::proformaInvoice;
    c.generic.title = QStringLiteral("Proforma Invoice");
    c.generic.kind = ProcurementDocType::proformaInvoice;
    // The view makes its date buttons from this list but the terms field from hasPaymentTerms, so
    // the list and that flag have to agree.
    c.generic.fields = {terms(), date("issue_date", "Issue Date"), date("valid_until", "Valid Until")};
    c.generic.detailPage = QLatin1String(pages::kProformaInvoiceDetailView);
    c.firstDateKey = QStringLiteral("issue_date");
    c.secondDateKey = QStringLiteral("valid_until");
    c.hasQuotation = true;
    c.hasPaymentTerms = true;
    c.needsCustomer = true;
    // The date messages in check speak of an issue date and a valid until date, so the flag suits
    // a kind whose two date keys mean just that.
    c.allChecks = true;
    c.keyOrder = {"business_id", "customer_id", "quotation_id", "currency", "exchange_rate_to_ugx", "payment_terms",
                  "issue_date", "valid_until", "notes", "customer_note", "items"};
    c.rateLabel = QStringLiteral("Exchange Rate");
    c.noDate = QStringLiteral("Select");
    c.productLabel = QStringLiteral("Product");
    c.customerNoteLines = 4;
    return c;
}

SalesDocumentForm::Config SalesDocumentForm::salesOrder() {
    Config c;
    c.kind = Kind::salesOrder;
    c.generic.title = QStringLiteral("Sales Order");
    c.generic.kind = ProcurementDocType::salesOrder;
    c.generic.fields = {terms(), date("order_date", "Order Date"), date("delivery_date", "Delivery Date")};
    c.generic.detailPage = QLatin1String(pages::kSalesOrderDetailView);
    c.firstDateKey = QStringLiteral("order_date");
    c.secondDateKey = QStringLiteral("delivery_date");
    c.hasPaymentTerms = true;
    c.keyOrder = {"business_id", "customer_id", "currency", "exchange_rate_to_ugx", "payment_terms", "order_date",
                  "delivery_date", "notes", "customer_note", "items"};
    c.rateLabel = QStringLiteral("Exchange Rate to UGX");
    c.noDate = QStringLiteral("Select date");
    c.productLabel = QStringLiteral("Add Product");
    c.customerNoteLines = 2;
    return c;
}

namespace sales_document_form_cpp {

// Changes its own copy: c_.generic stays without the id, and blank builds a new document's values
// from it.
GenericProcurementForm::Config withId(GenericProcurementForm::Config c, std::optional<int64_t> id) {
    c.documentId = id;
    return c;
}

}  // namespace sales_document_form_cpp

// Relies on c_ being declared before generic_. With the members swapped, c_.generic would be read
// before the config was moved in.
SalesDocumentForm::SalesDocumentForm(Config config, std::optional<int64_t> documentId)
    : c_(std::move(config)), generic_(withId(c_.generic, documentId)) {
    start_.header = generic_.start();
}

SalesDocumentForm::Values SalesDocumentForm::blank(const QDate& today) const {
    Values v;
    // A fresh generic form is used, so the result does not depend on a document that startFrom has
    // put into generic_.
    v.header = GenericProcurementForm(c_.generic).start();
    v.header.dates.insert(c_.firstDateKey, today);
    return v;
}

void SalesDocumentForm::startFrom(const Json& document) {
    generic_.startFrom(document);
    // Clears a link left by an earlier load before the new one is read; the header can be copied
    // only after generic_ has taken the document.
    start_ = Values();
    start_.header = generic_.start();
    if (c_.hasQuotation) start_.quotationId = lenient::optIntAt(document, "quotation_id");
}

std::optional<SalesDocumentForm::Json> SalesDocumentForm::takeQuotation(Values& v, const ProcurementQuotation& q) {
    v.quotationId = q.id;
    v.quotationReference = q.referenceNumber.value_or(QString());
    v.header.customerId = q.customerId;
    v.header.customerName = q.customerName();
    if (q.currency && !q.currency->isEmpty()) v.header.currency = *q.currency;
    // Shortest form that reads back as the same number, without an exponent: 3700.0 becomes "3700"
    // and 3700.5 stays "3700.5".
    if (q.exchangeRateToUgx)
        v.header.exchangeRate = QString::number(*q.exchangeRateToUgx, 'f', QLocale::FloatingPointShortest);
    if (q.customerNote && !q.customerNote->isEmpty()) v.header.customerNote = *q.customerNote;
    if (q.notes && !q.notes->isEmpty()) v.header.notes = *q.notes;
    // The day is the one on the user's clock: 22:00 UTC on 30 June gives 1 July at UTC+3.
    if (q.validUntil && q.validUntil->isValid()) v.header.dates.insert(QStringLiteral("valid_until"), q.validUntil->toLocalTime().date());
    else v.header.dates.remove(QStringLiteral("valid_until"));
    // No list and an empty list differ: an empty one returns [], which makes the caller clear the
    // form's lines.
    if (!q.items) return std::nullopt;
    Json lines = Json::array();
    for (const FinancialLineItem& item : *q.items) lines.push_back(item.toJson());
    return lines;
}

// The key put in `field` is what the view uses to find the widget to point at, so a renamed key
// has to change there too.
std::optional<QString> SalesDocumentForm::check(const Values& v, QString* field) const {
    const auto& h = v.header;
    auto refuse = [field](const char* key, const char* message) {
        if (field) *field = QString::fromLatin1(key);
        return std::optional<QString>(QString::fromLatin1(message));
    };
    if (c_.needsCustomer && !h.customerId) return refuse("customer", "Please select a customer");
    if (c_.allChecks) {
        if (h.currency.isEmpty()) return refuse("currency", "Please select a currency");
        if (h.exchangeRate.trimmed().isEmpty()) return refuse("exchange_rate", "Please enter an exchange rate");
        if (h.texts.value(QStringLiteral("payment_terms")).trimmed().isEmpty())
            return refuse("payment_terms", "Please enter payment terms");
        if (!h.dates.contains(c_.firstDateKey)) {
            if (field) *field = c_.firstDateKey;
            return QStringLiteral("Please select an issue date");
        }
        if (!h.dates.contains(c_.secondDateKey)) {
            if (field) *field = c_.secondDateKey;
            return QStringLiteral("Please select a valid until date");
        }
    }
    // Runs for all kinds, after the other checks, and gets the starting rate to judge the entered
    // one against.
    const auto rate = GenericProcurementForm::check(h, true, generic_.start().exchangeRate);
    if (rate && field) *field = QStringLiteral("exchange_rate");
    return rate;
}

SalesDocumentForm::Json SalesDocumentForm::createBody(std::optional<int64_t> businessId, const Values& v,
                                                      const Json& items) const {
    Json b = generic_.createBody(businessId, v.header, items);
    // Added at the end of the body at first; inOrder then moves it to its place after customer_id.
    // Without a link the key is left out, not sent as null.
    if (c_.hasQuotation && v.quotationId) b["quotation_id"] = *v.quotationId;
    return inOrder(b, c_.keyOrder);
}

std::optional<SalesDocumentForm::Json> SalesDocumentForm::updateBody(std::optional<int64_t> businessId, const Values& v,
                                                                     const Json& items, bool itemsChanged) const {
    // Comparing the optionals catches a link that was added, swapped or removed: none to 5, 5 to 7
    // and 5 to none all count, none to none does not.
    const bool relinked = c_.hasQuotation && v.quotationId != start_.quotationId;
    // A new link alone still sends the whole document, its lines as held.
    auto b = generic_.updateBody(businessId, v.header, items, itemsChanged || relinked);
    if (!b) return std::nullopt;
    // A held link is sent even when unchanged, a removed one as null, and a document that never
    // had one gets no key.
    if (c_.hasQuotation) {
        if (v.quotationId) (*b)["quotation_id"] = *v.quotationId;
        else if (start_.quotationId) (*b)["quotation_id"] = nullptr;
    }
    return inOrder(*b, c_.keyOrder);
}

// Works because ordered_json keeps insertion order. With order a, b, c the body {c, x, a} becomes
// {a, c, x}: b is skipped, not added as null, and x follows at the end.
SalesDocumentForm::Json SalesDocumentForm::inOrder(const Json& body, const QStringList& order) {
    Json out = Json::object();
    for (const QString& key : order) {
        const std::string k = key.toStdString();
        const auto it = body.find(k);
        if (it != body.end()) out[k] = *it;
    }
    for (const auto& [k, value] : body.items())
        if (!out.contains(k)) out[k] = value;
    return out;
}

}  // namespace app

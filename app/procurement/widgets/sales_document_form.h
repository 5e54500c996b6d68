#pragma once
// What the quotation, proforma invoice and sales order forms decide without
// a window: each kind's header fields, labels and key order, the checks
// before a save, what a quotation hands to a proforma invoice, and the
// bodies. The bodies follow the generic document form's rules (an edit
// sends what it holds, an emptied value as null, untouched dates and rate
// as stored, and nothing when nothing changed), in the kind's key order.

#include "procurement/widgets/generic_procurement_form.h"

#include <QStringList>

namespace app {

class ProcurementQuotation;

class SalesDocumentForm {
public:
    using Json = nlohmann::ordered_json;
    enum class Kind { quotation, proformaInvoice, salesOrder };

    struct Config {
        Kind kind = Kind::quotation;
        // Title, calls, detail page and the header fields ("payment_terms"
        // and the two dates) under their keys.
        GenericProcurementForm::Config generic;
        QString firstDateKey, secondDateKey;  // the row of two date fields
        bool hasQuotation = false;
        bool hasPaymentTerms = false;
        bool needsCustomer = false;
        bool allChecks = false;  // currency, rate, terms and both dates too
        QStringList keyOrder;
        // What the screen shows.
        QString rateLabel;
        QString noDate;        // a date field without a date
        QString productLabel;  // the line editor's product button
        int customerNoteLines = 4;
    };
    static Config quotation();
    static Config proformaInvoice();
    static Config salesOrder();

    struct Values {
        GenericProcurementForm::Values header;
        std::optional<int64_t> quotationId;
        QString quotationReference;
    };

    SalesDocumentForm(Config config, std::optional<int64_t> documentId);

    const Config& config() const { return c_; }
    bool isEdit() const { return generic_.isEdit(); }
    std::optional<int64_t> documentId() const { return generic_.config().documentId; }
    const Values& start() const { return start_; }

    // A new document's values: the first date is today.
    Values blank(const QDate& today) const;
    // An edit's values from the stored document.
    void startFrom(const Json& document);

    // A quotation picked for a proforma invoice: its link and customer
    // always, its valid-until always (none clears it), currency, rate and
    // notes only when it has them. The lines to replace the form's with, or
    // nullopt when the quotation has no line list.
    static std::optional<Json> takeQuotation(Values& v, const ProcurementQuotation& q);

    // The first failing check's message, in the kind's order; `field`, when
    // given, receives the key of the field that needs a value.
    std::optional<QString> check(const Values& v, QString* field = nullptr) const;
    Json createBody(std::optional<int64_t> businessId, const Values& v, const Json& items) const;
    // nullopt when nothing changed.
    std::optional<Json> updateBody(std::optional<int64_t> businessId, const Values& v, const Json& items,
                                   bool itemsChanged) const;

    // The body's keys in `order`; keys it does not name follow as they were.
    static Json inOrder(const Json& body, const QStringList& order);

private:
    Config c_;
    GenericProcurementForm generic_;
    Values start_;
};

}  // namespace app

/*
 * Builds an invoice and its nested records from JSON, then answers the questions a screen asks
 * about it. Parsing runs from the outside in: each `fromJson` opens a RecordReader, reads its
 * keys, hands inner objects to the `fromJson` of their own type, and lets `finishRecord` decide
 * the result. The reader carries the failure state, so a bad text key deep inside can fail the
 * whole invoice. The display methods follow the same nested pointers and must allow for any of
 * them being null.
 */
#include "real_estate/tenancy_invoice_model.h"

#include "real_estate/models/real_estate_reading.h"

#include <nlohmann/json.hpp>

namespace app {

using namespace real_estate;

std::optional<InvoiceProperty> InvoiceProperty::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    InvoiceProperty p;
    // The keys are read only once the reader has accepted the JSON. `finishRecord` runs either
    // way, so a refusal is reported through the same path as a bad key.
    if (r.ok()) {
        p.id = r.whole("id");
        p.name = r.text("name");
    }
    return finishRecord(r, p, "InvoiceProperty", error);
}

std::optional<InvoicePropertyUnit> InvoicePropertyUnit::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    InvoicePropertyUnit u;
    if (r.ok()) {
        u.id = r.whole("id");
        u.name = r.text("name");
        u.property = nestedRecord<InvoiceProperty>(r, "property");
    }
    return finishRecord(r, u, "InvoicePropertyUnit", error);
}

std::optional<InvoiceTenantUser> InvoiceTenantUser::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    InvoiceTenantUser u;
    if (r.ok()) {
        u.id = r.whole("id");
        u.name = r.text("name");
        u.phoneNumber = r.text("phone_number");
    }
    return finishRecord(r, u, "InvoiceTenantUser", error);
}

std::optional<InvoiceTenancy> InvoiceTenancy::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    InvoiceTenancy t;
    if (r.ok()) {
        // The rent read next is thrown away: the invoice carries its own amounts, and reals never
        // fail a record.
        t.id = r.whole("id");
        (void)r.real("agreed_rent");
        t.propertyUnit = nestedRecord<InvoicePropertyUnit>(r, "property_unit");
        t.user = nestedRecord<InvoiceTenantUser>(r, "user");
    }
    return finishRecord(r, t, "InvoiceTenancy", error);
}

std::optional<InvoicePaymentMethod> InvoicePaymentMethod::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    InvoicePaymentMethod m;
    if (r.ok()) {
        m.id = r.whole("id");
        m.name = r.text("name");
        m.slug = r.text("slug");
    }
    return finishRecord(r, m, "InvoicePaymentMethod", error);
}

std::optional<InvoicePayment> InvoicePayment::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    InvoicePayment p;
    if (r.ok()) {
        p.id = r.whole("id");
        p.amount = r.real("amount");
        p.status = r.text("status");
        p.paymentReference = r.text("payment_reference");
        p.payerName = r.text("payer_name");
        // Anything but an object is no metadata; it never fails the payment.
        if (const Json& m = r.value("metadata"); m.is_object()) p.metadata = std::make_shared<const Json>(m);
        p.paymentMethod = nestedRecord<InvoicePaymentMethod>(r, "payment_method");
        // The two keys after this one are read but not kept. The payer's phone still matters to
        // the result, since a value of the wrong type there fails the payment.
        p.createdAt = r.text("created_at");
        (void)r.whole("tenancy_invoice_id");
        checkText(r, "payer_phone");
    }
    return finishRecord(r, p, "InvoicePayment", error);
}

std::optional<QString> InvoicePayment::metadataReference() const {
    if (!metadata) return std::nullopt;
    // `fromJson` stores metadata only when it is an object, so the lookup by key fits. A reference
    // sent as a number gives nothing rather than its digits.
    const auto it = metadata->find("reference");
    if (it == metadata->end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<TenancyInvoiceModel> TenancyInvoiceModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    TenancyInvoiceModel i;
    if (r.ok()) {
        i.id = r.whole("id");
        i.amount = r.real("amount");
        i.amountPaid = r.real("amount_paid");
        i.periodStart = r.text("period_start");
        i.periodEnd = r.text("period_end");
        i.dueDate = r.text("due_date");
        i.status = r.text("status");
        i.remainingBalance = r.real("remaining_balance");
        (void)r.whole("tenancy_id");
        // Neither "notes" nor "created_at" is stored, yet both must hold text or null for the
        // invoice to be accepted.
        checkText(r, "notes");
        checkText(r, "created_at");
        i.tenancy = nestedRecord<InvoiceTenancy>(r, "tenancy");
        // The check on `ok` skips the list once an earlier key has failed. `payments` stays
        // nullopt when the key is not there, which differs from an empty list.
        if (r.ok() && r.has("payments")) {
            QList<InvoicePayment> list;
            nestedRecordList<InvoicePayment>(r, "payments", list);
            // The list is built aside and assigned only on success, so a partly read list never
            // reaches the invoice.
            if (r.ok()) i.payments = list;
        }
    }
    return finishRecord(r, i, "TenancyInvoiceModel", error);
}

// Matching is exact and case-sensitive. A status not named here is shown as sent, so a new one
// from the back end stays visible; an absent status gives an empty text.
QString TenancyInvoiceModel::statusLabelOf(const std::optional<QString>& status) {
    if (!status) return {};
    if (*status == QLatin1String("paid")) return QStringLiteral("Paid");
    if (*status == QLatin1String("partially_paid")) return QStringLiteral("Partially Paid");
    if (*status == QLatin1String("pending")) return QStringLiteral("Pending");
    if (*status == QLatin1String("overdue")) return QStringLiteral("Overdue");
    return *status;
}

QString TenancyInvoiceModel::statusLabel() const { return statusLabelOf(status); }

QString TenancyInvoiceModel::tenantName() const {
    // Each link is tested before the next is followed. A name that is present but empty is
    // returned as it is, without the fallback.
    if (tenancy && tenancy->user && tenancy->user->name) return *tenancy->user->name;
    return QStringLiteral("Unknown Tenant");
}

QString TenancyInvoiceModel::placeLine() const {
    // Borrowed pointer: the unit is owned by `tenancy`, which outlives this call.
    const InvoicePropertyUnit* unit = tenancy ? tenancy->propertyUnit.get() : nullptr;
    const QString property = unit && unit->property ? unit->property->name.value_or(QString()) : QString();
    const QString unitName = unit ? unit->name.value_or(QString()) : QString();
    // The separator is added even when a side is missing: a property "Palm Court" without a unit
    // name gives "Palm Court - ".
    return property + QStringLiteral(" - ") + unitName;
}

std::optional<QString> TenancyInvoiceModel::tenantPhone() const {
    if (tenancy && tenancy->user) return tenancy->user->phoneNumber;
    return std::nullopt;
}

bool TenancyInvoiceModel::canRecordPayment() const {
    // An absent status differs from "paid" and so passes, but an absent balance counts as 0 and
    // refuses. "partially_paid" with 200 left is true; "paid" with 200 left is false.
    return status != QStringLiteral("paid") && remainingBalance.value_or(0.0) > 0.0;
}

}  // namespace app

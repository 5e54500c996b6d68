/*
 * Reads a tenancy with its unit, tenant and invoices, writes back the part that can be sent, and
 * words it for display. Each `fromJson` reads one level through a RecordReader and passes inner
 * objects to the next type; `finishRecord` then gives the record or the failure. The invoices are
 * parsed by `TenancyInvoiceModel`, so its rules hold for them too, and one bad invoice can fail
 * the tenancy. `toJson` covers fewer fields than `fromJson` reads.
 */
#include "real_estate/tenancy_model.h"

#include "real_estate/models/real_estate_reading.h"

#include <nlohmann/json.hpp>

namespace app {

using namespace real_estate;

std::optional<PropertyUnitParent> PropertyUnitParent::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    PropertyUnitParent p;
    if (r.ok()) {
        p.id = r.whole("id");
        p.name = r.text("name");
        // The type is not kept, but a value that is neither text nor null still fails the record.
        checkText(r, "type");
    }
    return finishRecord(r, p, "PropertyUnitParent", error);
}

std::optional<TenancyPropertyUnit> TenancyPropertyUnit::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    TenancyPropertyUnit u;
    if (r.ok()) {
        u.id = r.whole("id");
        u.name = r.text("name");
        u.property = nestedRecord<PropertyUnitParent>(r, "property");
    }
    return finishRecord(r, u, "TenancyPropertyUnit", error);
}

std::optional<TenantUser> TenantUser::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    TenantUser u;
    if (r.ok()) {
        u.id = r.whole("id");
        u.name = r.text("name");
        // Phone and email are only checked here; a caller needing the tenant's phone finds it on
        // the invoice's `InvoiceTenantUser`.
        checkText(r, "phone_number");
        checkText(r, "email");
    }
    return finishRecord(r, u, "TenantUser", error);
}

std::optional<TenancyModel> TenancyModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    TenancyModel t;
    if (r.ok()) {
        t.id = r.whole("id");
        t.propertyUnitId = r.whole("property_unit_id");
        t.userId = r.whole("user_id");
        t.startDate = r.text("start_date");
        t.endDate = r.text("end_date");
        t.agreedRent = r.real("agreed_rent");
        t.paymentDay = r.whole("payment_day");
        t.depositAmount = r.real("deposit_amount");
        t.nextPaymentDate = r.text("next_payment_date");
        // A plain bool, not an optional: an absent flag and a refused one both read as false.
        t.enforcePaymentBeforeService = strictFlag(r.value("enforce_payment_before_service"));
        t.status = r.text("status");
        t.notes = r.text("notes");
        t.outstandingBalance = r.real("outstanding_balance");
        checkText(r, "created_at");
        t.propertyUnit = nestedRecord<TenancyPropertyUnit>(r, "property_unit");
        t.user = nestedRecord<TenantUser>(r, "user");
        // Skipped when an earlier key has failed. Without the key `tenancyInvoices` stays nullopt,
        // so "not sent" can be told from "no invoices".
        if (r.ok() && r.has("tenancy_invoices")) {
            QList<TenancyInvoiceModel> list;
            nestedRecordList<TenancyInvoiceModel>(r, "tenancy_invoices", list);
            // Assigned only after the whole list has been read, so a failure midway leaves no
            // partial list behind.
            if (r.ok()) t.tenancyInvoices = list;
        }
    }
    return finishRecord(r, t, "TenancyModel", error);
}

// Tenancies have their own set of statuses; of these only "overdue" is also an invoice status. A
// value not listed is returned unchanged, and an absent one gives an empty text.
QString TenancyModel::statusLabelOf(const std::optional<QString>& status) {
    if (!status) return {};
    if (*status == QLatin1String("active")) return QStringLiteral("Active");
    if (*status == QLatin1String("overdue")) return QStringLiteral("Overdue");
    if (*status == QLatin1String("expired")) return QStringLiteral("Expired");
    if (*status == QLatin1String("terminated")) return QStringLiteral("Terminated");
    return *status;
}

QString TenancyModel::statusLabel() const { return statusLabelOf(status); }

// Leaves out the id, the status, the next payment date, the outstanding balance and the nested
// records. The dates go out as the text they were read as. `TenancyForm::body` writes the same
// nine keys, so a key changed here has to change there as well.
Json TenancyModel::toJson() const {
    return Json{{"property_unit_id", jsonOf(propertyUnitId)},
                {"user_id", jsonOf(userId)},
                {"start_date", jsonOf(startDate)},
                {"end_date", jsonOf(endDate)},
                {"agreed_rent", jsonOf(agreedRent)},
                {"payment_day", jsonOf(paymentDay)},
                {"deposit_amount", jsonOf(depositAmount)},
                {"enforce_payment_before_service", enforcePaymentBeforeService},
                {"notes", jsonOf(notes)}};
}

QString TenancyModel::tenantName() const {
    // Falls back only when the user or the name is absent; an empty name is returned as it is.
    if (user && user->name) return *user->name;
    return QStringLiteral("Unknown Tenant");
}

QString TenancyModel::placeLine() const {
    // Each pointer is tested before it is followed, so a missing unit leaves both sides empty and
    // the result is just " - ".
    const QString property = propertyUnit && propertyUnit->property ? propertyUnit->property->name.value_or(QString()) : QString();
    const QString unit = propertyUnit ? propertyUnit->name.value_or(QString()) : QString();
    return property + QStringLiteral(" - ") + unit;
}

}  // namespace app

#pragma once
// What the generic procurement document form decides without a window: the
// configuration of a kind (title, calls, currency row, extra header fields),
// the form's values, how an edit starts from the stored document, the check
// of the exchange rate and the bodies of create and update. An edit sends
// every value it holds, an emptied one as null, an untouched date as stored;
// an edit that changes nothing sends nothing.

#include "procurement/models/procurement_doc_type.h"
#include "services_and_utils/amount_input.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

struct GenericFormField {
    QString key;    // the JSON key it is sent under
    QString label;
    bool isDate = false;
    bool isMultiline = false;
};

class GenericProcurementForm {
public:
    using Json = nlohmann::ordered_json;

    struct Config {
        QString title;  // "Call-Off"
        ProcurementDocType kind = ProcurementDocType::callOff;
        bool hasCurrency = true;
        QList<GenericFormField> fields;
        QString detailPage;  // opened with the new "id" after a create
        std::optional<int64_t> documentId;  // edit mode when set
    };
    static Config callOff();
    static Config creditNote();
    static Config salesReturn();

    struct Values {
        std::optional<int64_t> customerId;
        QString customerName;
        QString currency;
        QString exchangeRate;  // as typed
        QString notes;
        QString customerNote;
        QMap<QString, QString> texts;  // text fields by key
        QMap<QString, QDate> dates;    // date fields by key; absent: none
        bool operator==(const Values& o) const;
    };

    explicit GenericProcurementForm(Config config);

    const Config& config() const { return c_; }
    bool isEdit() const { return c_.documentId.has_value(); }
    const Values& start() const { return start_; }

    // An edit's starting values from the stored document (its customer, the
    // kind's fields under their keys, currency, rate, both notes).
    void startFrom(const Json& document);

    // "Enter a valid exchange rate" for a rate the one amount reading
    // refuses; a rate still showing `shownRate` (the stored one) passes.
    static std::optional<QString> check(const Values& v, bool hasCurrency, const QString& shownRate = {});

    // The exchange rate field's rules: up to six decimals, never negative.
    static AmountRules rateRules();
    // The typed rate through the one amount reading; none when empty or refused.
    static std::optional<double> rateOf(const QString& typed);

    // A create's body, keys in the form's order, values only when given.
    Json createBody(std::optional<int64_t> businessId, const Values& v, const Json& items) const;
    // An edit's body: what the form holds, emptied values as null, untouched
    // dates and rate as stored, "items" only when `itemsChanged`; nullopt
    // when nothing changed.
    std::optional<Json> updateBody(std::optional<int64_t> businessId, const Values& v, const Json& items,
                                   bool itemsChanged) const;

    // The date picker's range: 1 January 2020 to ten years after today.
    static QDate firstDate() { return QDate(2020, 1, 1); }
    static QDate lastDate(const QDate& today) { return today.addYears(10); }
    static QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
    // A stored date or stamp as the calendar date it writes.
    static std::optional<QDate> storedDate(const Json& value);
    // A create answer's top-level "id" (number or numeric text).
    static std::optional<int64_t> createdId(const Json& body);

private:
    Config c_;
    Values start_;
    QMap<QString, Json> storedDates_;  // as the document held them
    Json storedRate_;
};

}  // namespace app

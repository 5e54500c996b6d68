#pragma once
// A customer of the procurement sales documents (not the till's customer):
// a person or business with contact, address, tax and bank details.

#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/action_key.h"
#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class ApiResponse;

class ProcurementCustomer {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    std::optional<QString> type;  // "person" or "business"
    std::optional<QString> notes;
    std::optional<int64_t> businessId;
    std::optional<QString> billingAddress;
    std::optional<QString> shippingAddress;
    std::optional<QString> taxId;
    std::optional<QString> defaultCurrency;
    std::optional<QString> paymentTerms;
    std::optional<QString> bankName;
    std::optional<QString> accountName;
    std::optional<QString> accountNumber;
    std::optional<QString> swiftCode;
    std::optional<QString> phoneNumber2;
    std::optional<QString> email2;
    std::optional<QString> contactPerson;

    bool isPerson() const { return type && *type == QLatin1String("person"); }
    bool isBusiness() const { return type && *type == QLatin1String("business"); }
    // "Business", "Person", else the type itself, else "Unknown".
    QString displayType() const;

    // nullopt (with the reason) when a text key holds another kind.
    static std::optional<ProcurementCustomer> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The set fields only, "id" and "business_id" first.
    nlohmann::ordered_json toJson() const;

    using Done = std::function<void(const ApiResponse&)>;
    // Sent under `key` (owned by `context`).
    static void create(const nlohmann::ordered_json& body, ActionKey& key, Done done, QObject* context);
    static void update(int64_t id, const nlohmann::ordered_json& body, Done done, QObject* context = nullptr);
    // On 200 with an object: the customer under "data" when it holds one,
    // else the body itself. nullopt for any other answer.
    static void getById(int64_t id, std::function<void(std::optional<ProcurementCustomer>)> done,
                        QObject* context = nullptr);
    // The same, with the error to show when there is no customer.
    static void fetch(int64_t id, std::function<void(const ReadRecord<ProcurementCustomer>&)> done,
                      QObject* context = nullptr);
    // The form's save went through: 200 or 201, and no "success": false.
    static bool saved(const ApiResponse& r);
};

}  // namespace app

// A picked customer travels in a page's result.
Q_DECLARE_METATYPE(app::ProcurementCustomer)

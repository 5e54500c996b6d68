#pragma once
// A way of paying as the platform offers it ("cash", "mobile_money",
// "bank_card", ...), as payments and orders carry it, and the list of them.

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class ApiResponse;

class PaymentMethod {
public:
    std::optional<QString> id;  // absent when the record had none
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> slug;
    std::optional<QString> instruction;
    bool isActive = false;
    std::optional<QString> photo;  // the full link
    bool canPayForPremium = false;
    bool canPayForOrders = false;
    bool isEnabledForManualUserEntry = false;

    // nullopt (with the reason) when a text field holds another kind.
    static std::optional<PaymentMethod> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // All ten keys, the id first, absent values as null; reads back as it was.
    nlohmann::ordered_json toMap() const;
    // The JSON text of toMap.
    QString toJson() const;

    // The platform's methods in the answer's order. A failed request or an
    // answer that is not a list of methods is a failure (with its text),
    // never an empty list.
    struct ListResult {
        std::optional<QList<PaymentMethod>> methods;
        QString error;
        bool ok() const { return methods.has_value(); }
    };
    static void getPaymentMethods(std::function<void(const ListResult&)> done, QObject* context = nullptr);
    // The reading of an answer body (a bare list or one under "data").
    static ListResult readList(const ApiResponse& answer);
};

}  // namespace app

#pragma once
// One entry of the back end's payment ledger: money paid for an order, a
// deposit to or deduction from a wallet, a business-wallet payment, a
// commission. Orders, sessions and notifications carry theirs nested; the
// payment screens read them from "payments/list" and "payments/{id}".

#include "services_and_utils/support/answer_reader.h"
#include "currency/currency_model.h"
#include "payments/models/payment_method.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

class Business;
class BusinessUser;
class OrderModel;
class UserModel;

class PaymentModel {
public:
    std::optional<QString> id;
    std::optional<QString> orderId;
    std::shared_ptr<const OrderModel> order;
    std::optional<QString> paymentMethodId;
    std::shared_ptr<const PaymentMethod> paymentMethod;
    std::optional<double> amount;
    std::optional<QString> status;
    bool isAdminSender = false;
    bool isAdminRecepient = false;
    bool isAdminInitiated = false;
    std::optional<QString> senderUserId;
    std::shared_ptr<const UserModel> senderUser;
    std::optional<QString> senderBusinessId;
    std::shared_ptr<const Business> senderBusiness;
    std::optional<QString> recepientUserId;
    std::shared_ptr<const UserModel> recepientUser;
    std::optional<QString> recepientBusinessId;
    std::shared_ptr<const Business> recepientBusiness;
    bool isDeposit = false;
    bool isDeduction = false;
    bool hasHandledFundsTransferStuff = false;
    bool isEntityWalletPayment = false;
    bool showUser = false;
    std::optional<QString> notes;
    std::optional<QString> reason;
    std::optional<QString> currencyId;
    std::shared_ptr<const CurrencyModel> currency;
    std::optional<QString> reasonForFailure;
    std::optional<double> paidAmount;
    std::optional<QString> paymentReference;
    std::optional<QString> paymentProcessor;
    std::optional<QString> payerPhone;
    std::optional<QString> payerName;
    std::optional<QString> payerEmail;
    bool isCommissionPayment = false;
    std::optional<QString> korvoNetworkPaymentId;
    std::optional<QString> korvoNetworkSource;
    std::optional<QString> createdBy;
    std::shared_ptr<const UserModel> creator;
    std::shared_ptr<const BusinessUser> creatorBusinessUser;
    std::optional<QDateTime> createdAt;  // as the text states it, zone kept
    std::optional<int64_t> posOperatorId;
    std::optional<QString> posOperatorName;
    std::optional<QString> provisionalId;
    std::optional<QString> provisionalOrderId;
    std::optional<QString> provisionalBusinessUserId;
    bool isSynced = true;  // false only for the JSON false
    std::optional<QString> syncedAt;

    // nullopt (with the reason) when a text field holds another kind or a
    // nested record is no object (an empty list reads as none) or cannot be
    // read.
    static std::optional<PaymentModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // All forty-eight keys in the ledger's order, absent values as null.
    nlohmann::ordered_json toJson() const;

    // GET "payments/{id}" from the back end; nullopt for any other answer,
    // an unreadable one or a failure on the way.
    static void getThisPayment(const QString& id, std::function<void(ReadRecord<PaymentModel>)> done,
                               QObject* context = nullptr);

    // The method's slug, or empty.
    QString methodSlug() const;
};

}  // namespace app

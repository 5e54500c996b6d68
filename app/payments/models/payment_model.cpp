/*
 * Maps a ledger entry between JSON and PaymentModel, and fetches a single payment by its id.
 * fromJson and toJson are mirror images over the same keys, so a field added to one belongs in the
 * other as well. Reading goes through one RecordReader, which gathers errors until a single check
 * at the end. Nested records are shared pointers to const, and a null pointer stands for a record
 * that was not there. The small helpers at the top settle how identifiers, nested records and
 * empty values are treated.
 */
#include "payments/models/payment_model.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QUrl>

namespace app {

namespace {

// The has test keeps an absent id as nullopt; without it textForm could hand back the text "null",
// which would pass for an id.
std::optional<QString> paymentIdentifier(const RecordReader& r, const char* key) {
    if (!r.has(key)) return std::nullopt;
    return textForm(r.value(key));
}

// Some back ends write an empty object as []: that is no record.
template <typename T>
std::shared_ptr<const T> paymentNested(RecordReader& r, const char* key) {
    const Json& v = r.value(key);
    // Caught before nestedRecord sees it, as an array there would make the whole payment
    // unreadable. A list with something in it still goes on and fails.
    if (v.is_array() && v.empty()) return nullptr;
    return nestedRecord<T>(r, key);
}

// Works for records held by pointer whose toJson gives a JSON value; a null pointer is written as
// JSON null.
Json writeOrNull(const auto& record) { return record ? Json(record->toJson()) : Json(); }

// As paymentNested, through the order record's reader (a layer up).
std::shared_ptr<const OrderModel> nestedOrder(RecordReader& r) {
    // OrderModel is only forward declared by this model, so the order is read through its codec
    // instead of nestedRecord. The empty list needs the same care as in paymentNested.
    const Json& v = r.value("order");
    if (v.is_array() && v.empty()) return nullptr;
    return nestedThroughCodec<OrderModel>(r, "order");
}

}  // namespace

// All or nothing: a single unreadable field or nested record costs the whole payment, and the
// caller gets nullopt with the reader's reason.
std::optional<PaymentModel> PaymentModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    PaymentModel p;
    p.id = paymentIdentifier(r, "id");
    // The id and the nested order are read independently, so either may be present without the
    // other. PaymentDisplay's row and page kinds differ on exactly that case.
    p.orderId = paymentIdentifier(r, "order_id");
    p.order = nestedOrder(r);
    p.paymentMethodId = paymentIdentifier(r, "payment_method_id");
    p.paymentMethod = paymentNested<PaymentMethod>(r, "payment_method");
    // Stays optional so that a missing amount is not taken for zero; PaymentDisplay shows a text
    // in its place.
    p.amount = r.real("amount");
    p.status = r.text("status");
    p.isAdminSender = r.flag("is_admin_sender");
    p.isAdminRecepient = r.flag("is_admin_recepient");
    p.isAdminInitiated = r.flag("is_admin_initiated");
    p.senderUserId = paymentIdentifier(r, "sender_user_id");
    p.senderUser = paymentNested<UserModel>(r, "sender_user");
    p.senderBusinessId = paymentIdentifier(r, "sender_business_id");
    p.senderBusiness = paymentNested<Business>(r, "sender_business");
    p.recepientUserId = paymentIdentifier(r, "recepient_user_id");
    p.recepientUser = paymentNested<UserModel>(r, "recepient_user");
    p.recepientBusinessId = paymentIdentifier(r, "recepient_business_id");
    p.recepientBusiness = paymentNested<Business>(r, "recepient_business");
    // The two flags are taken as they come and may both be true; whoever reads them has to choose
    // an order, as PaymentDisplay does with the deduction first.
    p.isDeposit = r.flag("is_deposit");
    p.isDeduction = r.flag("is_deduction");
    p.hasHandledFundsTransferStuff = r.flag("has_handled_funds_transfer_stuff");
    p.isEntityWalletPayment = r.flag("is_entity_wallet_payment");
    p.showUser = r.flag("show_user");
    p.notes = r.text("notes");
    p.reason = r.text("reason");
    p.currencyId = paymentIdentifier(r, "currency_id");
    p.currency = paymentNested<CurrencyModel>(r, "currency");
    p.reasonForFailure = r.text("reason_for_failure");
    p.paidAmount = r.real("paid_amount");
    p.paymentReference = r.text("payment_reference");
    p.paymentProcessor = r.text("payment_processor");
    p.payerPhone = r.text("payer_phone");
    p.payerName = r.text("payer_name");
    p.payerEmail = r.text("payer_email");
    p.isCommissionPayment = r.flag("is_commission_payment");
    p.korvoNetworkPaymentId = paymentIdentifier(r, "korvo_network_payment_id");
    p.korvoNetworkSource = r.text("korvo_network_source");
    p.createdBy = paymentIdentifier(r, "created_by");
    p.creator = paymentNested<UserModel>(r, "creator");
    p.creatorBusinessUser = paymentNested<BusinessUser>(r, "creator_business_user");
    // Without a text here createdAt stays unset, and toJson writes null for it.
    if (auto at = r.text("created_at")) p.createdAt = isoDateTime(*at, false);
    p.posOperatorId = r.whole("pos_operator_id");
    p.posOperatorName = r.text("pos_operator_name");
    p.provisionalId = r.text("provisional_id");
    p.provisionalOrderId = r.text("provisional_order_id");
    p.provisionalBusinessUserId = r.text("provisional_business_user_id");
    {
        const Json& synced = r.value("is_synced");
        // Anything but the boolean false counts as synced: a null, the number 0 and the text
        // "false" all give true. A record that does not mention syncing is therefore not taken for
        // one still waiting.
        p.isSynced = !(synced.is_boolean() && !synced.get<bool>());
    }
    p.syncedAt = r.text("synced_at");
    // The only check of the reader, so a field read below this point would have its errors go
    // unnoticed.
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return p;
}

// The JSON type keeps keys in the order they are inserted, so the order of these statements is the
// order of the output.
Json PaymentModel::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["order_id"] = jsonOf(orderId);
    // Written through the same codec that nestedOrder reads with.
    j["order"] = writeThroughCodec(order);
    j["payment_method_id"] = jsonOf(paymentMethodId);
    // writeOrNull does not fit here: PaymentMethod's toJson returns text, which would nest a
    // string where an object belongs. toMap gives the object.
    j["payment_method"] = paymentMethod ? paymentMethod->toMap() : Json();
    j["amount"] = jsonOf(amount);
    j["status"] = jsonOf(status);
    j["is_admin_sender"] = isAdminSender;
    j["is_admin_recepient"] = isAdminRecepient;
    j["is_admin_initiated"] = isAdminInitiated;
    j["sender_user_id"] = jsonOf(senderUserId);
    j["sender_user"] = writeOrNull(senderUser);
    j["sender_business_id"] = jsonOf(senderBusinessId);
    j["sender_business"] = writeOrNull(senderBusiness);
    j["recepient_user_id"] = jsonOf(recepientUserId);
    j["recepient_user"] = writeOrNull(recepientUser);
    j["recepient_business_id"] = jsonOf(recepientBusinessId);
    j["recepient_business"] = writeOrNull(recepientBusiness);
    j["is_deposit"] = isDeposit;
    j["is_deduction"] = isDeduction;
    j["has_handled_funds_transfer_stuff"] = hasHandledFundsTransferStuff;
    j["is_entity_wallet_payment"] = isEntityWalletPayment;
    j["show_user"] = showUser;
    j["notes"] = jsonOf(notes);
    j["reason"] = jsonOf(reason);
    j["currency_id"] = jsonOf(currencyId);
    j["currency"] = writeOrNull(currency);
    j["reason_for_failure"] = jsonOf(reasonForFailure);
    j["paid_amount"] = jsonOf(paidAmount);
    j["payment_reference"] = jsonOf(paymentReference);
    j["payment_processor"] = jsonOf(paymentProcessor);
    j["payer_phone"] = jsonOf(payerPhone);
    j["payer_name"] = jsonOf(payerName);
    j["payer_email"] = jsonOf(payerEmail);
    j["is_commission_payment"] = isCommissionPayment;
    j["korvo_network_payment_id"] = jsonOf(korvoNetworkPaymentId);
    j["korvo_network_source"] = jsonOf(korvoNetworkSource);
    j["created_by"] = jsonOf(createdBy);
    j["creator"] = writeOrNull(creator);
    j["creator_business_user"] = writeOrNull(creatorBusinessUser);
    // The null is written by hand because the date has to become ISO text first.
    j["created_at"] = createdAt ? Json(isoText(*createdAt).toStdString()) : Json();
    j["pos_operator_id"] = jsonOf(posOperatorId);
    j["pos_operator_name"] = jsonOf(posOperatorName);
    j["provisional_id"] = jsonOf(provisionalId);
    j["provisional_order_id"] = jsonOf(provisionalOrderId);
    j["provisional_business_user_id"] = jsonOf(provisionalBusinessUserId);
    // Always a boolean, even when the record that was read had no such key; it then comes out as
    // true.
    j["is_synced"] = isSynced;
    j["synced_at"] = jsonOf(syncedAt);
    return j;
}

void PaymentModel::getThisPayment(const QString& id, std::function<void(ReadRecord<PaymentModel>)> done,
                                  QObject* context) {
    // Encoding keeps the id within one path segment: "12/7" becomes "12%2F7" and adds no further
    // level to the path. The encoded bytes are plain ASCII, so reading them as Latin-1 loses
    // nothing.
    const QString path = QStringLiteral("payments/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
    ApiService(context).skipLanDiversion().get(path, [done](const ApiResponse& r) {
        auto payment = readRecord<PaymentModel>(r);
        // A failure is logged and still passed on, so done hears of it and must test ok() itself.
        // The log line has to come first, as the result is moved away below.
        if (!payment.ok()) qDebug().noquote() << QStringLiteral("Error fetching payment: ") + payment.error;
        if (done) done(std::move(payment));
    });
}

// Looks only at the nested method: a payment that carries just a paymentMethodId gives an empty
// slug. Empty therefore means either no method record or a method without a slug.
QString PaymentModel::methodSlug() const {
    return paymentMethod && paymentMethod->slug ? *paymentMethod->slug : QString();
}

}  // namespace app

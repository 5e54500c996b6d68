/*
 * Turns the setup wizard's entries into one creation request. checkStep1 filters the first page's
 * raw input into WizardValues, the main type's slug decides the starting settings and the visible
 * cards, and businessCreationBody merges all of it into the JSON that createBusiness posts under
 * the caller's key. UsernameCheck runs beside this: it asks the back end about the name being
 * typed, and its verdict reaches checkStep1 through the availability and checking fields of the
 * input.
 */
#include "business/setup/business_creation.h"

#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {

namespace business_creation_impl {

using Json = nlohmann::ordered_json;

// Text of nothing but spaces counts as unset: "  " gives nullopt, " shop " gives "shop".
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

Json textOrNull(const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(nullptr); }

template <typename T>
Json numberOrNull(const std::optional<T>& n) {
    return n ? Json(*n) : Json(nullptr);
}

// A type without a slug yields an empty string, which equals none of the slugs compared below.
QString slugOf(const BusinessType& t) { return t.slug.value_or(QString()); }

}  // namespace business_creation_impl

using namespace business_creation_impl;

// Stops at the first failing check with its text in `error`. The values are filled in only after
// every check has passed, so a caller must look at `error` before using them.
Step1Result checkStep1(const Step1Input& in) {
    const AppLocalizations& t = translation();
    TextService text;
    Step1Result r;
    if (in.name.trimmed().isEmpty()) return r.error = t.pleaseProvideAName(), r;
    const QString user = in.userName.trimmed();
    if (user.isEmpty()) return r.error = t.pleaseProvideAUsername(), r;
    const auto prepared = text.prepareUsername(user);
    if (!prepared) return r.error = t.usernameCanOnlyContainLettersNumbersAndUnderscores(), r;
    // Must come before the next check, which would also catch checkFailed but tell the user to
    // provide a name that is already there.
    if (!in.checking && in.availability == UsernameAvailability::checkFailed)
        return r.error = QStringLiteral("The username could not be checked. Please try again."), r;
    // A check still running blocks as well, so a quick tap cannot get ahead of the verdict.
    if (in.checking || in.availability != UsernameAvailability::available) return r.error = t.pleaseProvideAUsername(), r;
    const QString phone = in.phone.trimmed();
    // Inner spaces count towards the length: "0712345678" has 10 characters and passes, "0712 345
    // 678" has 12 and fails.
    if (phone.isEmpty() || (phone.size() != 9 && phone.size() != 10)) return r.error = t.pleaseProvideAPhoneNumber(), r;
    r.values.businessName = in.name;
    r.values.userName = *prepared;
    r.values.phoneNumber = text.preparePhoneNumber(phone, in.dialCode).value_or(QString());
    r.values.countryCode = in.dialCode;
    r.values.countryId = in.countryId;
    r.values.currency = in.currency;
    r.values.email = trimmedOrNone(in.email);
    r.values.email2 = trimmedOrNone(in.email2);
    r.values.phoneNumber2 = trimmedOrNone(in.phone2);
    return r;
}

WizardSettings WizardSettings::forMainType(const BusinessType& mainType) {
    WizardSettings s;
    if (slugOf(mainType) == QLatin1String("procurement")) s.mobileMoney = false;
    return s;
}

// Slugs match exactly, case included. "health" shows receipts and out-of-stock selling but not
// enforced payment; "procurement" shows none of the cards; a missing slug shows payment methods
// and offline mode alone.
WizardVisibility WizardVisibility::forMainType(const BusinessType& mainType) {
    const QString slug = slugOf(mainType);
    const bool procurement = slug == QLatin1String("procurement");
    WizardVisibility v;
    v.paymentMethods = !procurement;
    v.offlineMode = !procurement;
    v.enforcePayment = QStringList{"restaurants", "shops"}.contains(slug);
    v.printReceipts = QStringList{"restaurants", "shops", "health", "services"}.contains(slug);
    v.sellingOutOfStock = QStringList{"restaurants", "shops", "health"}.contains(slug);
    return v;
}

Json businessCreationBody(const WizardValues& v, const BusinessType& mainType, const QList<BusinessType>& subTypes,
                          const WizardSettings& s, const WizardLinks& links) {
    // Subtypes without an id are left out, so the array can be shorter than the list, or empty.
    Json types = Json::array();
    for (const BusinessType& t : subTypes)
        if (t.id) types.push_back(*t.id);
    // The ordered JSON type keeps keys in the order they are first assigned, so moving a line
    // below moves its key in the request.
    Json b = Json::object();
    b["main_business_type_id"] = numberOrNull(mainType.id);
    b["name"] = v.businessName.toStdString();
    b["user_name"] = v.userName.toStdString();
    b["phone_number"] = v.phoneNumber.toStdString();
    b["country_code"] = v.countryCode.toStdString();
    b["country_id"] = numberOrNull(v.countryId);
    b["selected_business_types"] = std::move(types);
    b["latitude"] = nullptr;
    b["longitude"] = nullptr;
    // Null both when no currency was chosen and when the chosen one has no id.
    b["currency_id"] = v.currency ? numberOrNull(v.currency->id) : Json(nullptr);
    b["address"] = nullptr;
    b["is_cash_enabled"] = s.cash;
    b["is_mobile_money_enabled"] = s.mobileMoney;
    b["is_bank_enabled"] = s.bank;
    b["enable_entity_wallets"] = s.entityWallets;
    b["is_external_payment_enabled"] = s.externalPayment;
    b["enable_credit_system"] = s.creditSystem;
    b["enforce_payment_before_service"] = s.enforcePaymentBeforeService;
    b["print_receipt_on_every_order"] = s.printReceiptOnEveryOrder;
    b["enable_offline_mode"] = s.offlineMode;
    b["allow_selling_when_out_of_stock"] = s.allowSellingWhenOutOfStock;
    b["email"] = textOrNull(v.email);
    b["email_2"] = textOrNull(v.email2);
    b["phone_number_2"] = textOrNull(v.phoneNumber2);
    // The links arrive as raw text and are trimmed here, whereas the optional contact fields above
    // were already trimmed by checkStep1.
    b["website"] = textOrNull(trimmedOrNone(links.website));
    b["facebook_link"] = textOrNull(trimmedOrNone(links.facebook));
    b["instagram_link"] = textOrNull(trimmedOrNone(links.instagram));
    b["x_link"] = textOrNull(trimmedOrNone(links.x));
    b["linkedin_link"] = textOrNull(trimmedOrNone(links.linkedin));
    return b;
}

void createBusiness(const Json& body, ActionKey& key, std::function<void(const std::optional<QString>&)> done,
                    QObject* context) {
    ActionKey::post(context, businessCreationRoute(), body, key, [done](const ApiResponse& r) {
        if (r.created()) return done(std::nullopt);
        const AppLocalizations& t = translation();
        // With no answer from the back end there is no message of its own to show, so the general
        // error text is joined with the transport's reason.
        if (r.gotNoAnswer() && r.error())
            return done(t.error() + QStringLiteral(": ") + *r.error());
        done(t.errorCreatingYourBusiness() + QStringLiteral(": ") +
             r.messageToShow(QStringLiteral("Unknown error")));
    });
}

void UsernameCheck::set(UsernameAvailability a, bool checking) {
    // Keeps the rule that failure_ holds text only while the state is checkFailed.
    if (a != UsernameAvailability::checkFailed) failure_.clear();
    availability_ = a;
    checking_ = checking;
    // Emitted last, after all fields are set, because listeners read the new state back through
    // the getters.
    Q_EMIT changed();
}

void UsernameCheck::check(const QString& text) {
    if (text.trimmed().isEmpty()) {
        // Forgetting the name makes answers still on their way fail the comparison in the
        // callback, so they cannot overwrite this state.
        current_.clear();
        return set(UsernameAvailability::unknown, false);
    }
    const auto prepared = TextService().prepareUsername(text);
    if (!prepared) {
        current_.clear();
        return set(UsernameAvailability::notAvailable, false);
    }
    // Set before the request goes out, since the callback compares against it. After typing A, B
    // and A again, an answer to either request for A is accepted and the one for B is dropped.
    current_ = *prepared;
    set(UsernameAvailability::unknown, true);
    QPointer<UsernameCheck> self(this);
    const QString asked = *prepared;
    ApiService(this).post(QStringLiteral("business/check-username"), Json{{"username", asked.toStdString()}},
                          [self, asked](const ApiResponse& r) {
                              // An answer for an older text says nothing of the one typed now.
                              if (!self || self->current_ != asked) return;
                              // The verdict is the body's "available": true is free, anything
                              // else taken. A failed check, or a body that is no object, is
                              // no verdict: never "taken".
                              const AnswerReader read = AnswerReader::record(r);
                              if (read.ok()) {
                                  // Compared with a JSON boolean, so the number 1 or the text
                                  // "true" does not count as free.
                                  const bool yes = lenient::at(read.value(), "available") == Json(true);
                                  self->set(yes ? UsernameAvailability::available : UsernameAvailability::notAvailable,
                                            false);
                              } else {
                                  // The reason is stored before set() runs, so that it is in place
                                  // when changed() fires.
                                  self->failure_ = read.errorTextOr(QStringLiteral("The username could not be checked"));
                                  self->set(UsernameAvailability::checkFailed, false);
                              }
                          });
}

}  // namespace app

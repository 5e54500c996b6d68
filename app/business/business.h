#pragma once
// A tenant business as the back end sends it: identity, contacts, images,
// types, currency, place, parent, wallet, installed modules and the
// business-wide settings that selling, printing, wallets and stock read.

#include "business/business_type.h"
#include "business/module.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class BusinessUser;
class CurrencyModel;
class Wallet;

class Business {
public:
    // Flags read from JSON are always set; optional ones are empty only on a
    // business built in code. The image fields hold full links.
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> address;
    std::optional<QString> email;
    std::optional<QString> userName;
    std::optional<QString> phoneNumber;
    std::optional<QString> website;
    std::optional<bool> isVerified;
    std::optional<QString> photo;
    std::optional<QString> providedPhoto;
    std::optional<QString> instagramLink;
    std::optional<QString> xLink;
    std::optional<QString> linkedinLink;
    std::optional<QString> facebookLink;
    std::optional<int64_t> registeredBy;
    std::optional<int64_t> mainBusinessTypeId;
    std::optional<QString> logo;
    std::optional<QString> providedLogo;
    std::shared_ptr<const nlohmann::ordered_json> latitude;  // as sent: number or text
    std::shared_ptr<const nlohmann::ordered_json> longitude;  // as sent: number or text
    std::optional<QString> location;
    std::optional<int64_t> currencyId;
    std::optional<bool> enableCreditSystem;
    std::optional<bool> printReceiptOnEveryOrder;
    std::optional<bool> canManageOwnProducts;
    std::optional<bool> canEditMainProduct;
    std::optional<bool> showNutritionalInformation;
    std::optional<bool> isUsernamePublic;
    std::optional<bool> enforcePaymentBeforeService;
    std::optional<bool> allowSellingWhenOutOfStock;
    std::optional<bool> notifyManagersOnEveryWalkInOrder;
    bool notifyOnProductChanges = true;
    std::optional<int64_t> parentBusinessId;
    bool useQbStyleSalesPage = false;
    bool playBeepOnSuccessfulScanning = true;
    bool isService = false;
    bool isProduct = true;
    bool enableOfflineMode = true;
    bool allowSalesAgentsToSeeAllLeads = false;
    bool notifyManagersOnEveryEntityWalletPayment = false;
    std::optional<bool> enableEntityWallets;
    std::optional<int64_t> countryId;
    std::optional<int64_t> negativeBalanceDeadline;
    std::optional<int64_t> deletedBy;
    std::optional<int64_t> legacyEntityId;
    std::optional<double> greenFeesMembersMonday;
    std::optional<double> greenFeesMembersTuesday;
    std::optional<double> greenFeesMembersWednesday;
    std::optional<double> greenFeesMembersThursday;
    std::optional<double> greenFeesMembersFriday;
    std::optional<double> greenFeesMembersSaturday;
    std::optional<double> greenFeesMembersSunday;
    std::optional<double> greenFeesMembersHoliday;
    std::optional<double> greenFeesNonMembers;
    std::optional<double> greenFeesMinors;
    std::optional<double> rangeFees;
    std::optional<double> annualSubscriptionFee;
    std::optional<double> firstTimeAnnualSubAmount;
    std::optional<bool> sendWelcomeMessage;
    std::optional<bool> notifyManagersOnUnpaidAnnualSubscription;
    std::optional<bool> sendWeeklySubscriptionReminders;
    std::optional<bool> sendWelcomeMessageToMembers;
    std::optional<QString> welcomeSmsMessage;
    std::optional<QString> welcomeEmailHtml;
    std::optional<int64_t> membershipExpiryWarningDays;
    std::optional<bool> enableDailyInventorySnapshots;
    std::optional<bool> isCashEnabled;
    std::optional<bool> isBankEnabled;
    std::optional<bool> isMobileMoneyEnabled;
    std::optional<bool> isExternalPaymentEnabled;
    std::optional<double> transactionCommissionPercentage;
    std::optional<int64_t> stockTakeReminderPeriod;
    std::optional<QString> defaultSelectedPaymentMethod;
    std::optional<bool> autoPayoutToMomo;
    std::optional<QString> payoutPhoneNumber;
    std::shared_ptr<const CurrencyModel> currency;
    std::shared_ptr<const BusinessType> mainBusinessType;
    QList<BusinessType> businessTypes;
    QList<Module> modules;
    std::shared_ptr<const Wallet> wallet;
    std::shared_ptr<const Business> parent;  // the parent of a franchise
    std::optional<bool> hasAdvancedStockTracking;
    std::optional<bool> hasOngoingStockTakes;
    std::optional<bool> enableKitchenQrVerification;
    bool canCancelCompletedOrders = false;
    bool requireNotesOnPayLaterOrders = true;
    std::optional<int64_t> receiptCopyCount;
    std::optional<bool> allowCustomerStaffSelection;
    std::optional<int64_t> appointmentSlotDurationMinutes;
    std::optional<int64_t> appointmentBufferMinutes;
    bool notifyManagersOnMemberUpdate = true;
    std::optional<QString> documentCode;
    std::optional<QString> defaultCustomerNote;
    std::optional<QString> phoneNumber2;
    std::optional<QString> email2;
    // The back end's "is_active" when it sends one; none counts as active.
    std::optional<bool> isActive;

    // nullopt (with the reason) when a text field holds another kind or a
    // nested record is no object or cannot be read.
    static std::optional<Business> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The non-null keys in the back end's order, images as storage paths,
    // with the currency, business types and modules (read back offline);
    // the two stock flags are not written.
    nlohmann::ordered_json toJson() const;
    // id, name, the four images and the main type: the parent inside toJson.
    nlohmann::ordered_json toJsonMinimal() const;

    // The main type's slug, lower-cased, is one of "restaurants", "shops",
    // "services", "health", "sports", "procurement".
    bool isPermittedAccess() const;
    bool hasModule(const QString& slug) const;

    // The signed-in user's memberships from "business/list". None when there
    // was no usable answer: silently for a 401, a 500 or no answer at all (the
    // REST client has already dealt with an expired sign-in); with the error
    // toast "Error " and the server's message for any other refusal, and
    // "Error " and the reason for an answer that cannot be read. `error`
    // says why there are none, for the screen to show with its Retry (empty
    // for a 401 and on success). The callback is skipped once `context`
    // (when given) is gone. (It reads member records, which sit above this
    // one: defined with the memberships, in
    // business/memberships/business_memberships.cpp.)
    using MembershipsCallback =
        std::function<void(const std::optional<QList<BusinessUser>>& memberships, const QString& error)>;
    static void getMyBusinesses(MembershipsCallback done, QObject* context = nullptr);
    // The same, telling also whether the back end gave no answer at all
    // (refused, time-out), when the businesses saved here may stand in.
    using MembershipsHeard = std::function<void(const std::optional<QList<BusinessUser>>& memberships,
                                                const QString& error, bool unanswered)>;
    static void getMyBusinessesHeard(MembershipsHeard done, QObject* context = nullptr);
};

}  // namespace app

// A business travels in page arguments as this.
Q_DECLARE_METATYPE(std::shared_ptr<const app::Business>)

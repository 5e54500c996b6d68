#pragma once
// The decisions of the person page, the customer details tab and the own
// profile, kept free of widgets so tests reach them directly: which tabs a
// viewer gets, what a wallet check before a removal leads to, the annual
// subscription's progress, and the small texts and links the screens show.

#include "services_and_utils/permission_checker.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;
class Business;
class BusinessUser;
class UserModel;
class Wallet;

namespace person_page {

// The eleven tab keys, in the only order in which they appear.
inline constexpr const char* kDetails = "details";
inline constexpr const char* kSessions = "sessions";
inline constexpr const char* kDeposits = "deposits";
inline constexpr const char* kReductions = "reductions";
inline constexpr const char* kOrderHistory = "order history";
inline constexpr const char* kPendingOrders = "pending orders";
inline constexpr const char* kPaymentHistory = "payment history";
inline constexpr const char* kOrdersCreated = "orders created";
inline constexpr const char* kPaymentsInitiated = "payments initiated";
inline constexpr const char* kSessionsInitiated = "sessions initiated";
inline constexpr const char* kReports = "reports";

struct TabContext {
    bool sports = false;
    bool shopOrRestaurant = false;
    bool walletsOn = true;
    PermissionChecker acting;  // whoever acts on this computer
};
// Business type and wallets flag from the business (none: not sports, not a
// shop, wallets on).
TabContext tabContextOf(const Business* business, PermissionChecker acting);
QStringList tabsFor(const TabContext& context);

// The floating buttons: editing needs "can_edit_customers"; removal also a
// manager acting.
bool canEditCustomer(const PermissionChecker& acting);
bool canRemoveCustomer(const PermissionChecker& acting);
bool canOffsetDebt(const PermissionChecker& acting);

// What the wallet check before a removal leads to.
enum class WalletCheck {
    deleteNow,      // no wallet (a 404) or a zero balance
    askUnchecked,   // the check failed or its answer could not be read
    debt,           // the customer owes the business: no removal
    credit,         // the business holds the customer's money: ask
};
struct WalletCheckResult {
    WalletCheck step = WalletCheck::askUnchecked;
    std::shared_ptr<const Wallet> wallet;
    QString amount;  // formatBalance of the wallet
};
WalletCheckResult readWalletCheck(const ApiResponse& answer, const Business* business = nullptr);
// The absolute balance with two decimals and separators, after the
// wallet's currency code, else the business's, when there is one: "UGX 1,500.00".
QString formatBalance(const Wallet& wallet, const Business* business = nullptr);
QString debtText(const QString& amount);
QString creditText(const QString& amount);
nlohmann::ordered_json deleteBody(std::optional<int64_t> businessId, std::optional<int64_t> memberId);

// The subscription-status answer.
struct SubscriptionStatus {
    double annualFee = 0;
    double amountPaid = 0;
    double remainingBalance = 0;
    bool isFullyPaid = false;
    QString currencyCode;  // none: amounts stand without a code
    static SubscriptionStatus fromAnswer(const nlohmann::ordered_json& body);
};
enum class ProgressColour { red, orange, green };
struct SubscriptionProgress {
    double progress = 0;  // clamped to 0..1
    int percent = 0;
    ProgressColour colour = ProgressColour::red;
    QString text;       // "60% — UGX 300,000 / 500,000"
    QString remaining;  // "UGX 200,000 remaining", or empty
};
// None when fully paid or without a fee above 0.
std::optional<SubscriptionProgress> progressOf(const SubscriptionStatus& status);
QColor colourOf(ProgressColour colour);
// "#,###": whole number with separators.
QString wholeAmount(double value);
// "Expired Jun 1, 2026" / "Valid until ..."; empty without an expiry.
QString expiryLine(const std::optional<QString>& expires, const QDateTime& now, bool* expired = nullptr);

// The record's name, else its user's, else "No name".
QString displayName(const BusinessUser& member);
// The text before the first space.
QString firstWord(const QString& name);
// An address on the back end's placeholder domain is no address.
bool isPlaceholderEmail(const QString& email);
// Links with their parts encoded, so an address cannot add parts.
QString mailLink(const QString& address);
QString telLink(const QString& number);

// The companion-app guide's texts.
QString guideHeader(const QString& firstName);
QString guideSubtitle(bool expanded);
QString guideTip(const QString& firstName);
struct GuideStep {
    QString title;
    QString description;
};
const QList<GuideStep>& guideSteps();

// The own profile.
QStringList profileBadges(const UserModel& user);
// "Please enter your name", "Name must be 255 characters or less", or none.
std::optional<QString> validateProfileName(const QString& text);

}  // namespace person_page
}  // namespace app

/*
 * Turns business, wallet, subscription and user records into plain values, texts and links that a
 * screen can show, with no widget involved. The tab path runs in two steps: the business and the
 * acting person's permissions are first reduced to a context, and the tab list is then built from
 * that alone. A wallet answer becomes a next step plus a formatted amount, and a subscription
 * answer is read into numbers before progress is worked out from them. The functions share no
 * mutable state, and unreadable input falls back to defaults such as zero, an empty text or "ask".
 */
#include "users/rules/person_page_rules.h"
#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "business/business_type.h"
#include "business_user/business_user.h"
#include "currency/currency_model.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"
#include "users/user_model.h"
#include "wallet/models/wallet.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace app::person_page {

namespace {

// False for a null business or one without a main type, so callers need no check of their own. The
// stored slug is trimmed and lowercased before a whole-text comparison: " Shops " matches "shops",
// while "shop" does not. Slugs passed in must therefore be lower case.
bool slugIs(const Business* b, std::initializer_list<const char*> slugs) {
    if (!b || !b->mainBusinessType) return false;
    const QString slug = QString(b->mainBusinessType->slug.value_or(QString())).trimmed().toLower();
    for (const char* s : slugs)
        if (slug == QLatin1String(s)) return true;
    return false;
}

// A number of the subscription answer: its text form read as a real; a
// missing, null or unreadable value is 0.
double answerNumber(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) return 0;
    bool ok = false;
    const double v = textForm(*it).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

}  // namespace

TabContext tabContextOf(const Business* business, PermissionChecker acting) {
    TabContext c;
    c.sports = slugIs(business, {"sports"});
    c.shopOrRestaurant = slugIs(business, {"shops", "restaurants"});
    // Wallets count as on unless the flag compares equal to false; having no business also leaves
    // them on.
    c.walletsOn = !business || business->enableEntityWallets != false;
    c.acting = std::move(acting);
    return c;
}

// The order of the appends is the order of the tabs, so a new tab must be inserted at its place.
// Example: a shop viewer holding only the order history right, and neither manager nor director,
// gets details, order history, pending orders and orders created.
QStringList tabsFor(const TabContext& c) {
    const auto may = [&](const char* right) { return c.acting.hasPermission(QString::fromLatin1(right)); };
    const bool payments = may("can_view_payment_history");
    const bool orders = may("can_view_order_history");
    QStringList t{kDetails};
    if (c.sports) t << kSessions;
    // Deposits and reductions need both the wallets flag and the payment right; payment history
    // below needs the right alone.
    if (c.walletsOn && payments) t << kDeposits << kReductions;
    if (orders) t << kOrderHistory << kPendingOrders;
    if (payments) t << kPaymentHistory;
    if (c.shopOrRestaurant && orders) t << kOrdersCreated;
    if (c.shopOrRestaurant && payments) t << kPaymentsInitiated;
    if (c.sports) t << kSessionsInitiated;
    if (may("can_generate_reports") || c.acting.isRole(QStringLiteral("manager")) || c.acting.isRole(QStringLiteral("director")))
        t << kReports;
    return t;
}

bool canEditCustomer(const PermissionChecker& acting) { return acting.hasPermission(QStringLiteral("can_edit_customers")); }

bool canRemoveCustomer(const PermissionChecker& acting) { return canEditCustomer(acting) && acting.isManager(); }

bool canOffsetDebt(const PermissionChecker& acting) {
    return acting.hasPermission(QStringLiteral("can_manage_customer_wallet_balances"));
}

// The 404 test must come before the record is read, since a 404 would otherwise end as a failed
// read and lead to a question instead of a removal.
WalletCheckResult readWalletCheck(const ApiResponse& answer, const Business* business) {
    WalletCheckResult r;
    // No wallet at all: nothing stands in the way.
    if (answer.statusCode() == 404) {
        r.step = WalletCheck::deleteNow;
        return r;
    }
    // Any other failure, "success": false included, leaves the balance
    // unknown: the person is asked.
    auto wallet = readRecord<Wallet>(answer);
    // The result still holds its default step, askUnchecked, with no wallet and an empty amount.
    if (!wallet.ok()) return r;
    r.wallet = std::make_shared<const Wallet>(std::move(*wallet.record));
    r.amount = formatBalance(*r.wallet, business);
    const double balance = r.wallet->balance.value_or(0);
    // The sign picks the step, because the amount text has lost it: -1500 gives debt with
    // "1,500.00", and 1500 gives credit with the same figure. A wallet without a balance counts as
    // zero.
    r.step = balance == 0 ? WalletCheck::deleteNow : balance < 0 ? WalletCheck::debt : WalletCheck::credit;
    return r;
}

QString formatBalance(const Wallet& wallet, const Business* business) {
    return MoneyText::of(std::fabs(wallet.balance.value_or(0)), MoneyText::currency(wallet.currency.get(), business),
                         MoneyText::cents());
}

QString debtText(const QString& amount) {
    return QStringLiteral("Sorry. This customer still owes you money (") + amount +
           QStringLiteral("). You can't delete them until this debt is offset. If you forgave their debt, press the "
                          "button below to deposit the owed amount, offset the debt and try again.");
}

QString creditText(const QString& amount) {
    return QStringLiteral("You owe this customer some money (") + amount +
           QStringLiteral("). Do you still want to delete them from your customer list?");
}

// Ids travel as text, so 42 is sent as "42". A missing id keeps its key with a JSON null.
Json deleteBody(std::optional<int64_t> businessId, std::optional<int64_t> memberId) {
    Json b = Json::object();
    b["business_id"] = businessId ? Json(std::to_string(*businessId)) : Json();
    b["business_type"] = "business";
    b["business_user_id"] = memberId ? Json(std::to_string(*memberId)) : Json();
    return b;
}

SubscriptionStatus SubscriptionStatus::fromAnswer(const Json& body) {
    SubscriptionStatus s;
    // Anything but an object yields the zero defaults, for which progressOf returns nothing.
    if (!body.is_object()) return s;
    s.annualFee = answerNumber(body, "annual_fee");
    s.amountPaid = answerNumber(body, "amount_paid_this_year");
    s.remainingBalance = answerNumber(body, "remaining_balance");
    const auto paid = body.find("is_fully_paid");
    // Only a real JSON true counts; the text "true" or the number 1 leaves it false.
    s.isFullyPaid = paid != body.end() && paid->is_boolean() && paid->get<bool>();
    const auto currency = body.find("currency");
    if (currency != body.end() && currency->is_object()) {
        const auto code = currency->find("code");
        // The type is tested before get, which throws on a value that is not a string.
        if (code != currency->end() && code->is_string() && !code->get<std::string>().empty())
            s.currencyCode = QString::fromStdString(code->get<std::string>());
    }
    return s;
}

QString wholeAmount(double value) { return MoneyText::figure(value); }

std::optional<SubscriptionProgress> progressOf(const SubscriptionStatus& s) {
    // A fee of 0 stops here, which also protects the division below.
    if (s.isFullyPaid || !(s.annualFee > 0)) return std::nullopt;
    SubscriptionProgress p;
    // Paying more than the fee stays at 1, so the percentage never passes 100.
    p.progress = std::clamp(s.amountPaid / s.annualFee, 0.0, 1.0);
    p.percent = int(std::round(p.progress * 100));
    // The colour follows the unrounded share. 300,000 of 500,000 is 0.6, hence 60% and orange;
    // 0.499 shows as 50% but is still red.
    p.colour = p.progress >= 1.0 ? ProgressColour::green : p.progress >= 0.5 ? ProgressColour::orange : ProgressColour::red;
    p.text = QString::number(p.percent) + QStringLiteral("% \u2014 ") + MoneyText::of(s.amountPaid, s.currencyCode) +
             QStringLiteral(" / ") + wholeAmount(s.annualFee);
    // The remainder is the figure the answer sent, not the fee less the amount paid.
    if (s.remainingBalance > 0)
        p.remaining = MoneyText::of(s.remainingBalance, s.currencyCode) + QStringLiteral(" remaining");
    return p;
}

QColor colourOf(ProgressColour c) {
    switch (c) {
    case ProgressColour::green: return QColor(0x2E, 0x7D, 0x32);
    case ProgressColour::orange: return QColor(0xF5, 0x7C, 0x00);
    // Red shares the final return, which also covers a value outside the enum.
    case ProgressColour::red: break;
    }
    return QColor(0xD3, 0x2F, 0x2F);
}

QString expiryLine(const std::optional<QString>& expires, const QDateTime& now, bool* expired) {
    const auto when = DateService::parseToLocal(expires);
    // Set before the early return, so the caller's flag is defined even when there is no date.
    if (expired) *expired = false;
    if (!when) return {};
    const QString date = QLocale(QLocale::English).toString(*when, QStringLiteral("MMM d, yyyy"));
    // An expiry exactly equal to now still counts as valid.
    const bool past = *when < now;
    if (expired) *expired = past;
    return (past ? QStringLiteral("Expired ") : QStringLiteral("Valid until ")) + date;
}

QString displayName(const BusinessUser& m) {
    if (!m.name.isEmpty()) return m.name;
    if (m.user && !m.user->name.isEmpty()) return m.user->name;
    return QStringLiteral("No name");
}

QString firstWord(const QString& name) {
    const int space = name.indexOf(QLatin1Char(' '));
    return space < 0 ? name : name.left(space);
}

bool isPlaceholderEmail(const QString& email) {
    const QString domain = AppSettings::current().placeholderEmailDomain;
    // Every text contains the empty text, so without the first test an unset domain would turn
    // each address into a placeholder. The domain is matched anywhere in the address, ignoring
    // case.
    return !domain.isEmpty() && email.contains(domain, Qt::CaseInsensitive);
}

QString mailLink(const QString& address) {
    // "&", "?" and "#" of the address itself must not open or split a query.
    const auto enc = [](const QString& t, const QByteArray& keep = {}) {
        return QString::fromLatin1(QUrl::toPercentEncoding(t, keep));
    };
    // "@" is kept readable in the address, while an "&" in it becomes "%26". The subject and body
    // are encoded too, as their spaces would not be valid in a link.
    return QStringLiteral("mailto:") + enc(address.trimmed(), "@") + QStringLiteral("?subject=") +
           enc(QStringLiteral("Your account on Devid Avererud Adurave")) + QStringLiteral("&body=") + enc(QStringLiteral("Hello."));
}

QString telLink(const QString& number) {
    // The leading "+" of an international number is kept; inner spaces become "%20".
    return QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(number.trimmed(), "+"));
}

QString guideHeader(const QString& firstName) {
    return QStringLiteral("Help ") + firstName + QStringLiteral(" set up the Korvo App");
}

QString guideSubtitle(bool expanded) {
    return QStringLiteral("Tap to ") + (expanded ? QStringLiteral("hide") : QStringLiteral("view")) +
           QStringLiteral(" setup instructions");
}

QString guideTip(const QString& firstName) {
    return QStringLiteral("Tip: Once ") + firstName +
           QStringLiteral(" has the app, they can view their wallet balance, transaction history, and receive "
                          "notifications from your business.");
}

const QList<GuideStep>& guideSteps() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const QList<GuideStep> steps{
        {QStringLiteral("Download the Korvo App"),
         QStringLiteral("Search for \"Devid Avererud Adurave\" on Google Play Store or Apple App Store and install it.")},
        {QStringLiteral("Open the app and sign up"),
         QStringLiteral("Open the app and tap \"Sign Up\". They can use their phone number or email to create an account.")},
        {QStringLiteral("Verify the account"),
         QStringLiteral("They will receive a verification code via SMS or email. Enter the code to verify the account.")},
        {QStringLiteral("Complete profile setup"),
         QStringLiteral("Add their name, profile picture, and other details. Make sure they use the same phone number "
                        "registered here.")},
    };
    return steps;
}

QStringList profileBadges(const UserModel& u) {
    QStringList b;
    if (u.isAdmin) b << QStringLiteral("Admin");
    if (u.isAgent) b << QStringLiteral("Agent");
    if (u.emailVerifiedAt) b << QStringLiteral("Verified");
    return b;
}

std::optional<QString> validateProfileName(const QString& text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("Please enter your name");
    // The length is taken from the untrimmed text in UTF-16 units: outer spaces count, and many
    // emoji take two. 255 passes and 256 fails.
    if (text.size() > 255) return QStringLiteral("Name must be 255 characters or less");
    return std::nullopt;
}

}  // namespace app::person_page

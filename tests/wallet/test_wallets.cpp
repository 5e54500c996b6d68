// The wallet screens against the fake back end: the customer's card with
// its rights, loads and retry; deposit and reduction with their checks,
// confirmation, outcomes and the one key per confirmed action; the limits
// sheet's changed keys; the business wallet's phone, deposit and withdrawal.

#include "business_user/members_world.h"

#include "auth/auth_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "users/ui/customer_details.h"
#include "users/ui/new_user_details_page.h"
#include "users/ui/non_member_user_view.h"
#include "users/ui/user_pages.h"
#include "users/user_model.h"
#include "wallet/ui/business_wallet_management_view.h"
#include "wallet/ui/single_wallet_widget.h"
#include "wallet/ui/wallet_management_view.h"
#include "wallet/ui/wallet_pages.h"
#include "wallet/ui/wallet_settings_sheet.h"
#include "wallet/models/wallet.h"
#include "wallet/wallet_rules.h"
#include "wallet/withdrawal_fee_preview.h"
#include "widgets/proceed_button.h"

#include "support/fake_channels.h"
#include "support/amount_table.h"
#include "widgets/amount_field.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/qtest_kit.h"
#include <QScopeGuard>

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace test_wallets {

using Json = nlohmann::ordered_json;
using app::WalletManagementMode;
using testsupport::CannedResponse;
using testsupport::MembersWorld;
using testsupport::waitUntil;
namespace wr = app::wallet_rules;

// The paths the tests register answers for with `backend.on` and later count with `requestsTo`.
// Both sides must use the same string, since the tests find their requests by this path. The
// reload path is the one answered to a GET here; the others are answered to a POST.
const QString kUpdate = QStringLiteral("wallets/update");
const QString kFetch = QStringLiteral("wallets/fetch_this_wallet");
const QString kFee = QStringLiteral("wallets/withdrawal-fee");
const QString kProfile = QStringLiteral("users/update_my_profile");
const QString kReload = QStringLiteral("auth/reload_my_shii");

// Gives the code and the symbol different texts on purpose of the checks: the expected balances
// begin with "UGX", so a screen that printed the symbol "USh" would fail them.
Json ugx() { return {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

// Keys in `extra` replace or extend the top level of the base wallet and are not merged deeper:
// {"currency", nullptr} turns the whole currency into null. A null stays in the object as a key
// with a null value, which is how the tests tell a null field from an absent one. The ids 3, 800
// and 7 are the ones the expected request bodies name.
Json walletJson(Json extra = Json::object()) {
    Json j{{"id", 3}, {"user_id", 800}, {"balance", 1234567.5}, {"business_id", 7}, {"name", "Savings"}, {"currency", ugx()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

// Builds the wallet through `Wallet::fromJson`, so the tests work on a wallet as the back end's
// answer would give it. The result is null when the JSON does not read as a wallet; the rules
// tests dereference it directly, so their extra keys must leave the wallet readable.
std::shared_ptr<const app::Wallet> wallet(Json extra = Json::object()) {
    auto w = app::Wallet::fromJson(walletJson(std::move(extra)));
    return w ? std::make_shared<const app::Wallet>(*w) : nullptr;
}

// The business user who looks at the screens. The role text goes in as both name and slug, and the
// rights become permission entries numbered from 1; with no rights given the list is an empty
// array, not a missing key. Its `user_id` 500 is the id that `storeUser` gives the stored account.
Json viewer(const char* role, const QStringList& rights = {}) {
    Json perms = Json::array();
    int n = 1;
    for (const QString& r : rights) perms.push_back({{"id", n++}, {"slug", r.toStdString()}, {"name", r.toStdString()}});
    return {{"id", 41}, {"user_id", 500}, {"name", "Desk Staff"}, {"role", {{"id", 9}, {"name", role}, {"slug", role}}}, {"permissions", perms}};
}

// Without a name the null string makes `findChildren` match labels of any object name.
// `isVisibleTo(root)` asks whether the label would show if `root` were shown, so the result does
// not depend on the window itself being up, while labels hidden on purpose are left out.
QStringList texts(QWidget* root, const QString& name = {}) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>(name))
        if (l->isVisibleTo(root)) out << l->text();
    return out;
}

// A page to open sheets and screens from.
QWidget* basePage(MembersWorld& w) {
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("walletTestBase"));
    return w.push(page);
}

// Saves the signed-in account that the business wallet screen takes its phone from. The id, the
// name and the active flag are written over whatever the caller passed, so callers give only the
// phone keys they care about. Saving reports back through a callback, hence the wait before the
// caller goes on to open its world. A failing QVERIFY in here marks the test failed but returns
// from this helper only, so the calling test still runs on.
void storeUser(Json user) {
    user["id"] = 500;
    user["name"] = "Sam Owner";
    user["is_active"] = true;
    bool saved = false;
    app::UserModel::fromJson(user)->saveToHive([&](const std::optional<QString>& e) { saved = !e; });
    QVERIFY(waitUntil([&] { return saved; }));
}

// Runs the wallet rules, screens and card; a test that talks to the back end builds its own
// `MembersWorld`, so requests and records are counted from zero. What outlives a test is static:
// the queued dialog answers and the asked questions, the request timeout, the card's spin interval
// and the payment poller's interval. The first four are put back in `cleanup`, the last by the
// tests that change it. The screens' `_` methods are called directly where a test wants the step
// without its button.
class TestWallets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. With the overlay's animation at 0 ms the tests need not
    // allow for it, and `pagesAreRegistered` counts on the two register calls made here.
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::ModalOverlay::setAnimationMs(0);
        app::registerUserPages();
        app::registerWalletPages();
    }
    // Qt runs this after each test row, also when a check failed and returned early. An answer
    // left in the queue would otherwise be taken by the next test's first dialog, and a question
    // left in the list would upset its count of what was asked.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
        // `oneKeyPerConfirmedAction` shortens this to 400 ms for a while; should it return early
        // in that stretch, later tests still get the default.
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        // `cardRefreshAndFailure` measures against these 300 ms: the load must be done in under
        // 250 and the spinning must last at least 300. A change here needs those two numbers
        // changed with it.
        app::SingleWalletWidget::setSpinInterval(std::chrono::milliseconds(300));
    }

    // ---- the amount field, typed and pasted: it shows what was typed and
    // says why a text is refused, so what it shows is what would be sent.
    void amountFilter_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("refused");
        // "12.34" with "5" typed behind it must read "12.345" in the field and give a problem
        // text: the digit is not swallowed, since a field showing 12.34 would hide what the person
        // pressed.
        QTest::newRow("third decimal") << "12.34" << "5" << false << false << true;
        QTest::newRow("second point") << "1.2" << "." << false << false << true;
        QTest::newRow("pasted third decimal") << "" << "12.345" << true << false << true;
        // The point goes in at position 0, so the field reads ".12", which is accepted as an
        // amount without a leading zero.
        QTest::newRow("point in front") << "12" << "." << false << true << false;
        QTest::newRow("letters after digits") << "" << "250abc" << true << false << true;
        // A number still being typed is no mistake: "12." carries no problem, and `customerUpdate`
        // has a row that sends it as 12.
        QTest::newRow("trailing point") << "" << "12." << false << false << false;
    }
    void amountFilter() {
        QFETCH(QString, start);
        QFETCH(QString, input);
        QFETCH(bool, paste);
        QFETCH(bool, atStart);
        QFETCH(bool, refused);
        MembersWorld w;
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        auto view = w.push(new app::WalletManagementView(wallet(), WalletManagementMode::deposit));
        auto field = qobject_cast<app::AmountField*>(view->amountField());
        QVERIFY(field);
        field->setText(start);
        field->setFocus();
        // `setText` leaves the cursor at the end, so the row that types in front has to move it to
        // 0. Placing it explicitly in both cases also fixes where a paste lands.
        field->setCursorPosition(atStart ? 0 : int(field->text().size()));
        if (paste) {
            // `paste()` takes its text from the clipboard, so the row's input has to be put there
            // first. Pasting hands the field the whole text at once, while `keyClicks` gives it
            // one character at a time; both roads must end in the same text.
            QGuiApplication::clipboard()->setText(input);
            field->paste();
        } else {
            QTest::keyClicks(field, input);
        }
        // The text must be complete whether or not it is refused. Refusal shows only in
        // `problem()`, so a row such as "250abc" checks both that the letters stay and that a
        // reason is given.
        QCOMPARE(field->text(), atStart ? input + start : start + input);
        QCOMPARE(!field->problem().isEmpty(), refused);
    }

    // ---- texts and rules
    void rules() {
        // Thousands in the whole part only; the currency code in front when there is one.
        QCOMPARE(wr::balanceText(*wallet()), QStringLiteral("UGX 1,234,567.50"));
        // The minus stands between the code and the digits, and the grouping ignores it: -1500
        // gives "UGX -1,500.00".
        QCOMPARE(wr::balanceText(*wallet({{"balance", -1500}})), QStringLiteral("UGX -1,500.00"));
        // With a null currency the text starts with the digits; neither a code nor the space
        // behind it remains.
        QCOMPARE(wr::balanceText(*wallet({{"balance", 1500}, {"currency", nullptr}})), QStringLiteral("1,500.00"));
        // A null balance counts as zero for this text. The card keeps that apart from a failed
        // load, which shows no balance at all.
        QCOMPARE(wr::balanceText(*wallet({{"balance", nullptr}})), QStringLiteral("UGX 0.00"));
        // Limits are shown in whole units, unlike balances. The rows of `limits_data` show the
        // rounding: -1500.75 reads "UGX -1,501" and 2500.5 reads "UGX 2,501".
        QCOMPARE(wr::limitText(-100000, "UGX"), QStringLiteral("UGX -100,000"));
        // Limits go as decimal text with a decimal digit; the stored value is prefilled exactly.
        QCOMPARE(wr::minimumBalanceWire(-100000), QStringLiteral("-100000.0"));
        // A value that has a decimal digit already gets nothing added, while the whole -100000
        // above gains ".0".
        QCOMPARE(wr::minimumBalanceWire(2500.5), QStringLiteral("2500.5"));
        // This is the text the limit dialog is prefilled with. It keeps every decimal and has no
        // grouping, so saving it unchanged compares equal to the stored limit, where the rounded
        // row text would not.
        QCOMPARE(wr::plainNumber(-1500.75), QStringLiteral("-1500.75"));
        // A picked day at local midnight, as sent; a stored instant with a zone shows in local time.
        QCOMPARE(wr::deadlineWire(wr::pickedDeadline(QDate(2026, 12, 21))), QStringLiteral("2026-12-21T00:00:00.000"));
        QCOMPARE(wr::deadlineRowText(wr::pickedDeadline(QDate(2027, 1, 5))), QStringLiteral("Jan 05, 2027"));
        // 23:30 UTC is already the next day in zones ahead of UTC: two hours ahead it is 01:30 on
        // the 22nd. The expected text is therefore worked out through `toLocalTime`, so the check
        // holds in whatever zone the tests run. The English locale keeps the month name
        // independent of the machine's language.
        const QDateTime zoned(QDate(2026, 12, 21), QTime(23, 30), QTimeZone::utc());
        QCOMPARE(wr::deadlineRowText(zoned), QLocale(QLocale::English).toString(zoned.toLocalTime().date(), "MMM dd, yyyy"));
        // The day is read once and handed to the range, so all the checks below speak of the same
        // day even if midnight passes between them.
        const QDate today = QDate::currentDate();
        // The stored deadline lies 30 days back, outside the range on offer. It must neither widen
        // the range into the past nor be kept as the day the picker opens on.
        const auto range = wr::DeadlineRange::from(today, wr::pickedDeadline(today.addDays(-30)));
        QCOMPARE(range.first, today);
        QCOMPARE(range.last, today.addDays(365));
        QCOMPARE(range.initial, today);  // a past deadline opens on today
        // Today itself is on offer, yesterday is not, and day 366 is one past the last day, which
        // is today plus 365.
        QVERIFY(!range.offers(today.addDays(-1)) && !range.offers(today.addDays(366)) && range.offers(today));
        // The admin wallet reduces as a withdrawal; deposit reads the same for every wallet.
        QCOMPARE(wr::customerWording(WalletManagementMode::reduce, true).submit, QStringLiteral("Confirm Withdrawal"));
        QCOMPARE(wr::customerWording(WalletManagementMode::reduce, false).title, QStringLiteral("Reduce"));
        QCOMPARE(wr::customerWording(WalletManagementMode::deposit, true).title, QStringLiteral("Deposit"));
    }

    // The expected value is stored as an int because `Proximity` is compared through casts, which
    // spares registering the enum with Qt's meta types.
    void proximity_data() {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("balance");
        QTest::addColumn<int>("expected");
        using P = wr::Proximity;
        // The distance to the limit is what counts, not the sign of the balance. Here -85,000 is
        // 15,000 above a limit of -100,000, which is near; one unit past the limit, at -100,001,
        // it is below; at 0 there is 100,000 left and nothing is said.
        QTest::newRow("credit limit, near") << -100000.0 << -85000.0 << int(P::approaching);
        QTest::newRow("credit limit, past") << -100000.0 << -100001.0 << int(P::below);
        QTest::newRow("credit limit, zero balance") << -100000.0 << 0.0 << int(P::none);
        // A positive minimum works the same way: 55,000 is still above the required 50,000 but
        // only by 5,000, so it is near.
        QTest::newRow("required deposit, near") << 50000.0 << 55000.0 << int(P::approaching);
        // A minimum of 0 is a real limit, unlike no minimum: -1 is below it. A balance of exactly
        // 0 sits on the limit and yet gives no warning, so the common empty wallet stays quiet.
        QTest::newRow("no debt, in debt") << 0.0 << -1.0 << int(P::below);
        QTest::newRow("no debt, zero") << 0.0 << 0.0 << int(P::none);
    }
    void proximity() {
        QFETCH(double, minimum);
        QFETCH(double, balance);
        QFETCH(int, expected);
        QCOMPARE(int(wr::balanceProximity(*wallet({{"minimum_balance", minimum}, {"balance", balance}}))), expected);
        // The same balance with no minimum in the wallet must give none, even for -100,001. This
        // keeps "no limit" apart from "a limit of zero".
        QCOMPARE(int(wr::balanceProximity(*wallet({{"balance", balance}}))), int(wr::Proximity::none));
    }

    // An invalid `QVariant` means the account has no such phone, while `QVariant("")` means it has
    // an empty one. The last two rows rest on this difference.
    void phonePrefill_data() {
        QTest::addColumn<QVariant>("defaultPhone");
        QTest::addColumn<QVariant>("phone");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("local");
        QTest::newRow("Uganda") << QVariant("+256772123456") << QVariant() << "UG" << "772123456";
        // The code +1 is shared by several countries, so the digits alone do not settle one; the
        // expected choice is "US" with the ten digits after the code.
        QTest::newRow("the shared code's main region") << QVariant("+14155550123") << QVariant() << "US" << "4155550123";
        QTest::newRow("Kenya") << QVariant("+254712345678") << QVariant() << "KE" << "712345678";
        // Without a plus there is no country code to read. The country falls back to "UG" and the
        // local part stays empty, rather than the digits being guessed at.
        QTest::newRow("no plus") << QVariant("0772123456") << QVariant() << "UG" << "";
        // No country matches +999, so the country falls back to "UG" and the last nine digits are
        // kept: 9991234567890 gives 234567890.
        QTest::newRow("unknown code, long") << QVariant("+9991234567890") << QVariant() << "UG" << "234567890";
        QTest::newRow("no default: the account phone") << QVariant() << QVariant("+256701111222") << "UG" << "701111222";
        // An empty default phone still counts as a default, so the account phone is not looked at
        // and the field starts empty.
        QTest::newRow("empty default: no fallback") << QVariant("") << QVariant("+256701111222") << "UG" << "";
    }
    void phonePrefill() {
        QFETCH(QVariant, defaultPhone);
        QFETCH(QVariant, phone);
        QFETCH(QString, country);
        QFETCH(QString, local);
        // Carries the rows' distinction on to the rule: an invalid variant becomes `nullopt`, an
        // empty text becomes an optional that holds an empty text.
        auto opt = [](const QVariant& v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; };
        const auto p = wr::phonePrefill(opt(defaultPhone), opt(phone));
        QCOMPARE(p.country.countryCode, country);
        QCOMPARE(p.localNumber, local);
        // The screen shows the same split and never rewrites the stored number.
        MembersWorld w;
        Json user = Json::object();
        // The key is written only when the row has a value, so the stored account also has a
        // missing key for "none" and an empty text for "empty". Writing an empty text in both
        // cases would make the fallback row fail on the screen.
        if (defaultPhone.isValid()) user["default_payment_phone_number"] = defaultPhone.toString().toStdString();
        if (phone.isValid()) user["phone_number"] = phone.toString().toStdString();
        storeUser(user);
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        // The second half runs the same row through the screen, which has to find the phone in the
        // account stored above; that is why the account is saved before the page is pushed.
        auto view = w.push(new app::BusinessWalletManagementView(wallet(), WalletManagementMode::deposit));
        QCOMPARE(view->selectedCountry().countryCode, country);
        QCOMPARE(view->phoneField()->text(), local);
        // Showing the phone must not save it: the account's default is still what the row stored,
        // absent, empty or in its original spelling.
        QCOMPARE(app::AuthService::getCurrentUser()->defaultPaymentPhoneNumber, opt(defaultPhone));
    }

    void previewReading_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<bool>("canWithdraw");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("currency");
        QTest::newRow("literal true") << QByteArray(R"({"can_withdraw":true,"total_deduction":11000})") << true << true << 11000.0 << "";
        // Only the JSON literal true allows a withdrawal, so 1 is read as no. The numbers are read
        // more leniently: the text "11000" gives 11000.
        QTest::newRow("one is not true") << QByteArray(R"({"can_withdraw":1,"total_deduction":"11000"})") << true << false << 11000.0 << "";
        QTest::newRow("text true is not true") << QByteArray(R"({"can_withdraw":"true","currency":"KES"})") << true << false << 0.0 << "KES";
        // A number that cannot be read becomes 0 and a null currency becomes an empty text, and
        // the preview as a whole still reads. `can_withdraw` is absent here and counts as false.
        QTest::newRow("unreadable number") << QByteArray(R"({"total_deduction":"abc","currency":null})") << true << false << 0.0 << "";
        // A text field of another type is treated differently from a bad number: the whole preview
        // is turned down, even with `can_withdraw` true. The same holds for a description that is
        // an object and for a body that is a list.
        QTest::newRow("network not text") << QByteArray(R"({"can_withdraw":true,"network":5})") << false << false << 0.0 << "";
        QTest::newRow("description not text") << QByteArray(R"({"fee_description":{"a":1}})") << false << false << 0.0 << "";
        QTest::newRow("a list") << QByteArray(R"([1,2])") << false << false << 0.0 << "";
    }
    void previewReading() {
        QFETCH(QByteArray, body);
        QFETCH(bool, reads);
        QFETCH(bool, canWithdraw);
        QFETCH(double, total);
        QFETCH(QString, currency);
        const auto p = app::WithdrawalFeePreview::fromJson(Json::parse(body.toStdString()));
        QCOMPARE(p.has_value(), reads);
        // The rows that must not read end here, since there is no preview to compare. Their other
        // columns are only fillers.
        if (!p) return;
        QCOMPARE(p->canWithdraw, canWithdraw);
        QCOMPARE(p->totalDeduction, total);
        QCOMPARE(p->currency, currency);
    }

    // ---- deposit and reduction
    void customerUpdate_data() {
        // In these rows `sent` is the exact body expected, `confirmed` is a part of the
        // confirmation's text, `toast` is the whole toast and `closes` says whether the page ends
        // with a result. The kind of toast is not a column: the test derives it from `closes` and
        // from the words "not confirmed".
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("toast");  // success or error text
        QTest::addColumn<bool>("closes");
        const QByteArray record = R"({"id":3,"balance":1000})";
        // The person types a positive amount in both modes and the mode sets the sign on the way
        // out: 2500 is confirmed as "UGX 2,500.00" and sent as -2500. An empty reason leaves the
        // key out of the body.
        QTest::newRow("reduction of 2,500, no reason, 201 with a body")
            << int(WalletManagementMode::reduce) << "2500" << "" << 201 << record << QByteArray(R"({"wallet_id":3,"amount":-2500})")
            << "Amount: UGX 2,500.00" << "Wallet updated successfully" << true;
        // No wallet named, or a 5xx: the move may have been made, so it is not
        // confirmed (a warning that says where to look), never an error to retry.
        const QString depositUnknown = "Deposit not confirmed: no certain answer came and it may have been made. "
                                       "Look at the wallet's balance before sending another.";
        // A success status alone does not prove the move. With no body there is no wallet to
        // recognise, so the page stays open and warns. The next row says the same for a body that
        // names no wallet.
        QTest::newRow("200 without a body")
            << int(WalletManagementMode::deposit) << "100" << "" << 200 << QByteArray() << QByteArray(R"({"wallet_id":3,"amount":100})")
            << "Amount: UGX 100.00" << depositUnknown << false;
        QTest::newRow("201 naming no wallet")
            << int(WalletManagementMode::deposit) << "100" << "" << 201 << QByteArray(R"({"message":"Updated"})")
            << QByteArray(R"({"wallet_id":3,"amount":100})") << "Amount: UGX 100.00" << depositUnknown << false;
        // A 500 may come after the move was made, so the answer's own "Server Error" is not shown
        // and the outcome is left open in words that fit a reduction.
        QTest::newRow("reduction answered 500")
            << int(WalletManagementMode::reduce) << "100" << "" << 500 << QByteArray(R"({"message":"Server Error"})")
            << QByteArray(R"({"wallet_id":3,"amount":-100})") << "Amount: UGX 100.00"
            << "Reduction not confirmed: no certain answer came and it may have been made. Look at the wallet's balance before sending another."
            << false;
        // Here the back end says plainly that it did not make the move, even under status 200, so
        // its message is shown as an error. "Not confirmed" is kept for answers that leave the
        // outcome open.
        QTest::newRow("success false")
            << int(WalletManagementMode::deposit) << "100" << "Top-up" << 200 << QByteArray(R"({"success":false,"message":"Wallet is blocked"})")
            << QByteArray(R"({"wallet_id":3,"amount":100,"reason":"Top-up"})") << "Reason: Top-up" << "Wallet is blocked" << false;
        // The typed "12." goes out as the number 12 and is confirmed as 12.00. A reason made of
        // spaces is not empty: it is sent as typed, neither trimmed nor dropped.
        QTest::newRow("12. with a reason of spaces")
            << int(WalletManagementMode::deposit) << "12." << "   " << 200 << record
            << QByteArray(R"({"wallet_id":3,"amount":12,"reason":"   "})") << "Amount: UGX 12.00" << "Wallet updated successfully" << true;
        // A 422 is a certain refusal, so it is an error with the back end's words. The decimals
        // survive the change of sign: 1234.5 is sent as -1234.5.
        QTest::newRow("refusal with a message")
            << int(WalletManagementMode::reduce) << "1234.5" << "" << 422 << QByteArray(R"({"message":"Below the minimum balance"})")
            << QByteArray(R"({"wallet_id":3,"amount":-1234.5})") << "Amount: UGX 1,234.50" << "Below the minimum balance" << false;
    }
    void customerUpdate() {
        QFETCH(int, mode);
        QFETCH(QString, amount);
        QFETCH(QString, reason);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, sent);
        QFETCH(QString, confirmed);
        QFETCH(QString, toast);
        QFETCH(bool, closes);
        MembersWorld w;
        w.backend.on("POST", kUpdate, answer.isEmpty() ? CannedResponse::raw("", status, "application/json")
                                                       : CannedResponse::raw(answer, status, "application/json"));
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        QVariant result;
        auto view = w.push(new app::WalletManagementView(wallet(), WalletManagementMode(mode)), [&](const QVariant& r) { result = r; });
        // On the rows that succeed the page closes and may be deleted. The `QPointer` turns null
        // then, so the checks after the answer go through it instead of the raw `view`.
        QPointer<app::WalletManagementView> alive(view);
        view->amountField()->setText(amount);
        view->reasonField()->setPlainText(reason);
        // The answer has to be queued before the submit, because the confirmation takes it from
        // the queue and no dialog waits for a click.
        app::DialogService::setNextAnswer(true);
        view->_handleSubmit();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1; }));
        const auto asked = app::DialogService::asked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, QStringLiteral("Confirm Action"));
        QVERIFY2(asked[0].text.contains(confirmed), qPrintable(asked[0].text));
        QCOMPARE(w.backend.requestsTo(kUpdate)[0].json, Json::parse(sent.toStdString()));
        // Only the presence of the key is checked here. Which sends share one and which get a new
        // one is the matter of `anotherAmountAsksFirst` and `oneKeyPerConfirmedAction`.
        QVERIFY(!w.backend.requestsTo(kUpdate)[0].header("Idempotency-Key").isEmpty());
        // The three outcomes in order: a page that closes reports success, an open outcome warns,
        // and whatever is left is a refusal shown as an error.
        const auto kind = closes ? app::ToastKind::Success
                                 : toast.contains("not confirmed") ? app::ToastKind::Warning : app::ToastKind::Error;
        QVERIFY(waitUntil([&] { return !w.toastTexts(kind).isEmpty(); }));
        // The whole list is compared, so the same outcome told twice would fail as well.
        QCOMPARE(w.toastTexts(kind), QStringList{toast});
        if (closes) {
            QVERIFY(waitUntil([&] { return result.toBool(); }));
        } else {
            // Still open with what was typed, ready for another try.
            QTest::qWait(50);
            QVERIFY(alive && !alive->isProcessing());
            QCOMPARE(alive->amountField()->text(), amount);
            QCOMPARE(alive->reasonField()->toPlainText(), reason);
            // The result callback sets this when the page closes with one, so a variant that is
            // still invalid shows the page has not reported a change to its opener.
            QVERIFY(!result.isValid());
        }
    }

    void amountChecks_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << "Please enter an amount";
        QTest::newRow("zero") << "0" << "Please enter a valid amount greater than 0";
        QTest::newRow("zero with decimals") << "0.00" << "Please enter a valid amount greater than 0";
    }
    // The check runs before anything is asked or sent, so the error can be read right after the
    // submit without waiting. The short pause afterwards is there for the opposite reason: it
    // gives a request that should not exist the time to show up.
    void amountChecks() {
        QFETCH(QString, amount);
        QFETCH(QString, error);
        MembersWorld w;
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        auto view = w.push(new app::WalletManagementView(wallet(), WalletManagementMode::reduce));
        view->amountField()->setText(amount);
        view->_handleSubmit();
        QCOMPARE(view->amountError(), error);
        QVERIFY(app::DialogService::asked().isEmpty());
        QTest::qWait(30);
        QVERIFY(w.backend.requestsTo(kUpdate).isEmpty());
    }

    // The shared table of typed amounts through the deposit form: what is
    // accepted is sent as typed, what is refused says why under the field.
    void depositAmountTable_data() { testsupport::addAmountRows(); }
    // An empty `sent` marks a row that must be refused; `problem` then names the reason that
    // `sentenceFor` turns into the expected sentence. For the accepted rows `sent` is the number
    // as text.
    void depositAmountTable() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        MembersWorld w;
        w.backend.on("POST", kUpdate, CannedResponse::raw(R"({"id":3,"balance":1000})", 201, "application/json"));
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        auto view = w.push(new app::WalletManagementView(wallet(), WalletManagementMode::deposit));
        view->amountField()->setText(typed);
        // Queued for the refused rows too, where no dialog takes it. `cleanup` clears the leftover
        // before the next row.
        app::DialogService::setNextAnswer(true);
        view->_handleSubmit();
        if (sent.isEmpty()) {
            QCOMPARE(view->amountError(), testsupport::sentenceFor(problem, "The amount", "Please enter an amount"));
            if (typed == u"-500") {
                QTest::qWait(50);
                QVERIFY(view->grab().save(testsupport::screenshotPath("wallet_deposit_refuses_negative")));
            }
            QTest::qWait(30);
            QVERIFY(w.backend.requestsTo(kUpdate).isEmpty());
            return;
        }
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1; }));
        // Compared as numbers, so the row's text may be written differently from the JSON as long
        // as the value is the same.
        QCOMPARE(w.backend.requestsTo(kUpdate)[0].json["amount"].get<double>(), sent.toDouble());
    }

    // A time-out then a second press: one key, one change on the back end;
    // the next action gets a key of its own.
    // 7,000 made but its answer lost, then 6,000: "Earlier payment not
    // confirmed" is asked first; declined, nothing goes out; accepted, it
    // goes under a new key, so a back end that honours keys deposits 6,000
    // as its own change and the screen never reports the lost 7,000 as it.
    void anotherAmountAsksFirst() {
        MembersWorld w;
        int calls = 0;
        w.backend.on("POST", kUpdate, [&](const testsupport::RecordedRequest&) {
            // The increment sits in the balance and must come before the comparison below it. The
            // first call gives 1,001,000 and is dropped, the second gives 1,002,000 and is
            // answered.
            CannedResponse r = CannedResponse::json(walletJson({{"balance", 1000000 + 1000 * ++calls}}));
            // A dropped connection still counts as a change made on the fake back end. That is why
            // two records are expected at the end, although the screen saw only one answer.
            r.dropConnection = calls == 1;
            return r;
        });
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        QVariant result;
        auto view = w.push(new app::WalletManagementView(wallet(), WalletManagementMode::deposit), [&](const QVariant& r) { result = r; });
        // The answers are taken in the order the dialogs appear: the first is for the
        // confirmation, the second, where given, for the question about the earlier payment.
        auto submit = [&](const QString& amount, QList<bool> answers) {
            view->amountField()->setText(amount);
            for (bool a : answers) app::DialogService::setNextAnswer(a);
            view->_handleSubmit();
        };
        submit("7000", {true});
        // Both conditions are needed. The request is counted as soon as it arrives, but the page
        // has to notice the lost answer and become idle before it takes another submit.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1 && !view->isProcessing(); }));
        // Forgets the first attempt's confirmation, so the count of 2 below means the second
        // attempt's confirmation and its question.
        app::DialogService::clearAsked();
        submit("6000", {true, false});
        QVERIFY(waitUntil([&] { return app::DialogService::asked().size() == 2; }));
        QCOMPARE(app::DialogService::asked().last().title, QString("Earlier payment not confirmed"));
        QVERIFY2(app::DialogService::asked().last().text.contains("6,000.00"), qPrintable(app::DialogService::asked().last().text));
        QTest::qWait(30);
        QCOMPARE(w.backend.requestsTo(kUpdate).size(), 1);
        QVERIFY(!view->isProcessing());
        // Declining settled nothing about the 7,000, so the same 6,000 asks again and needs two
        // answers once more.
        submit("6000", {true, true});
        QVERIFY(waitUntil([&] { return result.toBool(); }));
        const auto sent = w.backend.requestsTo(kUpdate);
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        // A replay would mean the back end took this for the lost 7,000 and answered from its
        // record. Together with the new key this shows that the 6,000 was made as a move of its
        // own.
        QVERIFY(!sent[1].replayed);
        QCOMPARE(sent[1].json["amount"].get<double>(), 6000.0);
        QCOMPARE(w.backend.recordsMade(kUpdate), 2);
    }

    // The business wallet's deposit the same way: 7,000 lost, then 6,000
    // asks first and goes out under a new key.
    void businessDepositAsksBeforeAnotherAmount() {
        // The poller's usual 5 seconds between checks would make the test wait that long for the
        // payment's outcome.
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(20));
        // The interval is static and `cleanup` does not touch it. The guard puts it back also when
        // a QVERIFY returns in the middle of the test.
        const auto restore = qScopeGuard([] { app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5000)); });
        MembersWorld w;
        storeUser({{"phone_number", "+256700123456"}});
        int calls = 0;
        w.backend.on("POST", kUpdate, [&](const testsupport::RecordedRequest&) {
            Json answer = walletJson();
            // The payment's id follows the call: 71 in the answer that is lost, 72 in the one that
            // arrives. Only payment 72 has a status answer registered below, so the success must
            // come from following the second deposit.
            answer["payment"] = {{"id", 70 + ++calls}, {"status", "pending"}};
            CannedResponse r = CannedResponse::json(answer);
            r.dropConnection = calls == 1;
            return r;
        });
        w.backend.on("GET", "payments/72/status", CannedResponse::json({{"status", "successful"}}));
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        QVariant result;
        auto view = w.push(new app::BusinessWalletManagementView(wallet({{"balance", 250000}}), WalletManagementMode::deposit),
                           [&](const QVariant& r) { result = r; });
        view->phoneField()->setText("772123456");
        auto submit = [&](const QString& amount, QList<bool> answers) {
            view->amountField()->setText(amount);
            for (bool a : answers) app::DialogService::setNextAnswer(a);
            view->_handleSubmit();
        };
        submit("7000", {true});
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1 && !view->isBusy(); }));
        app::DialogService::clearAsked();
        submit("6000", {true, false});
        QVERIFY(waitUntil([&] { return app::DialogService::asked().size() == 2; }));
        QCOMPARE(app::DialogService::asked().last().title, QString("Earlier payment not confirmed"));
        QTest::qWait(30);
        QCOMPARE(w.backend.requestsTo(kUpdate).size(), 1);
        submit("6000", {true, true});
        // The answer to the deposit is only "pending", so the result arrives after the poller has
        // read "successful" for payment 72.
        QVERIFY(waitUntil([&] { return result.toBool(); }));
        const auto sent = w.backend.requestsTo(kUpdate);
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        QCOMPARE(sent[1].json["amount"].get<double>(), 6000.0);
        QCOMPARE(w.backend.recordsMade(kUpdate), 2);
    }

    // The limits sheet: a change whose answer is lost, then another change,
    // asks first and goes under a new key.
    void anotherLimitsChangeAsksFirst() {
        MembersWorld w;
        int calls = 0;
        w.backend.on("POST", kUpdate, [&](const testsupport::RecordedRequest&) {
            CannedResponse r = CannedResponse::json(walletJson());
            // The first change is made but its answer is lost, the second is answered normally.
            r.dropConnection = ++calls == 1;
            return r;
        });
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        auto sheet = new app::WalletSettingsSheet(wallet());
        QVERIFY(app::UIServices::showDatSheet(sheet, true, basePage(w), std::nullopt, [](const QVariant&) {}));
        // Lets the events that showing the sheet has posted run before the switch is clicked.
        QCoreApplication::processEvents();
        sheet->blockSwitch()->click();
        sheet->_saveSettings();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1 && !sheet->isSaving(); }));
        app::DialogService::clearAsked();
        // The limit dialog answers with a map, not a yes or no: an action and the typed text.
        // `limits` uses the same form, with "remove" as the other action.
        app::DialogService::setNextAnswer(QVariantMap{{"action", "save"}, {"text", "-5000"}});
        sheet->_showMinimumBalanceDialog();
        // The dialog's answer reaches the sheet a little later. Saving before the new minimum is
        // in place would send the sheet without it.
        QVERIFY(waitUntil([&] { return sheet->limits().minimumBalance.has_value(); }));
        // One answer is enough: the sheet saves without a confirmation of its own, so this yes
        // goes to the question about the earlier change.
        app::DialogService::setNextAnswer(true);
        sheet->_saveSettings();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 2; }));
        // The minimum balance dialog is in the list too, so the question is looked for at the end
        // and not by the number of entries.
        QCOMPARE(app::DialogService::asked().last().title, QString("Earlier payment not confirmed"));
        const auto sent = w.backend.requestsTo(kUpdate);
        QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        QCOMPARE(w.backend.recordsMade(kUpdate), 2);
    }

    // The counterpart of `anotherAmountAsksFirst`: the same amount pressed again after a lost
    // answer is the same move. It goes out under the first key, nothing more is asked than the
    // usual confirmation, and the back end has one record. Once a move is settled, by success or
    // by refusal, the next press gets a new key.
    void oneKeyPerConfirmedAction() {
        MembersWorld w;
        CannedResponse lost = CannedResponse::json(walletJson({{"balance", 1239567.5}}));
        // Unlike a dropped connection this ends only by the client's own timeout, which is the
        // other way an answer can be lost.
        lost.neverAnswer = true;
        w.backend.on("POST", kUpdate, lost);
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        QVariant result;
        auto view = w.push(new app::WalletManagementView(wallet(), WalletManagementMode::deposit), [&](const QVariant& r) { result = r; });
        view->amountField()->setText("5000");
        app::DialogService::setNextAnswer(true);
        // Short only while the answer is lost.
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(400));
        view->_handleSubmit();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1; }));
        QVERIFY(view->isProcessing());
        // The outcome is kept in a variable instead of being checked at once, so the timeout is
        // restored before a QVERIFY can leave the test.
        const bool ended = waitUntil([&] { return !view->isProcessing(); });
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        QVERIFY(ended);
        // Said as what is known: it may have been made, and where to look.
        QVERIFY(w.toastTexts(app::ToastKind::Error).isEmpty());
        QCOMPARE(w.toastTexts(app::ToastKind::Warning),
                 QStringList{"Deposit not confirmed: no certain answer came and it may have been made. "
                             "Look at the wallet's balance before sending another."});
        // The amount field is left as it was, and only one answer is queued. A question about the
        // earlier payment would find no answer and the result would never come.
        app::DialogService::setNextAnswer(true);
        view->_handleSubmit();
        QVERIFY(waitUntil([&] { return result.toBool(); }));
        const auto sent = w.backend.requestsTo(kUpdate);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
        QCOMPARE(w.backend.recordsMade(kUpdate), 1);

        // A new confirmed deposit, and one after a refusal, each get a new key.
        w.backend.on("POST", kUpdate, CannedResponse::json({{"message", "Wallet is blocked"}}, 422));
        // The same amount as before on a new page. The earlier 5,000 was settled by the second
        // answer, so it must not lend its key to this deposit.
        auto next = w.push(new app::WalletManagementView(wallet(), WalletManagementMode::deposit));
        next->amountField()->setText("5000");
        app::DialogService::setNextAnswer(true);
        next->_handleSubmit();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 3 && !next->isProcessing(); }));
        // The 422 settled the third request for certain, so pressing again is a new attempt with a
        // key of its own and not a resend.
        app::DialogService::setNextAnswer(true);
        next->_handleSubmit();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 4; }));
        const auto all = w.backend.requestsTo(kUpdate);
        QVERIFY(all[2].header("Idempotency-Key") != all[0].header("Idempotency-Key"));
        QVERIFY(all[3].header("Idempotency-Key") != all[2].header("Idempotency-Key"));
    }

    // With the answer held back for 300 ms there is time to press again while the first send runs.
    // Three clicks and one direct call must add up to one confirmation and one request.
    void doublePressSendsOnce() {
        MembersWorld w;
        CannedResponse slow = CannedResponse::json(walletJson());
        slow.delayMs = 300;
        w.backend.on("POST", kUpdate, slow);
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        auto view = w.push(new app::WalletManagementView(wallet(), WalletManagementMode::deposit));
        view->amountField()->setText("700");
        // Two answers are queued although one dialog is expected. If the second click opened a
        // confirmation it would be accepted at once and show up in the counts below.
        app::DialogService::setNextAnswer(true);
        app::DialogService::setNextAnswer(true);
        auto submit = view->findChild<app::ProceedButton*>("walletSubmitButton");
        QTest::mouseClick(submit, Qt::LeftButton);
        QTest::mouseClick(submit, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return view->isProcessing(); }));
        QVERIFY(submit->isBusy());
        // This call goes past both the button and the confirmation, so it checks that the sending
        // method itself refuses to start while a send is running.
        view->_processWalletUpdate(700);  // a second confirm while the first runs
        QTest::mouseClick(submit, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !w.toastTexts(app::ToastKind::Success).isEmpty(); }));
        QTest::qWait(100);
        QCOMPARE(w.backend.requestsTo(kUpdate).size(), 1);
        QCOMPARE(app::DialogService::asked().size(), 1);
    }

    // ---- limits
    void limits_data() {
        // The steps are a small language read by `limits`: "block" clicks the switch, "day:N"
        // picks the day N days from today, "clear" drops the deadline, "remove" drops the limit
        // and "min:text" saves that text as the limit. "min:=text" does the same and also checks
        // that the dialog opened with exactly this text.
        QTest::addColumn<QByteArray>("stored");  // extra wallet keys
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("sent");  // empty: Save stays disabled
        QTest::addColumn<QString>("row");      // the row text after the steps
        const QString plus5 = QDate::currentDate().addDays(5).toString("yyyy-MM-dd");
        QTest::newRow("open and close") << QByteArray("{}") << QStringList() << QByteArray() << "";
        // Two clicks bring the switch back to the stored state. What counts as a change is the
        // difference from the wallet, not that something was touched, so Save stays disabled.
        QTest::newRow("switch on and off") << QByteArray("{}") << QStringList{"block", "block"} << QByteArray() << "";
        // A null `is_blocked` is read as not blocked, so one click sends true. The body has the
        // wallet's id and the one changed key, without the untouched limits.
        QTest::newRow("switch once") << QByteArray(R"({"is_blocked":null})") << QStringList{"block"}
                                     << QByteArray(R"({"wallet_id":3,"is_blocked":true})") << "";
        QTest::newRow("a day picked")
            << QByteArray("{}") << QStringList{"day:5"}
            << QByteArray(R"({"wallet_id":3,"positive_deadline":")" + plus5.toLatin1() + R"(T00:00:00.000"})")
            << QLocale(QLocale::English).toString(QDate::currentDate().addDays(5), "MMM dd, yyyy");
        QTest::newRow("a day before today is not offered") << QByteArray("{}") << QStringList{"day:-1"} << QByteArray() << "No deadline set";
        // Taking a deadline away is sent as an empty text. Leaving the key out would mean
        // "unchanged", so the removal has to be said. A removed limit is sent the same way.
        QTest::newRow("deadline cleared") << QByteArray(R"({"positive_deadline":"2027-01-05T00:00:00.000"})") << QStringList{"clear"}
                                          << QByteArray(R"({"wallet_id":3,"positive_deadline":""})") << "No deadline set";
        QTest::newRow("limit typed") << QByteArray("{}") << QStringList{"min:-50000"}
                                     << QByteArray(R"({"wallet_id":3,"minimum_balance":"-50000.0"})") << "UGX -50,000";
        // The row shows the rounded -1,501 while the dialog holds -1500.75. Saving the dialog
        // untouched is therefore no change; had it opened on the rounded figure, a plain open and
        // save would have altered the limit.
        QTest::newRow("stored decimals, saved untouched")
            << QByteArray(R"({"minimum_balance":-1500.75})") << QStringList{"min:=-1500.75"} << QByteArray() << "UGX -1,501";
        QTest::newRow("limit removed") << QByteArray(R"({"minimum_balance":-100000})") << QStringList{"remove"}
                                       << QByteArray(R"({"wallet_id":3,"minimum_balance":""})") << "No limit set";
        QTest::newRow("empty field on no limit") << QByteArray("{}") << QStringList{"min:"} << QByteArray() << "No limit set";
        // A text that does not read leaves the stored limit in place and Save disabled. The test
        // recognises these rows by a name that begins with "refused" and then also expects an
        // error toast.
        QTest::newRow("refused: not a number") << QByteArray(R"({"minimum_balance":-100000})") << QStringList{"min:abc"} << QByteArray()
                                      << "UGX -100,000";
        QTest::newRow("refused: 1e3") << QByteArray(R"({"minimum_balance":-100000})") << QStringList{"min:1e3"} << QByteArray()
                                      << "UGX -100,000";
        QTest::newRow("refused: twenty digits") << QByteArray("{}") << QStringList{"min:12345678901234567890"} << QByteArray()
                                                << "No limit set";
        // Grouping commas are accepted and do not reach the wire: "12,000" is sent as "12000.0".
        QTest::newRow("grouped 12,000") << QByteArray("{}") << QStringList{"min:12,000"}
                                        << QByteArray(R"({"wallet_id":3,"minimum_balance":"12000.0"})") << "UGX 12,000";
        QTest::newRow("grouped -10,000") << QByteArray("{}") << QStringList{"min:-10,000"}
                                         << QByteArray(R"({"wallet_id":3,"minimum_balance":"-10000.0"})") << "UGX -10,000";
        // All three changes go out in one request, not one each. The stored wallet is blocked with
        // a limit of 0, so the click sends false and the new limit 2500.5 replaces the 0.
        QTest::newRow("all three") << QByteArray(R"({"minimum_balance":0,"is_blocked":true})")
                                   << QStringList{"block", "day:5", "min:2500.5"}
                                   << QByteArray(R"({"wallet_id":3,"is_blocked":false,"positive_deadline":")" + plus5.toLatin1() +
                                                 R"(T00:00:00.000","minimum_balance":"2500.5"})")
                                   << "UGX 2,501";
    }
    void limits() {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, sent);
        QFETCH(QString, row);
        MembersWorld w;
        w.backend.on("POST", kUpdate, CannedResponse::json(walletJson()));
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        QWidget* base = basePage(w);
        auto sheet = new app::WalletSettingsSheet(wallet(Json::parse(stored.toStdString())));
        QVariant result;
        QVERIFY(app::UIServices::showDatSheet(sheet, true, base, std::nullopt, [&](const QVariant& r) { result = r; }));
        QCoreApplication::processEvents();
        for (const QString& step : steps) {
            // Done before each step so that the first entry in the list is the dialog this step
            // opened, which the check of the prefilled text relies on.
            app::DialogService::clearAsked();
            if (step == "block") {
                sheet->blockSwitch()->click();
            } else if (step == "clear") {
                sheet->_clearDeadline();
            } else if (step.startsWith("day:")) {
                // `mid(4)` cuts off "day:", and the rest may be negative: "day:-1" answers the
                // picker with yesterday, which the sheet must not take over.
                app::DialogService::setNextAnswer(QDate::currentDate().addDays(step.mid(4).toInt()));
                sheet->_selectDeadline();
            } else if (step == "remove") {
                app::DialogService::setNextAnswer(QVariantMap{{"action", "remove"}});
                sheet->_showMinimumBalanceDialog();
            } else if (step.startsWith("min:")) {
                QString typed = step.mid(4);
                // The equals sign is a mark for the test and no part of the text, so it is cut off
                // before the rest is given as the dialog's answer.
                const bool untouched = typed.startsWith('=');
                if (untouched) typed = typed.mid(1);
                app::DialogService::setNextAnswer(QVariantMap{{"action", "save"}, {"text", typed}});
                sheet->_showMinimumBalanceDialog();
                // The dialog opens on the exact stored value.
                if (untouched) QCOMPARE(app::DialogService::asked().value(0).text, typed);
            }
            // The dialogs' answers reach the sheet through the event loop. Without this pause the
            // next step, or the checks after the loop, could see the sheet before the change.
            QTest::qWait(20);
        }
        // Here `step` is the static helper again; in the loop the name belonged to the current
        // text. The limit is looked at before the deadline, because the row that does all three
        // gives the limit's text as its expected row.
        if (step(steps, "min") || step(steps, "remove")) QCOMPARE(sheet->minimumBalanceText(), row);
        else if (step(steps, "day") || step(steps, "clear")) QCOMPARE(sheet->deadlineText(), row);
        // A limit that does not read changes nothing and says why.
        if (QByteArray(QTest::currentDataTag()).startsWith("refused")) {
            const QStringList said = w.toastTexts(app::ToastKind::Error);
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith("The minimum balance") || said.first().startsWith("Enter the minimum balance"),
                     qPrintable(said.first()));
        }
        QCOMPARE(sheet->saveButton()->isActionEnabled(), !sent.isEmpty());
        // Called directly even when the button is disabled. A sheet without changes must send
        // nothing by this way either.
        sheet->_saveSettings();
        if (sent.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(w.backend.requestsTo(kUpdate).isEmpty());
            return;
        }
        QVERIFY(waitUntil([&] { return result.toBool(); }));
        QCOMPARE(w.backend.requestsTo(kUpdate).size(), 1);
        QCOMPARE(w.backend.requestsTo(kUpdate)[0].json, Json::parse(sent.toStdString()));
        // Compares the lists of keys as well, so a failure shows directly that the sheet sent a
        // key the person had not changed.
        QCOMPARE(MembersWorld::keys(w.backend.requestsTo(kUpdate)[0].json), MembersWorld::keys(Json::parse(sent.toStdString())));
        QCOMPARE(w.toastTexts(app::ToastKind::Success), QStringList{"Wallet updated successfully"});
    }

    // ---- the card
    void card_data() {
        QTest::addColumn<QByteArray>("viewerJson");
        QTest::addColumn<QByteArray>("walletExtra");
        QTest::addColumn<bool>("manages");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("badge");
        // A director sees the balance but gets no control to change it. A null name is shown as
        // "Main Wallet", and the blocked badge does not depend on the right to manage.
        QTest::newRow("director sees, does not manage")
            << QByteArray(viewer("director").dump().c_str()) << QByteArray(R"({"is_blocked":true,"name":null})") << false
            << "UGX 1,234,567.50" << "Main Wallet" << true;
        // The role slug is matched without regard to case. With the currency null the balance
        // stands alone, as in the rules test.
        QTest::newRow("role slug in capitals manages")
            << QByteArray(viewer("MANAGER").dump().c_str()) << QByteArray(R"({"currency":null,"balance":1500,"is_blocked":true})") << true
            << "1,500.00" << "Savings" << true;
        // A cashier's role alone does not decide here: the two rights in the permissions make the
        // card visible and manageable. The wallet has no `is_blocked` key, which counts as not
        // blocked.
        QTest::newRow("cashier with both rights")
            << QByteArray(viewer("cashier", {"can_view_customer_wallet_balances", "can_manage_customer_wallet_balances"}).dump().c_str())
            << QByteArray(R"({"balance":null})") << true << "UGX 0.00" << "Savings" << false;
    }
    void card() {
        QFETCH(QByteArray, viewerJson);
        QFETCH(QByteArray, walletExtra);
        QFETCH(bool, manages);
        QFETCH(QString, balance);
        QFETCH(QString, name);
        QFETCH(bool, badge);
        MembersWorld w;
        w.backend.on("POST", kFetch, CannedResponse::json(walletJson(Json::parse(walletExtra.toStdString()))));
        // The same person is opened in the world and handed to the card, so role and acting person
        // agree. `cardFollowsTheActingPerson` covers the case where they differ.
        const auto member = MembersWorld::person(Json::parse(viewerJson.toStdString()));
        w.open(MembersWorld::shop(), member);
        QWidget* base = basePage(w);
        auto card = new app::SingleWalletWidget(800, 7, member, base);
        auto column = new QVBoxLayout(base);
        column->addWidget(card);
        column->addStretch(1);
        card->show();
        QVERIFY(waitUntil([&] { return card->state() == app::SingleWalletWidget::State::loaded; }));
        QCOMPARE(w.backend.requestsTo(kFetch).size(), 1);
        // The card is built with 800 and 7, and this shows which is which: the first is the user,
        // the second the business.
        QCOMPARE(w.backend.requestsTo(kFetch)[0].json, Json({{"business_id", 7}, {"user_id", 800}}));
        QVERIFY2(texts(card, "walletBalance") == QStringList{balance}, qPrintable(texts(card).join('|')));
        QCOMPARE(texts(card, "walletName"), QStringList{name});
        QCOMPARE(!texts(card, "walletBlockedBadge").isEmpty(), badge);
        // Refreshing is part of looking at the wallet, so the button is there for those who may
        // not manage it too.
        QVERIFY(card->findChild<QToolButton*>("walletRefreshButton"));
        // The controls must not exist at all for someone who may not manage. A control that is
        // merely hidden would still be found here and fail the check.
        for (const char* control : {"walletSettingsButton", "walletDepositButton", "walletReduceButton"})
            QCOMPARE(card->findChild<QWidget*>(control) != nullptr, manages);
        // Makes a file name of the row's name: spaces become underscores and commas go, so each
        // row has its own shot.
        w.shoot(QStringLiteral("wallet_card_%1").arg(QTest::currentDataTag()).replace(' ', '_').replace(',', ""));
    }

    // A cashier operator at a manager's desk gets the cashier's view; without
    // the right to see balances nothing is asked.
    void cardFollowsTheActingPerson() {
        MembersWorld w;
        w.backend.on("POST", kFetch, CannedResponse::json(walletJson()));
        const auto manager = MembersWorld::person(viewer("manager"));
        w.open(MembersWorld::shop(), manager);
        app::PosOperator op;
        op.roleSlug = QStringLiteral("cashier");
        op.permissions = QStringList{"can_view_customer_wallet_balances"};
        // The operator signs in over the manager's account. The card is still handed the manager
        // below, so hiding the controls can only come from the operator's role and rights.
        w.root->holder<app::PosSessionProvider>()->loginWithOperator(op);
        QWidget* base = basePage(w);
        auto layout = new QVBoxLayout(base);
        auto card = new app::SingleWalletWidget(800, 7, manager, base);
        layout->addWidget(card);
        card->show();
        QVERIFY(waitUntil([&] { return card->state() == app::SingleWalletWidget::State::loaded; }));
        QVERIFY(!card->mayManage());
        QVERIFY(!card->findChild<QWidget*>("walletDepositButton"));

        // The same cashier without the right to see balances signs in again before the second card
        // is made.
        op.permissions = QStringList();
        w.root->holder<app::PosSessionProvider>()->loginWithOperator(op);
        auto hidden = new app::SingleWalletWidget(800, 7, manager, base);
        layout->addWidget(hidden);
        // There is no event to wait for when nothing should happen, so the test gives a stray
        // request 100 ms to arrive.
        QTest::qWait(100);
        QCOMPARE(w.backend.requestsTo(kFetch).size(), 1);
        // A layout shows a widget added to a visible page unless it was hidden explicitly. After
        // the pause a hidden widget therefore means that the card hid itself.
        QVERIFY(hidden->isHidden());
    }

    void cardRefreshAndFailure() {
        MembersWorld w;
        // Steers the handler below and is not always the status sent: 500 and 200 mean what they
        // say, while 201 selects a 200 answer with an empty body.
        int status = 500;
        w.backend.on("POST", kFetch, [&](const testsupport::RecordedRequest&) {
            if (status == 200) return CannedResponse::json(walletJson());
            if (status == 201) return CannedResponse::raw("", 200, "application/json");  // 200 without a body
            return CannedResponse::json({{"message", "Server Error"}}, 500);
        });
        const auto member = MembersWorld::person(viewer("manager"));
        w.open(MembersWorld::shop(), member);
        QWidget* base = basePage(w);
        auto card = new app::SingleWalletWidget(800, 7, member, base);
        (new QVBoxLayout(base))->addWidget(card);
        card->show();
        QVERIFY(waitUntil([&] { return card->state() == app::SingleWalletWidget::State::failed; }));
        // A failure is an error with its retry, never a zero balance.
        QCOMPARE(texts(card, "walletErrorText"), QStringList{"Unable to load wallet"});
        QVERIFY(texts(card, "walletBalance").isEmpty());
        QCOMPARE(card->findChild<QPushButton*>("walletRetryButton")->text(), QStringLiteral("Retry"));
        w.shoot("wallet_card_error");
        status = 201;
        card->findChild<QPushButton*>("walletRetryButton")->click();
        // The card is still marked failed from the first load, so waiting for that state alone
        // would pass at once. The second request has to be seen first.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kFetch).size() == 2; }));
        QVERIFY(waitUntil([&] { return card->state() == app::SingleWalletWidget::State::failed; }));
        status = 200;
        card->findChild<QPushButton*>("walletRetryButton")->click();
        QVERIFY(waitUntil([&] { return card->state() == app::SingleWalletWidget::State::loaded; }));
        // The first load and the two retries. The card does not try again by itself after a
        // failure.
        QCOMPARE(w.backend.requestsTo(kFetch).size(), 3);

        // A fast load still spins for the whole interval, and taps meanwhile do nothing.
        QElapsedTimer clock;
        clock.start();
        card->_refreshWallet();
        QVERIFY(waitUntil([&] { return card->state() == app::SingleWalletWidget::State::loaded; }));
        // The load is over well inside the spin interval, so the refreshing state checked next is
        // the spinner's minimum time and not a slow answer.
        QVERIFY(clock.elapsed() < 250);
        QVERIFY(card->isRefreshing());
        QVERIFY(!card->findChild<QToolButton*>("walletRefreshButton")->isEnabled());
        // A tap while the spinner runs. The count of 4 below, three loads before and one refresh,
        // shows that it sent nothing.
        card->_refreshWallet();
        QVERIFY(waitUntil([&] { return !card->isRefreshing(); }));
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(w.backend.requestsTo(kFetch).size(), 4);
        QVERIFY(card->findChild<QToolButton*>("walletRefreshButton")->isEnabled());
    }

    // The person page shows the card; its buttons open the deposit page and the limits sheet.
    void reachedFromThePersonPage() {
        // Walks the way a person goes: from the person page to the card, then a deposit confirmed,
        // a reduction cancelled and the limits opened. The count of wallet fetches is what tells
        // whether the card loaded again: once after the saved deposit and not after the cancelled
        // reduction.
        MembersWorld w;
        const Json customer{{"id", 17}, {"user_id", 800}, {"name", "Grace Auma"},
                            {"user", {{"id", 800}, {"name", "Grace Auma"}}}};
        // The page is opened by the user id 800; the record that comes back has the business user
        // id 17, which the subscription path below is built with.
        w.backend.on("POST", "business_users/get_this_user", CannedResponse::json({{"user", customer["user"]}, {"business_user", customer}}));
        w.backend.on("GET", "business_users/17/subscription-status", CannedResponse::json({{"annual_fee", 0}}));
        w.backend.on("POST", kFetch, CannedResponse::json(walletJson({{"minimum_balance", -100000}, {"balance", -85000}})));
        w.backend.on("POST", kUpdate, CannedResponse::json(walletJson()));
        Json shop = MembersWorld::shop({{"enable_entity_wallets", true}});
        shop["main_business_type"] = {{"id", 2}, {"name", "Shops"}, {"slug", "shops"}};
        w.open(shop, MembersWorld::person(viewer("manager")));
        auto page = w.push(new app::NewUserDetailsPage(800));
        app::SingleWalletWidget* card = nullptr;
        // The card is looked up anew on each try, since the page makes it only after its own
        // record has loaded.
        QVERIFY(waitUntil([&] {
            card = page->findChild<app::SingleWalletWidget*>();
            return card && card->state() == app::SingleWalletWidget::State::loaded;
        }));
        QCOMPARE(card->balanceText(), QStringLiteral("UGX -85,000.00"));
        w.shoot("wallet_card_on_person_page");

        QTest::mouseClick(card->findChild<QPushButton*>("walletDepositButton"), Qt::LeftButton);
        QPointer<app::WalletManagementView> deposit;
        // The click opens the page a little later, so it is looked for until it exists and is
        // visible. The `QPointer` matters further down, when the page closes and may be deleted.
        QVERIFY(waitUntil([&] { return (deposit = w.root->findChild<app::WalletManagementView*>()) && deposit->isVisible(); }));
        QCOMPARE(deposit->mode(), WalletManagementMode::deposit);
        // The stored -85,000 is 15,000 above the limit of -100,000, the near case of the proximity
        // rule. The tag beside it speaks of the sign alone.
        QCOMPARE(texts(deposit, "proximityWarning"), QStringList{"Balance is approaching the minimum limit"});
        QVERIFY(texts(deposit, "negativeTag") == QStringList{"NEGATIVE"});
        deposit->amountField()->setText("5000");
        deposit->reasonField()->setPlainText("Cash at the counter");
        w.shoot("wallet_deposit_page");
        // The real confirmation, as the person sees it, then confirmed.
        deposit->_handleSubmit();
        QPushButton* confirm = nullptr;
        QVERIFY(waitUntil([&] {
            for (auto b : w.root->findChildren<QPushButton*>())
                if (b->isVisible() && b->text() == QLatin1String("Confirm")) confirm = b;
            return confirm != nullptr;
        }));
        w.shoot("wallet_deposit_confirmation");
        // Taken before the click, because the reload after saving may follow quickly. The later
        // checks count from this number and not from a fixed total.
        const auto fetchesBefore = w.backend.requestsTo(kFetch).size();
        confirm->click();
        // Saved: the page closes and the card loads again.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kUpdate).size() == 1; }));
        QCOMPARE(w.backend.requestsTo(kUpdate).first().json,
                 Json({{"wallet_id", 3}, {"amount", 5000}, {"reason", "Cash at the counter"}}));
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kFetch).size() == fetchesBefore + 1; }));
        // Closing may delete the page or only hide it at first, and both count as closed.
        QVERIFY(waitUntil([&] { return !deposit || !deposit->isVisible(); }));

        QVERIFY(waitUntil([&] { return card->state() == app::SingleWalletWidget::State::loaded; }));
        QTest::mouseClick(card->findChild<QPushButton*>("walletReduceButton"), Qt::LeftButton);
        app::WalletManagementView* reduce = nullptr;
        // Looked up by mode and visibility, since the deposit page is of the same class and may
        // still be in the tree.
        QVERIFY(waitUntil([&] {
            for (auto v : w.root->findChildren<app::WalletManagementView*>())
                if (v->isVisible() && v->mode() == WalletManagementMode::reduce) reduce = v;
            return reduce != nullptr;
        }));
        reduce->amountField()->setText("2500");
        w.shoot("wallet_reduce_page");
        reduce->_handleSubmit();
        QVERIFY(waitUntil([&] {
            for (auto b : w.root->findChildren<QPushButton*>())
                if (b->isVisible() && b->text() == QLatin1String("Cancel")) return true;
            return false;
        }));
        w.shoot("wallet_reduce_confirmation");
        for (auto b : w.root->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QLatin1String("Cancel")) b->click();
        QTest::qWait(50);
        // Closed without a save: the card does not load again.
        reduce->findChild<QToolButton*>("walletCloseButton")->click();
        QTest::qWait(100);
        // The count still includes only the one reload after the deposit: closing the page without
        // a result gives the card no reason to fetch.
        QCOMPARE(w.backend.requestsTo(kFetch).size(), fetchesBefore + 1);

        QTest::mouseClick(card->findChild<QToolButton*>("walletSettingsButton"), Qt::LeftButton);
        app::WalletSettingsSheet* sheet = nullptr;
        QVERIFY(waitUntil([&] { return (sheet = w.root->findChild<app::WalletSettingsSheet*>()) && sheet->isVisible(); }));
        QCOMPARE(sheet->minimumBalanceText(), QStringLiteral("UGX -100,000"));
        w.shoot("wallet_limits_sheet");
        // Freshly opened, the sheet equals the stored wallet, so there is nothing to save.
        QVERIFY(!sheet->saveButton()->isActionEnabled());
    }

    // ---- the business wallet
    void businessDeposit_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("profileStatus");
        QTest::addColumn<QStringList>("paths");
        // The order matters: the deposit goes first, then the phone is stored as the default, then
        // the account is read again. Saving the phone first could leave a new default behind a
        // deposit that was refused.
        QTest::newRow("ticked") << true << 200 << QStringList{kUpdate, kProfile, kReload};
        // The deposit is already made when the default is refused, so the outcome is still a
        // success, the account is still read again and a warning tells of the phone.
        QTest::newRow("ticked, default refused") << true << 500 << QStringList{kUpdate, kProfile, kReload};
        QTest::newRow("not ticked") << false << 200 << QStringList{kUpdate};
    }
    void businessDeposit() {
        QFETCH(bool, ticked);
        QFETCH(int, profileStatus);
        QFETCH(QStringList, paths);
        MembersWorld w;
        storeUser({{"phone_number", "+256700123456"}});
        w.backend.on("POST", kUpdate, CannedResponse::json(walletJson()));
        w.backend.on("POST", kProfile, profileStatus == 200 ? CannedResponse::json({{"message", "Profile updated"}})
                                                            : CannedResponse::json({{"message", "Profile store down"}}, profileStatus));
        w.backend.on("GET", kReload, CannedResponse::json({{"user", {{"id", 500}, {"name", "Sam Owner"}, {"is_active", true},
                                                                     {"default_payment_phone_number", "+256772123456"}}}}));
        // Starts at -1 so that "the reload never arrived" differs from "it arrived and no toast
        // had been shown", which is the 0 expected below.
        int toastsWhenReloadArrived = -1;
        QObject::connect(&w.backend, &testsupport::FakeBackend::requestReceived, &w.backend, [&](const testsupport::RecordedRequest& r) {
            if (r.apiPath == kReload) toastsWhenReloadArrived = int(w.toastTexts(app::ToastKind::Success).size());
        });
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        QVariant result;
        auto view = w.push(new app::BusinessWalletManagementView(wallet({{"balance", 250000}, {"user_id", nullptr}}), WalletManagementMode::deposit),
                           [&](const QVariant& r) { result = r; });
        QCOMPARE(view->phoneField()->text(), QStringLiteral("700123456"));
        // Typed with the leading 0 of a local number. The 0 is dropped when the country code goes
        // in front: both the confirmation and the request have +256772123456.
        view->phoneField()->setText("0772123456");
        view->amountField()->setText("99.6");
        view->setAsDefaultBox()->setChecked(ticked);
        if (ticked) w.shoot("business_wallet_deposit");
        app::DialogService::setNextAnswer(true);
        view->_handleSubmit();
        QVERIFY(waitUntil([&] { return result.toBool(); }));
        const auto asked = app::DialogService::asked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, QStringLiteral("Confirm Business Deposit"));
        QVERIFY2(asked[0].text.contains("Amount: UGX 99.60") && asked[0].text.contains("Phone Number: +256772123456"),
                 qPrintable(asked[0].text));
        // Built from all the requests and not only the expected paths, so an extra call or another
        // order fails as well.
        QStringList seen;
        for (const auto& r : w.backend.requests()) seen << r.apiPath;
        QCOMPARE(seen, paths);
        // The amount is confirmed as 99.60 but sent as the 99.6 that was typed. A whole-number
        // amount is not forced on a mobile-money deposit.
        QCOMPARE(w.backend.requestsTo(kUpdate)[0].json, Json({{"wallet_id", 3}, {"amount", 99.6}, {"phone_number", "+256772123456"}}));
        QVERIFY(!w.backend.requestsTo(kUpdate)[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(w.toastTexts(app::ToastKind::Success), QStringList{"Wallet updated successfully"});
        if (ticked) {
            QCOMPARE(w.backend.requestsTo(kProfile)[0].json, Json({{"default_payment_phone_number", "+256772123456"}}));
            QCOMPARE(toastsWhenReloadArrived, 0);  // the toast comes after the account refresh
            // The account changes through the answer to the reload, so the test waits for it
            // instead of reading it right after the result.
            QVERIFY(waitUntil([&] { return app::AuthService::getCurrentUser()->defaultPaymentPhoneNumber == QString("+256772123456"); }));
        }
        // The wallet moved either way; a default that was not kept is said.
        QCOMPARE(w.toastTexts(app::ToastKind::Warning),
                 profileStatus == 200 ? QStringList{} : QStringList{"The default payment phone was not saved: Profile store down"});
    }

    // A deposit whose answer names its mobile-money payment is followed by
    // the shared poller: the success comes only once the payment is paid; a
    // failed payment says so and keeps the screen with its input.
    void businessDepositFollowsItsPayment_data() {
        // `settles` is the status that the payment gets from the third check on; the first two are
        // answered "pending" in each row.
        QTest::addColumn<QString>("settles");  // the status the payment ends in
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("ticked");  // the phone saved as the default first
        QTest::newRow("paid") << "successful" << "Wallet updated successfully" << false;
        QTest::newRow("failed") << "failed" << "Insufficient funds" << false;
        QTest::newRow("paid, the default phone saved first") << "successful" << "Wallet updated successfully" << true;
    }
    void businessDepositFollowsItsPayment() {
        QFETCH(QString, settles);
        QFETCH(QString, toast);
        QFETCH(bool, ticked);
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(20));
        // As in the other business deposit test, the static interval is put back by a guard,
        // because `cleanup` leaves it alone.
        const auto restore = qScopeGuard([] { app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5000)); });
        MembersWorld w;
        storeUser({{"phone_number", "+256700123456"}});
        Json answer = walletJson();
        answer["payment"] = {{"id", 77}, {"status", "pending"}};
        w.backend.on("POST", kUpdate, CannedResponse::json(answer));
        int checks = 0;
        qsizetype successesWhileOpen = 0;
        w.backend.on("GET", "payments/77/status", [&](const testsupport::RecordedRequest&) {
            // A check sent before the settling answer was read may come after
            // it: only those answered "pending" see the payment open.
            if (++checks < 3) {
                // Keeps the highest count seen at a pending check. A success shown too early is
                // caught here even though a success is expected later.
                successesWhileOpen = std::max(successesWhileOpen, w.toastTexts(app::ToastKind::Success).size());
                return CannedResponse::json({{"status", "pending"}});
            }
            Json status{{"status", settles.toStdString()}};
            // The reason for the failure is what the person reads: the toast must be "Insufficient
            // funds" and no general text.
            if (settles == "failed") status["reason_for_failure"] = "Insufficient funds";
            return CannedResponse::json(status);
        });
        w.backend.on("POST", kProfile, CannedResponse::json({{"message", "Profile updated"}}));
        w.backend.on("GET", kReload, CannedResponse::json({{"user", {{"id", 500}, {"name", "Sam Owner"}, {"is_active", true},
                                                                     {"default_payment_phone_number", "+256772123456"}}}}));
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        QVariant result;
        auto view = w.push(new app::BusinessWalletManagementView(wallet({{"balance", 250000}}), WalletManagementMode::deposit),
                           [&](const QVariant& r) { result = r; });
        view->phoneField()->setText("772123456");
        view->amountField()->setText("5000");
        view->setAsDefaultBox()->setChecked(ticked);
        // The deposit was answered: while its prompt is followed nothing
        // speaks of a payment without a certain answer.
        auto* notice = view->findChild<app::UnsettledPaymentNotice*>();
        QVERIFY(notice);
        QStringList saidUnanswered;
        // Notes the notice's text whenever it shows a payment that is no longer in flight. A
        // payment being followed may be shown as in flight, but not as one without an answer.
        auto look = [&] {
            if (notice->showing() && !notice->inFlight()) saidUnanswered << notice->text();
        };
        // Looked at on each change of the unsettled payments and on each request, since a wrong
        // notice could come and go between two waits. With `view` as the context the calls stop
        // once the page is destroyed.
        QObject::connect(&app::UnsettledPayments::instance(), &app::UnsettledPayments::changed, view, look);
        QObject::connect(&w.backend, &testsupport::FakeBackend::requestReceived, view, look);
        app::DialogService::setNextAnswer(true);
        view->_handleSubmit();
        const app::ToastKind kind = settles == "successful" ? app::ToastKind::Success : app::ToastKind::Error;
        QVERIFY(waitUntil([&] { return w.toastTexts(kind).contains(toast); }));
        QVERIFY2(saidUnanswered.isEmpty(), qPrintable(saidUnanswered.join('|')));
        QCOMPARE(w.backend.requestsTo(kProfile).size(), ticked ? 1 : 0);
        QCOMPARE(successesWhileOpen, 0);  // nothing said while the payment was open
        // Two pending answers and the settling one: fewer checks would mean that the outcome was
        // told before the payment had ended.
        QVERIFY(checks >= 3);
        if (settles == "successful") {
            QVERIFY(waitUntil([&] { return result.toBool(); }));
        } else {
            QVERIFY(w.toastTexts(app::ToastKind::Success).isEmpty());
            // After a failed payment the page is free again with the amount still in its field, so
            // the person can try once more.
            QVERIFY(!view->isBusy());
            QCOMPARE(view->amountField()->text(), QStringLiteral("5000"));
            QVERIFY(!result.isValid());
        }
    }

    // Two checks stand one behind the other. The one under the field counts digits, so eight are
    // too few. "077212345" has nine and passes, but without its leading 0 only eight are left, and
    // the second check refuses it with a toast.
    void businessPhoneChecks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fieldError");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << "" << "Please provide a phone number" << "";
        QTest::newRow("eight digits") << "77212345" << "Please provide a valid phone number" << "";
        QTest::newRow("nine digits after a 0") << "077212345" << "" << "Please enter a valid phone number";
    }
    void businessPhoneChecks() {
        QFETCH(QString, typed);
        QFETCH(QString, fieldError);
        QFETCH(QString, toast);
        MembersWorld w;
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        auto view = w.push(new app::BusinessWalletManagementView(wallet(), WalletManagementMode::deposit));
        view->amountField()->setText("5000");
        view->phoneField()->setText(typed);
        view->_handleSubmit();
        QCOMPARE(view->phoneError(), fieldError);
        QCOMPARE(w.toastTexts(app::ToastKind::Error), toast.isEmpty() ? QStringList() : QStringList{toast});
        // Neither check lets the deposit get as far as the confirmation.
        QVERIFY(app::DialogService::asked().isEmpty());
    }

    // The test reads `title` literally: "-" stands for the row that ends in a toast, and an empty
    // title is compared with the title of the dialog asked, as in the shortfall row. An invalid
    // `sentAmount` means that no withdrawal may go out.
    void withdrawal_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<QString>("title");  // of the dialog asked; empty: a toast instead
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QVariant>("sentAmount");
        // The page has 9000 typed, but the preview answers with 10000 as the requested amount. The
        // preview's figure wins: it is what the dialog shows and -10000 is what is sent. The fee
        // is the sum of its two parts, 250 and 750, and the total is 11,000.
        QTest::newRow("confirmed: the negative of the requested amount")
            << 200
            << QByteArray(R"({"requested_amount":"10000","korvo_fee":250,"zori_fee":750,"total_deduction":11000,"user_receives":10000,
                             "korvo_absorbs_fee":false,"can_withdraw":true,"wallet_balance":250000})")
            << "Confirm Withdrawal"
            << QStringList{"You will receive: UGX 10,000.00", "Amount: UGX 10,000.00", "Withdrawal Fee: UGX 1,000.00",
                           "Total from wallet: UGX 11,000.00", "Phone Number: +256772123456"}
            << QVariant(-10000.0);
        // With the fee absorbed the total equals the requested 9,000 and the dialog says that the
        // fee is free, although the answer also describes one of 1,000.
        QTest::newRow("fee covered")
            << 200
            << QByteArray(R"({"requested_amount":9000,"total_deduction":9000,"user_receives":9000,"korvo_absorbs_fee":true,
                             "fee_description":"UGX 1,000","can_withdraw":true})")
            << "Confirm Withdrawal"
            << QStringList{"Amount: UGX 9,000.00", "Withdrawal Fee: Free (covered by Korvo)", "Total from wallet: UGX 9,000.00"}
            << QVariant(-9000.0);
        // `can_withdraw` is 1 and not true, so it counts as no. The total of 10,000 against a
        // balance of 7,000 leaves 3,000 short, and the dialog says so instead of asking for a
        // confirmation.
        QTest::newRow("one is no yes: the shortfall")
            << 200
            << QByteArray(R"({"requested_amount":9000,"total_deduction":10000,"can_withdraw":1,"wallet_balance":7000,
                             "insufficient_amount":3000})")
            << "" << QStringList{"Insufficient Balance", "You need UGX 3,000.00 more to complete this withdrawal",
                                 "Current Balance: UGX 7,000.00", "Shortfall: UGX 3,000.00"}
            << QVariant();
        // The back end's own words, never words about the network.
        QTest::newRow("refused preview") << 422 << QByteArray(R"({"message":"Limit reached"})") << "-"
                                         << QStringList{"Limit reached"} << QVariant();
    }
    void withdrawal() {
        QFETCH(int, status);
        QFETCH(QByteArray, preview);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QFETCH(QVariant, sentAmount);
        MembersWorld w;
        w.backend.on("POST", kFee, CannedResponse::raw(preview, status, "application/json"));
        w.backend.on("POST", kUpdate, CannedResponse::json(walletJson()));
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        QVariant result;
        auto view = w.push(new app::BusinessWalletManagementView(wallet({{"balance", 250000}}), WalletManagementMode::reduce),
                           [&](const QVariant& r) { result = r; });
        view->amountField()->setText("9000");
        view->phoneField()->setText("772123456");
        // Queued for all the rows. In the shortfall row it answers the dialog with yes, and still
        // nothing may be sent.
        app::DialogService::setNextAnswer(true);
        view->_handleSubmit();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo(kFee).size() == 1; }));
        // The preview is asked with the typed amount as a positive number. The minus comes only
        // with the update that follows.
        QCOMPARE(w.backend.requestsTo(kFee)[0].json, Json({{"wallet_id", 3}, {"amount", 9000.0}, {"phone_number", "+256772123456"}}));
        if (title == "-") {
            QVERIFY(waitUntil([&] { return !w.toastTexts(app::ToastKind::Error).isEmpty(); }));
            QCOMPARE(w.toastTexts(app::ToastKind::Error), lines);
            QVERIFY(app::DialogService::asked().isEmpty());
        } else {
            QVERIFY(waitUntil([&] { return !app::DialogService::asked().isEmpty(); }));
            const auto q = app::DialogService::asked()[0];
            QCOMPARE(q.title, title);
            for (const QString& line : lines) QVERIFY2(q.text.contains(line), qPrintable(q.text));
        }
        if (sentAmount.isValid()) {
            QVERIFY(waitUntil([&] { return result.toBool(); }));
            QCOMPARE(w.backend.requestsTo(kUpdate)[0].json["amount"], Json(sentAmount.toDouble()));
            QCOMPARE(w.backend.requestsTo(kUpdate)[0].json["phone_number"], Json("+256772123456"));
        } else {
            // Gives a wrongly sent withdrawal time to arrive. The page must also be idle again, so
            // that a refused preview does not leave it locked.
            QTest::qWait(100);
            QVERIFY(w.backend.requestsTo(kUpdate).isEmpty());
            QVERIFY(!view->isBusy());
        }
    }

    // The shots of the business wallet's two confirmations, as shown.
    void businessConfirmationsAsShown() {
        // No answer is queued and none is registered for the update, because the confirmation is
        // only looked at and not accepted.
        MembersWorld w;
        w.backend.on("POST", kFee, CannedResponse::json({{"requested_amount", 50000}, {"korvo_fee", 250}, {"zori_fee", 750},
                                                         {"total_deduction", 51000}, {"user_receives", 50000}, {"can_withdraw", true}}));
        w.open(MembersWorld::shop(), MembersWorld::person(viewer("manager")));
        auto view = w.push(new app::BusinessWalletManagementView(wallet({{"balance", 250000}}), WalletManagementMode::reduce));
        view->amountField()->setText("50000");
        view->phoneField()->setText("772123456");
        view->reasonField()->setPlainText("Rent for December");
        w.shoot("business_wallet_withdraw");
        view->_handleSubmit();
        // The preview has to come back before there is a dialog, so the test waits for a visible
        // "Confirm" button before the shot.
        QVERIFY(waitUntil([&] {
            for (auto b : w.root->findChildren<QPushButton*>())
                if (b->isVisible() && b->text() == QLatin1String("Confirm")) return true;
            return false;
        }));
        w.shoot("business_wallet_withdrawal_confirmation");
        // Closed meanwhile: no late dialog or toast.
        app::NavigationService::pop(view);
    }

    void pagesAreRegistered() {
        // These names are how other pages reach the wallet screens without including them, so a
        // name that is not registered would leave a button with nothing to open.
        for (const char* name : {app::pages::kSingleWalletWidget, app::pages::kWalletManagementView, app::pages::kBusinessWalletManagementView})
            QVERIFY2(app::PageFactory::isRegistered(name), name);
        // The page is created without a parent, so the `unique_ptr` has to delete it. Its
        // arguments are plain variants: the mode goes in as the text "reduce" and the wallet as a
        // shared pointer wrapped in a variant, which the cast and the mode check below depend on.
        std::unique_ptr<QWidget> page(app::PageFactory::create(app::pages::kBusinessWalletManagementView,
                                                               {{"wallet", QVariant::fromValue(wallet())}, {"mode", "reduce"}}));
        auto view = qobject_cast<app::BusinessWalletManagementView*>(page.get());
        QVERIFY(view && view->mode() == WalletManagementMode::reduce);
    }

private:
    // Tells whether a row uses a kind of step, by the start of its text: "min" finds "min:-50000"
    // as well as "min:=-1500.75". `limits` uses it to choose which row text of the sheet to
    // compare.
    static bool step(const QStringList& steps, const char* prefix) {
        for (const QString& s : steps)
            if (s.startsWith(QLatin1String(prefix))) return true;
        return false;
    }
};

TAVU_TEST_MAIN(TestWallets)

}  // namespace test_wallets

#include "test_wallets.moc"

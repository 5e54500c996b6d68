/*
 * Checks the path of money from typed text to shown text: reading an amount under a field's rules
 * and locale, printing amounts in several formats, choosing the currency label, and turning a
 * payment status into a state, word and colour. Most cases are table rows, and the test bodies
 * translate plain columns such as a rule keyword or a format number into the real arguments.
 * Expected sentences are compared in full, so changing a wording in the reader means changing it
 * here too.
 */
#include "business/business.h"
#include "currency/currency_model.h"
#include "services_and_utils/amount_input.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/payment_status.h"

#include "support/amount_table.h"
#include "support/qtest_kit.h"

#include <QLocale>

#include <memory>

namespace test_money {

using namespace app;

namespace {

std::shared_ptr<const CurrencyModel> currency(const QString& code, const QString& symbol) {
    auto c = std::make_shared<CurrencyModel>();
    c->code = code;
    c->symbol = symbol;
    return c;
}

// An empty code leaves the business without a currency, whatever the symbol, which gives the label
// tests their "none" case.
Business businessIn(const QString& code, const QString& symbol) {
    Business b;
    if (!code.isEmpty()) b.currency = currency(code, symbol);
    return b;
}

const QString kDigits = QStringLiteral("Enter the amount as a number, such as 1500 or 1,500.50.");

}  // namespace

class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void amountTable_data();
    void amountTable();
    void amountRulesOfTheField_data();
    void amountRulesOfTheField();
    void moneyText_data();
    void moneyText();
    void moneyLabelsWithRecordElseBusinessElseNone();
    void paymentStatus_data();
    void paymentStatus();
};

// The table every amount form is driven through, then the edges only the
// reader itself shows.
void TestMoney::amountTable_data() {
    // Must come first: this function declares no columns itself, so the rows below rely on the
    // shared table for typed, sent and problem, in that order.
    testsupport::addAmountRows();
    QTest::newRow("two points") << "1.2.3" << "" << kDigits;
    // In English the comma groups digits, so two digits after it are refused instead of being
    // taken as decimals.
    QTest::newRow("misplaced group") << "15,00" << "" << "Group the digits in threes, such as 1,500.";
    // The point has already started the decimals, so the comma after it is a group sign in the
    // wrong place. The German row further down accepts this same text.
    QTest::newRow("grouped decimals") << "1.500,5" << "" << "Group only the digits before the decimal separator, such as 1,500.50.";
    // What is sent is a normalized number: outer spaces and leading zeros go, as do the group
    // signs in the next row.
    QTest::newRow("leading zeros") << " 007.5 " << "7.5" << "";
    QTest::newRow("at the ceiling") << "1,000,000,000,000" << "1000000000000" << "";
}

void TestMoney::amountTable() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, problem);
    const AmountReading r = readAmount(typed, AmountRules::money(QStringLiteral("KES")), QLocale(QLocale::English));
    // The shared table's problem is first turned into this field's sentence, with its own subject
    // and its own text for an empty field.
    QCOMPARE(r.problem, testsupport::sentenceFor(problem, QStringLiteral("The amount"), QStringLiteral("Enter the amount.")));
    QCOMPARE(r.sent, sent);
    // A reading has a value exactly when it has text to send, so a refused or empty amount leaves
    // both out.
    QCOMPARE(r.value.has_value(), !sent.isEmpty());
    if (r.value) QCOMPARE(*r.value, sent.toDouble());
}

void TestMoney::amountRulesOfTheField_data() {
    // Holds either a currency code or a lower-case keyword that amountRulesOfTheField() turns into
    // a rule set.
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("problem");
    QTest::newRow("yen has no cents") << "JPY" << "en" << "1500.50" << "" << "The amount cannot have decimals.";
    QTest::newRow("yen whole") << "JPY" << "en" << "1,500" << "1500" << "";
    // A typed trailing zero survives: the sent text is 1500.50, not 1500.5.
    QTest::newRow("shilling cents") << "UGX" << "en" << "1500.50" << "1500.50" << "";
    // The currency decides how many decimals are allowed: three for KWD, none for JPY, and two
    // pass without a code.
    QTest::newRow("dinar thousandths") << "KWD" << "en" << "1.505" << "1.505" << "";
    QTest::newRow("no code two decimals") << "" << "en" << "2.25" << "2.25" << "";
    QTest::newRow("count whole") << "count" << "en" << "12" << "12" << "";
    QTest::newRow("count fraction") << "count" << "en" << "2.5" << "" << "The count must be a whole number.";
    QTest::newRow("count exponent") << "count" << "en" << "1e3" << ""
                                    << "Enter the count as a number, such as 1500 or 1,500.";
    // Zero is judged by value, so "0.00" is refused just as "0" would be.
    QTest::newRow("positive refuses zero") << "positive" << "en" << "0.00" << "" << "The amount must be more than 0.";
    // Blank text under an optional rule is neither a problem nor a value, and it is the one row
    // where empty() must be true.
    QTest::newRow("optional empty") << "optional" << "en" << "  " << "" << "";
    QTest::newRow("signed") << "signed" << "en" << "-12.5" << "-12.5" << "";
    QTest::newRow("german grouping") << "EUR" << "de" << "1.500,5" << "1500.5" << "";
    // The German point groups digits, so "1.5" is a wrong group and not one and a half.
    QTest::newRow("german point is a group") << "EUR" << "de" << "1.5" << "" << "Group the digits in threes, such as 1.500.";
    QTest::newRow("named") << "price" << "en" << "-1" << "" << "The price cannot be negative.";
}

void TestMoney::amountRulesOfTheField() {
    QFETCH(QString, rules);
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, problem);
    // Serves the rows that hold a code or nothing. For a keyword row this first result is replaced
    // by one of the lines below.
    AmountRules r = AmountRules::money(rules);
    if (rules == u"count") r = AmountRules::count();
    if (rules == u"positive") r = AmountRules::money().positive();
    if (rules == u"optional") r = AmountRules::money().optional();
    if (rules == u"signed") r = AmountRules::money().signedAmount();
    if (rules == u"price") r = AmountRules::money().named(QStringLiteral("The price"));
    const AmountReading got = readAmount(typed, r, QLocale(locale));
    QCOMPARE(got.problem, problem);
    QCOMPARE(got.sent, sent);
    QCOMPARE(got.empty(), rules == u"optional");
}

void TestMoney::moneyText_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("format");  // 0 whole, 1 cents, 2 report, 3 whole or cents ungrouped, 4 listing, 5 listing ungrouped
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole rounds") << 85000.6 << "KES" << 0 << "KES 85,001";
    QTest::newRow("cents") << 1500.5 << "KES" << 1 << "KES 1,500.50";
    QTest::newRow("no code") << 1500.5 << "" << 1 << "1,500.50";
    // Report format cuts where whole format rounds: 1234567.9 stays 1,234,567, while 85000.6 above
    // becomes 85,001. It also puts the code after the number.
    QTest::newRow("report cuts toward zero") << 1234567.9 << "KES" << 2 << "1,234,567 KES";
    QTest::newRow("report negative") << -1234.5 << "KES" << 2 << "-1,234 KES";
    // At two decimals -0.001 becomes zero, and the minus sign has to go with it.
    QTest::newRow("never minus zero") << -0.001 << "KES" << 1 << "KES 0.00";
    QTest::newRow("not a number") << std::nan("") << "KES" << 0 << "KES 0";
    // Format 3 looks at the amount itself: 1500.0 has no fraction and prints whole, 1234567.5
    // prints with two decimals.
    QTest::newRow("ungrouped whole") << 1500.0 << "KES" << 3 << "KES 1500";
    QTest::newRow("ungrouped cents") << 1234567.5 << "" << 3 << "1234567.50";
    // The listings' shortest decimal: a whole amount keeps one decimal,
    // others every decimal that reads back, the code after.
    QTest::newRow("listing whole") << 1500.0 << "UGX" << 4 << "1,500.0 UGX";
    QTest::newRow("listing decimals") << 2500.25 << "KES" << 4 << "2,500.25 KES";
    QTest::newRow("listing no code") << 1500.0 << "" << 4 << "1,500.0";
    // A code of spaces counts as no code, so no stray blanks follow the number.
    QTest::newRow("listing blank code") << 1500.0 << "  " << 4 << "1,500.0";
    QTest::newRow("listing small") << 0.1 << "KES" << 4 << "0.1 KES";
    QTest::newRow("listing negative") << -1234567.5 << "KES" << 4 << "-1,234,567.5 KES";
    QTest::newRow("listing never minus zero") << -0.0 << "KES" << 4 << "0.0 KES";
    QTest::newRow("listing not a number") << std::nan("") << "KES" << 4 << "0.0 KES";
    // A shortest-decimal conversion may switch to exponent form at this size; the listing must
    // still write out all 22 digits.
    QTest::newRow("listing never an exponent") << 1e21 << "KES" << 4 << "1,000,000,000,000,000,000,000.0 KES";
    QTest::newRow("listing ungrouped") << 1234567.5 << "KES" << 5 << "1234567.5 KES";
}

void TestMoney::moneyText() {
    QFETCH(double, amount);
    QFETCH(QString, code);
    QFETCH(int, format);
    QFETCH(QString, shown);
    MoneyText::Format ungroupedListing = MoneyText::listing();
    ungroupedListing.grouped = false;
    // The order here must match the numbers in the format column. The array is built for each row
    // because wholeOrCents() depends on that row's amount.
    const MoneyText::Format f[] = {MoneyText::whole(), MoneyText::cents(), MoneyText::report(), MoneyText::wholeOrCents(amount, false),
                                   MoneyText::listing(), ungroupedListing};
    QCOMPARE(MoneyText::of(amount, code, f[format]), shown);
}

void TestMoney::moneyLabelsWithRecordElseBusinessElseNone() {
    const Business kes = businessIn(QStringLiteral("KES"), QStringLiteral("KSh"));
    const Business none = businessIn({}, {});
    const auto tzs = currency(QStringLiteral("TZS"), QStringLiteral("TSh"));
    const auto codeOnly = currency(QStringLiteral("RWF"), QString());
    QCOMPARE(MoneyText::currency(tzs.get(), &kes), QStringLiteral("TZS"));
    QCOMPARE(MoneyText::currency(nullptr, &kes), QStringLiteral("KES"));
    QCOMPARE(MoneyText::currency(nullptr, &none), QString());
    QCOMPARE(MoneyText::currency(nullptr, nullptr), QString());
    // Blank text counts as missing, so the second code is used.
    QCOMPARE(MoneyText::currency(QStringLiteral(" "), QStringLiteral("KES")), QStringLiteral("KES"));
    QCOMPARE(MoneyText::symbol(tzs.get(), &kes), QStringLiteral("TSh"));
    QCOMPARE(MoneyText::symbol(nullptr, &kes), QStringLiteral("KSh"));
    // A record's currency without a symbol falls back to its own code, not to the business's
    // symbol, which would label the amount with a different currency.
    QCOMPARE(MoneyText::symbol(codeOnly.get(), &kes), QStringLiteral("RWF"));
    QCOMPARE(MoneyText::symbol(nullptr, &none), QString());
    // With no currency at all the number stands alone, and the default format is whole and
    // grouped.
    QCOMPARE(MoneyText::of(85000, MoneyText::currency(nullptr, &none)), QStringLiteral("85,000"));
}

void TestMoney::paymentStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("colour");
    using S = PaymentStatus::State;
    // Three words in any case mean paid, yet the word shown keeps the one received: "COMPLETED"
    // becomes "Completed", not "Successful".
    QTest::newRow("successful") << "successful" << true << int(S::paid) << "Successful" << "#4caf50";
    QTest::newRow("SUCCESSFUL") << "SUCCESSFUL" << true << int(S::paid) << "Successful" << "#4caf50";
    QTest::newRow("completed") << "completed" << true << int(S::paid) << "Completed" << "#4caf50";
    QTest::newRow("COMPLETED") << "COMPLETED" << true << int(S::paid) << "Completed" << "#4caf50";
    QTest::newRow("Success") << "Success" << true << int(S::paid) << "Success" << "#4caf50";
    QTest::newRow("pending") << "pending" << true << int(S::pending) << "Pending" << "#ff9800";
    // A missing status reads as pending. The empty text in this row is not used, because present
    // is false.
    QTest::newRow("no status") << "" << false << int(S::pending) << "Pending" << "#ff9800";
    QTest::newRow("failed") << "FAILED" << true << int(S::failed) << "Failed" << "#f44336";
    // An unknown status is still shown by its own word, with the state other and a colour of its
    // own.
    QTest::newRow("unknown") << "refunded" << true << int(S::other) << "Refunded" << "#9e9e9e";
}

void TestMoney::paymentStatus() {
    QFETCH(QString, status);
    QFETCH(bool, present);
    QFETCH(int, state);
    QFETCH(QString, word);
    QFETCH(QString, colour);
    const std::optional<QString> s = present ? std::optional<QString>(status) : std::nullopt;
    QCOMPARE(int(PaymentStatus::of(s)), state);
    // isPaid() must agree with the state on every row, so neither can change alone.
    QCOMPARE(PaymentStatus::isPaid(s), state == int(PaymentStatus::State::paid));
    QCOMPARE(PaymentStatus::word(s), word);
    QCOMPARE(PaymentStatus::colour(s).name(), colour);
}

TAVU_TEST_GUILESS_MAIN(TestMoney)
}  // namespace test_money

#include "test_money.moc"

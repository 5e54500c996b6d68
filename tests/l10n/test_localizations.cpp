/*
 * Checks the app's text tables, the lookups into them and the choice of language. Most tests come
 * as a pair: a data slot lays out rows, often one per supported language code, and the test slot
 * runs once for each row. The table tests work from both ends, reading the JSON sources from the
 * source tree and asking the built tables for their texts, so a gap in either shows up. The tests
 * of the stored choice go through the shared LocaleController, whose language carries over from
 * one row to the next unless a test sets it.
 */
#include "l10n/app_localizations.h"
#include "language/language.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/number_text.h"
#include "support/memory_preferences.h"

#include "support/qtest_kit.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QVariant>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace test_localizations {

using namespace app;

// Qt Test finds the private slots by name and hands the rows of X_data to X, so the two names must
// stay matched. A failed QCOMPARE or QVERIFY returns from the slot at once, which lets later lines
// rely on what was checked before them.
class TestLocalizations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTableAnswersEveryKey_data();
    void everyTableAnswersEveryKey();
    void everyTranslationIsComplete_data();
    void everyTranslationIsComplete();
    void textsKeptInEnglish_data();
    void textsKeptInEnglish();
    void argumentTexts_data();
    void argumentTexts();
    void realTexts_data();
    void realTexts();
    void lookupByName();
    void unsupportedLanguageIsRefused();
    void storedChoiceIsRestored_data();
    void storedChoiceIsRestored();
    void languageList();
};

void TestLocalizations::everyTableAnswersEveryKey_data() {
    QTest::addColumn<QString>("code");
    for (const auto& c : supportedLanguageCodes()) QTest::newRow(qPrintable(c)) << c;
}

void TestLocalizations::everyTableAnswersEveryKey() {
    QFETCH(QString, code);
    // The count is pinned by hand, so adding or removing a text fails here until the number is
    // changed too. everyTranslationIsComplete holds app_en.json to the same count.
    QCOMPARE(kL10nKeyCount, 1124);  // the texts of every screen, the held-receipt and unsettled-payment warnings
    auto table = lookupAppLocalizations(code);
    QVERIFY(table);
    QCOMPARE(table->localeName(), code);
    AppLocalizationsEn english;
    int withArgument = 0;
    for (int i = 0; i < kL10nKeyCount; ++i) {
        // The cast relies on the keys being numbered from 0 to kL10nKeyCount - 1 without a gap.
        const auto key = L10nKey(i);
        const QString text = table->text(key);
        QVERIFY2(!text.isEmpty(), qPrintable(AppLocalizations::keyName(key)));
        // Without a translation of its own a language answers English.
        if (!table->hasOwnText(key)) QCOMPARE(text, english.text(key));
        // Adds 1 for a key whose text takes an argument and 0 otherwise, so the sum can be held
        // against the declared count below.
        withArgument += AppLocalizations::takesArgument(key);
    }
    QCOMPARE(withArgument, 11);
    QCOMPARE(kL10nArgumentKeyCount, 11);
}

namespace {
// Gives an empty object both when the file can't be opened and when its content is not a JSON
// object; callers notice by the size or by a missing "@@locale".
QJsonObject readTable(const QString& code) {
    QFile f(qEnvironmentVariable("TAVU_SOURCE_DIR") + "/app/l10n/data/app_" + code + ".json");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Collects names into a set, so order and repetition don't count: "{a} of {b}" and "{b}: {a}, {a}"
// compare equal. A translation may therefore move a placeholder to suit its grammar.
QSet<QString> placeholdersOf(const QString& text) {
    // A name can't begin with a digit, so "{0}" is not taken for a placeholder.
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QSet<QString> names;
    for (auto it = re.globalMatch(text); it.hasNext();) names.insert(it.next().captured(1));
    return names;
}
}  // namespace

// Each language's source table translates every English key and keeps the
// placeholders of the English text, no more and no fewer; the built table
// then has a text of its own for every key.
void TestLocalizations::everyTranslationIsComplete_data() {
    QTest::addColumn<QString>("code");
    // English is left out because it is the reference the other tables are measured against.
    for (const auto& c : supportedLanguageCodes())
        if (c != u"en") QTest::newRow(qPrintable(c)) << c;
}

void TestLocalizations::everyTranslationIsComplete() {
    QFETCH(QString, code);
    const QJsonObject english = readTable("en");
    const QJsonObject table = readTable(code);
    // Strictly greater, because the file holds "@" entries besides the texts: 1124 texts and
    // "@@locale" alone already make 1125. An unread file has size 0 and stops here, before the
    // loop could pass over nothing.
    QVERIFY2(english.size() > kL10nKeyCount, "app_en.json not found or not readable; TAVU_SOURCE_DIR unset?");
    QCOMPARE(table.value("@@locale").toString(), code);

    QStringList missing, wrongPlaceholders;
    int keys = 0;
    for (auto it = english.begin(); it != english.end(); ++it) {
        // Entries starting with "@" describe the table or a text and are not texts themselves, so
        // they need no translation.
        if (it.key().startsWith(QLatin1Char('@'))) continue;
        ++keys;
        // An absent key or a value that isn't a string turns into an empty string, so both are
        // reported as missing, as is a text of blanks.
        const QString text = table.value(it.key()).toString();
        if (text.trimmed().isEmpty()) missing << it.key();
        else if (placeholdersOf(text) != placeholdersOf(it.value().toString())) wrongPlaceholders << it.key();
    }
    QCOMPARE(keys, kL10nKeyCount);
    // The number covers all missing keys, while at most the first 20 are named to keep the message
    // readable.
    QVERIFY2(missing.isEmpty(), qPrintable(QString("%1 keys missing: %2").arg(missing.size()).arg(missing.mid(0, 20).join(", "))));
    QVERIFY2(wrongPlaceholders.isEmpty(), qPrintable("placeholders differ: " + wrongPlaceholders.join(", ")));

    // The JSON being complete does not prove that the built table is, so each key is asked for
    // again there. hasOwnText is needed because text() would hide a gap by answering in English.
    auto built = lookupAppLocalizations(code);
    for (int i = 0; i < kL10nKeyCount; ++i)
        QVERIFY2(built->hasOwnText(L10nKey(i)), qPrintable(AppLocalizations::keyName(L10nKey(i))));
}

// Keys of the reports, wallets and custom orders that read the same English
// text in every language.
void TestLocalizations::textsKeptInEnglish_data() {
    QTest::addColumn<QString>("code");
    for (const auto& c : supportedLanguageCodes())
        if (c != u"en") QTest::newRow(qPrintable(c)) << c;
}

void TestLocalizations::textsKeptInEnglish() {
    QFETCH(QString, code);
    // Translating one of these in any language fails the test until its name is taken off the
    // list. The keys can't simply be dropped from a language's JSON, since
    // everyTranslationIsComplete wants an entry for each; the entry repeats the English wording.
    static const QStringList keys = {
        "balanceBelowMinimum", "balanceNearMinimum", "minimumBalanceLimit", "noLimitSet",
        "minimumBalanceLimitDescription", "setMinimumBalance", "minimumBalanceDialogDescription",
        "minimumBalanceHelperText", "removeLimit", "aheadOfYesterday", "behindYesterday",
        "bestSellingProduct", "expenses", "yesterday", "acceptedOrders", "processingOrders",
        "deliveryAssignedOrders", "deliveringOrders", "completedOrders", "scheduledOrders",
        "walletCustomerOrders", "bankOrders", "externalPaymentOrders", "orderTotal", "mostProductsBought",
        "paymentsReport", "trackDepositsAndPayments", "additionalFilters", "sortBy", "allSelected",
        "selectAll", "customOrderStatusOngoing", "customOrderStatusFailed", "addExpenseToCustomOrder",
        "initiatePayment", "amountToCollect", "createCustomOrder", "editCustomOrder", "customOrderName",
        "enterCustomOrderName", "customOrderDescription", "enterCustomOrderDescription", "totalWorth",
        "enterTotalWorth", "attachments", "addFiles", "customOrderNameRequired",
        "customOrderCreatedSuccessfully", "customOrderUpdatedSuccessfully", "customOrders", "overview",
        "allCustomOrders", "addCustomOrder", "totalCustomOrders", "totalRevenue", "overallProfit",
        "noCustomOrdersFound", "startTrackingCustomOrders", "customOrderStatusDistribution",
        "manageCustomOrders"
    };
    const auto english = lookupAppLocalizations("en");
    const auto table = lookupAppLocalizations(code);
    QStringList translated;
    for (const QString& name : keys) {
        const auto key = AppLocalizations::keyFromName(name);
        // A renamed or removed key gives an empty result, which must be caught before the lines
        // below dereference it.
        QVERIFY2(key, qPrintable(name));
        if (table->text(*key) != english->text(*key)) translated << name;
    }
    QVERIFY2(translated.isEmpty(), qPrintable(translated.join(", ")));
}

void TestLocalizations::argumentTexts_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quantity left") << "en" << "quantityLeft" << "5.0 left";
    // "quantityLeft2.5" is no key of the tables but a label that picks the call with 2.5 in
    // argumentTexts.
    QTest::newRow("quantity left, half") << "en" << "quantityLeft2.5" << "2.5 left";
    QTest::newRow("in stock") << "en" << "quantityInStock" << "12.0 in stock";
    QTest::newRow("one order still plural") << "en" << "pendingOrdersWarning"
        << "You have 1 order(s) that haven't been uploaded to the server yet. If you sign out now, these orders will be lost.";
    QTest::newRow("members count") << "en" << "totalMembersCount" << "Total Members: 7";
    QTest::newRow("add member") << "en" << "addMemberTo" << "Add member to Acme";
    QTest::newRow("member added") << "en" << "memberAddedSuccessfully" << "Acme has been added as a member";
    QTest::newRow("connect to see") << "en" << "connectToInternetToSee" << "Please connect to the internet to see Acme.";
    QTest::newRow("per unit") << "en" << "perUnit" << "per kg";
    QTest::newRow("per unit, Somali puts the unit first") << "so" << "perUnit" << "kg kasta";
    // Luganda goes by the code "ga" here, the same code that languageList expects in third place.
    QTest::newRow("per unit, Luganda") << "ga" << "perUnit" << "buli kg";
    QTest::newRow("member added, Luganda") << "ga" << "memberAddedSuccessfully" << "Acme ayongeddwa nga memba";
    QTest::newRow("quantity left, Kinyarwanda") << "rw" << "quantityLeft" << "5.0 bisigaye";
    QTest::newRow("members count, Kinyarwanda") << "rw" << "totalMembersCount" << "Abanyamuryango Bose: 7";
}

void TestLocalizations::argumentTexts() {
    QFETCH(QString, code);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    auto t = lookupAppLocalizations(code);
    // Stays empty when no branch matches, so a new row without a branch of its own fails the
    // comparison instead of passing unnoticed.
    QString got;
    if (key == "quantityLeft") got = t->quantityLeft(5);
    else if (key == "quantityLeft2.5") got = t->quantityLeft(2.5);
    else if (key == "quantityInStock") got = t->quantityInStock(12);
    else if (key == "pendingOrdersWarning") got = t->pendingOrdersWarning(1);
    else if (key == "totalMembersCount") got = t->totalMembersCount(QVariant(7));
    else if (key == "addMemberTo") got = t->addMemberTo("Acme");
    else if (key == "memberAddedSuccessfully") got = t->memberAddedSuccessfully("Acme");
    else if (key == "connectToInternetToSee") got = t->connectToInternetToSee("Acme");
    else if (key == "perUnit") got = t->perUnit("kg");
    QCOMPARE(got, expected);
}

void TestLocalizations::realTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 5.0 << "5.0";
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("shortest") << 0.1 << "0.1";
    // Sixteen digits are the fewest that read back as the same double; 0.1 needs just one, so the
    // length follows the value and is not fixed.
    QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
    QTest::newRow("negative") << -12.0 << "-12.0";
    QTest::newRow("large") << 123456789.0 << "123456789.0";
    // Very large values switch to an exponent and then carry no ".0", unlike 123456789.0 above.
    QTest::newRow("huge") << 1e21 << "1e+21";
    // The exponent is not padded to two digits, where printf would write 1e-07.
    QTest::newRow("tiny") << 1e-7 << "1e-7";
}

void TestLocalizations::realTexts() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(realToText(value), expected);
}

void TestLocalizations::lookupByName() {
    AppLocalizationsEn en;
    QCOMPARE(*en.textOf(u"changeLanguage"), QStringLiteral("Press here to change Language"));
    QCOMPARE(en.changeLanguage(), QStringLiteral("Press here to change Language"));
    QCOMPARE(en.tapHereToSelectLanguage(), QStringLiteral("Tap here to select this language"));
    // The method ends in an underscore because delete is a C++ keyword; the key's name, as looked
    // up on the next line, has none.
    QCOMPARE(en.delete_(), QStringLiteral("Delete"));
    QCOMPARE(*en.textOf(u"delete"), QStringLiteral("Delete"));
    // An unknown name gives an empty result, not an English or blank text.
    QVERIFY(!en.textOf(u"noSuchKey"));
    QCOMPARE(AppLocalizations::keyName(*AppLocalizations::keyFromName(u"zincMg")), QStringLiteral("zincMg"));
}

void TestLocalizations::unsupportedLanguageIsRefused() {
    QString error;
    QVERIFY(!lookupAppLocalizations("fr", &error));
    // Compares the beginning alone, so the message may go on after this sentence.
    QVERIFY(error.startsWith("AppLocalizations.delegate failed to load unsupported locale \"fr\". This is likely an "
                             "issue with the localizations generation tool."));
    QVERIFY(!isSupportedLanguage(u"fr"));
    QVERIFY(isSupportedLanguage(u"sw"));
}

void TestLocalizations::storedChoiceIsRestored_data() {
    // A QVariant column lets "nothing stored" be an invalid value, which is different from a
    // stored empty string.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing stored") << QVariant() << "en";
    QTest::newRow("Somali") << QVariant("so") << "so";
    QTest::newRow("unsupported fr") << QVariant("fr") << "en";
    // Codes match by exact case: "sw" is supported, yet "SW" falls back to English.
    QTest::newRow("capitalised") << QVariant("SW") << "en";
}

void TestLocalizations::storedChoiceIsRestored() {
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    testsupport::MemoryPreferences prefs;
    if (stored.isValid()) prefs.values.insert("languageCode", stored);
    auto& lc = LocaleController::instance();
    // No row expects "rw", so a restore that did nothing would fail in each of them. The write
    // count checked below also covers this call: setting the language must not store it.
    lc.setLocale("rw");
    lc.restoreSavedLocale();
    QCOMPARE(lc.currentCode(), expected);
    QCOMPARE(translation().localeName(), expected);
    // Restoring never rewrites what was stored.
    QCOMPARE(prefs.writes, 0);
    QCOMPARE(prefs.values.value("languageCode"), stored);
    // An unsupported code is stored as given while the answer names the language to use, so "zz"
    // stays in the preferences and "en" comes back.
    QCOMPARE(saveLocaleToPrefs("zz"), QStringLiteral("en"));
    QCOMPARE(prefs.values.value("languageCode").toString(), QStringLiteral("zz"));
}

void TestLocalizations::languageList() {
    const auto list = Language::languageList();
    QStringList codes, titles;
    for (const auto& l : list) codes << l.languageCode, titles << l.name + " " + l.flag;
    // The order is part of the check, and its five entries make the index 4 below valid.
    QCOMPARE(codes, QStringList({"en", "so", "ga", "rw", "sw"}));
    QCOMPARE(titles.first(), QStringLiteral("English 🇺🇸"));
    QCOMPARE(list[4].name, QStringLiteral("Kiswahili"));
}

TAVU_TEST_GUILESS_MAIN(TestLocalizations)
}  // namespace test_localizations

#include "test_localizations.moc"

// The two sheets of a scanned customer card: what they show, and that each
// answers true, false or none, with the action only after the sheet closed.

#include "business_user/business_user.h"
#include "business_user/ui/shared/single_business_user.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/scanning/customer_card_service.h"
#include "widgets/scan/customer_card_sheets.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include "support/qtest_kit.h"
#include <QObject>
#include <QString>
#include <QStringLiteral>
#include <QVariant>
#include <QWidget>

namespace test_customer_card_sheets {

using namespace app;

namespace {

// findChild gives null when no label has that name. The tests read text() straight from the result
// where the label must be there, and take the null itself as proof where it must not.
QLabel* label(QWidget* root, const char* name) { return root->findChild<QLabel*>(QString::fromLatin1(name)); }

// The open sheet, or null after two seconds.
QWidget* openSheet(MyApp& root) {
    QWidget* sheet = nullptr;
    // The lambda stores what it finds at each poll, so sheet holds the last lookup when the wait
    // ends. Looking under root by object name works because the sheet is shown inside the app
    // window, not as a window of its own.
    testsupport::waitUntil([&] { return (sheet = root.findChild<QWidget*>("bottomSheet")) && sheet->isVisible(); });
    return sheet;
}

}  // namespace

class TestCustomerCardSheets : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so the sheets open and close without animation time
    // in the waits below.
    void init() { ModalOverlay::setAnimationMs(0); }
    void addNewCustomerAnswers_data();
    void addNewCustomerAnswers();
    void addNewCustomerDefaults();
    void existingCustomerShowsTheMemberCard();
};

void TestCustomerCardSheets::addNewCustomerAnswers_data() {
    QTest::addColumn<QString>("press");  // "add", "cancel" or "escape"
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("actions");
    QTest::newRow("add") << "add" << QVariant(true) << 1;
    QTest::newRow("cancel") << "cancel" << QVariant(false) << 0;
    // An invalid QVariant stands for the empty optional. That keeps a dismissal apart from Cancel,
    // which answers false.
    QTest::newRow("dismissed") << "escape" << QVariant() << 0;
}

// Opens the sheet, leaves it in the way the row names, then checks the answer and how often the
// action ran. The callbacks write to locals by reference, so the test waits for them before it
// returns.
void TestCustomerCardSheets::addNewCustomerAnswers() {
    QFETCH(QString, press);
    QFETCH(QVariant, expected);
    QFETCH(int, actions);
    MyApp root(new QWidget);
    root.resize(700, 700);
    root.show();
    int ran = 0;
    bool answered = false;
    QVariant answer;
    // Starts at -1, so the 0 compared below can come only from the answer callback having run.
    int ranWhenAnswered = -1;
    CustomerCardService::showAddNewCustomerConfirmation(
        root.pageStack()->top(), [&] { ++ran; }, {{"name", "ann kato"}, {"username", "ann_k"}},
        [&](std::optional<bool> a) {
            answered = true;
            answer = a ? QVariant(*a) : QVariant();
            // Takes the count at the moment of the answer. For "add" it must be 0 here and reach 1
            // later, which shows that the answer comes before the action.
            ranWhenAnswered = ran;
        });
    QWidget* sheet = openSheet(root);
    QVERIFY(sheet);
    QCOMPARE(label(sheet, "customerName")->text(), QStringLiteral("ann kato"));
    QCOMPARE(label(sheet, "customerUsername")->text(), QStringLiteral("@ann_k"));
    QVERIFY(sheet->findChild<QPushButton*>("sheetPrimary")->text() == QStringLiteral("Add New Customer"));
    if (press == "add") {
        QVERIFY(root.grab().save(testsupport::screenshotPath("customer_card_add_sheet")));
        sheet->findChild<QPushButton*>("sheetPrimary")->click();
    } else if (press == "cancel") {
        sheet->findChild<QPushButton*>("sheetCancel")->click();
    } else {
        // The button has no use for Escape, so the key passes up through its parents until
        // something takes it.
        QTest::keyClick(sheet->findChild<QPushButton*>("sheetCancel"), Qt::Key_Escape);
    }
    QTRY_VERIFY(answered);
    QCOMPARE(answer, expected);
    QCOMPARE(ranWhenAnswered, 0);  // the action starts only after the sheet has closed
    QTRY_COMPARE(ran, actions);
    // With 0 expected, the QTRY above passes at once. This pause leaves time for a late or second
    // run of the action, which the next line would catch.
    QTest::qWait(20);
    QCOMPARE(ran, actions);
}

void TestCustomerCardSheets::addNewCustomerDefaults() {
    MyApp root(new QWidget);
    root.resize(600, 600);
    root.show();
    CustomerCardService::showAddNewCustomerConfirmation(root.pageStack()->top(), {}, nlohmann::ordered_json::object());
    QWidget* sheet = openSheet(root);
    QVERIFY(sheet);
    QCOMPARE(label(sheet, "customerName")->text(), QStringLiteral("Unknown"));
    QVERIFY(!label(sheet, "customerUsername"));  // no "@" line without a user name
}

void TestCustomerCardSheets::existingCustomerShowsTheMemberCard() {
    MyApp root(new QWidget);
    root.resize(700, 600);
    root.show();
    auto member = std::make_shared<const BusinessUser>(*BusinessUser::fromJson(
        {{"id", 7}, {"name", "Brian Okello"}, {"phone_number", "+256712345678"}, {"role", {{"slug", "customer"}, {"name", "Customer"}}}}));

    // Through the scan flow's hooks, as the scanner uses them.
    ScanEnvironment env;
    // Fills in the hooks of env. The test then calls the hook and not the sheet function directly,
    // so the wiring is tested along with the sheet.
    attachScanScreens(env, root.pageStack()->top());
    QVERIFY(env.openScanner);
    int added = 0, closed = 0;
    env.showExistingCustomerSheet(member, [&] { ++added; }, [&] { ++closed; });
    QWidget* sheet = openSheet(root);
    QVERIFY(sheet);
    auto card = sheet->findChild<SingleBusinessUser*>();
    QVERIFY(card);
    QVERIFY(!card->showsActions());
    QCOMPARE(label(card, "memberName")->text(), QStringLiteral("Brian Okello"));
    // The role's name is "Customer" in the JSON; the card shows it in capitals.
    QCOMPARE(label(card, "memberRole")->text(), QStringLiteral("CUSTOMER"));
    QCOMPARE(sheet->findChild<QPushButton*>("sheetPrimary")->text(), QStringLiteral("Add to Order"));
    QVERIFY(root.grab().save(testsupport::screenshotPath("customer_card_existing_sheet")));
    sheet->findChild<QPushButton*>("sheetPrimary")->click();
    QTRY_COMPARE(added, 1);
    // Compared without a wait: by the time the order action has run, the closing must already have
    // been reported, and once.
    QCOMPARE(closed, 1);
}

TAVU_TEST_MAIN(TestCustomerCardSheets)
}  // namespace test_customer_card_sheets

#include "test_customer_card_sheets.moc"

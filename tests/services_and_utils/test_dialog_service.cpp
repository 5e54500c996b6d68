/*
 * Checks the app's dialogs in both ways they can be answered: from a queue of preset answers,
 * which shows nothing, and by clicks and keys on a dialog really shown. Each test makes its own
 * MyApp window and reads the page stack: one page means no dialog is open, and a shown dialog is
 * the top page, where its buttons are looked up by object name. The preset answers, the log of
 * what was asked, the animation time and the submit sound are static, so they outlive a test and
 * have to be cleared. Preset answers arrive later through the event loop and need a waiting check,
 * while most answers from clicks and keys are compared at once.
 */
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/unsettled_payments.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/toast_host.h"
#include "support/temp_environment.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/desktop_barcode_scanner_dialog.h"

#include "support/qtest_kit.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace test_dialog_service {

using namespace app;

class TestDialogService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An answer left over from an earlier test would be taken by the next dialog and keep it from
    // showing, and old entries in the log would shift the indexes read below. Both are emptied
    // before each test and each data row.
    void init() {
        ModalOverlay::setAnimationMs(0);
        DialogService::clearAnswers();
        DialogService::clearAsked();
    }
    void presetAnswersAreUsedInOrderAndShowNothing();
    void messageActionRunsOnlyWhenChosen();
    void shownConfirmationAnswersFromItsButtons();
    void enterPressesTheDefaultButton();
    void earlierPaymentQuestionsDefaultToTheSafeAnswer_data();
    void earlierPaymentQuestionsDefaultToTheSafeAnswer();
    void confirmationButtonsShowTheirWholeLabels();
    void answerForAGoneContextIsDropped();
    void codeEntry();
};

// Queues two answers, asks two questions and checks three things: nothing was shown, the answers
// came later in the order they were queued, and both questions were logged.
void TestDialogService::presetAnswersAreUsedInOrderAndShowNothing() {
    MyApp root(new QWidget);
    root.resize(800, 600);
    root.show();
    QWidget* page = root.pageStack()->top();
    // First in, first out: true goes to the "Delete" question and false to "Remove".
    DialogService::setNextAnswer(true);
    DialogService::setNextAnswer(false);
    QList<bool> got;
    DialogService::confirm(page, "Delete", "Delete this held receipt?", "Delete", "Cancel", [&](bool ok) { got << ok; });
    DialogService::confirm(page, "Remove", "Remove this item from the list?", "Remove", "Cancel", [&](bool ok) { got << ok; });
    // The one page is the app's own first page. A dialog on screen would make the count 2.
    QCOMPARE(root.pageStack()->count(), 1);  // nothing shown
    QVERIFY(got.isEmpty());                  // answers arrive like real ones, later
    QTRY_COMPARE(got, (QList<bool>{true, false}));
    QCOMPARE(DialogService::pendingAnswers(), 0);
    const auto asked = DialogService::asked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, QString("confirm"));
    QCOMPARE(asked[1].text, QString("Remove this item from the list?"));
}

// Goes through the message dialog twice with preset answers and once on screen. The events list
// records the order of action and answer, which separate counters could not show.
void TestDialogService::messageActionRunsOnlyWhenChosen() {
    MyApp root(new QWidget);
    root.resize(800, 600);
    root.show();
    QWidget* page = root.pageStack()->top();
    QStringList events;
    CustomDialogBoxOptions o;
    o.showButton = true;
    o.buttonText = "Sign in";
    o.onPressed = [&] { events << "action"; };

    // Preset: the action button, then the close button.
    DialogService::setNextAnswer(true);
    DialogService::showMessage(page, o, [&](const QVariant& a) { events << "done:" + a.toString(); });
    DialogService::setNextAnswer(QVariant());
    DialogService::showMessage(page, o, [&](const QVariant& a) { events << (a.isValid() ? "done:?" : "closed"); });
    QTRY_COMPARE(events, (QStringList{"action", "done:true", "closed"}));
    // No text has been set in the options so far, so the log holds the dialog's default text. The
    // text set further down applies only to the dialog shown for real.
    QCOMPARE(DialogService::asked().first().text, CustomDialogBox::defaultText());

    // Shown for real: the button closes the dialog, then the action runs.
    events.clear();
    o.text = "You need to Sign in first.";
    o.points = QStringList{"Keep your sales", "Use every device"};
    DialogService::showMessage(page, o, [&](const QVariant& a) { events << "done:" + a.toString(); });
    // The top page is the overlay that covers the window; the dialog itself is the panel inside
    // it. Both casts are checked before use, since a different page on top would give null.
    auto overlay = qobject_cast<ModalOverlay*>(root.pageStack()->top());
    QVERIFY(overlay);
    auto box = qobject_cast<CustomDialogBox*>(overlay->panel());
    QVERIFY(box && box->actionButton());
    // One label for each entry of points, hence 2.
    QCOMPARE(box->findChildren<QLabel*>("dialogPoint").size(), 2);
    QCoreApplication::processEvents();
    QVERIFY(root.grab().save(testsupport::screenshotPath("message_dialog")));
    QTest::mouseClick(box->actionButton(), Qt::LeftButton);
    // Compared without waiting: closing, action and answer must all have happened by the time the
    // click returns. This holds with the animation time set to 0 in init().
    QCOMPARE(events, (QStringList{"action", "done:true"}));
    QCOMPARE(root.pageStack()->count(), 1);
}

// A label is shown as written, "&" included, and at its full width, also
// in the theme's bold primary button.
void TestDialogService::confirmationButtonsShowTheirWholeLabels() {
    // The window is only 480 pixels wide and both labels are long, so a layout that squeezes its
    // buttons would show here.
    MyApp root(new QWidget);
    root.resize(480, 600);
    root.show();
    DialogService::confirm(root.pageStack()->top(), "Switch Desktop Mode",
                           "Switching will sign you out of this computer.", "Log Out & Switch", "Continue Setup",
                           [](bool) {});
    // Lets the pending layout and show events run, so that the widths measured below are the final
    // ones.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QVERIFY(root.grab().save(testsupport::screenshotPath("confirm_dialog_long_labels")));
    for (const char* name : {"confirmDialogConfirm", "confirmDialogCancel"}) {
        auto* b = root.pageStack()->top()->findChild<QPushButton*>(name);
        QVERIFY(b && b->isVisible());
        // Its drawn text and the sheet's 16-pixel padding on each side.
        const int drawn = b->fontMetrics().horizontalAdvance(b->text());
        // For example, a label drawn 120 pixels wide needs a button of at least 152. The message
        // names the button and both widths, since a bare comparison would not tell which of the
        // two failed.
        QVERIFY2(b->width() >= drawn + 32, qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(b->width()).arg(drawn + 32)));
    }
}

void TestDialogService::shownConfirmationAnswersFromItsButtons() {
    MyApp root(new QWidget);
    root.resize(800, 600);
    root.show();
    QWidget* page = root.pageStack()->top();
    QList<bool> got;
    // Each answer closes the dialog, so the question is asked anew for each way of answering. The
    // buttons must be looked up again each time, as those of the last round belong to a closed
    // dialog.
    auto ask = [&] { DialogService::confirm(page, "Sign out", "Sign out now?", "Yes", "No", [&](bool ok) { got << ok; }); };

    ask();
    QTest::mouseClick(root.pageStack()->top()->findChild<QPushButton*>("confirmDialogConfirm"), Qt::LeftButton);
    ask();
    QTest::mouseClick(root.pageStack()->top()->findChild<QPushButton*>("confirmDialogCancel"), Qt::LeftButton);
    ask();
    QTest::keyClick(root.pageStack()->top(), Qt::Key_Escape);
    // Confirm, Cancel and Escape in that order: a dismissal counts as "no", as the callback takes
    // a plain bool and has no third value.
    QCOMPARE(got, (QList<bool>{true, false, false}));
    QCOMPARE(root.pageStack()->count(), 1);
}

// Enter takes a confirmation's step, and cancels one that cannot be undone.
void TestDialogService::enterPressesTheDefaultButton() {
    MyApp root(new QWidget);
    root.resize(800, 600);
    root.show();
    QWidget* page = root.pageStack()->top();
    QList<bool> got;
    // Both rounds use the same texts, so the destructive flag alone can account for a different
    // default button.
    for (bool destructive : {false, true}) {
        DialogService::confirm(page, "Logout", "Are you sure you want to logout?", "Logout", "Cancel",
                               [&](bool ok) { got << ok; }, destructive);
        // Lets the dialog finish showing before its default button is read.
        QCoreApplication::processEvents();
        QWidget* overlay = root.pageStack()->top();
        auto* confirm = overlay->findChild<QPushButton*>("confirmDialogConfirm");
        auto* cancel = overlay->findChild<QPushButton*>("confirmDialogCancel");
        QVERIFY(confirm && cancel);
        QCOMPARE(ModalOverlay::defaultButton(overlay->findChild<QWidget*>("confirmDialog")), destructive ? cancel : confirm);
        // The key goes to the overlay and not to a button, so the overlay has to bring it to the
        // default button itself.
        QTest::keyClick(overlay, Qt::Key_Return);
        QCOMPARE(root.pageStack()->count(), 1);
    }
    // The first round takes the step; the second, with destructive set, cancels.
    QCOMPARE(got, (QList<bool>{true, false}));
}

// Every question about a payment sent without a certain answer keeps it on
// Enter: Check again where it is offered, else Cancel; sending another is
// never the default.
void TestDialogService::earlierPaymentQuestionsDefaultToTheSafeAnswer_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("safe");  // the default button's name
    QTest::addColumn<QString>("risky");
    QTest::addColumn<QString>("answer");
    QTest::newRow("with Check again") << "three" << "earlier_check" << "earlier_new" << "check";
    // The answer is the text of a bool, "false", because this question knows just yes and no. The
    // row above has a third button and so its own word for each answer.
    QTest::newRow("without a record") << "plain" << "confirmDialogCancel" << "confirmDialogConfirm" << "false";
    QTest::newRow("a settings change") << "change" << "confirmDialogCancel" << "confirmDialogConfirm" << "false";
}

// Each row opens one of three questions and then runs the same checks: which button is the
// default, how the other one is marked, and what Enter answers. Answers of different types are
// turned into text so that one list can hold them.
void TestDialogService::earlierPaymentQuestionsDefaultToTheSafeAnswer() {
    QFETCH(QString, question);
    QFETCH(QString, safe);
    QFETCH(QString, risky);
    QFETCH(QString, answer);
    MyApp root(new QWidget);
    root.resize(800, 600);
    root.show();
    QWidget* page = root.pageStack()->top();
    QStringList got;
    if (question == "three") {
        UnsettledPayment earlier;
        earlier.amount = 25000;
        earlier.currency = QStringLiteral("UGX");
        earlier.method = QStringLiteral("cash");
        askEarlierPayment(page, earlier, QStringLiteral("UGX 30,000.00"), [&](EarlierPaymentAnswer a) {
            // Whatever is neither checkAgain nor sendNew is recorded as "keep", so a dismissal
            // would not match the "check" that the row expects.
            got << (a == EarlierPaymentAnswer::checkAgain ? "check" : a == EarlierPaymentAnswer::sendNew ? "new" : "keep");
        });
    } else if (question == "plain") {
        askEarlierPaymentNotConfirmed(page, QStringLiteral("UGX 30,000.00"), [&](bool yes) { got << QVariant(yes).toString(); });
    } else {
        askEarlierChangeNotConfirmed(page, [&](bool yes) { got << QVariant(yes).toString(); });
    }
    QCoreApplication::processEvents();
    QWidget* overlay = root.pageStack()->top();
    // If no dialog had opened, the top would still be the page itself, and the button lookups
    // would search the wrong widget.
    QVERIFY(overlay != page);
    auto* safeButton = overlay->findChild<QPushButton*>(safe);
    auto* riskyButton = overlay->findChild<QPushButton*>(risky);
    QVERIFY(safeButton && riskyButton);
    QVERIFY(safeButton->isDefault());
    QVERIFY(!riskyButton->isDefault());
    // A button without this property gives an invalid QVariant, which reads as false, so the check
    // passes for it too.
    QVERIFY(!riskyButton->property("primary").toBool());  // not the green step forward
    QTest::keyClick(overlay, Qt::Key_Return);
    QTRY_COMPARE(got, QStringList{answer});
    QCOMPARE(root.pageStack()->count(), 1);
}

// Deletes the page between the question and its answer. The callback belongs to that page's
// context and must then not be called.
void TestDialogService::answerForAGoneContextIsDropped() {
    MyApp root(new QWidget);
    root.show();
    // Made on the heap, as the test deletes it by hand while the app is still running.
    auto page = new QWidget;
    NavigationService::push(root.pageStack()->top(), page);
    bool called = false;
    // A preset answer is delivered later, and that leaves the gap in which the page can be
    // deleted.
    DialogService::setNextAnswer(true);
    DialogService::confirm(page, "", "Leave?", "Yes", "No", [&](bool) { called = true; });
    delete page;
    // Runs the event loop long enough for the queued answer to come, if it were still to be
    // delivered.
    QTest::qWait(20);
    QVERIFY(!called);
}

// Takes the code entry dialog through a preset code, a blank entry, a typed code and a dismissal.
// The codes list grows by one per finished dialog, so its size tells whether a dialog has
// answered.
void TestDialogService::codeEntry() {
    MyApp root(new QWidget);
    root.resize(800, 600);
    root.show();
    // Keeps the toast up for longer than the test runs, so that it cannot vanish before it is
    // counted.
    root.toastHost()->setLifetime(std::chrono::minutes(1));
    QWidget* page = root.pageStack()->top();
    QList<std::optional<QString>> codes;
    auto record = [&](const std::optional<QString>& c) { codes << c; };
    int sounds = 0;
    // The sound hook is static but refers to the local counter, so it has to be taken out again
    // before this test returns.
    DesktopBarcodeScannerDialog::setSubmitSound([&] { ++sounds; });

    DialogService::setNextAnswer(QString("  6001234 "));
    DesktopBarcodeScannerDialog::show(page, "Scan product", record);
    QTRY_COMPARE(codes.size(), 1);
    QCOMPARE(codes[0], std::optional<QString>("6001234"));

    DesktopBarcodeScannerDialog::show(page, "Scan product", record);
    auto field = root.pageStack()->top()->findChild<QLineEdit*>("codeEntryField");
    QVERIFY(field);
    // Qt gives keyboard focus to a widget only in an active window, so the focus check below would
    // fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&root));
    QTRY_COMPARE(QApplication::focusWidget(), field);  // a scanner types straight into it
    QTest::keyClicks(field, "   ");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(root.toastHost()->toasts().size(), 1);
    QCOMPARE(root.toastHost()->toasts().first()->text(), QString("Please enter or scan a code"));
    QCOMPARE(root.pageStack()->count(), 2);  // still open
    field->setText(" ABC-9 ");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(codes.size(), 2);
    QCOMPARE(codes[1], std::optional<QString>("ABC-9"));
    // Two codes were taken, but just the one entered in the shown dialog made a sound. Neither the
    // preset code nor the blank entry did.
    QCOMPARE(sounds, 1);

    DesktopBarcodeScannerDialog::show(page, "Scan product", record);
    QTest::mouseClick(root.pageStack()->top(), Qt::LeftButton, {}, QPoint(5, 5));  // beside the dialog
    QCOMPARE(codes.size(), 3);
    // A dismissal gives an empty optional, which differs from an empty text.
    QVERIFY(!codes[2]);
    DesktopBarcodeScannerDialog::setSubmitSound({});
}

TAVU_TEST_MAIN(TestDialogService)
}  // namespace test_dialog_service

#include "test_dialog_service.moc"

// Payments whose answer is lost, in the real program on the sample back end.
// The rent and the procurement invoice: the question about the earlier
// payment keeps it on Enter, "Record a new payment" then Cancel keeps the
// earlier record, and the same amount again goes under its key (the back end
// makes it once). The till: while the sale's request and the mobile-money
// prompt are still on their way, nothing says "no certain answer".

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_drive.h"

#include "services_and_utils/ui/modal_overlay.h"

#include "support/qtest_kit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace test_demo_earlier_payment {

using Json = demo::SampleBackend::Json;
using namespace testsupport;

// The confirmation dialog shown now, by its title; null when none is.
QWidget* dialogTitled(QWidget& window, const QString& title) {
    for (QWidget* d : window.findChildren<QWidget*>("confirmDialog")) {
        auto t = d->findChild<QLabel*>("confirmDialogTitle");
        if (d->isVisible() && t && t->text() == title) return d;
    }
    return nullptr;
}

QWidget* earlierQuestion(QWidget& window) {
    QWidget* q = nullptr;
    if (!waitUntil([&] { return (q = dialogTitled(window, QStringLiteral("Earlier payment not confirmed"))) != nullptr; }))
        stuck(window, "the earlier payment's question");
    return q;
}

// The safe answer is the default: Enter would press it.
bool defaultsToSafe(QWidget* question, const QString& safe) {
    QPushButton* d = app::ModalOverlay::defaultButton(question);
    return d && d->objectName() == QLatin1String("confirmDialogCancel") && d->text() == safe;
}

// Any text on the window that speaks of a payment that ended without an answer.
bool saysNoCertainAnswer(QWidget& window) {
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->isVisible() && l->text().contains(QLatin1String("no certain answer"))) return true;
    return false;
}

QByteArray keyOf(const testsupport::RecordedRequest& r) { return r.header("Idempotency-Key"); }

// The requests the back end received at one route, kept as they come (the
// sample back end keeps none of its own).
struct Sent {
    QList<testsupport::RecordedRequest> requests;
    Sent(demo::SampleBackend& backend, const QString& path) {
        const QString full = QStringLiteral("/api/v1/") + path;
        QObject::connect(&backend.rest(), &FakeBackend::requestReceived, &backend.rest(),
                         [this, full](const testsupport::RecordedRequest& r) {
                             if (r.path == full) requests << r;
                         });
    }
    qsizetype size() const { return requests.size(); }
};

// A drive whose payments go to one route of the back end: the requests to
// it kept, the business's home opened.
struct PaymentDrive : SampleDemo {
    const QString route;
    Sent sent{backend, route};
    explicit PaymentDrive(const QString& paymentRoute) : route(paymentRoute) {}
    bool openAt(const QString& business, const char* home) { return start() && openHome(business, home); }
};

class TestDemoEarlierPayment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rentKeepsTheEarlierPaymentUntilANewOneIsSent() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_earlier_payment_rent");
        PaymentDrive demo(QStringLiteral("tenancy-invoices/initiate-payment"));
        QVERIFY(demo.openAt(QStringLiteral("Sample Estates"), "realEstateManagerDashboard"));
        // Peter Mugisha's overdue rent, invoice 4, from the property management's invoices.
        QVERIFY(waitUntil([&] { return homeBarItem(demo.window, "Menu") != nullptr; }));
        QTest::mouseClick(homeBarItem(demo.window, "Menu"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "menuTile_propertyManagement") != nullptr; }));
        clickCentre(shown(demo.window, "menuTile_propertyManagement"));
        QVERIFY(openOverdueRent(demo.window));
        QTest::mouseClick(shownSoon(demo.window, "recordPaymentButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "recordPaymentView") != nullptr; }) || stuck(demo.window, "the rent payment"));
        shown<QComboBox>(demo.window, "paymentMethod")->setCurrentIndex(1);  // Cash
        auto amount = shown<QLineEdit>(demo.window, "paymentAmount");
        auto submit = [&] { clickCentre(shown(demo.window, "submitPaymentButton")); };

        // 100,000 recorded by the back end, its answer lost.
        amount->setText(QStringLiteral("100000"));
        demo.backend.rest().loseNextAnswer("POST", demo.route);
        submit();
        QWidget* confirm = nullptr;
        QVERIFY(waitUntil([&] { return (confirm = dialogTitled(demo.window, QStringLiteral("Record Payment"))) != nullptr; }));
        clickCentre(confirm->findChild<QPushButton*>("confirmDialogConfirm"));
        // Its answer lost: said so, and the form kept for the resend.
        QVERIFY(waitUntil([&] {
            return demo.sent.size() == 1 && textShown(demo.window, "Payment not confirmed: no certain answer came");
        }) || stuck(demo.window, "the lost rent payment"));
        QCOMPARE(demo.backend.rest().recordsMade(demo.route), 1);
        const QByteArray first = keyOf(demo.sent.requests[0]);

        // Another amount: asked first, and Enter would keep the earlier one.
        amount->setText(QStringLiteral("200000"));
        submit();
        QWidget* question = earlierQuestion(demo.window);
        QVERIFY(question);
        QVERIFY(defaultsToSafe(question, QStringLiteral("Check invoice")));
        QTest::qWait(100);
        QVERIFY(demo.window.grab().save(screenshotPath("question_rent_earlier_payment")));
        // "Record a new payment", then the confirmation cancelled: nothing
        // sent, and the earlier payment is still the one on record.
        clickCentre(question->findChild<QPushButton*>("confirmDialogConfirm"));
        QVERIFY(waitUntil([&] { return (confirm = dialogTitled(demo.window, QStringLiteral("Record Payment"))) != nullptr; }));
        clickCentre(confirm->findChild<QPushButton*>("confirmDialogCancel"));
        QVERIFY(waitUntil([&] { return dialogTitled(demo.window, QStringLiteral("Record Payment")) == nullptr; }));
        QCOMPARE(demo.sent.size(), qsizetype(1));

        // The same 100,000 again: under its key, made once by the back end.
        amount->setText(QStringLiteral("100000"));
        submit();
        QVERIFY(waitUntil([&] { return (confirm = dialogTitled(demo.window, QStringLiteral("Record Payment"))) != nullptr; }));
        QVERIFY(!dialogTitled(demo.window, QStringLiteral("Earlier payment not confirmed")));
        clickCentre(confirm->findChild<QPushButton*>("confirmDialogConfirm"));
        QVERIFY(waitUntil([&] { return shown(demo.window, "recordPaymentView") == nullptr; }));
        QCOMPARE(demo.sent.size(), qsizetype(2));
        QCOMPARE(keyOf(demo.sent.requests[1]), first);
        QCOMPARE(demo.backend.rest().recordsMade(demo.route), 1);
        // The back end's own invoice: 1,200,000 less the one payment.
        QVERIFY(waitUntil([&] {
            for (QWidget* r : demo.window.findChildren<QWidget*>("infoRow"))
                if (r->isVisible() && r->property("label").toString() == QLatin1String("Remaining"))
                    return r->property("value").toString() == QLatin1String("UGX 1,100,000");
            return false;
        }));
    }

    void invoiceQuestionKeepsTheEarlierPaymentOnEnter() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_earlier_payment_invoice");
        PaymentDrive demo(QStringLiteral("invoices/3/record-payment"));
        QVERIFY(demo.openAt(QStringLiteral("Sample Supplies Ltd"), "procurementDashboard"));
        clickCentre(shownSoon(demo.window, "tile_Invoices"));
        QWidget* sentInvoice = nullptr;
        QVERIFY(waitUntil([&] {
            for (QWidget* c : demo.window.findChildren<QWidget*>("procurementDocumentCard")) {
                auto ref = c->findChild<QLabel*>("cardReference");
                if (c->isVisible() && ref && ref->text() == QLatin1String("SMPL-INV-2026-0003")) sentInvoice = c;
            }
            return sentInvoice != nullptr;
        }));
        QTest::mouseClick(sentInvoice, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(waitUntil([&] { return shown(demo.window, "recordPayment") != nullptr && labelShown(demo.window, "UGX 1,480,000"); }));
        // The screen takes the tap once it has read the invoice again and
        // the dialog closed before is gone (a key pressed in the test runs
        // outside the event loop, so its deletion is run here).
        auto openDialog = [&] {
            return waitUntil([&] {
                if (shown(demo.window, "recordPaymentDialog")) return true;
                QWidget* b = shown(demo.window, "recordPayment");
                if (b && b->isEnabled()) clickCentre(b);
                return shown(demo.window, "recordPaymentDialog") != nullptr;
            }, kStateDeadlineMs, DeferredDeletes::run) || stuck(demo.window, "the invoice's payment dialog");
        };
        auto record = [&](const char* figure) {
            auto amount = shown<QLineEdit>(demo.window, "paymentAmount");
            amount->clear();
            QTest::keyClicks(amount, figure);
            clickCentre(shown(demo.window, "paymentRecord"));
        };

        // 250,000 recorded by the back end, its answer lost: the dialog stays.
        QVERIFY(openDialog());
        demo.backend.rest().loseNextAnswer("POST", demo.route);
        record("250000");
        QVERIFY2(waitUntil([&] {
            auto b = shown(demo.window, "paymentCancel");
            return demo.sent.size() == 1 && b && b->isEnabled() && textShown(demo.window, "Payment not confirmed: no certain answer came");
        }) || stuck(demo.window, "the lost invoice payment"),
                 qPrintable(QString::number(demo.sent.size())));
        const QByteArray first = keyOf(demo.sent.requests[0]);

        // Another amount: asked, and Enter looks at the invoice, sending nothing.
        record("300000");
        QWidget* question = earlierQuestion(demo.window);
        QVERIFY(question);
        QVERIFY(defaultsToSafe(question, QStringLiteral("Check invoice")));
        QTest::keyClick(question, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return shown(demo.window, "recordPaymentDialog") == nullptr; }));
        QCOMPARE(demo.sent.size(), qsizetype(1));

        // The invoice read again shows the first payment; the same 250,000
        // again goes under its key, made once.
        QVERIFY(waitUntil([&] { return labelShown(demo.window, "UGX 1,230,000"); }));
        QVERIFY(openDialog());
        record("250000");
        QVERIFY(waitUntil([&] {
            return shown(demo.window, "recordPaymentDialog") == nullptr || dialogTitled(demo.window, QStringLiteral("Earlier payment not confirmed"));
        }));
        QVERIFY(!dialogTitled(demo.window, QStringLiteral("Earlier payment not confirmed")));
        QVERIFY(waitUntil([&] { return labelShown(demo.window, "UGX 1,230,000"); }));
        QCOMPARE(demo.sent.size(), qsizetype(2));
        QCOMPARE(keyOf(demo.sent.requests[1]), first);
        QCOMPARE(demo.backend.rest().recordsMade(demo.route), 1);
    }

    void tillSaysNothingOfAnAnswerStillToCome() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_earlier_payment_in_flight");
        SampleDemo demo;
        QVERIFY(demo.start());
        // The prompt's first status check is not due while the drive looks.
        demo.env.set("TAVU_PAYMENT_STATUS_INTERVAL_MS", "3600000");
        QVERIFY(demo.openTill());
        FakeBackend& rest = demo.backend.rest();
        Sent prompts(demo.backend, QStringLiteral("orders/initiate-payment"));

        // A cash sale whose answer the back end holds: "Processing".
        QVERIFY(checkoutSale(demo.window, "cash"));
        rest.loseNextAnswer("POST", "orders/create", FakeBackend::Loss::hold);
        QVERIFY(submitAndConfirm(demo.window));
        QVERIFY(waitUntil([&] { return rest.heldCount() == 1 && textShown(demo.window, "Processing"); }));
        QVERIFY(!saysNoCertainAnswer(demo.window));
        QTest::qWait(100);
        QVERIFY(!saysNoCertainAnswer(demo.window));
        QVERIFY(demo.window.grab().save(screenshotPath("question_checkout_processing")));
        rest.releaseHeld();
        QVERIFY(skipReceiptToTill(demo.window));

        // A mobile-money sale waiting for the payer's phone.
        QVERIFY(submitSale(demo.window, "mobile_money"));
        QVERIFY(waitUntil([&] { return shown(demo.window, "OrderPaymentFlowPage") != nullptr; }));
        QVERIFY(initiatePrompt(demo.window, QStringLiteral("0772123456")));
        QVERIFY(waitUntil([&] {
            return prompts.size() == 1 && textShown(demo.window, "Waiting for Payment");
        }) || stuck(demo.window, "the prompt's wait"));
        QVERIFY(!saysNoCertainAnswer(demo.window));
        QTest::qWait(100);
        QVERIFY(!saysNoCertainAnswer(demo.window));
        QVERIFY(demo.window.grab().save(screenshotPath("question_mobile_money_waiting")));
    }
};

TAVU_TEST_MAIN(TestDemoEarlierPayment)

}  // namespace test_demo_earlier_payment

#include "test_demo_earlier_payment.moc"

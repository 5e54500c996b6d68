// The notifications and the appointments as a person reaches them in the
// real program on the sample back end: the bell on the sample shop's home,
// and the sample salon's appointments card. Each road runs in a process of
// its own (app.so keeps its services for the life of the process).

#include "embedding/channels.h"
#include "host/host_window.h"
#include "sample_backend.h"
#include "support/fake_channels.h"
#include "support/demo_drive.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace test_notifications_demo {

using namespace embedding;
using testsupport::waitUntil;

namespace {

using testsupport::clickCentre;
using testsupport::labelShown;
using testsupport::shown;
using Demo = testsupport::SampleDemo;

}  // namespace

// Both slots drive the real window by object names and shown text, and poll with waitUntil because
// pages and data arrive while events run. QVERIFY and QSKIP return from the slot, so a step runs
// only when the ones before it held. Q_OBJECT in a .cpp file is why the moc output is included at
// the end.
class TestNotificationsDemo : public QObject {
    Q_OBJECT
private slots:
    void bellOnTheShopHomeOpensTheTransfer();
    void salonAcceptsAPendingAppointment();
};

void TestNotificationsDemo::bellOnTheShopHomeOpensTheTransfer() {
    // Without the variable an ordinary run reports a skip, not a failure.
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_notifications");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Shop"), "managerView"));
    // The bell of the home's bar carries the sample count: seven unread.
    QWidget* bell = nullptr;
    // The bell is looked up afresh at each poll, and being visible is not enough: the wait goes on
    // until its badge property reads 7.
    QVERIFY(waitUntil([&] {
        bell = shown(d.window, "notificationsBell");
        return bell && bell->property("badge").toString() == QLatin1String("7");
    }));
    QTest::qWait(700);
    QVERIFY(d.window.grab().save(testsupport::screenshotPath("demo_home_bell")));
    clickCentre(bell);
    QVERIFY(waitUntil([&] { return shown(d.window, "notificationsView") && shown(d.window, "singleNotification"); }));
    QTest::qWait(200);
    QVERIFY(d.window.grab().save(testsupport::screenshotPath("demo_notifications")));
    // The transfer's row lies below the fold: scrolled into view, as a
    // person would, then tapped.
    auto transferRow = [&]() -> QWidget* {
        // Rows share one object name, so the title label tells them apart. isVisible() stays true
        // for a row that is merely scrolled out of sight, which lets this find it below the fold.
        for (QWidget* row : d.window.findChildren<QWidget*>("singleNotification")) {
            auto title = row->findChild<QLabel*>("notificationTitle");
            if (row->isVisible() && title && title->text() == QLatin1String("Transfer awaiting approval")) return row;
        }
        return nullptr;
    };
    QWidget* transfer = transferRow();
    QVERIFY(transfer);
    QAbstractScrollArea* cells = nullptr;
    // Climbs from the row through its parents and stops at the nearest scroll area; with none,
    // cells stays null.
    for (QWidget* p = transfer; p && !cells; p = p->parentWidget()) cells = qobject_cast<QAbstractScrollArea*>(p);
    QVERIFY(cells);
    // The distance to scroll so that the row's top lands 40 pixels under the viewport's top: a row
    // at y 900 gives 860, and scrolling by 860 leaves it at 40. The scroll bar clamps the value,
    // so a row near the end may settle lower.
    const int below = transfer->mapTo(cells->viewport(), QPoint(0, 0)).y() - 40;
    cells->verticalScrollBar()->setValue(cells->verticalScrollBar()->value() + below);
    // The row is fetched again after the scroll, and the point tested, (30, 20) in window
    // coordinates, is the very one clicked below. Change both together.
    QVERIFY(waitUntil([&] {
        transfer = transferRow();
        const QRect seen(cells->viewport()->mapTo(&d.window, QPoint(0, 0)), cells->viewport()->size());
        return transfer && seen.contains(transfer->mapTo(&d.window, QPoint(30, 20)));
    }));
    QTest::qWait(100);
    QTest::mouseClick(transfer, Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(waitUntil([&] { return shown(d.window, "stockTransferCard") != nullptr; }));
    QTest::qWait(200);
    QVERIFY(d.window.grab().save(testsupport::screenshotPath("demo_transfer_notification")));
    clickCentre(shown(d.window, "stockTransferCard"));
    // The transfer the notification carries opens on its own page.
    QVERIFY(waitUntil([&] { return shown(d.window, "stockTransferDetailView") != nullptr; }));
    QVERIFY(!shown(d.window, "placeholderPage"));
}

void TestNotificationsDemo::salonAcceptsAPendingAppointment() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_appointments");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Salon"), "managerView"));
    QWidget* card = nullptr;
    QVERIFY(waitUntil([&] {
        card = shown(d.window, "appointmentsDashboardWidget");
        return card && shown(d.window, "pendingBannerText");
    }));
    // The label can be dereferenced here because the wait above has just seen it shown.
    QCOMPARE(shown<QLabel>(d.window, "pendingBannerText")->text(), QString("1 appointment waiting for confirmation"));
    testsupport::bringIntoView(card);
    QTest::qWait(200);
    QVERIFY(d.window.grab().save(testsupport::screenshotPath("demo_salon_home")));
    // click() triggers the button directly, so it needs no position on screen, unlike the mouse
    // clicks elsewhere.
    shown<QPushButton>(d.window, "seeAllAppointments")->click();
    QVERIFY(waitUntil([&] { return shown(d.window, "appointmentsListView") && shown(d.window, "appointmentCard"); }));
    QTest::qWait(200);
    QVERIFY(d.window.grab().save(testsupport::screenshotPath("demo_appointments")));
    QWidget* pending = nullptr;
    // There is no break, so the last visible pending card would win; the banner has already shown
    // that one appointment is waiting.
    for (QWidget* c : d.window.findChildren<QWidget*>("appointmentCard")) {
        auto badge = c->findChild<QLabel*>("statusBadge");
        if (c->isVisible() && badge && badge->text() == QLatin1String("Pending")) pending = c;
    }
    QVERIFY(pending);
    QTest::mouseClick(pending, Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(waitUntil([&] { return shown(d.window, "appointmentDetailsView") && shown(d.window, "mainAction"); }));
    clickCentre(shown(d.window, "mainAction"));
    QWidget* sarah = nullptr;
    QVERIFY(waitUntil([&] {
        // A row without a staffId property yields 0, which cannot match 71.
        for (QWidget* row : d.window.findChildren<QWidget*>("staffRow"))
            if (row->isVisible() && row->property("staffId").toLongLong() == 71) sarah = row;
        return sarah != nullptr;
    }));
    QTest::qWait(400);  // the sheet has risen
    QVERIFY(d.window.grab().save(testsupport::screenshotPath("demo_staff_sheet")));
    QTest::mouseClick(sarah, Qt::LeftButton, {}, QPoint(20, sarah->height() / 2));
    // The label may be shown with an earlier status, so the wait is for its text, not its
    // presence.
    QVERIFY(waitUntil([&] {
        auto status = shown<QLabel>(d.window, "statusLabel");
        return status && status->text() == QLatin1String("Confirmed");
    }));
    // Checked once without a wait: the staff card must already be there when the status reads
    // Confirmed.
    QVERIFY(shown(d.window, "staffCard"));
    QTest::qWait(200);
    QVERIFY(d.window.grab().save(testsupport::screenshotPath("demo_appointment_accepted")));
}

TAVU_TEST_MAIN(TestNotificationsDemo)
}  // namespace test_notifications_demo

#include "test_notifications_demo.moc"

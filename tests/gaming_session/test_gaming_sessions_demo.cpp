// The golf club's check-ins as the desk reaches them in the real program on
// the sample back end: Sample Golf Club from the business list, its home's
// "Sessions", "New Session", a member found by search and the fee step; a
// session code scanned on the manager's dashboard with its green verdict; and
// member cards scanned there, which open the member's page (the manager's
// desk looks the person up instead of giving a verdict) or offer to enrol a
// registered user who is no member yet.
// Each road runs in a process of its own (app.so keeps its services for the
// life of the process).

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/fake_channels.h"
#include "support/demo_drive.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace test_gaming_sessions_demo {

using namespace embedding;
using testsupport::waitUntil;

namespace {

using testsupport::clickCentre;
using testsupport::labelShown;
using testsupport::shown;
using testsupport::shownSoon;
using Demo = testsupport::SampleDemo;

void save(QWidget& window, const char* name) {
    QTest::qWait(700);
    QVERIFY(window.grab().save(testsupport::screenshotPath(QString::fromLatin1(name))));
}

}  // namespace

class TestGamingSessionsDemo : public QObject {
    Q_OBJECT
private slots:
    void sessionsToTheFeeStep();
    void scannedSessionCodeIsApproved();
    void scannedMemberCardOpensTheMember();
};

void TestGamingSessionsDemo::sessionsToTheFeeStep() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_sessions");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Golf Club"), "golfClubManagerDashboard"));
    QToolButton* sessions = nullptr;
    for (QToolButton* b : d.window.findChildren<QToolButton*>("homeBarItem"))
        if (b->isVisible() && b->text() == QLatin1String("Sessions")) sessions = b;
    QVERIFY(sessions);
    QTest::mouseClick(sessions, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "gamingSessionsListPage") != nullptr; }));
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Daniel Otim"); }));
    save(d.window, "demo_gaming_sessions");
    QTest::mouseClick(shownSoon(d.window, "newSessionButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "gamingStep1Identity") != nullptr; }));
    QTest::keyClicks(shownSoon<QLineEdit>(d.window, "memberSearch"), "Peter");
    QWidget* result = nullptr;
    QVERIFY(waitUntil([&] { return (result = shown(d.window, "memberResult")) != nullptr; }));
    save(d.window, "demo_gaming_identity");
    QTest::mouseClick(result, Qt::LeftButton, {}, QPoint(20, result->height() / 2));
    QVERIFY(waitUntil([&] { return shown(d.window, "gamingStep2Fees") != nullptr; }));
    // A member with the annual fee outstanding: the option is offered.
    QVERIFY(shown(d.window, "feeOption_annual"));
    QVERIFY(shown<QPushButton>(d.window, "continueToPayment")->isEnabled());
    save(d.window, "demo_gaming_fees");
}

void TestGamingSessionsDemo::scannedSessionCodeIsApproved() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_verdict");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Golf Club"), "golfClubManagerDashboard"));
    QWidget* scan = nullptr;
    QVERIFY(waitUntil([&] { return (scan = shown(d.window, "scanButton")) != nullptr; }));
    QTest::mouseClick(scan, Qt::LeftButton, {}, scan->rect().center());
    QLineEdit* entry = nullptr;
    QVERIFY(waitUntil([&] { return (entry = shown<QLineEdit>(d.window, "codeEntryField")) != nullptr; }));
    QTest::keyClicks(entry, R"({"type":"session","id":"712"})");
    QTest::keyClick(entry, Qt::Key_Return);
    QWidget* verdict = nullptr;
    QVERIFY(waitUntil([&] { return (verdict = shown(d.window, "scanResultPage")) != nullptr; }));
    QCOMPARE(verdict->property("verdict").toString(), QString("green"));
    QVERIFY(labelShown(d.window, "Session Approved"));
    QVERIFY(labelShown(d.window, "Grace Namutebi"));
    save(d.window, "demo_gaming_verdict");
}

void TestGamingSessionsDemo::scannedMemberCardOpensTheMember() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_member_card");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Golf Club"), "golfClubManagerDashboard"));
    const auto scan = [&](const QString& code) {
        QWidget* button = nullptr;
        if (!waitUntil([&] { return (button = shown(d.window, "scanButton")) != nullptr && button->isEnabled(); })) return false;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QLineEdit* entry = nullptr;
        if (!waitUntil([&] { return (entry = shown<QLineEdit>(d.window, "codeEntryField")) != nullptr; })) return false;
        QTest::keyClicks(entry, code);
        QTest::keyClick(entry, Qt::Key_Return);
        return true;
    };
    // A member's card: the member's own page, with no verdict page between.
    QVERIFY(scan(d.backend.rest().origin() + "/my/peter.ssali"));
    QVERIFY(waitUntil([&] { return shown(d.window, "newUserDetailsPage") != nullptr; }));
    QVERIFY(!shown(d.window, "scanResultPage"));
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Peter Ssali"); }));
    save(d.window, "demo_golf_member_card");
    for (QWidget* back : shown(d.window, "newUserDetailsPage")->findChildren<QWidget*>())
        if (back->isVisible() && (back->objectName() == QLatin1String("sliverBackButton") ||
                                  back->objectName() == QLatin1String("backBarBackButton"))) {
            QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
            break;
        }
    QVERIFY(waitUntil([&] { return shown(d.window, "newUserDetailsPage") == nullptr; }));
    // A registered user who is no member: the offer to enrol her.
    QVERIFY(scan(d.backend.rest().origin() + "/my/sarah.auma"));
    QVERIFY(waitUntil([&] { return shown(d.window, "addMemberSheet") != nullptr; }));
    QVERIFY(labelShown(d.window, "Sarah Auma"));
    QVERIFY(shown(d.window, "addMemberButton"));
    save(d.window, "demo_golf_enrol_offer");
}

TAVU_TEST_MAIN(TestGamingSessionsDemo)
}  // namespace test_gaming_sessions_demo

#include "test_gaming_sessions_demo.moc"

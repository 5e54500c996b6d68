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
#include "support/demo_window.h"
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
using testsupport::realProject;
using testsupport::shown;
using testsupport::shownSoon;
using Demo = testsupport::SampleDemo;

bool openBusiness(host::HostWindow& window, const QString& name) { return testsupport::openBusiness(window, name, "golfClubManagerDashboard"); }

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
    host::HostWindow window(realProject());
    QString error;
    QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
    QVERIFY(openBusiness(window, QStringLiteral("Sample Golf Club")));
    QToolButton* sessions = nullptr;
    for (QToolButton* b : window.findChildren<QToolButton*>("homeBarItem"))
        if (b->isVisible() && b->text() == QLatin1String("Sessions")) sessions = b;
    QVERIFY(sessions);
    QTest::mouseClick(sessions, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(window, "gamingSessionsListPage") != nullptr; }));
    QVERIFY(waitUntil([&] { return labelShown(window, "Daniel Otim"); }));
    save(window, "demo_gaming_sessions");
    QTest::mouseClick(shownSoon(window, "newSessionButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(window, "gamingStep1Identity") != nullptr; }));
    QTest::keyClicks(shownSoon<QLineEdit>(window, "memberSearch"), "Peter");
    QWidget* result = nullptr;
    QVERIFY(waitUntil([&] { return (result = shown(window, "memberResult")) != nullptr; }));
    save(window, "demo_gaming_identity");
    QTest::mouseClick(result, Qt::LeftButton, {}, QPoint(20, result->height() / 2));
    QVERIFY(waitUntil([&] { return shown(window, "gamingStep2Fees") != nullptr; }));
    // A member with the annual fee outstanding: the option is offered.
    QVERIFY(shown(window, "feeOption_annual"));
    QVERIFY(shown<QPushButton>(window, "continueToPayment")->isEnabled());
    save(window, "demo_gaming_fees");
}

void TestGamingSessionsDemo::scannedSessionCodeIsApproved() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_verdict");
    Demo d;
    QVERIFY(d.start());
    host::HostWindow window(realProject());
    QString error;
    QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
    QVERIFY(openBusiness(window, QStringLiteral("Sample Golf Club")));
    QWidget* scan = nullptr;
    QVERIFY(waitUntil([&] { return (scan = shown(window, "scanButton")) != nullptr; }));
    QTest::mouseClick(scan, Qt::LeftButton, {}, scan->rect().center());
    QLineEdit* entry = nullptr;
    QVERIFY(waitUntil([&] { return (entry = shown<QLineEdit>(window, "codeEntryField")) != nullptr; }));
    QTest::keyClicks(entry, R"({"type":"session","id":"712"})");
    QTest::keyClick(entry, Qt::Key_Return);
    QWidget* verdict = nullptr;
    QVERIFY(waitUntil([&] { return (verdict = shown(window, "scanResultPage")) != nullptr; }));
    QCOMPARE(verdict->property("verdict").toString(), QString("green"));
    QVERIFY(labelShown(window, "Session Approved"));
    QVERIFY(labelShown(window, "Grace Namutebi"));
    save(window, "demo_gaming_verdict");
}

void TestGamingSessionsDemo::scannedMemberCardOpensTheMember() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_member_card");
    Demo d;
    QVERIFY(d.start());
    host::HostWindow window(realProject());
    QString error;
    QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
    QVERIFY(openBusiness(window, QStringLiteral("Sample Golf Club")));
    const auto scan = [&](const QString& code) {
        QWidget* button = nullptr;
        if (!waitUntil([&] { return (button = shown(window, "scanButton")) != nullptr && button->isEnabled(); })) return false;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QLineEdit* entry = nullptr;
        if (!waitUntil([&] { return (entry = shown<QLineEdit>(window, "codeEntryField")) != nullptr; })) return false;
        QTest::keyClicks(entry, code);
        QTest::keyClick(entry, Qt::Key_Return);
        return true;
    };
    // A member's card: the member's own page, with no verdict page between.
    QVERIFY(scan(d.backend.rest().origin() + "/my/peter.ssali"));
    QVERIFY(waitUntil([&] { return shown(window, "newUserDetailsPage") != nullptr; }));
    QVERIFY(!shown(window, "scanResultPage"));
    QVERIFY(waitUntil([&] { return labelShown(window, "Peter Ssali"); }));
    save(window, "demo_golf_member_card");
    for (QWidget* back : shown(window, "newUserDetailsPage")->findChildren<QWidget*>())
        if (back->isVisible() && (back->objectName() == QLatin1String("sliverBackButton") ||
                                  back->objectName() == QLatin1String("backBarBackButton"))) {
            QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
            break;
        }
    QVERIFY(waitUntil([&] { return shown(window, "newUserDetailsPage") == nullptr; }));
    // A registered user who is no member: the offer to enrol her.
    QVERIFY(scan(d.backend.rest().origin() + "/my/sarah.auma"));
    QVERIFY(waitUntil([&] { return shown(window, "addMemberSheet") != nullptr; }));
    QVERIFY(labelShown(window, "Sarah Auma"));
    QVERIFY(shown(window, "addMemberButton"));
    save(window, "demo_golf_enrol_offer");
}

TAVU_TEST_MAIN(TestGamingSessionsDemo)
}  // namespace test_gaming_sessions_demo

#include "test_gaming_sessions_demo.moc"

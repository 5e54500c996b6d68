#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"
#include "widgets/avatar.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "widgets/loading_widget.h"
#include "widgets/proceed_button.h"
#include "widgets/pulser.h"
#include "widgets/single_select_tile.h"
#include "widgets/wallet_widget_on_home.h"

#include "support/qtest_kit.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPixmapCache>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QWheelEvent>

namespace test_shared_widgets {

using namespace app;
using testsupport::CannedResponse;
using testsupport::waitUntil;

namespace {

// Records toasts while alive.
struct ToastSpy {
    QList<std::pair<ToastKind, QString>> seen;
    CommunicationServices::Presenter previous;
    ToastSpy() {
        previous = CommunicationServices::setPresenter([this](ToastKind k, const QString& t) { seen.append({k, t}); });
    }
    ~ToastSpy() { CommunicationServices::setPresenter(previous); }
};

}  // namespace

class TestSharedWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ModalOverlay::setAnimationMs(0); }
    void proceedButtonStates_data();
    void proceedButtonStates();
    void backBarClosesThePageUnlessGivenAnAction();
    void tileTitlesAndSelection();
    void pulserStopsWhenNoLongerShown();
    void refreshRunsOnceAtATime();
    void bottomSheetOverAPage();
    void linkedPictureLoadsOnceAndFallsBack();
    void lateAnswerForAGoneWidgetIsDropped();
};

void TestSharedWidgets::proceedButtonStates_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("outlined");
    QTest::addColumn<int>("taps");
    QTest::addColumn<bool>("waitToast");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("ready") << true << false << false << 1 << false << QRgb(0xFF00AD30);
    QTest::newRow("disabled") << false << false << false << 0 << false << QRgb(0xFF9E9E9E);
    QTest::newRow("busy and disabled") << false << true << false << 0 << true << QRgb(0xFF9E9E9E);
    QTest::newRow("busy") << true << true << false << 0 << true << QRgb(0xFF00AD30);
    QTest::newRow("outlined ignores enabled") << false << false << true << 0 << false << QRgb(0x00000000);
    QTest::newRow("outlined and ready") << true << false << true << 1 << false << QRgb(0x00000000);
}

void TestSharedWidgets::proceedButtonStates() {
    QFETCH(bool, enabled);
    QFETCH(bool, busy);
    QFETCH(bool, outlined);
    QFETCH(int, taps);
    QFETCH(bool, waitToast);
    QFETCH(QRgb, fill);
    ToastSpy toasts;
    int tapped = 0;
    ProceedButton::Options o;
    o.onTap = [&] { ++tapped; };
    o.enabled = enabled;
    o.isBusy = busy;
    o.outlined = outlined;
    ProceedButton button(o);
    button.resize(400, 80);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(tapped, taps);
    QCOMPARE(toasts.seen.size(), waitToast ? 1 : 0);
    if (waitToast) {
        QCOMPARE(toasts.seen.first().first, ToastKind::Info);
        QCOMPARE(toasts.seen.first().second, QString("Processing. Please wait.."));
    }
    QCOMPARE(button.fillColor().rgba(), fill);
    // The label stays readable: white on the fill, the button's green without one.
    const QColor text = button.findChild<QLabel*>("proceedButtonLabel")->palette().color(QPalette::WindowText);
    QCOMPARE(text.rgba(), outlined ? QColor::fromRgba(0xFF00AD30).rgba() : QColor(Qt::white).rgba());
    QCOMPARE(button.spinner()->isVisible(), busy);
    QCOMPARE(button.label(), QString("Press here to proceed"));
}

void TestSharedWidgets::backBarClosesThePageUnlessGivenAnAction() {
    MyApp root(new QWidget);
    root.show();
    int actions = 0;
    for (bool withAction : {false, true}) {
        BackBar::Options o;
        o.title = "Held receipts";
        if (withAction) o.onBack = [&] { ++actions; };
        auto page = new BackBar(o);
        NavigationService::push(root.pageStack()->top(), page);
        QCOMPARE(root.pageStack()->count(), 2);
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QCOMPARE(root.pageStack()->count(), withAction ? 2 : 1);
        QVERIFY(!page->notificationsButton());
    }
    QCOMPARE(actions, 1);

    // A long title stops after two lines with an ellipsis.
    ElidedLabel label(QString("Very long title ").repeated(20), 2);
    QFontMetrics fm(label.font());
    QCOMPARE(label.heightForWidth(200), 2 * fm.lineSpacing());
}

void TestSharedWidgets::tileTitlesAndSelection() {
    int taps = 0;
    SingleSelectTile::Options o;
    o.title = "mobile money payment";
    o.subtitle = "Pay from a phone";
    o.onTap = [&] { ++taps; };
    SingleSelectTile tile(o);
    tile.show();
    QCOMPARE(tile.shownTitle(), QString("Mobile Money Payment"));
    QCOMPARE(tile.background(), tile.palette().color(QPalette::Window));
    tile.setSelected(true);
    QCOMPARE(tile.background().rgba(), QRgb(0xFF00AD30));
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(tile.width() - 3, 3));
    QCOMPARE(taps, 1);
}

void TestSharedWidgets::pulserStopsWhenNoLongerShown() {
    QWidget host;
    auto pulser = new Pulser(new QLabel("logo"), 20, &host);
    host.show();
    QVERIFY(pulser->isTargetVisible());
    QTRY_VERIFY(!pulser->isTargetVisible());  // flipped after one period
    QTRY_VERIFY(pulser->isTargetVisible());
    host.hide();
    QVERIFY(!pulser->isPulsing());
    const bool state = pulser->isTargetVisible();
    QTest::qWait(80);
    QCOMPARE(pulser->isTargetVisible(), state);
}

void TestSharedWidgets::refreshRunsOnceAtATime() {
    int runs = 0;
    std::function<void()> finish;
    auto list = new QListWidget;
    for (int i = 0; i < 50; ++i) list->addItem(QString::number(i));
    DesktopRefreshIndicator indicator(list, [&](std::function<void()> done) {
        ++runs;
        finish = done;
    });
    indicator.resize(300, 300);
    indicator.show();
    QCOMPARE(indicator.button()->text(), QString("Refresh"));
    QTest::mouseClick(indicator.button(), Qt::LeftButton);
    QTest::mouseClick(indicator.button(), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(indicator.button()->text(), QString("Refreshing..."));
    finish();
    QCOMPARE(indicator.button()->text(), QString("Refresh"));
    // Pulling down at the top of the list refreshes too.
    QWheelEvent pull(QPointF(50, 50), list->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list->viewport(), &pull);
    QCOMPARE(runs, 2);
}

void TestSharedWidgets::bottomSheetOverAPage() {
    UIServices::setAssetsDir(testsupport::builtAssetsDir());
    auto page = new QWidget;
    page->setAutoFillBackground(true);
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new WalletWidgetOnHome("Dashboard", false));
    auto body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    for (QString t : {"today's sales", "held receipts", "stock alerts"}) {
        SingleSelectTile::Options o;
        o.title = t;
        o.subtitle = "Tap to open";
        body->addWidget(new SingleSelectTile(o));
    }
    body->addStretch(1);
    column->addLayout(body, 1);

    MyApp root(page);
    root.resize(900, 700);
    root.show();

    auto content = new QWidget;
    auto c = new QVBoxLayout(content);
    c->setContentsMargins(16, 0, 16, 16);
    auto heading = new QLabel("Choose a payment method");
    QFont f = heading->font();
    f.setPointSizeF(16);
    f.setBold(true);
    heading->setFont(f);
    c->addWidget(heading);
    for (QString t : {"cash", "mobile money"}) {
        SingleSelectTile::Options o;
        o.title = t;
        o.isSelected = t == "cash";
        c->addWidget(new SingleSelectTile(o));
    }
    auto spinner = new LoadingWidget;
    c->addWidget(spinner, 0, Qt::AlignHCenter);
    c->addStretch(1);
    ProceedButton::Options p;
    p.label = "Pay now";
    c->addWidget(new ProceedButton(p));
    QVERIFY(UIServices::showDatSheet(content, false, page));
    QCoreApplication::processEvents();
    auto sheet = qobject_cast<ModalOverlay*>(root.pageStack()->top());
    QCOMPARE(sheet->panel()->height(), 700 * 9 / 16);
    QVERIFY(page->isVisible());
    QVERIFY(root.grab().save(testsupport::screenshotPath("bottom_sheet")));
}

namespace {
QByteArray pngBytes(QColor colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
bool loaded(QLabel& label) { return label.property("avatarLoaded").toBool(); }
}  // namespace

// A picture given by a link shows once downloaded; showing it again asks the
// network nothing (from memory in this run, from the disk cache after it);
// a link that answers 404 keeps the letters.
void TestSharedWidgets::linkedPictureLoadsOnceAndFallsBack() {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    QVERIFY(backend.start());
    backend.on("GET", "/storage/people/ann.png", CannedResponse::raw(pngBytes(Qt::red), 200, "image/png"));
    const QString link = backend.origin() + "/storage/people/ann.png";

    QLabel first;
    showAvatar(&first, {UIServices::getImageProvider(link)}, "A", 48);
    QVERIFY(!loaded(first));  // the letters while it loads
    QVERIFY(waitUntil([&] { return loaded(first); }));
    QCOMPARE(first.pixmap().toImage().pixelColor(first.pixmap().toImage().rect().center()), QColor(Qt::red));
    QCOMPARE(backend.requests().size(), 1);

    QLabel second;
    showAvatar(&second, {UIServices::getImageProvider(link)}, "A", 48);
    QVERIFY(loaded(second));  // at once
    QPixmapCache::clear();    // as after a restart: only the disk cache is left
    QLabel third;
    showAvatar(&third, {UIServices::getImageProvider(link)}, "A", 48);
    QVERIFY(waitUntil([&] { return loaded(third); }));
    QCOMPARE(backend.requests().size(), 1);
    QVERIFY(QDir(env.cacheHome() + "/tavu/images").exists());

    QLabel missing;
    showAvatar(&missing, {UIServices::getImageProvider(backend.origin() + "/storage/people/gone.png")}, "B", 48);
    QVERIFY(backend.waitForRequests(2));
    QTest::qWait(100);
    QVERIFY(!loaded(missing));
    QCOMPARE(missing.pixmap().toImage(), circleAvatar({}, "B", 48).toImage());
}

void TestSharedWidgets::lateAnswerForAGoneWidgetIsDropped() {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    QVERIFY(backend.start());
    CannedResponse slow = CannedResponse::raw(pngBytes(Qt::blue), 200, "image/png");
    slow.delayMs = 150;
    backend.on("GET", "/storage/slow.png", slow);
    const QString link = backend.origin() + "/storage/slow.png";
    int calls = 0;
    auto gone = new QLabel;
    UIServices::getImageProvider(link).fetch(gone, [&](const QPixmap&) { ++calls; });
    QObject stays;
    bool arrived = false;
    UIServices::getImageProvider(link).fetch(&stays, [&](const QPixmap& pm) { arrived = !pm.isNull(); });
    QVERIFY(backend.waitForRequests(1));
    delete gone;
    QVERIFY(waitUntil([&] { return arrived; }));
    QCOMPARE(calls, 0);
    QCOMPARE(backend.requests().size(), 1);  // the two shared one download
}

TAVU_TEST_MAIN(TestSharedWidgets)

}  // namespace test_shared_widgets

#include "test_shared_widgets.moc"

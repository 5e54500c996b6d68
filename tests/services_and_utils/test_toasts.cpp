/*
 * Shows toasts in a real window and checks their look, order, lifetime and place, and that they
 * neither hide under sheets nor block the page. A test builds a MyApp around a page, shows it and
 * calls CommunicationServices, whose toasts then appear in the window's ToastHost. Positions are
 * read after processEvents(), because layouts settle in the event loop. The last test has no
 * window and catches the toast with a presenter instead.
 */
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/toast_host.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/temp_environment.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"
#include "widgets/single_select_tile.h"

#include "support/qtest_kit.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

namespace test_toasts {

using namespace app;

namespace {

// A page with some content, so the pictures show toasts and sheets over it.
QWidget* samplePage() {
    // Created without a parent; the tests hand it to MyApp as the first page.
    auto page = new QWidget;
    page->setAutoFillBackground(true);
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = "Checkout";
    column->addWidget(new BackBar(bar));
    auto body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 16);
    for (auto [t, s, sel] : {std::tuple{"cash payment", "Pay at the till", true},
                             std::tuple{"mobile money", "Pay from a phone wallet", false},
                             std::tuple{"customer wallet", "Take the amount from the wallet", false}}) {
        SingleSelectTile::Options o;
        o.title = t;
        o.subtitle = s;
        o.isSelected = sel;
        body->addWidget(new SingleSelectTile(o));
    }
    body->addStretch(1);
    ProceedButton::Options p;
    body->addWidget(new ProceedButton(p));
    // The tiles and the button were added while "body" belonged to no widget. Attaching it here
    // makes them children of the page, which findChild() relies on later.
    column->addLayout(body, 1);
    return page;
}

}  // namespace

class TestToasts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without animation, sheets reach their final place at once and positions can be measured
    // without waiting.
    void init() { ModalOverlay::setAnimationMs(0); }
    void fourKindsStackWithTheirColours();
    void toastsExpireAndClose();
    void toastsShowOverSheets();
    void toastsLeaveThePageClickable();
    void withoutAHostToastsGoToThePresenter();
};

// Sends one toast of each kind and checks them in the order they were sent, which is also their
// order from top to bottom.
void TestToasts::fourKindsStackWithTheirColours() {
    MyApp root(samplePage());
    root.resize(900, 640);
    root.show();
    ToastHost* host = root.toastHost();
    // Long enough that no toast expires while the checks and the screenshot are under way.
    host->setLifetime(std::chrono::minutes(1));

    CommunicationServices::showErrorToast("Failed to load products");
    CommunicationServices::showSuccessToast("Order saved");
    CommunicationServices::showWarningToast("Printer is offline");
    CommunicationServices::showInfoToast("Processing. Please wait..");

    const auto toasts = host->toasts();
    QCOMPARE(toasts.size(), 4);
    // Listed in the order of the four calls above, since the loop compares by index. The colours
    // are ARGB values with full opacity.
    const QList<std::pair<ToastKind, QRgb>> expected = {{ToastKind::Error, 0xFFFF3A30},
                                                        {ToastKind::Success, 0xFF32BC32},
                                                        {ToastKind::Warning, 0xFFFFB600},
                                                        {ToastKind::Info, 0xFF47AFFF}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(toasts[i]->kind(), expected[i].first);
        QCOMPARE(toasts[i]->color().rgba(), expected[i].second);
        QVERIFY(toasts[i]->closeButton()->isVisible());
        const QFont f = toasts[i]->findChild<QLabel*>("toastText")->font();
        QCOMPARE(f.pointSizeF(), 14.0);
        QCOMPARE(f.weight(), QFont::Medium);
    }
    QCOMPARE(toasts[3]->text(), QString("Processing. Please wait.."));

    // Lets the pending layout work finish before any coordinates are compared.
    QCoreApplication::processEvents();
    // Stacked one above the other at the bottom centre of the window.
    for (int i = 1; i < 4; ++i) QVERIFY(toasts[i]->mapTo(&root, QPoint()).y() > toasts[i - 1]->mapTo(&root, QPoint()).y());
    const QRect hostBox = host->geometry();
    // One pixel is allowed for rounding: a box covering 900 pixels from 0 has its centre at 449,
    // while half the width is 450.
    QVERIFY(qAbs(hostBox.center().x() - root.width() / 2) <= 1);
    // Just above the page's own button at the bottom edge, never over it.
    auto proceed = root.findChild<ProceedButton*>();
    QVERIFY(proceed);
    const QRect button(proceed->mapTo(&root, QPoint()), proceed->size());
    // The gap must be 1 to 8 pixels: with the button's top at 580, the host may end anywhere from
    // 572 to 579.
    QVERIFY2(hostBox.bottom() < button.top() && button.top() - hostBox.bottom() <= 8,
             qPrintable(QStringLiteral("%1 %2").arg(hostBox.bottom()).arg(button.top())));

    // The theme's fonts keep texts at their natural width (an unresolved
    // family once handed them to the emoji font and the window grew wide).
    QCOMPARE(root.width(), 900);
    QVERIFY(root.grab().save(testsupport::screenshotPath("toasts_four_kinds")));
}

// Covers both ways a toast goes away: by its lifetime, then by its close button.
void TestToasts::toastsExpireAndClose() {
    MyApp root(new QWidget);
    root.resize(600, 400);
    root.show();
    ToastHost* host = root.toastHost();
    // Set before the toasts are shown, and short so that the test need not wait long. QTRY_COMPARE
    // below polls until both are gone.
    host->setLifetime(std::chrono::milliseconds(60));
    CommunicationServices::showErrorToast("first");
    CommunicationServices::showSuccessToast("second");
    QCOMPARE(host->toasts().size(), 2);
    QTRY_COMPARE(host->toasts().size(), 0);
    // An empty host has to hide itself, not just lose its toasts.
    QVERIFY(!host->isVisible());

    host->setLifetime(std::chrono::minutes(1));
    CommunicationServices::showWarningToast("a");
    CommunicationServices::showInfoToast("b");
    // Closes the older toast; "b" must stay, which shows that the button removes its own toast and
    // not the latest one.
    QTest::mouseClick(host->toasts().first()->closeButton(), Qt::LeftButton);
    QCOMPARE(host->toasts().size(), 1);
    QCOMPARE(host->toasts().first()->text(), QString("b"));
}

void TestToasts::toastsShowOverSheets() {
    MyApp root(samplePage());
    root.resize(900, 640);
    root.show();
    root.toastHost()->setLifetime(std::chrono::minutes(1));
    // The sheet opens before the toast is shown, so the toast has to come out above something
    // already on top of the page.
    UIServices::showDatSheet(new QLabel("Choose a printer"), false, root.pageStack()->top());
    CommunicationServices::showErrorToast("Printer not found");
    QCoreApplication::processEvents();
    // The toast is the widget found at its own centre: nothing covers it.
    Toast* toast = root.toastHost()->toasts().first();
    const QPoint centre = toast->mapTo(&root, toast->rect().center());
    QWidget* hit = root.childAt(centre);
    // childAt() returns the deepest widget at a point, so the text label inside the toast is as
    // good a hit as the toast itself.
    QVERIFY(hit == toast || toast->isAncestorOf(hit));
}

// A page whose action sits at the bottom edge (a full-width save button):
// the toast stands above it, and clicks around the toast reach the page.
void TestToasts::toastsLeaveThePageClickable() {
    auto page = new QWidget;
    auto column = new QVBoxLayout(page);
    auto field = new QLineEdit(page);
    column->addWidget(field);
    column->addStretch(1);
    auto save = new QPushButton("Save Lead", page);
    save->setMinimumHeight(48);
    column->addWidget(save);
    MyApp root(page);
    root.resize(900, 640);
    root.show();
    ToastHost* host = root.toastHost();
    host->setLifetime(std::chrono::minutes(1));
    CommunicationServices::showErrorToast("Please enter a valid phone number");
    QCoreApplication::processEvents();
    Toast* toast = host->toasts().first();
    // Both rectangles are mapped to the window, as widgets with different parents have no common
    // coordinates otherwise.
    const QRect shown(toast->mapTo(&root, QPoint()), toast->size());
    const QRect button(save->mapTo(&root, QPoint()), save->size());
    QVERIFY(!shown.intersects(button));
    QVERIFY(!host->geometry().intersects(button));
    // What the window hands a click is what lies under the pointer.
    QCOMPARE(root.childAt(button.center()), static_cast<QWidget*>(save));
    QWidget* onToast = root.childAt(shown.center());
    QVERIFY(onToast == toast || toast->isAncestorOf(onToast));
    // Beside the toast, inside the host's room, the page takes the click.
    const QPoint beside(host->geometry().left() + 2, shown.center().y());
    QVERIFY(host->geometry().contains(beside));
    QWidget* there = root.childAt(beside);
    // Neither the host nor a child of it may be found there, although the point lies in its
    // rectangle; otherwise the empty room beside a toast would swallow clicks.
    QVERIFY(there != host && !host->isAncestorOf(there));
    QVERIFY(root.grab().save(testsupport::screenshotPath("toast_above_save_button")));

    // A page with nothing at its bottom edge keeps the toasts at the bottom.
    auto plain = new QLabel("Nothing to press");
    // Pushed over the save page, so the place of the toasts has to follow the page now on top.
    NavigationService::push(root.pageStack()->at(0), plain);
    QCoreApplication::processEvents();
    CommunicationServices::showInfoToast("Saved");
    QCoreApplication::processEvents();
    // A host flush with a window 640 high has its bottom at 639, a difference of 1; the limit of 2
    // leaves one pixel to spare.
    QVERIFY(root.height() - host->geometry().bottom() <= 2);
}

void TestToasts::withoutAHostToastsGoToThePresenter() {
    QList<std::pair<ToastKind, QString>> seen;
    // setPresenter() returns the one it replaces. It is put back before the comparisons, because a
    // failing one would leave the function with a lambda still pointing at the local list.
    auto previous = CommunicationServices::setPresenter([&](ToastKind k, const QString& t) { seen.append({k, t}); });
    CommunicationServices::showWarningToast("offline");
    CommunicationServices::setPresenter(previous);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().first, ToastKind::Warning);
    QCOMPARE(seen.first().second, QString("offline"));
}

TAVU_TEST_MAIN(TestToasts)
}  // namespace test_toasts

#include "test_toasts.moc"

/*
 * Shows today's order counts as four tappable cards and runs the scan of an order receipt from
 * button to verdict. The first show starts the figures request, and its response is turned into
 * cards inside the orders section. A scan goes from handleScan through processScannedCode and
 * handleOrderQR to openResult, which pushes the verdict page; that page can call back into
 * handleScan. The scanning_ flag spans this whole path, so each way out of it has to clear the
 * flag. Callbacks that may come late hold a QPointer and do nothing once the page is gone.
 */
#include "kitchen_dashboard.h"

#include "auth/auth_service.h"
#include "business_user/business_user.h"
#include "business/entity_management.h"
#include "dashboard/models/check_in_codes.h"
#include "dashboard/dashboard_figures.h"
#include "dashboard/models/home_rules.h"
#include "lan/lan_api_interceptor.h"
#include "dashboard/ui/dashboard_kit.h"
#include "widgets/floating_buttons.h"
#include "dashboard/ui/home_page_frame.h"
#include "dashboard/ui/shared/request_watcher.h"
#include "dashboard/ui/scan_progress.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "offline/widgets/offline_indicator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "users/user_model.h"
#include "widgets/desktop_barcode_scanner_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace app {
namespace kitchen_dashboard_impl {

// One of today's four cards.
class KitchenStatCard : public QFrame {
public:
    KitchenStatCard(const QString& title, int64_t figure, int64_t total, const QColor& colour, icons::Glyph glyph,
                    std::function<void()> onTap, QWidget* parent)
        : QFrame(parent), onTap_(std::move(onTap)) {
        using namespace dashboard_colors;
        setObjectName(QStringLiteral("kitchenStatCard"));
        // Title, figure and share are kept as dynamic properties, and the figure and share labels
        // below read their text back from them, so label and property start out the same.
        setProperty("title", title);
        setProperty("figure", QString::number(figure));
        setProperty("share", QString::number(DashboardFigures::sharePercent(double(figure), double(total))) +
                                 QStringLiteral("% of today"));
        // QColor::name() gives #rrggbb without alpha, so translucent shades are written out in
        // full: 0066FF at 0.1 becomes rgba(0,102,255,0.1).
        auto rgba = [](const QColor& c, double a) {
            return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(a);
        };
        // The selector names this card, so the border and the tint stay off the labels inside it.
        setStyleSheet(QStringLiteral("#kitchenStatCard{background:%1;border:1px solid %2;border-radius:12px;}")
                          .arg(rgba(colour, 0.1), rgba(colour, 0.3)));
        // An empty onTap_ makes the card purely informative: no hand cursor here, and
        // mouseReleaseEvent ignores the click.
        if (onTap_) setCursor(Qt::PointingHandCursor);
        auto column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        auto line = new QHBoxLayout;
        auto icon = new QLabel(this);
        icon->setPixmap(icons::pixmap(glyph, colour, 20));
        line->addWidget(icon);
        auto name = new QLabel(title, this);
        name->setStyleSheet(QStringLiteral("color:%1;font-weight:500;background:transparent;border:none;").arg(colour.name()));
        line->addWidget(name, 1);
        column->addLayout(line);
        auto value = new QLabel(property("figure").toString(), this);
        value->setObjectName(QStringLiteral("kitchenFigure"));
        QFont f = value->font();
        f.setPointSizeF(24);
        f.setBold(true);
        value->setFont(f);
        value->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(colour.name()));
        column->addWidget(value);
        auto share = new QLabel(property("share").toString(), this);
        share->setObjectName(QStringLiteral("kitchenShare"));
        share->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(rgba(colour, 0.7)));
        column->addWidget(share);
    }

protected:
    // The base handler runs first because onTap_ may navigate away; after the callback nothing
    // more is done with the event or the card.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QFrame::mouseReleaseEvent(e);
        if (onTap_ && e->button() == Qt::LeftButton) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace kitchen_dashboard_impl

using namespace kitchen_dashboard_impl;

// Joins the translated hello and the user's name with a space; with nobody signed in the hello
// stands alone. The constructor reads it once, so a later change of user or language does not
// alter the header already built.
QString KitchenDashboard::greeting() {
    const auto user = AuthService::getCurrentUser();
    return user ? translation().hello() + QLatin1Char(' ') + user->name : translation().hello();
}

// The order of construction matters: frame_ must exist before its content() is filled, figures_
// before the section that wraps it, and the footer is added after the other parts. No request is
// sent here; showEvent does that.
KitchenDashboard::KitchenDashboard(bool showBackButton, QWidget* parent)
    : QWidget(parent), showBack_(showBackButton), progress_(new ScanProgress) {
    setObjectName(QStringLiteral("kitchenDashboard"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    frame_ = new HomePageFrame(QStringLiteral("Kitchen Dashboard"), showBack_, [this] { refreshData(); }, this);
    column->addWidget(frame_);
    offlineBanner_ = new OfflineIndicator(this);
    frame_->content()->addWidget(offlineBanner_);
    frame_->content()->addWidget(greetingHeader(greeting(), QStringLiteral("Verify and dispense orders"), QStringLiteral("#00AD30"), QStringLiteral("#0066FF"), this));
    // The first lambda lets the watcher ask for a new load, the second turns a response into the
    // grid of cards. The permission is read while the grid is built, so a new grid picks up a
    // changed permission.
    figures_ = new RequestWatcher(280, dashboard_colors::brandGreen(), [this] { refreshData(); },
                                  [this](const ApiResponse& r, QWidget* parent) -> QWidget* {
                                      using namespace dashboard_colors;
                                      const KitchenFigures k = DashboardFigures::kitchen(&r.data());
                                      auto grid = new QWidget(parent);
                                      grid->setObjectName(QStringLiteral("kitchenFigures"));
                                      auto g = new QGridLayout(grid);
                                      g->setContentsMargins(0, 0, 0, 0);
                                      g->setSpacing(12);
                                      // The cards reach the page through a guarded pointer, so a
                                      // tap handler that outlives the page does nothing.
                                      QPointer<KitchenDashboard> self(this);
                                      std::function<void()> tap;
                                      // Without the permission tap stays empty, and the cards then
                                      // show their numbers but do not react to clicks.
                                      if (canViewOrders()) tap = [self] {
                                          if (self) self->navigateToOrders();
                                      };
                                      // All four percentages are taken of this one total, and all
                                      // four cards open the same order list.
                                      const int64_t total = k.total();
                                      g->addWidget(new KitchenStatCard(QStringLiteral("Completed"), k.completed, total, green(), icons::Glyph::Check, tap, grid), 0, 0);
                                      g->addWidget(new KitchenStatCard(QStringLiteral("Pending"), k.pending, total, orange(), icons::Glyph::Clock, tap, grid), 0, 1);
                                      g->addWidget(new KitchenStatCard(QStringLiteral("From Customer App"), k.fromCustomerApp, total, QColor::fromRgba(0xFF0066FF), icons::Glyph::Phone, tap, grid), 1, 0);
                                      g->addWidget(new KitchenStatCard(QStringLiteral("From Website"), k.fromWebsite, total, purple(), icons::Glyph::Globe, tap, grid), 1, 1);
                                      return grid;
                                  });
    orders_ = new DashboardSection(QStringLiteral("Today's Orders"), figures_, dashboard_colors::brandGreen(), false, this);
    frame_->content()->addWidget(orders_);
    frame_->addFooter();
    // The buttons are children of the page and not of the frame's scrolling content.
    auto fabs = new FloatingButtonColumn(this);
    scanButton_ = fabs->add(QStringLiteral("scanOrderButton"), QStringLiteral("Scan Order"), icons::Glyph::QrScanner,
                            dashboard_colors::brandGreen(), [this] { handleScan(); });
    // Passing this as the context ends both connections when the page is destroyed. A change of
    // mode or connection only switches what is visible; it does not load the figures again.
    connect(&LanApiInterceptor::instance(), &LanApiInterceptor::modeChanged, this, [this] { updateVisibility(); });
    connect(&ConnectivityService::instance(), &ConnectivityService::onlineStatusChanged, this, [this] { updateVisibility(); });
    // Sets the starting state by hand, since the signals above report later changes only. It needs
    // both offlineBanner_ and orders_ to exist.
    updateVisibility();
}

// progress_ was created without a parent, so the page frees it itself, and closes it first in case
// a validation is still running.
KitchenDashboard::~KitchenDashboard() {
    progress_->close();
    delete progress_;
}

void KitchenDashboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The figures are loaded on the first show only. Coming back to the page later updates the
    // visibility but keeps the figures until refreshData runs.
    if (!started_) {
        started_ = true;
        initFutures();
    }
    updateVisibility();
}

// Starts the request for the open business: id 42 gives orders/today_stats?business_id=42. With no
// MyApp root or no open business the request still goes out, with nothing after the equals sign.
void KitchenDashboard::initFutures() {
    MyApp* root = MyApp::of(this);
    const auto id = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    figures_->start(QStringLiteral("orders/today_stats?business_id=") + (id ? QString::number(*id) : QString()));
}

// Shared by the frame's refresh control and the figures watcher. It starts the request again
// whether or not the page has been shown before.
void KitchenDashboard::refreshData() {
    ++refreshCounter_;
    initFutures();
    updateVisibility();
}

// There are three states. Online in cloud mode shows the orders, offline shows the banner, and
// online outside cloud mode shows neither. Deriving both widgets from the current state lets this
// be called at any time and as often as needed.
void KitchenDashboard::updateVisibility() {
    const bool online = ConnectivityService::instance().isOnline();
    orders_->setVisible(online && dashboardInCloudMode());
    offlineBanner_->setVisible(!online);
}

// Asks afresh on every call and stores nothing. Outside a MyApp tree both holders are passed as
// null, and the answer is left to PermissionChecker.
bool KitchenDashboard::canViewOrders() const {
    MyApp* root = MyApp::of(this);
    return PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr,
                                          root ? root->holder<EntityManagement>() : nullptr)
        .hasPermission(QStringLiteral("can_view_order_history"));
}

void KitchenDashboard::navigateToOrders() {
    // Checked again although the cards already did, because the permission may have changed since
    // they were built and this method is public.
    if (!canViewOrders()) {
        CommunicationServices::showErrorToast(translation().notPermittedToViewDetails());
        return;
    }
    NavigationService::push(this, PageFactory::create(pages::kOrdersView, {{"embedded", false}, {"showBackButton", false},
                                                                             {"title", QStringLiteral("Orders")}}));
}

// The flag and the button's busy look change together here; setting scanning_ directly would let
// them drift apart.
void KitchenDashboard::setScanning(bool on) {
    scanning_ = on;
    FloatingButtonColumn::setBusy(scanButton_, on, true, icons::Glyph::QrScanner);
}

void KitchenDashboard::handleScan() {
    // One scan at a time: the flag stays set while the scanner is open and while the order is
    // being validated, so a second press in that time is dropped.
    if (scanning_) return;
    setScanning(true);
    QPointer<KitchenDashboard> self(this);
    DesktopBarcodeScannerDialog::show(this, QStringLiteral("Scan Order QR"), [self](const std::optional<QString>& code) {
        if (!self) return;
        // A code ends the scan when its verdict opens; no code ends it now.
        if (code && !code->isEmpty())
            self->processScannedCode(*code);
        else
            self->setScanning(false);
        // Tested again because the calls above open pages and dialogs, during which the dashboard
        // could be destroyed.
        if (self) self->updateVisibility();
    });
}

void KitchenDashboard::processScannedCode(const QString& code) {
    // An order code is recognised by its opening brace, with leading blanks allowed. Text such as
    // ABC-123 goes straight to the error verdict, without any request. The trimming is for this
    // test alone; handleOrderQR receives the code as scanned.
    if (code.trimmed().startsWith(QLatin1Char('{'))) {
        handleOrderQR(code);
        return;
    }
    openResult(KitchenScanResultType::error,
               QStringLiteral("Unknown QR code format. Please scan a valid order receipt QR code."));
}

// Everything that can be checked locally comes first: a code that fails to read, a code without an
// order id, and no open business each get their own error text. Every exit goes through
// openResult; a plain return would leave scanning_ set and block all further scans.
void KitchenDashboard::handleOrderQR(const QString& code) {
    const CodeId read = CheckInCodes::orderId(code);
    if (!read.failure.isEmpty()) {
        openResult(KitchenScanResultType::error, QStringLiteral("Failed to validate order: ") + read.failure);
        return;
    }
    if (!read.id) {
        openResult(KitchenScanResultType::error, QStringLiteral("Invalid order QR code format"));
        return;
    }
    MyApp* root = MyApp::of(this);
    const auto businessId = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    if (!businessId) {
        openResult(KitchenScanResultType::error, QStringLiteral("Failed to validate order: no business is open"));
        return;
    }
    // Opened only after the local checks, so the early returns above have no progress display to
    // close.
    progress_->open(this);
    QPointer<KitchenDashboard> self(this);
    // The progress display closes before any verdict opens. A failed check is tested ahead of
    // validity, so it shows as an error and not as an invalid order. The order itself is passed on
    // only when it is valid.
    OrderModel::validateOrder(*read.id, *businessId, [self](const OrderValidation& result) {
        if (!self) return;
        self->progress_->close();
        if (result.failed)
            self->openResult(KitchenScanResultType::error, result.message);
        else if (result.valid)
            self->openResult(KitchenScanResultType::orderValid, result.message, result.order);
        else
            self->openResult(KitchenScanResultType::orderInvalid, result.message);
    }, this);
}

void KitchenDashboard::openResult(KitchenScanResultType type, std::optional<QString> message,
                                  std::optional<OrderModel> order) {
    // Cleared before the verdict opens, because its Scan Another button calls handleScan, which
    // would return at once if the flag were still set.
    setScanning(false);
    QPointer<KitchenDashboard> self(this);
    // The verdict page gets a guarded way back: if the dashboard is gone by the time the user asks
    // for another scan, nothing happens.
    auto page = new KitchenScanResultPage(type, std::move(order), std::move(message), [self] {
        if (self) self->handleScan();
    });
    NavigationService::push(this, page);
}

}  // namespace app

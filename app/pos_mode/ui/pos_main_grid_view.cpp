/*
 * Runs the home screen of a till: a header with clock and lock button, a grid of tiles and a
 * status bar for the signed-in operator. The constructor builds the widgets, then reads the
 * business row and derives a membership from the operator; many tiles publish both to the shared
 * EntityManagement before they push their page. Presses seen application-wide refill a countdown
 * that a timer drains, and at zero lockNow pushes the lock screen, whose callback starts the
 * countdown again. A sports flag swaps the tile list, the header and the date format.
 */
#include "pos_main_grid_view.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "business_user/permission/business_user_permission.h"
#include "checkout/models/checkout_customer.h"
#include "dashboard/models/home_rules.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/device_disconnection_handler.h"
#include "pos_mode/ui/lock_screen_view.h"
#include "pos_mode/ui/sports_pos_grid_view.h"
#include "search/ui/search_utils.h"
#include "services_and_utils/support/communication_services.h"
#include "widgets/scan/customer_card_sheets.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "widgets/avatar.h"
#include "theming/widget_colors.h"

#include <QApplication>
#include <QDate>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace app {
namespace pos_main_grid_view {

// Shared by all grids in the process. A running countdown keeps its old interval; a new value is
// picked up when startActivityMonitoring next starts the timer.
std::chrono::milliseconds gTick{1000};

}  // namespace pos_main_grid_view

using Glyph = icons::Glyph;

PosMainGridView::PosMainGridView(int64_t businessId, PosOperator op, QWidget* parent)
    : PosMainGridView(businessId, std::move(op), false, parent) {
    // Set after the delegated constructor has run, and not inside it, so a grid built through the
    // four-argument constructor does not get this name.
    setObjectName(QStringLiteral("posMainGridView"));
}

// The order of the body matters: loadBusinessData writes into labels that build creates, and
// startActivityMonitoring needs both the countdown timer and the labels it refreshes.
PosMainGridView::PosMainGridView(int64_t businessId, PosOperator op, bool sports, QWidget* parent)
    : QWidget(parent), businessId_(businessId), operator_(std::move(op)), sports_(sports) {
    build();
    loadBusinessData();
    countdown_ = new QTimer(this);
    connect(countdown_, &QTimer::timeout, this, &PosMainGridView::tick);
    startActivityMonitoring();
    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this, &PosMainGridView::refreshClock);
    // The clock has its own fixed one-second timer, so setTickInterval changes the speed of the
    // auto-lock but not of the clock, and locking does not stop it.
    clockTimer_->start(1000);
    (new DeviceDisconnectionHandler(this))->startHeartbeat();
    // Filtering on the application object shows this view the presses that go to its descendants,
    // including those a tile or button consumes. Installed last, when all the widgets the filter
    // touches exist.
    qApp->installEventFilter(this);
}

// Stops application events from arriving before the base class tears the children down. qApp is
// null if the application object is already gone.
PosMainGridView::~PosMainGridView() {
    if (qApp) qApp->removeEventFilter(this);
}

void PosMainGridView::setTickInterval(std::chrono::milliseconds interval) { pos_main_grid_view::gTick = interval; }
std::chrono::milliseconds PosMainGridView::tickInterval() { return pos_main_grid_view::gTick; }

// The limits are exclusive: a width of 1400 gives 5 columns and 1401 gives 6; 500 gives 2.
// layoutTiles clears stretch for six columns, so a larger result here needs that loop raised too.
int PosMainGridView::columnsForWidth(int width) {
    if (width > 1400) return 6;
    if (width > 1100) return 5;
    if (width > 800) return 4;
    if (width > 500) return 3;
    return 2;
}

// Builds a BusinessUser from the operator, for pages that work with a membership and not with a
// till operator. The operator's id becomes the membership id, and permission slugs double as
// permission names. The role slug is lowered, while its display name is looked up from the slug as
// given. The result is a new object per call.
std::shared_ptr<BusinessUser> PosMainGridView::membershipOf(const PosOperator& op, int64_t businessId) {
    auto member = std::make_shared<BusinessUser>();
    member->id = op.id;
    member->businessId = businessId;
    member->name = op.operatorName;
    auto role = std::make_shared<UserRole>();
    role->name = UserRole::displayName(op.roleSlug);
    role->slug = op.roleSlug.toLower();
    role->isActive = true;
    member->role = role;
    for (const QString& slug : op.permissions) {
        BusinessUserPermission p;
        p.name = slug;
        p.slug = slug;
        member->permissions.append(p);
    }
    member->isFranchiseMember = false;
    member->isSynced = true;
    return member;
}

// Rounds up: 21 tiles in 6 columns give (21 + 5) / 6 = 4 rows. Gives 0 while no column count has
// been set, which also avoids a division by zero.
int PosMainGridView::rows() const { return columns_ > 0 ? (int(tiles_.size()) + columns_ - 1) / columns_ : 0; }

// Falls back to the global MyApp when this widget is not found under one. The result can be null,
// so callers test it before use.
PosSessionProvider* PosMainGridView::session() const {
    MyApp* root = MyApp::of(this);
    if (!root) root = MyApp::instance();
    return root ? root->holder<PosSessionProvider>() : nullptr;
}

void PosMainGridView::build() {
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // Hidden, the banner takes no room in the column. When it appears the grid area shrinks, and
    // the resize event makes layoutTiles fit the tiles again.
    banner_ = new QLabel(this);
    banner_->setObjectName(QStringLiteral("lockWarningBanner"));
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setStyleSheet(QStringLiteral("background: #FF9800; color: white; font-weight: bold; padding: 8px;"));
    banner_->hide();
    column->addWidget(banner_);
    gridArea_ = new QWidget(this);
    gridArea_->setObjectName(QStringLiteral("tileGrid"));
    grid_ = new QGridLayout(gridArea_);
    grid_->setContentsMargins(16, 16, 16, 16);
    grid_->setSpacing(12);
    // The area's own resize and show events drive layoutTiles, since the column count depends on
    // its width and not on that of the window.
    gridArea_->installEventFilter(this);
    column->addWidget(gridArea_, 1);
    column->addWidget(buildStatusBar());
    // Rights are tested here, so a tile the operator may not use is not created at all. The tiles
    // are children of gridArea_ but enter the grid layout later, in layoutTiles, when the width is
    // known.
    for (auto& data : sports_ ? sportsTileData() : tileData()) tiles_.append(new PosTile(std::move(data), gridArea_));
    // Fills the clock at once; otherwise it would stay blank until the first timer tick a second
    // later.
    refreshClock();
}

QWidget* PosMainGridView::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("gridHeader"));
    // A plain QWidget needs this attribute to paint a style sheet background. The #gridHeader
    // selector keeps the green off the children, while the second rule turns their labels white.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#gridHeader { background: #00AD30; } #gridHeader QLabel { color: white; }"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    // logo_ is created for sports grids alone, so loadBusinessData has to test it before use.
    if (sports_) {
        logo_ = new QLabel(header);
        logo_->setObjectName(QStringLiteral("businessLogo"));
        logo_->setFixedSize(44, 44);
        logo_->setPixmap(icons::pixmap(Glyph::Golf, Qt::white, 36));
        row->addWidget(logo_);
    }
    auto* names = new QVBoxLayout;
    // Placeholder text that stays in place if the business row cannot be read or has no name.
    name_ = new QLabel(sports_ ? QStringLiteral("Sports Center") : QStringLiteral("POS Terminal"), header);
    name_->setObjectName(QStringLiteral("businessName"));
    name_->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    names->addWidget(name_);
    if (sports_) {
        auto* caption = new QLabel(QStringLiteral("Sports POS"), header);
        caption->setStyleSheet(QStringLiteral("font-size: 10pt;"));
        names->addWidget(caption);
    }
    row->addLayout(names, 1);
    auto* clock = new QVBoxLayout;
    time_ = new QLabel(header);
    time_->setObjectName(QStringLiteral("clockTime"));
    time_->setAlignment(Qt::AlignRight);
    time_->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    date_ = new QLabel(header);
    date_->setObjectName(QStringLiteral("clockDate"));
    date_->setAlignment(Qt::AlignRight);
    clock->addWidget(time_);
    clock->addWidget(date_);
    row->addLayout(clock);
    auto* lock = new QPushButton(icons::icon(Glyph::Lock, Qt::white, 28), QString(), header);
    lock->setObjectName(QStringLiteral("lockButton"));
    lock->setToolTip(QStringLiteral("Lock Screen"));
    lock->setFlat(true);
    lock->setIconSize({28, 28});
    // The house button style paints a white face, which hides the white icon.
    lock->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 6px; }"
                                       "QPushButton:hover { background: rgba(255,255,255,40); border-radius: 8px; }"));
    connect(lock, &QPushButton::clicked, this, &PosMainGridView::lockNow);
    row->addWidget(lock);
    return header;
}

QWidget* PosMainGridView::buildStatusBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("gridStatusBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#gridStatusBar { background: #F5F5F5; border-top: 1px solid #E0E0E0; }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    auto* avatar = new QLabel(bar);
    avatar->setObjectName(QStringLiteral("operatorAvatar"));
    avatar->setFixedSize(36, 36);
    showAvatar(avatar, {}, initialOf(operator_.operatorName), 36);
    row->addWidget(avatar);
    auto* names = new QVBoxLayout;
    auto* who = new QLabel(operator_.operatorName, bar);
    who->setObjectName(QStringLiteral("operatorName"));
    who->setStyleSheet(QStringLiteral("font-weight: bold;"));
    names->addWidget(who);
    auto* role = new QLabel(UserRole::displayName(operator_.roleSlug), bar);
    role->setObjectName(QStringLiteral("operatorRole"));
    role->setStyleSheet(operator_.isManager() ? QStringLiteral("color: #00AD30; font-weight: bold;")
                                              : QStringLiteral("color: #757575;"));
    names->addWidget(role);
    row->addLayout(names, 1);
    // Starts hidden; refreshCountdown shows it once 30 or fewer units remain.
    countdownLabel_ = new QLabel(bar);
    countdownLabel_->setObjectName(QStringLiteral("autoLockCountdown"));
    countdownLabel_->hide();
    row->addWidget(countdownLabel_);
    return bar;
}

// Works in two stages: tiles are placed again when the column count changes, while their inner
// sizes are recomputed on each call, because a change of height alone leaves the columns as they
// are.
void PosMainGridView::layoutTiles() {
    const int cols = columnsForWidth(gridArea_->width());
    // Deleting a taken item frees the layout's wrapper and not the tile, which still belongs to
    // gridArea_ and is added again below.
    if (cols != columns_) {
        while (grid_->count()) delete grid_->takeAt(0);
        // QGridLayout keeps stretch factors after its items are gone. Without this, going from 6
        // columns to 3 would leave three empty columns taking half the width. Six is the most
        // columnsForWidth returns.
        for (int c = 0; c < 6; ++c) grid_->setColumnStretch(c, 0);
        // 21 is the length of the longest tile list, so it bounds the rows for any column count.
        // Adding tiles to tileData may call for a higher limit.
        for (int r = 0; r < 21; ++r) grid_->setRowStretch(r, 0);
        // Must be set before the row loop below, because rows() divides by it.
        columns_ = cols;
        // Fills row by row in list order: with 5 columns, tile 7 lands in row 1, column 2, both
        // counted from zero.
        for (int i = 0; i < tiles_.size(); ++i) grid_->addWidget(tiles_[i], i / cols, i % cols);
        for (int c = 0; c < cols; ++c) grid_->setColumnStretch(c, 1);
        for (int r = 0; r < rows(); ++r) grid_->setRowStretch(r, 1);
    }
    // At least one row, so an empty tile list cannot cause a division by zero.
    const int n = std::max(1, rows());
    // 32 is the top and bottom margin of 16 each, and the 12 below is the grid spacing; both
    // repeat values set in build and must change with them.
    const qreal height = gridArea_->height() - 32;
    // For a height of 800 and 5 rows: (768 - 48) / 5 = 144, which gives tile sizes of 50.4 and
    // 17.28. A very small area can make this negative; the clamps then yield 24 and 12.
    const qreal rowHeight = (height - 12 * (n - 1)) / n;
    for (auto* tile : tiles_)
        tile->setSizes(std::clamp(0.35 * rowHeight, 24.0, 80.0), std::clamp(0.12 * rowHeight, 12.0, 24.0));
}

// Serves two installations, on gridArea_ for layout and on the application for activity. It
// observes without consuming, so the press that keeps the till awake also reaches the tile under
// it.
bool PosMainGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridArea_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) layoutTiles();
    // Mouse presses and the start of a touch count as activity; pointer moves and key strokes do
    // not.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        // The application filter also sees receivers that are not widgets, such as window objects;
        // the cast drops those. isAncestorOf is false across window borders, so a press in a
        // separate dialog window does not count.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            // One press reaches the filter once per widget it travels through;
            // the address alone may be reused by the next press, so the
            // timestamp tells two presses apart.
            const auto* input = static_cast<QInputEvent*>(event);
            if (event != lastPress_ || input->timestamp() != lastPressTime_) {
                lastPress_ = event;
                lastPressTime_ = input->timestamp();
                resetActivityTimer();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Leaves business_ and membership_ unset on a database error. A query that succeeds without a row,
// or with one that does not parse, still sets membership_ but not business_; businessLoaded is
// false in both cases.
void PosMainGridView::loadBusinessData() {
    const auto row = DatabaseHelper::instance().getBusiness(businessId_);
    if (!row) {
        qDebug().noquote() << "Failed to load business data: " + row.error;
        return;
    }
    if (row.value) {
        if (auto parsed = Business::fromJson(*row.value)) business_ = std::make_shared<const Business>(std::move(*parsed));
    }
    if (business_) {
        // The name is set before the logo because the avatar's fallback initial is taken from the
        // label's text.
        if (business_->name && !business_->name->isEmpty()) name_->setText(*business_->name);
        if (logo_ && business_->providedLogo && !business_->providedLogo->isEmpty())
            showAvatar(logo_, {UIServices::getImageProvider(ImageValue(*business_->providedLogo))}, initialOf(name_->text()), 44);
    }
    membership_ = membershipOf(operator_, businessId_);
}

void PosMainGridView::refreshClock() {
    // Read once, so the time and the date cannot come from different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    time_->setText(now.time().toString(QStringLiteral("HH:mm")));
    // Day, month and year carry no zero padding here: day 5 shows as 5, not 05. Sports grids take
    // their format from SportsPosGridView.
    date_->setText(sports_ ? SportsPosGridView::dateText(now.date())
                           : QStringLiteral("%1/%2/%3").arg(now.date().day()).arg(now.date().month()).arg(now.date().year()));
}

// Paints the state held in remaining_ and warning_, so both must be updated before the call. The
// label shows from 30 down and turns orange at 10. With a timeout of 30 or less it is visible from
// the start.
void PosMainGridView::refreshCountdown() {
    banner_->setText(QStringLiteral("Locking in %1 seconds... Tap to stay active").arg(remaining_));
    banner_->setVisible(warning_);
    countdownLabel_->setText(QStringLiteral("Auto-lock in %1s").arg(remaining_));
    countdownLabel_->setStyleSheet(remaining_ <= 10 ? QStringLiteral("color: #FF9800; font-weight: bold;")
                                                    : QStringLiteral("color: #757575;"));
    countdownLabel_->setVisible(remaining_ <= 30);
}

// Begins a full countdown, on construction and after each unlock. The timeout is read from the
// service again, so a changed setting applies from the next start or press.
void PosMainGridView::startActivityMonitoring() {
    remaining_ = DesktopModeService::instance().getAutoLockTimeout();
    warning_ = false;
    countdown_->stop();
    countdown_->start(tickInterval());
    refreshCountdown();
}

// Refills the counter without restarting the timer, so the first decrement after a press can come
// sooner than a whole tick interval.
void PosMainGridView::resetActivityTimer() {
    if (auto* s = session()) s->recordActivity();
    // Activity is still recorded with the session while locked, but the countdown stays untouched:
    // it is stopped, and the unlock callback starts it.
    if (lockScreen_) return;
    remaining_ = DesktopModeService::instance().getAutoLockTimeout();
    warning_ = false;
    refreshCountdown();
}

// With a timeout of 60, the label appears after 30 ticks, the banner after 50, and tick 60 locks.
void PosMainGridView::tick() {
    --remaining_;
    // False again at 0, so the banner is already hidden when the lock screen comes up.
    warning_ = remaining_ >= 1 && remaining_ <= 10;
    refreshCountdown();
    if (remaining_ <= 0) lockNow();
    // Emitted after a possible lock, so a listener that receives 0 finds the lock screen already
    // in place.
    Q_EMIT ticked(remaining_);
}

// Reached from the header button and from tick. A lockScreen_ that is set means locked, which
// keeps a second call from stacking another lock screen.
void PosMainGridView::lockNow() {
    if (lockScreen_) return;
    // Stopped before the screen goes up; otherwise the counter would run on below zero behind it.
    countdown_->stop();
    if (auto* s = session()) s->lock();
    // The unlock callback may run after this view is gone, so it holds a QPointer and checks it
    // first.
    QPointer<PosMainGridView> self(this);
    auto* screen = new LockScreenView(businessId_, operator_, [self] {
        if (!self) return;
        if (self->lockScreen_)
            if (auto* stack = NavigationService::stackOf(self)) stack->close(self->lockScreen_);
        // Cleared even when no navigation stack is found. It has to be null before monitoring
        // restarts, or presses would not refill the counter and the next lockNow would return
        // early.
        self->lockScreen_ = nullptr;
        self->startActivityMonitoring();
    });
    // Stored before the push, so anything that runs during the push already sees the till as
    // locked.
    lockScreen_ = screen;
    NavigationService::push(this, screen);
}

// Returns at once; the work happens in the callback when the dialog is answered, by which time the
// view may be gone. The session ends before the view closes, and nothing touches the view after
// that.
void PosMainGridView::logout() {
    QPointer<PosMainGridView> self(this);
    DialogService::confirm(this, QStringLiteral("Logout"), QStringLiteral("Are you sure you want to logout?"),
                           QStringLiteral("Logout"), translation().cancel(), [self](bool ok) {
        if (!ok || !self) return;
        // Nobody stays credited once the operator has left the till.
        if (auto* s = self->session()) s->logout();
        if (auto* stack = NavigationService::stackOf(self)) stack->close(self);
    });  // nothing is lost by leaving: Enter logs out
}

// After loadBusinessData a set business_ implies a set membership_, which is why some tiles test
// business_ alone.
bool PosMainGridView::businessLoaded() const { return business_ && membership_; }

// Replaces the current business with this till's own, whatever was set before. Does nothing until
// the business is loaded.
void PosMainGridView::setEntityContext() {
    if (!businessLoaded()) return;
    MyApp* root = MyApp::of(this);
    if (!root) return;
    auto* entities = root->holder<EntityManagement>();
    entities->editBusinessModel(business_, false);
    entities->editBusinessUserModel(membership_, true);
}

// Unlike setEntityContext, keeps a business that is already current and fills in this one when
// there is none. The membership is replaced either way.
void PosMainGridView::setEntityContextSafely() {
    if (!businessLoaded()) return;
    MyApp* root = MyApp::of(this);
    if (!root) return;
    auto* entities = root->holder<EntityManagement>();
    if (!entities->getCurrentBusiness()) entities->editBusinessModel(business_, false);
    entities->editBusinessUserModel(membership_, true);
}

// The tiles test the grid's operator through the one rights checker.
PermissionChecker PosMainGridView::checker() const {
    // Built anew per call from the stored operator, so there is no cached state to refresh.
    PermissionChecker c;
    c.posOperator = operator_;
    c.isInPosMode = true;
    return c;
}

// Any one of three grounds is enough: being a manager, the sales role, or the explicit permission.
bool PosMainGridView::canMakeSale() const {
    const PermissionChecker c = checker();
    return c.isManager() || c.isRole(QStringLiteral("sales")) || c.hasPermission(QStringLiteral("can_make_sale"));
}

// Takes the arguments by value, so adding the title does not change the caller's copy.
void PosMainGridView::open(const char* page, PageArgs args, const QString& title) {
    args.insert(QStringLiteral("title"), title);
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(page), args));
}

// The order of the add calls is the order on screen. The can and add helpers hold references to
// locals and must not be captured by a tap handler, which runs long after this function returns;
// handlers capture this and plain values.
QList<PosTile::Data> PosMainGridView::tileData() {
    const PermissionChecker c = checker();
    const bool manager = c.isManager();
    auto can = [&c](const char* slug) { return c.hasPermission(QString::fromLatin1(slug)); };
    QList<PosTile::Data> t;
    auto add = [&t](bool shown, const QString& title, Glyph icon, QColor color, std::function<void()> tap) {
        if (shown) t.append({title, icon, color, std::move(tap), true, std::nullopt});
    };
    // QColor ignores the alpha byte of such a number, so six hex digits give an opaque colour.
    add(canMakeSale(), QStringLiteral("New Sale"), Glyph::Cart, QColor(0x00AD30), [this] {
        if (!businessLoaded()) return CommunicationServices::showErrorToast(QStringLiteral("Business data not loaded"));
        setEntityContextSafely();
        open(pages::kMakeASaleView, {{"showTopBar", true}, {"kiosk", false}}, QStringLiteral("New Sale"));
    });
    add(true, translation().search(), Glyph::Search, QColor(0x1E88E5), [this] {
        setEntityContext();
        openSearchPage(this);
    });
    add(true, QStringLiteral("Scan"), Glyph::QrScanner, QColor(0x5E35B1), [this] {
        setEntityContext();
        scan();
    });
    add(manager, QStringLiteral("Dashboard"), Glyph::GridView, QColor(0x00897B), [this] {
        if (!businessLoaded()) return CommunicationServices::showErrorToast(QStringLiteral("Business data not loaded"));
        setEntityContext();
        // The main business type and its slug are both optional. With either missing the slug is
        // empty, no comparison matches and the dashboard opens in services mode.
        const QString slug = business_->mainBusinessType && business_->mainBusinessType->slug ? *business_->mainBusinessType->slug : QString();
        if (slug == QLatin1String("sports"))
            return open(pages::kGolfClubManagerDashboard, {{"showBackButton", true}}, QStringLiteral("Dashboard"));
        ManagerMode mode = ManagerMode::services;
        // Shops and procurement share one mode; a slug not listed here keeps the services default.
        if (slug == QLatin1String("restaurants")) mode = ManagerMode::restaurant;
        else if (slug == QLatin1String("health")) mode = ManagerMode::health;
        else if (slug == QLatin1String("shops") || slug == QLatin1String("procurement")) mode = ManagerMode::shop;
        // The mode travels as an int, so the page's factory has to read it back as one.
        open(pages::kManagerView, {{"mode", int(mode)}, {"showBackButton", true}}, QStringLiteral("Dashboard"));
    });
    add(can("can_view_order_history"), QStringLiteral("Orders"), Glyph::Receipt, QColor(0xF4511E), [this] {
        if (!business_) return;
        setEntityContextSafely();
        open(pages::kOrdersView, {{"embedded", false}}, QStringLiteral("Orders"));
    });
    add(true, QStringLiteral("Held Receipts"), Glyph::Hourglass, QColor(0xFB8C00), [this] {
        if (!business_) return;
        setEntityContextSafely();
        open(pages::kHeldReceiptsListView, {}, QStringLiteral("Held Receipts"));
    });
    add(can("can_manage_products_and_services"), QStringLiteral("Products"), Glyph::Box, QColor(0x3949AB), [this] {
        setEntityContextSafely();
        open(pages::kAllMyBusinessPricesView, {}, QStringLiteral("Products"));
    });
    add(can("can_manage_products_and_services"), QStringLiteral("Categories"), Glyph::Category, QColor(0x8E24AA), [this] {
        setEntityContext();
        open(pages::kAllMyCategoriesView, {}, QStringLiteral("Categories"));
    });
    // The manager flag is copied when the tiles are built. Operators who are not managers get the
    // page with customersOnly set.
    add(can("can_view_customer_details"), QStringLiteral("Customers"), Glyph::People, QColor(0x039BE5), [this, manager] {
        setEntityContextSafely();
        open(pages::kAllBusinessUsersView, {{"initialTabIndex", 0}, {"selectionMode", false}, {"customersOnly", !manager}},
             QStringLiteral("Customers"));
    });
    add(can("can_manage_products_and_services"), QStringLiteral("Suppliers"), Glyph::Truck, QColor(0x6D4C41), [this] {
        setEntityContext();
        open(pages::kAllSuppliersView, {}, QStringLiteral("Suppliers"));
    });
    add(can("can_manage_warehouse"), QStringLiteral("Warehouse"), Glyph::Warehouse, QColor(0x546E7A), [this] {
        setEntityContext();
        open(pages::kAllWarehouseItemsView, {}, QStringLiteral("Warehouse"));
    });
    add(can("can_manage_expenses"), QStringLiteral("Expenses"), Glyph::Wallet, QColor(0xD81B60), [this] {
        setEntityContext();
        open(pages::kExpenseManagementView, {}, QStringLiteral("Expenses"));
    });
    add(can("can_manage_stock_transfers"), QStringLiteral("Transfers"), Glyph::Transfer, QColor(0x00ACC1), [this] {
        setEntityContext();
        open(pages::kStockTransfersListView, {}, QStringLiteral("Transfers"));
    });
    add(can("can_generate_reports"), QStringLiteral("Reports"), Glyph::Chart, QColor(0x43A047), [this] {
        setEntityContextSafely();
        open(pages::kReportsDashboardView, {}, QStringLiteral("Reports"));
    });
    // Needs no entity context, as the page is given the business id. The cast to qlonglong matters
    // where int64_t is long, a type QVariant has no constructor for.
    add(manager, QStringLiteral("Operators"), Glyph::Person, QColor(0x7CB342), [this] {
        open(pages::kOperatorManagementView, {{"businessId", qlonglong(businessId_)}}, QStringLiteral("Operators"));
    });
    add(manager, QStringLiteral("Settings"), Glyph::Settings, QColor(0x757575), [this] {
        setEntityContextSafely();
        open(pages::kBusinessSettingsView, {}, QStringLiteral("Settings"));
    });
    add(manager, QStringLiteral("Notifications"), Glyph::Alarm, QColor(0xFDD835).darker(130), [this] {
        setEntityContext();
        open(pages::kNotificationsView, {}, QStringLiteral("Notifications"));
    });
    add(true, QStringLiteral("More"), Glyph::Menu, QColor(0x5C6BC0), [this] {
        // The whole operator is passed inside a QVariant, a copy taken at the moment of the tap.
        open(pages::kPosMoreOptionsView, {{"businessId", qlonglong(businessId_)}, {"operator", QVariant::fromValue(operator_)}},
             QStringLiteral("More Options"));
    });
    add(true, QStringLiteral("Help"), Glyph::Help, QColor(0x26A69A), [this] { open(pages::kContactUsPage, {}, QStringLiteral("Help")); });
    add(true, QStringLiteral("Share"), Glyph::Share, QColor(0x29B6F6), [this] { open(pages::kShareAppView, {}, QStringLiteral("Share")); });
    add(true, QStringLiteral("Logout"), Glyph::Logout, widgets::errorRed(), [this] { logout(); });
    return t;
}

// Built like tileData, with the same rules for its local helpers, but with a shorter list; tiles
// that just set the context and open a page share the opener helper.
QList<PosTile::Data> PosMainGridView::sportsTileData() {
    const PermissionChecker c = checker();
    const bool manager = c.isManager();
    auto can = [&c](const char* slug) { return c.hasPermission(QString::fromLatin1(slug)); };
    QList<PosTile::Data> t;
    auto add = [&t](bool shown, const QString& title, Glyph icon, QColor color, std::function<void()> tap) {
        if (shown) t.append({title, icon, color, std::move(tap), true, std::nullopt});
    };
    auto opener = [this](const char* page, PageArgs args, QString title) {
        // Captures by value because the handler outlives the call to opener. The page name is kept
        // as a bare pointer, so it must point to storage that lasts, as the page constants do.
        return [this, page, args, title] {
            setEntityContext();
            open(page, args, title);
        };
    };
    // Governed by the checker's own session rule and not by a permission slug named here.
    add(c.canCreateSession(), QStringLiteral("New Session"), Glyph::Clock, QColor(0x00AD30),
        opener(pages::kGamingStep1Identity, {}, QStringLiteral("New Session")));
    add(can("can_view_customer_details"), QStringLiteral("Check-in"), Glyph::QrScanner, QColor(0x5E35B1), [this] {
        setEntityContext();
        checkIn();
    });
    add(true, translation().search(), Glyph::Search, QColor(0x1E88E5), [this] {
        setEntityContext();
        openSearchPage(this);
    });
    add(true, QStringLiteral("Sessions"), Glyph::Hourglass, QColor(0xFB8C00),
        opener(pages::kGamingSessionsListPage, {{"showBackButton", true}, {"plainHeader", false}, {"initialTabIndex", 0}},
               QStringLiteral("Sessions")));
    add(can("can_view_customer_details"), QStringLiteral("Members"), Glyph::People, QColor(0x039BE5),
        opener(pages::kAllBusinessUsersView, {{"initialTabIndex", 0}, {"selectionMode", false}}, QStringLiteral("Members")));
    add(manager, QStringLiteral("Dashboard"), Glyph::GridView, QColor(0x00897B),
        opener(pages::kGolfClubManagerDashboard, {{"showBackButton", true}}, QStringLiteral("Dashboard")));
    add(can("can_manage_expenses"), QStringLiteral("Expenses"), Glyph::Receipt, QColor(0xD81B60),
        opener(pages::kExpenseManagementView, {}, QStringLiteral("Expenses")));
    add(can("can_manage_warehouse"), QStringLiteral("Warehouse"), Glyph::Warehouse, QColor(0x546E7A),
        opener(pages::kAllWarehouseItemsView, {}, QStringLiteral("Warehouse")));
    add(can("can_generate_reports"), QStringLiteral("Reports"), Glyph::Chart, QColor(0x43A047),
        opener(pages::kReportsDashboardView, {}, QStringLiteral("Reports")));
    add(manager, QStringLiteral("Operators"), Glyph::Person, QColor(0x7CB342), [this] {
        open(pages::kOperatorManagementView, {{"businessId", qlonglong(businessId_)}}, QStringLiteral("Operators"));
    });
    add(manager, QStringLiteral("Settings"), Glyph::Settings, QColor(0x757575),
        opener(pages::kBusinessSettingsView, {}, QStringLiteral("Settings")));
    add(true, QStringLiteral("More"), Glyph::Menu, QColor(0x5C6BC0), [this] {
        open(pages::kPosMoreOptionsView, {{"businessId", qlonglong(businessId_)}, {"operator", QVariant::fromValue(operator_)}},
             QStringLiteral("More Options"));
    });
    add(true, QStringLiteral("Logout"), Glyph::Logout, widgets::errorRed(), [this] { logout(); });
    return t;
}

// Prepares the environment and its screens first, then hands over to the scan service; results
// come back through the callbacks in options.
void PosMainGridView::scan() {
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    ScanEnvironment env = UnifiedScanService::serviceEnvironment(entities, root ? root->holder<CheckoutCustomer>() : nullptr, this);
    attachScanScreens(env, this);
    // A scan can finish after the grid has closed, so the callback that opens a page checks this
    // pointer.
    QPointer<PosMainGridView> self(this);
    ScanOptions options;
    options.onProductFound = [self](const nlohmann::ordered_json& listing) {
        if (!self) return;
        // The id of the nested product wins over the flat field: with product.id 12 and product_id
        // 9, product 12 opens. With neither present nothing opens.
        std::optional<int64_t> id = lenient::optIntAt(lenient::at(listing, "product"), "id");
        if (!id) id = lenient::optIntAt(listing, "product_id");
        if (id) self->open(pages::kProductDetailsView, {{"productId", qlonglong(*id)}}, QStringLiteral("Product"));
    };
    // Captures nothing, so the message can be shown even after the grid is gone.
    options.onProductNotFound = [](const QString& code) {
        CommunicationServices::showErrorToast(QStringLiteral("Product not found: ") + code);
    };
    UnifiedScanService::scanAndHandle(env, ScanContext::dashboard, QStringLiteral("Scan"), options);
}

// Same preparation as scan, but in the gaming context and with a customer callback. That callback
// just greets the member and uses nothing of this view, so it needs no pointer check.
void PosMainGridView::checkIn() {
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    ScanEnvironment env = UnifiedScanService::serviceEnvironment(entities, root ? root->holder<CheckoutCustomer>() : nullptr, this);
    attachScanScreens(env, this);
    ScanOptions options;
    options.onCustomerFound = [](std::shared_ptr<const BusinessUser> member) {
        if (!member) return;
        // The membership's own name comes first, then that of the linked user, if there is one,
        // and finally a fixed text.
        QString name = member->name;
        if (name.isEmpty() && member->user) name = member->user->name;
        if (name.isEmpty()) name = QStringLiteral("No name");
        CommunicationServices::showSuccessToast(QStringLiteral("Welcome ") + name + QStringLiteral("!"));
    };
    UnifiedScanService::scanAndHandle(env, ScanContext::gaming, QStringLiteral("Scan Member Card"), options);
}

}  // namespace app

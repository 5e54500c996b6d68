/*
 * Drives the sign-in of a till operator through four stacked pages: loading, no operators,
 * operator tiles and PIN pad. loadData fills operators_ and business_ from local storage, and
 * rebuild then picks the page from busy_, operators_ and selected_, so a change to one of these
 * has to be followed by a rebuild to be seen. Picking a tile sets selected_ and opens the pad. A
 * submitted PIN passes the attempt guard first and is then checked against the operator's own
 * record; a match logs in, pushes a grid page and puts the tiles back.
 */
#include "operator_login_view.h"

#include "connected_devices/services/device_identity_service.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/services/operator_cache_service.h"
#include "pos_mode/services/operator_sync_service.h"
#include "pos_mode/services/pin_attempt_guard.h"
#include "pos_mode/ui/desktop_mode_gate.h"
#include "pos_mode/widgets/pin_input_widget.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/avatar.h"
#include "widgets/circular_spinner.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTime>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace app {
namespace operator_login_view {

// A plain widget that runs an action when clicked.
class Clickable : public QWidget {
public:
    Clickable(std::function<void()> action, QWidget* parent) : QWidget(parent), action_(std::move(action)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos())) action_();
    }

private:
    std::function<void()> action_;
};

// The label is a square of twice the radius, so 28 gives 56 by 56. With no profile image the
// picture list stays empty and just the name's initial is passed on.
QLabel* avatarOf(const PosOperator& op, int radius, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(radius * 2, radius * 2);
    std::vector<ImageSource> pictures;
    if (op.profileImage && !op.profileImage->isEmpty())
        pictures.push_back(UIServices::getImageProvider(ImageValue(*op.profileImage)));
    showAvatar(label, pictures, initialOf(op.operatorName), radius * 2);
    return label;
}

}  // namespace operator_login_view

using namespace operator_login_view;

// Builds the widgets before the first load, because rebuild touches the header, tiles and pad
// without null checks. The pages go into body_ in the order loading, none, tiles, PIN; state and
// rebuild address them by that index, so a page added or moved here means changing both.
// checkMultipleBusinesses runs ahead of loadData so that the first rebuild already knows whether
// to offer the switch button.
OperatorLoginView::OperatorLoginView(int64_t businessId, bool showBackButton, QWidget* parent)
    : QWidget(parent), businessId_(businessId), showBackButton_(showBackButton) {
    setObjectName(QStringLiteral("operatorLoginView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    scroll->setWidget(page);
    auto* centre = new QHBoxLayout(page);
    auto* content = new QWidget(page);
    content->setMaximumWidth(400);
    centre->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);

    // Header: the way back or to another business, logo, name, clock.
    auto* top = new QHBoxLayout;
    back_ = new QPushButton(content);
    back_->setObjectName(QStringLiteral("backToBusinesses"));
    back_->setIcon(icons::icon(icons::Glyph::Back, QColor(0x42, 0x42, 0x42)));
    back_->setToolTip(QStringLiteral("Back to business selection"));
    back_->setFlat(true);
    back_->setVisible(showBackButton_);
    connect(back_, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    switchBusiness_ = new QPushButton(icons::icon(icons::Glyph::Transfer, widgets::brandGreen()),
                                      QStringLiteral("Switch Business"), content);
    switchBusiness_->setObjectName(QStringLiteral("switchBusiness"));
    switchBusiness_->setFlat(true);
    switchBusiness_->hide();
    connect(switchBusiness_, &QPushButton::clicked, this, &OperatorLoginView::switchBusiness);
    top->addWidget(back_);
    top->addWidget(switchBusiness_);
    top->addStretch();
    column->addLayout(top);

    logo_ = new QLabel(content);
    logo_->setFixedSize(100, 100);
    logo_->setAlignment(Qt::AlignCenter);
    column->addWidget(logo_, 0, Qt::AlignHCenter);
    name_ = new QLabel(QStringLiteral("POS Terminal"), content);
    name_->setObjectName(QStringLiteral("businessName"));
    name_->setAlignment(Qt::AlignCenter);
    name_->setWordWrap(true);
    name_->setStyleSheet(QStringLiteral("font-size: 22pt; font-weight: bold;"));
    column->addWidget(name_);
    clock_ = new QLabel(clockText(QTime::currentTime()), content);
    clock_->setObjectName(QStringLiteral("clock"));
    clock_->setAlignment(Qt::AlignCenter);
    clock_->setStyleSheet(QStringLiteral("font-size: 16pt; color: #616161;"));
    column->addWidget(clock_);
    // The label shows no seconds, but a tick each second keeps a minute change from showing up
    // much more than a second late. The timer is a child of the view and ends with it.
    auto* tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, [this] { clock_->setText(clockText(QTime::currentTime())); });
    tick->start(1000);

    body_ = new QStackedWidget(content);
    column->addWidget(body_);
    column->addStretch();

    // 0: loading
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new CircularSpinner(36, 3), 0, Qt::AlignCenter);
    body_->addWidget(loading);

    // 1: no operators
    auto* none = new QWidget;
    auto* noneColumn = new QVBoxLayout(none);
    auto* noneIcon = new QLabel;
    noneIcon->setPixmap(icons::pixmap(icons::Glyph::Person, QColor(0x9E, 0x9E, 0x9E), 64));
    noneColumn->addWidget(noneIcon, 0, Qt::AlignHCenter);
    auto* noneTitle = new QLabel(QStringLiteral("No Operators Found"));
    noneTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16pt;"));
    noneColumn->addWidget(noneTitle, 0, Qt::AlignHCenter);
    auto* noneText = new QLabel(QStringLiteral("Please set up operators to use POS mode."));
    noneText->setStyleSheet(QStringLiteral("color: #757575;"));
    noneText->setAlignment(Qt::AlignCenter);
    noneColumn->addWidget(noneText);
    auto* again = new QPushButton(icons::icon(icons::Glyph::Settings, Qt::white), QStringLiteral("Run Setup Again"));
    again->setObjectName(QStringLiteral("runSetupAgain"));
    again->setStyleSheet(QStringLiteral("background: #00AD30; color: white; padding: 10px 18px; border-radius: 8px;"));
    connect(again, &QPushButton::clicked, this, &OperatorLoginView::runSetupAgain);
    noneColumn->addWidget(again, 0, Qt::AlignHCenter);
    noneColumn->addStretch();
    body_->addWidget(none);

    // 2: tiles
    auto* tilesPage = new QWidget;
    auto* tilesColumn = new QVBoxLayout(tilesPage);
    auto* pick = new QLabel(QStringLiteral("Select Operator"));
    pick->setAlignment(Qt::AlignCenter);
    pick->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: 500;"));
    tilesColumn->addWidget(pick);
    tiles_ = new QWidget;
    tiles_->setObjectName(QStringLiteral("operatorTiles"));
    new FlowLayout(tiles_, 12);
    tilesColumn->addWidget(tiles_);
    tilesColumn->addStretch();
    body_->addWidget(tilesPage);

    // 3: PIN entry
    auto* pinPage = new QWidget;
    auto* pinColumn = new QVBoxLayout(pinPage);
    auto* chosen = new Clickable([this] { selectOperator(std::nullopt); }, pinPage);
    chosen->setObjectName(QStringLiteral("changeOperator"));
    auto* chosenRow = new QHBoxLayout(chosen);
    pinAvatar_ = new QLabel(chosen);
    pinAvatar_->setFixedSize(48, 48);
    chosenRow->addWidget(pinAvatar_);
    auto* names = new QVBoxLayout;
    pinName_ = new QLabel(chosen);
    pinName_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    names->addWidget(pinName_);
    auto* change = new QLabel(QStringLiteral("Tap to change"), chosen);
    change->setStyleSheet(QStringLiteral("color: #757575; font-size: 12pt;"));
    names->addWidget(change);
    chosenRow->addLayout(names);
    chosenRow->addStretch();
    pinColumn->addWidget(chosen);
    pad_ = new PinInputWidget({6, 4, QStringLiteral("Login"), QStringLiteral("Enter PIN")}, pinPage);
    connect(pad_, &PinInputWidget::submitted, this, &OperatorLoginView::handlePinSubmit);
    pinColumn->addWidget(pad_);
    body_->addWidget(pinPage);

    waitTimer_ = new QTimer(this);
    waitTimer_->setInterval(1000);
    connect(waitTimer_, &QTimer::timeout, this, &OperatorLoginView::showWait);

    checkMultipleBusinesses();
    loadData();
}

QString OperatorLoginView::clockText(const QTime& time) { return time.toString(QStringLiteral("HH:mm")); }

// The array follows the order in which the constructor adds the pages. It relies on body_ holding
// them already, as the index of an empty stack is -1.
QString OperatorLoginView::state() const {
    static const char* names[] = {"loading", "none", "tiles", "pin"};
    return QString::fromLatin1(names[body_->currentIndex()]);
}

// Switches the form at a height of 860: 720 is compact, 860 itself is not. Heights on the same
// side of the limit return early, which spares a rebuild on every step of a window drag.
void OperatorLoginView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool compact = height() < 860;
    // compactSet_ lets the first resize through even when it yields false, the value compact_
    // starts with.
    if (compact == compact_ && compactSet_) return;
    compact_ = compact;
    compactSet_ = true;
    logo_->setFixedSize(compact ? 56 : 100, compact ? 56 : 100);
    name_->setStyleSheet(compact ? QStringLiteral("font-size: 17pt; font-weight: bold;")
                                 : QStringLiteral("font-size: 22pt; font-weight: bold;"));
    clock_->setStyleSheet(compact ? QStringLiteral("font-size: 13pt; color: #616161;")
                                  : QStringLiteral("font-size: 16pt; color: #616161;"));
    pad_->setCompact(compact);
    rebuild();
}

// The constructor has already loaded once, so the first show is skipped and later ones read again.
void OperatorLoginView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownBefore_) loadData();
    shownBefore_ = true;
}

// Starts a sync of pending operators when online, without waiting for its outcome: the callback is
// empty and the list comes from the cache straight away. A failed read leaves operators_ as it
// was, so a list loaded earlier stays in use.
void OperatorLoginView::loadData() {
    busy_ = true;
    rebuild();
    if (ConnectivityService::instance().isOnline())
        OperatorSyncService::instance().syncPendingOperators(businessId_, {});
    const auto operators = OperatorCacheService::instance().getOperators(businessId_);
    const auto row = DatabaseHelper::instance().getBusiness(businessId_);
    busy_ = false;
    if (!operators) {
        pad_->setErrorText(QStringLiteral("Failed to load operators: ") + operators.error);
        return rebuild();
    }
    operators_ = operators.value;
    // Two checks: the read must have worked and a row must have been found. Otherwise business_
    // keeps its former value, and when it never had one the heading stays "POS Terminal".
    if (row && row.value) business_ = Business::fromJson(*row.value);
    rebuild();
}

void OperatorLoginView::checkMultipleBusinesses() {
    const auto identity = DeviceIdentityService::getDeviceIdentity();
    severalBusinesses_ = identity && identity->assignedBusinessIds.size() > 1;
}

// Brings the whole screen in line with the fields and can be repeated freely. The page tests go
// from least to most data, and each returns: loading, then no operators, then no selection, then
// the PIN page. An empty list therefore wins over a selected operator.
void OperatorLoginView::rebuild() {
    switchBusiness_->setVisible(!showBackButton_ && severalBusinesses_);
    const QString name = business_ && business_->name && !business_->name->isEmpty() ? *business_->name
                                                                                    : QStringLiteral("POS Terminal");
    name_->setText(name);
    std::vector<ImageSource> logos;
    if (business_) {
        if (business_->logo && !business_->logo->isEmpty())
            logos.push_back(UIServices::getImageProvider(ImageValue(*business_->logo)));
        else if (business_->providedLogo && !business_->providedLogo->isEmpty())
            logos.push_back(UIServices::getImageProvider(ImageValue(*business_->providedLogo)));
    }
    // Integer arithmetic scales the icon with the label: width 100 gives 72, the compact 56 gives
    // 40.
    if (logos.empty()) logo_->setPixmap(icons::pixmap(icons::Glyph::Business, widgets::brandGreen(), logo_->width() * 18 / 25));
    else showAvatar(logo_, logos, initialOf(name), logo_->width());

    if (busy_ && !operators_) return body_->setCurrentIndex(0);
    if (!operators_ || operators_->isEmpty()) return body_->setCurrentIndex(1);
    if (!selected_) {
        auto* flow = tiles_->layout();
        // Without this each rebuild would add a second set of tiles behind the first.
        widgets::clearLayout(flow);
        for (const auto& op : *operators_) flow->addWidget(operatorTile(op));
        return body_->setCurrentIndex(2);
    }
    std::vector<ImageSource> pictures;
    if (selected_->profileImage && !selected_->profileImage->isEmpty())
        pictures.push_back(UIServices::getImageProvider(ImageValue(*selected_->profileImage)));
    showAvatar(pinAvatar_, pictures, initialOf(selected_->operatorName), 48);
    pinName_->setText(selected_->operatorName);
    pad_->setLoading(busy_);
    body_->setCurrentIndex(3);
}

// The click action holds its own copy of the operator, so it does not depend on operators_, which
// loadData replaces.
QWidget* OperatorLoginView::operatorTile(const PosOperator& op) {
    auto* tile = new Clickable([this, op] { selectOperator(op); }, tiles_);
    tile->setObjectName(QStringLiteral("operatorTile"));
    tile->setFixedWidth(100);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 4, 0, 4);
    column->addWidget(avatarOf(op, 28, tile), 0, Qt::AlignHCenter);
    auto* name = new QLabel(op.operatorName, tile);
    name->setObjectName(QStringLiteral("operatorName"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(name);
    if (op.isManager()) {
        auto* badge = new QLabel(QStringLiteral("Manager"), tile);
        badge->setObjectName(QStringLiteral("managerBadge"));
        badge->setStyleSheet(QStringLiteral("background: #E6F7EA; color: #00AD30; font-size: 9pt;"
                                            " border-radius: 6px; padding: 1px 6px;"));
        column->addWidget(badge, 0, Qt::AlignHCenter);
    }
    return tile;
}

// The key under which failures are counted for this business: the id as text, so 7 becomes "7", or
// the name for an operator without an id. Check, failure and success must use the same key, so
// selected_ may not change between them.
QString OperatorLoginView::guardKey() const {
    if (!selected_) return {};
    return selected_->id ? QString::number(*selected_->id) : selected_->operatorName;
}

// The way into and out of the PIN page. The digits, message, lock and timer left by the previous
// operator are reset first, as a wait belongs to one operator; showWait then locks the pad again
// if the new one has a wait of their own.
void OperatorLoginView::selectOperator(const std::optional<PosOperator>& op) {
    selected_ = op;
    pad_->clear();
    pad_->setErrorText(QString());
    pad_->setEnabled(true);
    waitTimer_->stop();
    rebuild();
    if (selected_) showWait();
}

// While the guard makes this operator wait the pad refuses input.
void OperatorLoginView::showWait() {
    // The guard is asked afresh on every tick instead of counting down here, so the message and
    // the end of the wait follow its figures.
    const auto wait = selected_ ? PinAttemptGuard::instance().secondsToWait(businessId_, guardKey()) : std::nullopt;
    if (!wait) {
        // An active timer means the pad was locked by an earlier call, so it is unlocked once
        // here. With no timer running there is nothing to lift, and the message and focus are left
        // alone.
        if (waitTimer_->isActive()) {
            waitTimer_->stop();
            pad_->setErrorText(QString());
            pad_->setEnabled(true);
            pad_->setFocus();
        }
        return;
    }
    pad_->setErrorText(PinAttemptGuard::waitMessage(*wait));
    pad_->setEnabled(false);
    if (!waitTimer_->isActive()) waitTimer_->start();
}

void OperatorLoginView::handlePinSubmit(const QString& pin) {
    if (!selected_) return;
    auto& guard = PinAttemptGuard::instance();
    // Tested before the PIN, so a submission during a wait is neither verified nor counted as
    // another failure.
    if (guard.secondsToWait(businessId_, guardKey())) return showWait();
    busy_ = true;
    pad_->setErrorText(QString());
    pad_->setLoading(true);
    const PosOperator op = *selected_;
    if (!op.verifyPin(pin)) {
        busy_ = false;
        pad_->setLoading(false);
        // A result above zero means this failure brought on a wait, and showWait displays it in
        // place of "Incorrect PIN".
        if (guard.recordFailure(businessId_, guardKey()) > 0) return showWait();
        pad_->setErrorText(QStringLiteral("Incorrect PIN"));
        return;
    }
    // Has to come before selectOperator clears selected_, or guardKey would return an empty
    // string.
    guard.recordSuccess(businessId_, guardKey());
    if (MyApp* root = MyApp::of(this)) root->holder<PosSessionProvider>()->loginWithOperator(op);
    // The business type and its slug may both be absent; the general grid is then used.
    const bool sports = business_ && business_->mainBusinessType && business_->mainBusinessType->slug &&
                        *business_->mainBusinessType->slug == QLatin1String("sports");
    const QString page = QString::fromLatin1(sports ? pages::kSportsPosGridView : pages::kPosMainGridView);
    NavigationService::push(this, PageFactory::create(page, {{"title", sports ? QStringLiteral("Sports POS")
                                                                             : QStringLiteral("Point of Sale")},
                                                             {"businessId", qlonglong(businessId_)},
                                                             {"operator", QVariant::fromValue(op)}}));
    busy_ = false;
    // Needed explicitly: the rebuild inside selectOperator returns at the tiles and does not reach
    // the pad's loading flag.
    pad_->setLoading(false);
    selectOperator(std::nullopt);
}

// The saved setup is cleared before the business list opens, and the list takes this view's place
// instead of being stacked on top of it.
void OperatorLoginView::switchBusiness() {
    DesktopModeService::instance().clearPosSetup();
    NavigationService::pushReplacement(this, PageFactory::create(pages::kAllMyBusinessesView));
}

// Like switchBusiness, but the business list is handed to DesktopModeGate instead of being opened
// directly.
void OperatorLoginView::runSetupAgain() {
    DesktopModeService::instance().clearPosSetup();
    NavigationService::pushReplacement(this, new DesktopModeGate(PageFactory::create(pages::kAllMyBusinessesView)));
}

}  // namespace app

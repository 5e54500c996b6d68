/*
 * Lists a business's operators and lets them be added, edited, switched on or off, deleted and
 * synced. The list comes from the local cache: opening the view first fetches from the server and
 * merges, while later changes go through the sync service or the wizard page and end in
 * loadOperators(false), which rereads the cache and calls rebuild. loading_, syncing_,
 * showInactive_, pendingCount_ and operators_ are the state that rebuild turns into the toolbar
 * and one of three pages. Answers from services, dialogs and wizard can arrive after the view is
 * gone, so their callbacks test a QPointer.
 */
#include "operator_management_view.h"
#include "users/user_role.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/operator_cache_service.h"
#include "pos_mode/services/operator_sync_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/avatar.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"
#include "widgets/clear_layout.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace operator_management_view {

// The text goes into the object name unchanged, so "Manager" gives badge_Manager and "Not synced"
// gives a name with a space in it; rewording a badge renames the widget too.
QLabel* badge(const QString& text, const QString& colour, QWidget* parent) {
    auto* b = new QLabel(text, parent);
    b->setObjectName(QStringLiteral("badge_") + text);
    b->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 1px 6px;"
                                    " font-size: 9pt;")
                         .arg(colour));
    return b;
}

QString capitalised(const QString& word) { return word.left(1).toUpper() + word.mid(1); }

}  // namespace operator_management_view

using namespace operator_management_view;

// Builds the toolbar, the stacked pages and the add button, then starts a load that asks the
// server. rebuild finds the pages by index, 0 loading, 1 empty, 2 cards, so the order in which
// they are added to body_ must stay.
OperatorManagementView::OperatorManagementView(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId) {
    setObjectName(QStringLiteral("operatorManagementView"));
    // Read once, so the view keeps the operator who was logged in when it opened. With nobody
    // logged in no card is marked "You" and no deletion is held back on that ground.
    if (MyApp* root = MyApp::instance())
        if (const auto& op = root->holder<PosSessionProvider>()->currentOperator()) loggedInId_ = op->id;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("topBar"));
    auto* barRow = new QHBoxLayout(bar);
    auto* back = new QToolButton(bar);
    back->setIcon(icons::icon(icons::Glyph::Back, QColor(0x42, 0x42, 0x42)));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
    barRow->addWidget(back);
    auto* title = new QLabel(QStringLiteral("Manage Operators"), bar);
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    barRow->addWidget(title, 1);

    syncButton_ = new QToolButton(bar);
    syncButton_->setObjectName(QStringLiteral("syncPending"));
    syncButton_->setIcon(icons::icon(icons::Glyph::Sync, QColor(0x42, 0x42, 0x42)));
    syncButton_->setAutoRaise(true);
    connect(syncButton_, &QToolButton::clicked, this, &OperatorManagementView::syncPendingOperators);
    // A child of the button placed by hand, outside any layout: it hides along with the button,
    // and rebuild has to size it itself after changing the number.
    syncBadge_ = new QLabel(syncButton_);
    syncBadge_->setStyleSheet(QStringLiteral("background: #FF9800; color: white; border-radius: 7px; font-size: 8pt;"
                                             " padding: 0 4px;"));
    syncBadge_->move(16, 0);
    barRow->addWidget(syncButton_);
    inactiveButton_ = new QToolButton(bar);
    inactiveButton_->setObjectName(QStringLiteral("showInactive"));
    inactiveButton_->setAutoRaise(true);
    connect(inactiveButton_, &QToolButton::clicked, this, &OperatorManagementView::toggleShowInactive);
    barRow->addWidget(inactiveButton_);
    auto* add = new QToolButton(bar);
    add->setIcon(icons::icon(icons::Glyph::PersonAdd, QColor(0x42, 0x42, 0x42)));
    add->setToolTip(QStringLiteral("Add Operator"));
    add->setAutoRaise(true);
    connect(add, &QToolButton::clicked, this, [this] { openWizard(std::nullopt); });
    barRow->addWidget(add);
    column->addWidget(bar);

    body_ = new QStackedWidget(this);
    auto* loading = new QWidget;
    (new QVBoxLayout(loading))->addWidget(new CircularSpinner(36, 3), 0, Qt::AlignCenter);
    body_->addWidget(loading);
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    auto* emptyIcon = new QLabel;
    emptyIcon->setPixmap(icons::pixmap(icons::Glyph::People, QColor(0x9E, 0x9E, 0x9E), 64));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    auto* emptyTitle = new QLabel(QStringLiteral("No Operators"));
    emptyTitle->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    emptyColumn->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    emptyText_ = new QLabel;
    emptyText_->setObjectName(QStringLiteral("emptyText"));
    emptyColumn->addWidget(emptyText_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    body_->addWidget(empty);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    cards_ = new QVBoxLayout(list);
    cards_->setContentsMargins(12, 8, 12, 80);
    cards_->setSpacing(8);
    // The trailing stretch pushes the cards to the top. rebuild counts on it being the last item
    // when it clears and refills the list.
    cards_->addStretch();
    scroll->setWidget(list);
    body_->addWidget(scroll);
    column->addWidget(body_, 1);

    auto* fab = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white), QStringLiteral("Add Operator"), this);
    fab->setObjectName(QStringLiteral("addOperatorFab"));
    fab->setStyleSheet(QStringLiteral("background: #00AD30; color: white; padding: 12px 18px; border-radius: 20px;"
                                      " font-weight: bold;"));
    connect(fab, &QPushButton::clicked, this, [this] { openWizard(std::nullopt); });
    column->addWidget(fab, 0, Qt::AlignRight);

    rebuild();
    loadOperators(true);
}

// With forceServerFetch false it reads the cache at once. With true it fetches and merges first,
// and the cache is read when the answer comes, whether the fetch worked or not, so operators
// already cached still appear.
void OperatorManagementView::loadOperators(bool forceServerFetch) {
    loading_ = true;
    rebuild();
    if (!forceServerFetch) return readLocal();
    syncing_ = true;
    QPointer<OperatorManagementView> self(this);
    OperatorSyncService::instance().fetchAndMergeFromServer(businessId_, [self](const OperatorFetchResult& r) {
        if (!self) return;
        // Reset before readLocal, whose rebuild enables the sync button from this flag.
        self->syncing_ = false;
        if (!r.success && r.fromCache)
            CommunicationServices::showWarningToast(QStringLiteral("Using offline data. ") + r.message.value_or(QString()));
        self->readLocal();
    });
}

// Reads active operators, or inactive ones as well when showInactive_ is set. A failed read shows
// a toast and keeps the previous list and pending count.
void OperatorManagementView::readLocal() {
    auto& cache = OperatorCacheService::instance();
    const auto read = showInactive_ ? cache.getAllOperators(businessId_) : cache.getOperators(businessId_);
    // Must be cleared before both exits, or rebuild would stay on the loading page.
    loading_ = false;
    if (!read) {
        CommunicationServices::showErrorToast(QStringLiteral("Failed to load operators: ") + read.error);
        return rebuild();
    }
    operators_ = read.value;
    pendingCount_ = OperatorSyncService::instance().getPendingSyncCount(businessId_);
    rebuild();
}

void OperatorManagementView::toggleShowInactive() {
    showInactive_ = !showInactive_;
    loadOperators(false);
}

// Redraws from the fields. The toolbar is set ahead of the page tests because those return early,
// and the buttons must be right on the loading and empty pages too.
void OperatorManagementView::rebuild() {
    syncButton_->setVisible(pendingCount_ > 0);
    syncButton_->setEnabled(!syncing_);
    syncButton_->setToolTip(QStringLiteral("Sync %1 pending operator%2").arg(pendingCount_).arg(pendingCount_ == 1 ? "" : "s"));
    syncBadge_->setText(QString::number(pendingCount_));
    syncBadge_->adjustSize();
    inactiveButton_->setIcon(icons::icon(showInactive_ ? icons::Glyph::Eye : icons::Glyph::EyeOff, QColor(0x42, 0x42, 0x42)));
    inactiveButton_->setToolTip(showInactive_ ? QStringLiteral("Hide inactive") : QStringLiteral("Show inactive"));

    if (loading_) return body_->setCurrentIndex(0);
    if (!operators_ || operators_->isEmpty()) {
        emptyText_->setText(showInactive_ ? QStringLiteral("No operators have been created yet.")
                                          : QStringLiteral("No active operators. Tap + to add one."));
        return body_->setCurrentIndex(1);
    }
    // keepLast spares the stretch the constructor added. With three operators the cards then go in
    // at 0, 1 and 2, and the stretch ends up at 3, still last.
    widgets::clearLayout(cards_, {.keepLast = 1});
    for (int i = 0; i < operators_->size(); ++i) cards_->insertWidget(i, card(operators_->at(i)));
    body_->setCurrentIndex(2);
}

// The card has no parent here and gets one when rebuild inserts it into the layout. Each menu
// action keeps its own copy of the operator as it was when the card was made.
QWidget* OperatorManagementView::card(const PosOperator& op) {
    // The first test matters: two empty ids compare equal, so without it an operator lacking an id
    // would be marked "You" when nobody is logged in.
    const bool you = loggedInId_ && op.id == loggedInId_;
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("operatorCard"));
    // The id selector keeps the border and white ground on the card itself; a bare rule would
    // spread to the labels inside it.
    card->setStyleSheet(QStringLiteral("#operatorCard { background: white; border-radius: 10px; border: %1; }")
                            .arg(you ? QStringLiteral("2px solid #00AD30") : QStringLiteral("1px solid #E0E0E0")));
    if (!op.isActive) {
        auto* fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(0.6);
        card->setGraphicsEffect(fade);
    }
    auto* row = new QHBoxLayout(card);
    auto* avatar = new QLabel(card);
    avatar->setFixedSize(44, 44);
    std::vector<ImageSource> pictures;
    if (op.profileImage && !op.profileImage->isEmpty())
        pictures.push_back(UIServices::getImageProvider(ImageValue(*op.profileImage)));
    showAvatar(avatar, pictures, initialOf(op.operatorName), 44);
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    auto* name = new QLabel(op.operatorName, card);
    name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    titleRow->addWidget(name);
    if (op.isManager()) titleRow->addWidget(badge(QStringLiteral("Manager"), QStringLiteral("#00AD30"), card));
    if (you) titleRow->addWidget(badge(QStringLiteral("You"), QStringLiteral("#1E88E5"), card));
    if (!op.isActive) titleRow->addWidget(badge(QStringLiteral("Inactive"), QStringLiteral("#E53935"), card));
    if (!op.serverId) titleRow->addWidget(badge(QStringLiteral("Not synced"), QStringLiteral("#FF9800"), card));
    titleRow->addStretch();
    texts->addLayout(titleRow);
    auto* role = new QLabel(UserRole::displayName(op.roleSlug), card);
    role->setObjectName(QStringLiteral("operatorRole"));
    role->setStyleSheet(QStringLiteral("color: #757575;"));
    texts->addWidget(role);
    row->addLayout(texts, 1);

    auto* more = new QToolButton(card);
    more->setObjectName(QStringLiteral("operatorMenu"));
    more->setText(QStringLiteral("\u22EE"));
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    menu->addAction(QStringLiteral("Edit"), this, [this, op] { openWizard(op); });
    menu->addAction(op.isActive ? QStringLiteral("Deactivate") : QStringLiteral("Reactivate"), this,
                    [this, op] { toggleOperatorStatus(op); });
    if (!you) menu->addAction(QStringLiteral("Delete"), this, [this, op] { deleteOperator(op); });
    more->setMenu(menu);
    row->addWidget(more);
    return card;
}

// No operator opens the page to add one, an operator opens it to edit that one. The "operator"
// argument is present in the edit case alone.
void OperatorManagementView::openWizard(const std::optional<PosOperator>& op) {
    PageArgs args{{"title", op ? QStringLiteral("Edit Operator") : QStringLiteral("Add Operator")},
                  {"businessId", qlonglong(businessId_)}};
    if (op) args.insert("operator", QVariant::fromValue(*op));
    QPointer<OperatorManagementView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddEditOperatorView, args), [self](const QVariant& r) {
        // The page reports through its result: true reloads from the cache, while an empty result
        // converts to false and leaves the list as it is.
        if (self && r.toBool()) self->loadOperators(false);
    });
}

// Asks first, then deactivates or reactivates through the sync service. An operator without an id
// is ignored, since both calls need one.
void OperatorManagementView::toggleOperatorStatus(const PosOperator& op) {
    if (!op.id) return;
    const QString action = op.isActive ? QStringLiteral("deactivate") : QStringLiteral("reactivate");
    QPointer<OperatorManagementView> self(this);
    DialogService::confirm(
        this, capitalised(action) + QStringLiteral(" Operator"),
        QStringLiteral("Are you sure you want to %1 %2?").arg(action, op.operatorName), capitalised(action),
        translation().cancel(), [self, op](bool yes) {
            if (!yes || !self) return;
            auto& sync = OperatorSyncService::instance();
            const int64_t business = self->businessId_;
            // Shared by both directions. op is the copy from before the change, so op.isActive
            // being true means the operator was just deactivated. The list is reread on failure as
            // well.
            auto after = [self, op](const OperatorSyncResult& r) {
                if (!self) return;
                self->loadOperators(false);
                // Success does not imply the server has the change: without syncedToServer the
                // toast reads "Operator deactivated locally".
                if (r.success)
                    CommunicationServices::showSuccessToast(
                        QStringLiteral("Operator ") + (op.isActive ? "deactivated" : "reactivated") +
                        (r.syncedToServer ? " and synced" : " locally"));
                else
                    CommunicationServices::showErrorToast(r.message.value_or(QStringLiteral("Failed to update operator")));
            };
            // Deactivating cannot create a second active name, so it skips the name check that
            // comes before reactivating.
            if (op.isActive) return sync.deactivateAndSync(*op.id, after);
            // Two active operators under one name could not be told apart at the till.
            const auto taken = OperatorCacheService::instance().isNameTaken(business, op.operatorName, op.id);
            if (taken && taken.value)
                return CommunicationServices::showErrorToast(QStringLiteral("An active operator already has this name"));
            sync.reactivateAndSync(*op.id, after);
        });
}

// The logged-in operator is refused here even though their menu has no Delete entry, so the rule
// does not hang on the menu alone. Deleting asks for confirmation and then goes by op.id; without
// one nothing happens.
void OperatorManagementView::deleteOperator(const PosOperator& op) {
    if (loggedInId_ && op.id == loggedInId_)
        return CommunicationServices::showErrorToast(QStringLiteral("Cannot delete the currently logged in operator"));
    if (!op.id) return;
    QPointer<OperatorManagementView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Delete Operator"),
        QStringLiteral("Are you sure you want to permanently delete \"%1\"?\n\nThis action cannot be undone.")
            .arg(op.operatorName),
        QStringLiteral("Delete"), translation().cancel(),
        [self, op](bool yes) {
            if (!yes || !self) return;
            OperatorSyncService::instance().deleteAndSync(*op.id, [self](const OperatorSyncResult& r) {
                if (!self) return;
                self->loadOperators(false);
                if (r.success) CommunicationServices::showSuccessToast(QStringLiteral("Operator deleted"));
                else CommunicationServices::showErrorToast(QStringLiteral("Failed to delete operator: ") +
                                                           r.message.value_or(QString()));
            });
        },
        true);
}

// Runs the sync on request. Offline it stops before touching syncing_, so the button stays usable
// for another try.
void OperatorManagementView::syncPendingOperators() {
    if (!ConnectivityService::instance().isOnline())
        return CommunicationServices::showErrorToast(QStringLiteral("No internet connection"));
    // Set before rebuild, which disables the button for the length of the run and so prevents a
    // second one from being started with it.
    syncing_ = true;
    rebuild();
    QPointer<OperatorManagementView> self(this);
    OperatorSyncService::instance().syncPendingOperators(businessId_, [self](const SyncPendingResult& r) {
        if (!self) return;
        self->syncing_ = false;
        // Three outcomes: full success, nothing synced, and a partial run, which warns with both
        // counts, for example "Synced 2, failed 1".
        if (r.success)
            CommunicationServices::showSuccessToast(
                QStringLiteral("Synced %1 operator%2").arg(r.syncedCount).arg(r.syncedCount == 1 ? "" : "s"));
        else if (r.syncedCount == 0)
            CommunicationServices::showErrorToast(r.message.value_or(QStringLiteral("Sync failed")));
        else
            CommunicationServices::showWarningToast(QStringLiteral("Synced %1, failed %2").arg(r.syncedCount).arg(r.failedCount));
        // Rereads the pending count and rebuilds, which enables the button again or, with nothing
        // left pending, hides it.
        self->loadOperators(false);
    });
}

}  // namespace app

#include "dashboard.h"

#include "business/business_service.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "dashboard/ui/dashboard_kit.h"
#include "l10n/app_localizations.h"
#include "lan/lan_api_interceptor.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "onboarding/ui/shared/mandatory_update_view.h"
#include "onboarding/services/version_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace dashboard_shell_impl {

Dashboard::Options& defaults() {
    static Dashboard::Options o;
    return o;
}

icons::Glyph glyphOf(HomePage p) {
    switch (p) {
    case HomePage::kitchenHome: return icons::Glyph::Receipt;
    case HomePage::sale: return icons::Glyph::Cart;
    case HomePage::sessions: return icons::Glyph::Star;
    case HomePage::orders: return icons::Glyph::Document;
    case HomePage::payments: return icons::Glyph::Wallet;
    case HomePage::menu: return icons::Glyph::ListView;
    default: return icons::Glyph::Business;
    }
}

}  // namespace dashboard_shell_impl

using namespace dashboard_shell_impl;

Dashboard::Options Dashboard::defaultOptions() { return defaults(); }

void Dashboard::setDefaultDelays(std::chrono::milliseconds offlineSync, std::chrono::milliseconds updateCheck) {
    defaults().offlineSyncDelay = offlineSync;
    defaults().updateCheckDelay = updateCheck;
}

Dashboard::Dashboard(const QString& roleSlug, const QString& businessId, const QString& businessTypeSlug,
                     bool showBackButton, Options options, QWidget* parent)
    : QWidget(parent), role_(roleSlug), businessId_(businessId), type_(businessTypeSlug), showBack_(showBackButton),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("homeShell"));
    setProperty("pageName", QString::fromLatin1(pages::kDashboard));
    setAutoFillBackground(true);
    setupPages();
    bool isNumber = false;
    const qlonglong id = businessId_.toLongLong(&isNumber);
    if (isNumber) LanApiInterceptor::instance().initialize(id);
    triggerOfflineSync();
}

HomePermissions Dashboard::permissions() const {
    MyApp* root = MyApp::of(this);
    const PermissionChecker rights = PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr,
                                                                    root ? root->holder<EntityManagement>() : nullptr);
    HomePermissions held;
    held.canViewSessions = rights.hasPermission(QStringLiteral("can_view_sessions"));
    held.canViewOrderHistory = rights.hasPermission(QStringLiteral("can_view_order_history"));
    held.canViewPaymentHistory = rights.hasPermission(QStringLiteral("can_view_payment_history"));
    held.canMakeSale = rights.hasPermission(QStringLiteral("can_make_sale"));
    return held;
}

QString Dashboard::labelOf(HomePage page) const {
    switch (page) {
    case HomePage::sale: return translation().sale();
    case HomePage::sessions: return QStringLiteral("Sessions");
    case HomePage::orders: return translation().orders();
    case HomePage::payments: return translation().payments();
    case HomePage::menu: return translation().menu();
    case HomePage::procurementHome: return {};
    default: return translation().home();
    }
}

void Dashboard::setupPages() {
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pageKinds_ = HomeRules::pagesFor(role_, type_, permissions());
    pager_ = new QStackedWidget(this);
    pager_->setObjectName(QStringLiteral("homePager"));
    column->addWidget(pager_, 1);

    if (pageKinds_.isEmpty()) {
        // Nothing is built for this role here: say so and offer a way on.
        auto notice = new QWidget(pager_);
        notice->setObjectName(QStringLiteral("nothingToShowNotice"));
        auto inner = new QVBoxLayout(notice);
        inner->setContentsMargins(40, 40, 40, 40);
        inner->addStretch(1);
        auto text = new QLabel(QStringLiteral("There is nothing to show for your role in this business"), notice);
        text->setObjectName(QStringLiteral("nothingToShowText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        QFont f = text->font();
        f.setPointSizeF(16);
        f.setBold(true);
        text->setFont(f);
        inner->addWidget(text);
        ProceedButton::Options back;
        QPointer<Dashboard> self(this);
        if (showBack_) {
            back.label = QStringLiteral("Back to my businesses");
            back.onTap = [self] {
                if (self) NavigationService::pop(self);
            };
        } else {
            // Opened by itself as the only business: the menu leads on.
            back.label = translation().menu();
            back.onTap = [self] {
                if (self) NavigationService::push(self, PageFactory::create(pages::kMenuPage, {{"showBackButton", true}}));
            };
        }
        auto button = new ProceedButton(back, notice);
        button->setObjectName(QStringLiteral("nothingToShowButton"));
        inner->addWidget(button);
        inner->addStretch(2);
        pager_->addWidget(notice);
        return;
    }

    for (HomePage kind : pageKinds_) {
        PageArgs args{{"showBackButton", showBack_}, {"title", labelOf(kind).isEmpty() ? QStringLiteral("Dashboard") : labelOf(kind)}};
        switch (kind) {
        case HomePage::managerHome: args.insert(QStringLiteral("mode"), int(HomeRules::getMode(type_))); break;
        case HomePage::sessions:
            args.insert(QStringLiteral("plainHeader"), false);
            args.insert(QStringLiteral("initialTabIndex"), 0);
            break;
        case HomePage::orders: args.insert(QStringLiteral("embedded"), true); break;
        case HomePage::payments: args.insert(QStringLiteral("firstFlag"), false); break;
        default: break;
        }
        QWidget* page = PageFactory::create(HomeRules::pageName(kind), args);
        pages_.append(page);
        pager_->addWidget(page);
    }

    if (!HomeRules::showsBar(pageKinds_)) return;
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("homeBottomBar"));
    bar_->setAutoFillBackground(true);
    auto row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    for (int i = 0; i < pageKinds_.size(); ++i) {
        auto item = new QToolButton(bar_);
        item->setObjectName(QStringLiteral("homeBarItem"));
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setText(labelOf(pageKinds_[i]));
        item->setCheckable(true);
        item->setAutoRaise(true);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        item->setIcon(icons::icon(glyphOf(pageKinds_[i]), QColor(0x75, 0x75, 0x75), 24));
        connect(item, &QToolButton::clicked, this, [this, i] { onItemTapped(i); });
        items_.append(item);
        row->addWidget(item);
    }
    items_.first()->setChecked(true);
    column->addWidget(bar_);
}

QStringList Dashboard::pageNames() const {
    QStringList out;
    for (HomePage p : pageKinds_) out << HomeRules::pageName(p);
    return out;
}

QStringList Dashboard::barLabels() const {
    QStringList out;
    for (auto* item : items_) out << item->text();
    return out;
}

bool Dashboard::barShown() const { return bar_ && !bar_->isHidden(); }

QWidget* Dashboard::currentPage() const { return pager_->currentWidget(); }

void Dashboard::onItemTapped(int index) {
    if (mandatory_ || index < 0 || index >= pages_.size()) return;
    selected_ = index;
    pager_->setCurrentWidget(pages_[index]);
    for (int i = 0; i < items_.size(); ++i) items_[i]->setChecked(i == std::clamp(selected_, 0, int(items_.size()) - 1));
}

void Dashboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (updateScheduled_) return;
    updateScheduled_ = true;
    QPointer<Dashboard> self(this);
    QTimer::singleShot(options_.updateCheckDelay, this, [self] {
        if (self) self->showUpdateDialog();
    });
}

void Dashboard::triggerOfflineSync() {
    QPointer<Dashboard> self(this);
    QTimer::singleShot(options_.offlineSyncDelay, this, [self] {
        if (!self) return;
        const ConnectivityService& link = ConnectivityService::instance();
        if (!link.isOnline() && !link.isLanConnected()) {
            qDebug().noquote() << "Dashboard: Skipping offline sync - device is offline";
            return;
        }
        MyApp* root = MyApp::of(self);
        const BusinessService business(root ? root->holder<EntityManagement>() : nullptr);
        const std::optional<int64_t> businessId = business.getBusinessId();
        const auto member = business.getBusinessUser();
        if (!businessId || !member || !member->id) {
            qDebug().noquote() << "Dashboard: Cannot sync - business info not available";
            return;
        }
        if (OfflineService::instance().isDownloadInProgress(*businessId)) {
            qDebug().noquote() << "Dashboard: Sync already in progress for business " + QString::number(*businessId);
            return;
        }
        qDebug().noquote() << "Dashboard: Starting offline data sync for business " + QString::number(*businessId);
        if (self->options_.startOfflineSync)
            self->options_.startOfflineSync(*businessId, *member->id);
        else
            OfflineService::instance().startBackgroundSync(*businessId, *member->id, false);
    });
}

void Dashboard::showUpdateDialog() {
    const std::optional<qint64> latest = VersionService::getLatestVersion();
    switch (HomeRules::updateOffer(latest)) {
    case HomeRules::UpdateOffer::none: return;
    case HomeRules::UpdateOffer::mandatory: {
        // Nothing else may be used until the update is installed.
        mandatory_ = true;
        for (QWidget* p : pages_) {
            pager_->removeWidget(p);
            p->deleteLater();
        }
        pages_.clear();
        while (pager_->count() > 0) {
            QWidget* w = pager_->widget(0);
            pager_->removeWidget(w);
            w->deleteLater();
        }
        auto page = new MandatoryUpdateView(HomeRules::kBuildNumber, *latest, pager_);
        page->setObjectName(QStringLiteral("mandatoryUpdatePage"));
        pager_->addWidget(page);
        pager_->setCurrentWidget(page);
        if (bar_) bar_->hide();
        return;
    }
    case HomeRules::UpdateOffer::dialog: {
        CustomDialogBoxOptions o;
        o.text = translation().newUpdate() + QStringLiteral("!\n") + translation().pressHereToUpdateYourApp();
        o.showButton = true;
        o.buttonText = translation().updateNow();
        o.onPressed = [] { VersionService::openUpdateLink(); };
        DialogService::showMessage(this, o);
        return;
    }
    }
}

}  // namespace app

#include "business_user/ui/single_business_users_page.h"
#include "widgets/shared_kit.h"
#include "widgets/screen_context.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "business_user/ui/shared/single_business_user.h"
#include "constants/app_constants.h"
#include "language/locale_controller.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "theming/app_theme.h"
#include "widgets/desktop_refresh_indicator.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace single_business_users_parts {

bool walletSortOffered(const QWidget* context) {
    auto b = currentBusiness(context);
    return b && b->enableEntityWallets == true;
}

QPushButton* chip(const QString& text, const QString& colour, bool chosen, QWidget* parent) {
    auto b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("walletFilterChip"));
    b->setProperty("selected", chosen);
    QColor wash(colour);
    wash.setAlpha(chosen ? 60 : 0);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: %2px solid %1; border-radius: 12px; padding: 3px 10px; background: %3; }")
                         .arg(colour).arg(chosen ? 2 : 1).arg(wash.name(QColor::HexArgb)));
    return b;
}

}  // namespace single_business_users_parts

using namespace single_business_users_parts;

SingleBusinessUsersPage::Json SingleBusinessUsersPage::listBody(const Params& p, const QString& sortBy,
                                                                const QString& sortDirection,
                                                                const std::optional<QString>& walletFilter,
                                                                std::optional<int64_t> businessId) {
    Json body = Json::object();
    if (p.roleSlug && !p.membershipStatus) body["role_slug"] = p.roleSlug->toStdString();
    if (p.employeeMode) body["employee_mode"] = *p.employeeMode;
    if (!p.permittedRoles.isEmpty()) {
        Json roles = Json::array();
        for (const QString& r : p.permittedRoles) roles.push_back(r.toStdString());
        body["permitted_roles"] = roles;
    }
    if (p.membershipStatus) body["membership_status"] = p.membershipStatus->toStdString();
    body["business_id"] = businessId ? Json(std::to_string(*businessId)) : Json();
    body["sort_by"] = sortBy.toStdString();
    body["sort_direction"] = sortDirection.toStdString();
    if (walletFilter) body["wallet_balance_filter"] = walletFilter->toStdString();
    return body;
}

bool SingleBusinessUsersPage::canCreateMembers(const PermissionChecker& acting) { return acting.canCreateMembers(); }

QString SingleBusinessUsersPage::sortByLabel(const QString& sortBy) {
    if (sortBy == QLatin1String("name")) return translation().name();
    if (sortBy == QLatin1String("wallet_balance")) return translation().currentWalletBalance();
    return translation().date();
}

QString SingleBusinessUsersPage::directionLabel(const QString& sortBy, const QString& direction) {
    const bool asc = direction == QLatin1String("asc");
    if (sortBy == QLatin1String("name")) return asc ? QStringLiteral("A-Z") : QStringLiteral("Z-A");
    if (sortBy == QLatin1String("wallet_balance")) return asc ? QStringLiteral("Lowest") : QStringLiteral("Highest");
    return asc ? QStringLiteral("Oldest") : QStringLiteral("Newest");
}

QString SingleBusinessUsersPage::heroTag() const {
    // A list with neither a role nor the employee flag keeps the bare prefix.
    return QStringLiteral("add_new_business_user_") +
           (p_.roleSlug ? *p_.roleSlug
                        : (p_.employeeMode ? (*p_.employeeMode ? QStringLiteral("true") : QStringLiteral("false")) : QString()));
}

QString SingleBusinessUsersPage::entityLabel() const {
    if (p_.employeeMode == true) return translation().employee();
    if (p_.roleSlug == QStringLiteral("member")) return translation().member();
    if (p_.roleSlug == QStringLiteral("customer")) return translation().customer();
    return p_.isSportsBusiness ? translation().member() : translation().customer();
}

QString SingleBusinessUsersPage::entityLabelPlural() const {
    if (p_.employeeMode == true) return translation().employees();
    if (p_.roleSlug == QStringLiteral("member")) return translation().members();
    if (p_.roleSlug == QStringLiteral("customer")) return translation().customers();
    return p_.isSportsBusiness ? translation().members() : translation().customers();
}

SingleBusinessUsersPage::SingleBusinessUsersPage(Params params, QWidget* parent) : QWidget(parent), p_(std::move(params)) {
    setObjectName(QStringLiteral("singleBusinessUsersPage"));
    refresh_ = new APIPaginateRefreshChangeListener(this);
    reset_ = new APIPaginateResetChangeListener(this);
    filter_ = new APIPaginateFilterChangeListener(this);
    const bool canAdd = canCreateMembers(MemberCardViewer::of(this).acting);

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("business_users/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(listBody(p_, sortBy_, sortDirection_, walletFilter_, currentBusinessId(this)));
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.listeners = {refresh_, reset_, filter_};
    o.emptyText = QStringLiteral("No data found");
    o.bottomLoader = [] { return new APIBottomLoader; };
    o.initialLoader = [] {
        auto w = new QWidget;
        auto column = new QVBoxLayout(w);
        column->addStretch(1);
        column->addWidget(new APIInitialLoader(w), 0, Qt::AlignHCenter);
        auto l = new QLabel(translation().loading() + QStringLiteral("..."), w);
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
        column->addStretch(1);
        return w;
    };
    QPointer<SingleBusinessUsersPage> self(this);
    o.emptyView = [self, canAdd]() -> QWidget* {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("businessUsersEmpty"));
        auto column = new QVBoxLayout(w);
        column->addStretch(1);
        auto icon = new QLabel(QStringLiteral("\U0001F465"), w);
        icon->setAlignment(Qt::AlignCenter);
        QFont f = icon->font();
        f.setPointSizeF(f.pointSizeF() * 3);
        icon->setFont(f);
        column->addWidget(icon);
        const QString plural = self ? self->entityLabelPlural() : QString();
        const QString singular = self ? self->entityLabel() : QString();
        auto text = new QLabel(translation().no() + QLatin1Char(' ') + plural.toLower() + QLatin1Char(' ') +
                                   translation().found().toLower(), w);
        text->setObjectName(QStringLiteral("businessUsersEmptyText"));
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        if (canAdd) {
            auto first = new QLabel(translation().addYourFirst() + QLatin1Char(' ') + singular, w);
            first->setAlignment(Qt::AlignCenter);
            column->addWidget(first);
            auto add = new QPushButton(QStringLiteral("\U0001F464+  ") + translation().addNew() + QLatin1Char(' ') + singular, w);
            QObject::connect(add, &QPushButton::clicked, w, [self] {
                if (self) self->openWizard();
            });
            column->addWidget(add, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
        return w;
    };
    o.onLoaded = [](const APIPaginationLoaded& state) {
        qDebug().noquote() << QStringLiteral("Loaded %1 items, page %2").arg(state.data.size()).arg(state.page);
    };
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto member = BusinessUser::fromJson(items.at(index), &why);
        if (!self) return new QWidget;
        if (!member) return unreadableRow(QStringLiteral("This member could not be read"), why);
        auto shared = std::make_shared<const BusinessUser>(std::move(*member));
        SingleBusinessUser::Options c;
        c.viewer = MemberCardViewer::of(self);
        c.showActionButtons = !self->p_.selectionMode;
        if (self->p_.selectionMode) {
            c.onTap = [self, shared] {
                if (self) emit self->memberPicked(shared);
            };
        } else if (!c.viewer->acting.isDirector()) {
            c.onChangeRole = [self, shared] {
                if (self) self->changeRole(shared);
            };
            c.onRemove = [self, shared] {
                if (self) self->deleteUserFromBusiness(*shared);
            };
        }
        return new SingleBusinessUser(shared, c, self);
    };
    list_ = new PaginateLaravel(o);

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    sortRow_ = new QWidget(this);
    sortRow_->setObjectName(QStringLiteral("businessUsersSortRow"));
    column->addWidget(sortRow_);
    buildSortRow();
    column->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->doIt();
        finished();
    }), 1);
    if (canAdd) {
        auto bottom = new QHBoxLayout;
        bottom->setContentsMargins(12, 6, 12, 12);
        bottom->addStretch(1);
        add_ = new QPushButton(QStringLiteral("+  ") + translation().addNew() + QLatin1Char(' ') + entityLabel(), this);
        add_->setObjectName(QStringLiteral("addNewBusinessUser"));
        add_->setProperty("heroTag", heroTag());
        add_->setMinimumHeight(44);
        add_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 22px; padding: 8px 18px; font-weight: 600; }")
                                .arg(AppTheme::brandGreen().name()));
        connect(add_, &QPushButton::clicked, this, &SingleBusinessUsersPage::openWizard);
        bottom->addWidget(add_);
        column->addLayout(bottom);
    }
}

void SingleBusinessUsersPage::buildSortRow() {
    delete sortRow_->layout();
    for (QWidget* w : sortRow_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) w->deleteLater();
    auto row = new QHBoxLayout(sortRow_);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("\u21C5"), sortRow_));
    auto sort = new QToolButton(sortRow_);
    sort->setObjectName(QStringLiteral("businessUsersSortBy"));
    sort->setText(sortByLabel(sortBy_) + QStringLiteral(" \u25BE"));
    sort->setPopupMode(QToolButton::InstantPopup);
    auto menu = new QMenu(sort);
    QList<QPair<QString, QString>> choices{{translation().date(), QStringLiteral("created_at")},
                                           {translation().name(), QStringLiteral("name")}};
    if (walletSortOffered(this)) choices.append({translation().currentWalletBalance(), QStringLiteral("wallet_balance")});
    for (const auto& [text, value] : choices) {
        QAction* a = menu->addAction(text);
        a->setCheckable(true);
        a->setChecked(value == sortBy_);
        a->setData(value);
        const QString v = value;
        connect(a, &QAction::triggered, this, [this, v] { setSortBy(v); });
    }
    sort->setMenu(menu);
    row->addWidget(sort);
    auto direction = new QPushButton((sortDirection_ == QLatin1String("asc") ? QStringLiteral("\u2191 ") : QStringLiteral("\u2193 ")) +
                                         directionLabel(sortBy_, sortDirection_), sortRow_);
    direction->setObjectName(QStringLiteral("businessUsersDirection"));
    direction->setFlat(true);
    connect(direction, &QPushButton::clicked, this, &SingleBusinessUsersPage::toggleDirection);
    row->addWidget(direction);
    if (sortBy_ == QLatin1String("wallet_balance")) {
        const QList<std::tuple<QString, std::optional<QString>, QString>> chips{
            {QStringLiteral("All"), std::nullopt, QStringLiteral("#424242")},
            {QStringLiteral("Positive"), QStringLiteral("positive"), QStringLiteral("#2E7D32")},
            {QStringLiteral("Negative"), QStringLiteral("negative"), QStringLiteral("#D32F2F")}};
        for (const auto& [text, value, colour] : chips) {
            auto c = chip(text, colour, walletFilter_ == value, sortRow_);
            const auto v = value;
            connect(c, &QPushButton::clicked, this, [this, v] { setWalletBalanceFilter(v); });
            row->addWidget(c);
        }
    }
    if (p_.membershipStatus) {
        const QString& s = *p_.membershipStatus;
        QString text = s, colour = QStringLiteral("#757575");
        if (s == QLatin1String("expired")) text = translation().expired(), colour = QStringLiteral("#D32F2F");
        else if (s == QLatin1String("about_to_expire")) text = translation().aboutToExpire(), colour = QStringLiteral("#EF6C00");
        else if (s == QLatin1String("partial_annual_sub")) text = translation().partialAnnualSub(), colour = QStringLiteral("#FFB300");
        else if (s == QLatin1String("active")) text = translation().active(), colour = QStringLiteral("#2E7D32");
        auto badge = new QLabel(text, sortRow_);
        badge->setObjectName(QStringLiteral("membershipFilterBadge"));
        QColor wash(colour);
        wash.setAlpha(40);
        badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; border-radius: 10px; padding: 2px 8px; }")
                                 .arg(colour, wash.name(QColor::HexArgb)));
        row->addWidget(badge);
    }
    row->addStretch(1);
}

void SingleBusinessUsersPage::reload() {
    buildSortRow();
    list_->setExtraParams(listBody(p_, sortBy_, sortDirection_, walletFilter_, currentBusinessId(this)));
}

void SingleBusinessUsersPage::setSortBy(const QString& sortBy) {
    sortBy_ = sortBy;
    if (sortBy != QLatin1String("wallet_balance")) walletFilter_.reset();
    reload();
}

void SingleBusinessUsersPage::toggleDirection() {
    sortDirection_ = sortDirection_ == QLatin1String("asc") ? QStringLiteral("desc") : QStringLiteral("asc");
    reload();
}

void SingleBusinessUsersPage::setWalletBalanceFilter(const std::optional<QString>& filter) {
    walletFilter_ = filter;
    reload();
}

void SingleBusinessUsersPage::doIt() { refresh_->setRefreshed(true); }

void SingleBusinessUsersPage::openWizard() {
    QPointer<SingleBusinessUsersPage> self(this);
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().addNew() + QLatin1Char(' ') + entityLabel());
    NavigationService::push(this, PageFactory::create(pages::kAddNewBusinessUserView, args), [self](const QVariant& r) {
        if (self && r.toBool()) self->doIt();
    });
}

void SingleBusinessUsersPage::changeRole(std::shared_ptr<const BusinessUser> member) {
    QPointer<SingleBusinessUsersPage> self(this);
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Change Role"));
    args.insert(QStringLiteral("member"), QVariant::fromValue(member));
    NavigationService::push(this, PageFactory::create(pages::kEditUserRoleView, args), [self](const QVariant& r) {
        if (self && r.toBool()) self->doIt();
    });
}

void SingleBusinessUsersPage::deleteUserFromBusiness(const BusinessUser& member) {
    // Removal is the manager's, whoever reached this.
    if (!MemberCardViewer::of(this).acting.isManager()) {
        CommunicationServices::showErrorToast(QStringLiteral("Delete failed"));
        return;
    }
    const auto business = currentBusinessId(this);
    Json body = Json::object();
    body["business_id"] = business ? Json(std::to_string(*business)) : Json();
    body["business_type"] = constants::kAppMode.toStdString();
    body["business_user_id"] = member.id ? Json(std::to_string(*member.id)) : Json();
    QPointer<SingleBusinessUsersPage> self(this);
    ApiService(this).post(QStringLiteral("business_users/delete"), body, [self](const ApiResponse& r) {
        if (!r.deleted()) {
            CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Delete failed")));
            return;
        }
        if (self) self->doIt();
        CommunicationServices::showSuccessToast(QStringLiteral("Deleted"));
    });
}

}  // namespace app

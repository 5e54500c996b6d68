#include "business_user/ui/user_role_selection_view.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "language/locale_controller.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/app_theme.h"
#include "users/user_role.h"
#include "widgets/back_bar.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

namespace user_role_selection_parts {

class RoleRow : public QFrame {
public:
    RoleRow(std::shared_ptr<const UserRole> role, std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("userRoleRow"));
        setFrameShape(QFrame::StyledPanel);
        setCursor(Qt::PointingHandCursor);
        auto row = new QHBoxLayout(this);
        auto badge = new QLabel(QStringLiteral("\U0001F6E1"), this);
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        QColor wash = AppTheme::brandGreen();
        wash.setAlpha(40);
        badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 20px; }").arg(wash.name(QColor::HexArgb)));
        row->addWidget(badge);
        auto column = new QVBoxLayout;
        auto name = new QLabel(role->name && !role->name->isEmpty() ? *role->name : QStringLiteral("Role"), this);
        name->setObjectName(QStringLiteral("userRoleName"));
        QFont f = name->font();
        f.setBold(true);
        name->setFont(f);
        column->addWidget(name);
        column->addWidget(new QLabel(QStringLiteral("Tap to select this role"), this));
        row->addLayout(column, 1);
        row->addWidget(new QLabel(QStringLiteral("\u203A"), this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QFrame::mouseReleaseEvent(e);
        if (rect().contains(e->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace user_role_selection_parts

UserRoleSelectionView::UserRoleSelectionView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("userRoleSelectionView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Select User Role");
    column->addWidget(new BackBar(bar, this));
    auto info = new QLabel(QStringLiteral("\u2139  Choose a permission level for the new team member. Each role has different access levels."), this);
    info->setObjectName(QStringLiteral("userRoleInfo"));
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("QLabel { background: #E3F2FD; border-radius: 8px; padding: 10px; margin: 8px 12px; }"));
    column->addWidget(info);

    EntityManagement* entities = entitiesOf(this);
    auto business = entities ? entities->getCurrentBusiness() : nullptr;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["main_business_type_id"] = business && business->mainBusinessTypeId
                                          ? nlohmann::ordered_json(std::to_string(*business->mainBusinessTypeId))
                                          : nlohmann::ordered_json();
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("business_users/get_all_user_roles"));
    o.httpMethod = HttpMethod::get;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(params);
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.emptyText = QStringLiteral("No roles found");
    o.bottomLoader = [] { return new APIBottomLoader; };
    o.initialLoader = [] {
        auto w = new QWidget;
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        c->addWidget(new APIInitialLoader(w), 0, Qt::AlignHCenter);
        auto l = new QLabel(translation().loading() + QStringLiteral("..."), w);
        l->setAlignment(Qt::AlignCenter);
        c->addWidget(l);
        c->addStretch(1);
        return w;
    };
    o.onLoaded = [](const APIPaginationLoaded& state) {
        qDebug().noquote() << QStringLiteral("Loaded %1 items, page %2").arg(state.data.size()).arg(state.page);
    };
    QPointer<UserRoleSelectionView> self(this);
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto role = UserRole::fromJson(items.at(index), &why);
        if (!role) return unreadableRow(QStringLiteral("This role could not be read"), why);
        auto shared = std::make_shared<const UserRole>(std::move(*role));
        return new user_role_selection_parts::RoleRow(shared, [self, shared] {
            if (self) NavigationService::pop(self, QVariant::fromValue(shared));
        });
    };
    list_ = new PaginateLaravel(o);
    column->addWidget(list_, 1);
    auto tip = new QLabel(QStringLiteral("Pro tip: Choose a role that gives the minimum privileges needed for the user's job function"), this);
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignCenter);
    tip->setStyleSheet(QStringLiteral("QLabel { color: #757575; font-style: italic; font-size: 9pt; padding: 8px; }"));
    column->addWidget(tip);
}

}  // namespace app

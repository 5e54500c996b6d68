#include "paginate_laravel.h"

#include "api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "api_pagination_model.h"
#include "auth/auth_service.h"
#include "auth/ui/shared/auth_ui.h"
#include "pagination/scroll_controller.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"

#include <nlohmann/json.hpp>

#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

void PaginateLaravel::Options::setExtraParams(const Json& params) {
    extraParams = std::make_shared<const Json>(params.is_object() ? params : Json::object());
}

QString PaginateLaravel::listUrl(const QString& path) { return AppSettings::current().apiBaseUrl + path; }

APIPaginationCubit::Headers PaginateLaravel::apiHeaders() { return ApiService::getHeaders(); }

PaginateLaravel::PaginateLaravel(Options options, QWidget* parent)
    : QWidget(parent), o_(std::move(options)), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("paginateLaravel"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (!o_.initialLoader) o_.initialLoader = [] { return new APIInitialLoader; };
    if (!o_.bottomLoader) o_.bottomLoader = [] { return new APIBottomLoader; };

    APIPaginationCubit::Params p;
    p.perPage = o_.perPage;
    p.url = o_.url;
    p.httpMethod = o_.httpMethod;
    p.extraParams = o_.extraParams;
    p.headers = o_.headers;
    p.dataKey = o_.dataKey;
    p.metaKey = o_.metaKey;
    cubit_ = new APIPaginationCubit(std::move(p), this);
    connect(cubit_, &APIPaginationCubit::stateChanged, this, &PaginateLaravel::onState);

    for (APIPaginateChangeListener* l : o_.listeners) {
        if (!l) continue;
        connect(l, &APIPaginateChangeListener::changed, this, [this, l] {
            auto refresh = qobject_cast<APIPaginateRefreshChangeListener*>(l);
            if (refresh && refresh->refreshed()) cubit_->resetAndRefresh();
        });
    }
    scroll_ = o_.scrollController;
    if (o_.scrollController && o_.loadingBehavior == LoadingBehavior::automatic) {
        connect(o_.scrollController, &ScrollController::positionChanged, this, [this] {
            ScrollController* c = o_.scrollController;
            if (c->pixels() >= 0.9 * c->maxScrollExtent() && !busy_) loadMore();
        });
    }
    onState();
    cubit_->fetchItems(false);
}

PaginateLaravel::~PaginateLaravel() {
    // The screen's controller may have gone first (a sibling made before the list).
    if (scroll_) scroll_->attach(nullptr);
}

int PaginateLaravel::cellCount() const { return cells_ && showing_ == Showing::items ? cells_->cellCount() : 0; }

void PaginateLaravel::setExtraParams(const Json& params) {
    o_.setExtraParams(params);
    cubit_->setExtraParams(params);
}

void PaginateLaravel::showView(QWidget* view, Showing showing) {
    showing_ = showing;
    if (shown_ == view) return;
    if (shown_ == cells_ && cells_) {
        // The cells' view (its header, its scroll bar) waits for the next
        // items: a reload from page 1 builds only the rows again. Its rows
        // go now, not in the frame that shows the new ones.
        layout_->removeWidget(cells_);
        cells_->hide();
        model_->update(0, false);
    } else if (shown_) {
        shown_->hide();
        shown_->deleteLater();
    }
    shown_ = view;
    layout_->addWidget(view);
    view->show();
    updateGeometry();
}

void PaginateLaravel::onState() {
    const APIPaginationState& state = cubit_->state();
    if (!std::holds_alternative<APIPaginationUnauthorizedError>(state)) signOutAsked_ = false;
    if (std::holds_alternative<APIPaginationInitial>(state)) return showView(o_.initialLoader(), Showing::initialLoader);
    if (std::holds_alternative<APIPaginationUnauthorizedError>(state)) {
        showView(o_.initialLoader(), Showing::signingOut);
        return signOutAfterFrame();
    }
    if (const auto* e = std::get_if<APIPaginationError>(&state)) {
        QPointer<APIPaginationCubit> cubit(cubit_);
        return showView(new APIErrorDisplay(e->error, [cubit] {
            if (cubit) cubit->resetAndRefresh();
        }), Showing::error);
    }
    showLoaded(std::get<APIPaginationLoaded>(state));
}

void PaginateLaravel::signOutAfterFrame() {
    if (signOutAsked_) return;
    signOutAsked_ = true;
    // After the loader has been drawn; a sign-out the person did not choose
    // keeps what waits for upload.
    QPointer<PaginateLaravel> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        AuthService().signOut(entitiesOf(self), AuthService::SignOutScope::keepUnsyncedWork);
    });
}

void PaginateLaravel::showLoaded(const APIPaginationLoaded& state) {
    if (o_.onLoaded) o_.onLoaded(state);
    if (state.data.isEmpty()) {
        return showView(o_.emptyView ? o_.emptyView() : new APINoDataFound(o_.emptyText), Showing::empty);
    }
    if (o_.builderType == APIPaginateBuilderType::stackView) {
        auto holder = new QWidget;
        holder->setObjectName(QStringLiteral("stackView"));
        auto column = new QVBoxLayout(holder);
        column->setContentsMargins(o_.insets);
        if (o_.header) column->addWidget(o_.header());
        auto stackHost = new QWidget(holder);
        auto stack = new QStackedLayout(stackHost);
        stack->setStackingMode(QStackedLayout::StackAll);
        for (int i = 0; i < state.data.size(); ++i) {
            QWidget* item = o_.itemBuilder ? o_.itemBuilder(state.data, i) : new QWidget;
            stack->addWidget(item);
        }
        column->addWidget(stackHost, 1);
        return showView(holder, Showing::items);
    }

    const bool trailing = !state.hasReachedMax;
    if (!cells_) {
        model_ = new APIPaginationModel(o_.builderType == APIPaginateBuilderType::listView, this);
        auto view = new LazyCellView(model_, [this](int row) { return buildCell(row); });
        model_->setParent(view);
        view->setLayoutKind(o_.builderType == APIPaginateBuilderType::gridView   ? LazyCellView::Layout::grid
                            : o_.builderType == APIPaginateBuilderType::pageView ? LazyCellView::Layout::page
                                                                                 : LazyCellView::Layout::list);
        view->setOrientation(o_.scrollDirection);
        view->setGridDelegate(o_.gridDelegate);
        view->setInsets(o_.insets);
        if (o_.header && o_.builderType != APIPaginateBuilderType::pageView) view->setHeader(o_.header());
        view->setShrinkWrap(o_.shrinkWrap);
        view->setScrollable(o_.physics != ScrollPhysics::neverScrollable);
        if (o_.scrollController) o_.scrollController->attach(view->mainScrollBar());
        if (o_.builderType == APIPaginateBuilderType::pageView && o_.loadingBehavior == LoadingBehavior::automatic) {
            connect(view, &LazyCellView::pageChanged, this, [this](int index) {
                const auto* loaded = std::get_if<APIPaginationLoaded>(&cubit_->state());
                if (loaded && !loaded->hasReachedMax && index >= loaded->data.size() - 3 && !busy_) loadMore();
            });
        }
        cells_ = view;
        trailingError_.clear();
        showView(view, Showing::items);
    } else if (shown_ != cells_) {
        // Back to items after a reload: from the top, without an old error.
        trailingError_.clear();
        cells_->jumpTo(0);
        showView(cells_, Showing::items);
    }
    showing_ = Showing::items;
    const bool errorChanged = trailingError_ != state.loadMoreError;
    trailingError_ = state.loadMoreError;
    model_->update(state.data.size(), trailing);
    if (errorChanged) model_->refreshTrailing();
}

QWidget* PaginateLaravel::buildCell(int row) {
    switch (model_->kindOf(row)) {
    case APIPaginationModel::CellKind::separator: return new APIEmptySeparator;
    case APIPaginationModel::CellKind::trailing: return buildTrailing();
    case APIPaginationModel::CellKind::item: break;
    }
    const auto* loaded = std::get_if<APIPaginationLoaded>(&cubit_->state());
    const int index = model_->itemIndexOf(row);
    if (!loaded || !o_.itemBuilder || index >= loaded->data.size()) return new QWidget;
    return o_.itemBuilder(loaded->data, index);
}

QWidget* PaginateLaravel::buildTrailing() {
    QWidget* cell = nullptr;
    if (!trailingError_.isEmpty()) {
        // The items stay; the failed page can be asked for again.
        cell = new APIErrorDisplay(trailingError_, [this] { loadMore(); }, true);
    } else if (o_.loadingBehavior == LoadingBehavior::manual) {
        cell = new APILoadMoreButton([this] { loadMore(); }, busy_);
    } else {
        cell = o_.bottomLoader();
        // Seeing the end asks for the next page (the page view turns instead).
        if (o_.builderType != APIPaginateBuilderType::pageView && !busy_)
            QTimer::singleShot(0, this, [this] {
                if (!busy_) loadMore();
            });
    }
    trailing_ = cell;
    return cell;
}

void PaginateLaravel::loadMore() {
    if (busy_) return;
    busy_ = true;
    if (auto button = qobject_cast<APILoadMoreButton*>(trailing_)) button->setBusy(true);
    QPointer<PaginateLaravel> self(this);
    cubit_->fetchItems(true, [self] {
        if (!self) return;
        self->busy_ = false;
        if (auto button = qobject_cast<APILoadMoreButton*>(self->trailing_)) button->setBusy(false);
    });
}

}  // namespace app

/*
 * Shows one business's listings from either of two sources: pages fetched from the back end
 * through a pagination cubit, or prices saved on this device and read window by window.
 * chooseSource picks one, and a change of connectivity or of the saved prices can pick again. Both
 * fill the same model, and show() switches between the spinner, the list and a temporary view for
 * errors or emptiness. Presses come back from the delegate as a row and an action, which trigger()
 * checks against the person's rights before acting. Deleting and editing do not touch the rows
 * directly; they ask the owner to refresh.
 */
#include "business_price/ui/shared/single_business_prices_page.h"

#include "services_and_utils/money_text.h"
#include "auth/auth_service.h"
#include "business_price/business_price.h"
#include "business_price/services/business_price_service.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/text_service.h"
#include "business_price/ui/shared/business_prices_model.h"
#include "business_price/ui/shared/listing_actions.h"
#include "widgets/listing_context.h"
#include "business_price/ui/shared/listing_grid_view.h"
#include "business_price/ui/shared/listing_tile_delegate.h"
#include "business_price/ui/shared/listings_empty_state.h"
#include "language/locale_controller.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "offline/widgets/saved_prices_offer.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/api_pagination_cubit.h"
#include "pagination/ui/paginate_laravel.h"
#include "products/ui/shared/product_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/record_reader.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/widget_colors.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace app {
namespace listing_grid_parts {

// Built once and kept in the stack for the life of the page, unlike the error and empty views,
// which show() throws away.
QWidget* loadingView(QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("listingsLoading"));
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    column->addWidget(new CircularSpinner(32, 3, widgets::brandGreen(), w), 0, Qt::AlignHCenter);
    auto text = new QLabel(translation().loading(), w);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
    return w;
}

}  // namespace listing_grid_parts

SingleBusinessPricesPage::SingleBusinessPricesPage(Settings settings, QWidget* parent)
    : QWidget(parent), s_(std::move(settings)), model_(new BusinessPricesModel(this)) {
    setObjectName(QStringLiteral("singleBusinessPricesPage"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedLayout;
    column->addLayout(stack_);
    loading_ = listing_grid_parts::loadingView(this);
    stack_->addWidget(loading_);

    view_ = new ListingGridView(nullptr);
    view_->setObjectName(QStringLiteral("listingsView"));
    view_->setModel(model_);
    // The row is ignored: rights are the same for the whole list, and the delegate adds what
    // differs from row to row.
    delegate_ = new ListingTileDelegate(model_, [this](int) { return baseLook(); }, view_);
    view_->setItemDelegate(delegate_);
    // Within two screens of the end, the next offline window is read in time.
    auto nearEnd = [this] {
        // With a viewport 800 high, reading starts once the bar is within 1600 of its end.
        const QScrollBar* bar = view_->verticalScrollBar();
        if (bar->value() >= bar->maximum() - 2 * std::max(1, view_->viewport()->height())) loadOfflineWindow();
    };
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, nearEnd);
    // The range signal covers a first window too short to scroll, where the value would not
    // change. It is queued so that the view finishes its layout before more rows are added.
    connect(view_->verticalScrollBar(), &QScrollBar::rangeChanged, this, nearEnd, Qt::QueuedConnection);
    // Needs the delegate and the view, and must come before chooseSource so that the first rows
    // are measured in the right layout.
    setGrid(s_.grid, s_.columns);
    connect(delegate_, &ListingTileDelegate::actionTriggered, this, &SingleBusinessPricesPage::trigger);
    listHost_ = new DesktopRefreshIndicator(view_, [this](std::function<void()> finished) {
        // With a notifier the refresh goes through its flag, and the handler connected below does
        // the reload. The indicator is told it is finished at once, without waiting for the
        // answer; loading shows in the page itself.
        if (offline_) loadOffline();
        else if (s_.refreshNotifier) s_.refreshNotifier->setRefreshed(true);
        else reload();
        finished();
    });
    stack_->addWidget(listHost_);

    if (s_.sellingMode) model_->followCart(ListingContext::of(parent ? parent : this).cart);
    if (s_.refreshNotifier)
        connect(s_.refreshNotifier, &APIPaginateChangeListener::changed, this, [this] {
            if (s_.refreshNotifier->refreshed()) reload();
        });
    auto rechoose = [this] {
        // Acts when the source really changes. Both signals can come without that, and choosing
        // again would throw away the loaded pages.
        if (OfflineService::instance().readsSavedData(ListingContext::of(this).businessId()) != offline_) chooseSource();
    };
    connect(&ConnectivityService::instance(), &ConnectivityService::onlineStatusChanged, this, rechoose);
    connect(&OfflineService::instance(), &OfflineService::savedPricesChanged, this, rechoose);
    chooseSource();
}

SingleBusinessPricesPage::~SingleBusinessPricesPage() = default;

// The delegate asks for this at each paint, measurement and press, so the result is cached.
// Whatever changes the settings or rights used here must clear baseReady_, as setGrid does. The
// two layouts differ: a director who may sell keeps the sell button on tiles, but gets no action
// bar on cards and so no buttons there.
ListingLook SingleBusinessPricesPage::baseLook() const {
    if (baseReady_) return base_;
    const ListingContext ctx = ListingContext::of(this);
    ListingLook l;
    l.management = s_.managementMode;
    l.restaurant = ctx.isRestaurant();
    l.businessCurrency = MoneyText::currencyOf(ctx.business());
    const bool director = ctx.isDirector();
    if (s_.grid) {
        l.sell = ctx.canSell();
        l.stockIn = !director;  // with the listing's own stock settings, below
        l.edit = !director;
        l.remove = !director;
    } else {
        l.showTick = !s_.managementMode;
        l.actionBar = s_.managementMode && !director;
        l.sell = l.actionBar && ctx.canSell() && !ctx.isProcurement();
        l.stockIn = l.actionBar;
        l.edit = l.actionBar;
        l.remove = l.actionBar;
    }
    base_ = l;
    baseReady_ = true;
    return l;
}

ListingLook SingleBusinessPricesPage::lookAt(int row) const { return delegate_->lookAt(row); }

void SingleBusinessPricesPage::setGrid(bool grid, int columns) {
    s_.grid = grid;
    s_.columns = columns;
    // The rights are worked out differently for tiles and cards, so the cached look no longer
    // holds.
    baseReady_ = false;
    delegate_->setGrid(grid);
    // The lower aspect makes management tiles taller: a cell 300 wide is 461 high at 0.65 and 400
    // at 0.75.
    view_->setGrid(grid, columns, s_.managementMode ? 0.65 : 0.75);
    // The delegate's sizes changed without a signal from the model, so the layout is forced here.
    view_->doItemsLayout();
    view_->viewport()->update();
}

nlohmann::ordered_json SingleBusinessPricesPage::listBody() const {
    Json body = Json::object();
    body["business_id"] = jsonOf(ListingContext::of(this).businessId());
    body["category_id"] = jsonOf(s_.categoryId);
    body["product_id"] = nullptr;
    // The sort keys are left out when unset, while product_id is sent as an explicit null.
    if (s_.sortBy) body["sort_by"] = s_.sortBy->toStdString();
    if (s_.sortDirection) body["sort_direction"] = s_.sortDirection->toStdString();
    return body;
}

void SingleBusinessPricesPage::setSort(std::optional<QString> sortBy, std::optional<QString> sortDirection) {
    if (sortBy == s_.sortBy && sortDirection == s_.sortDirection) return;
    s_.sortBy = std::move(sortBy);
    s_.sortDirection = std::move(sortDirection);
    // The request body is read when the cubit is made, so a new order needs a new cubit. Offline
    // the choice is just stored, and it takes effect at the next online start.
    if (!offline_) startOnline();
}

void SingleBusinessPricesPage::chooseSource() {
    // Set before loading starts, because the empty state, the trailing control and reload() all
    // branch on it.
    offline_ = OfflineService::instance().readsSavedData(ListingContext::of(this).businessId());
    if (offline_) {
        delete cubit_;
        cubit_ = nullptr;
        loadOffline();
    } else {
        startOnline();
    }
}

void SingleBusinessPricesPage::reload() {
    if (offline_) return loadOffline();
    // There is no cubit when startOnline stopped early to offer the saved prices; then the start
    // is made again in full.
    if (cubit_) {
        model_->clear();
        // converted_ counts the cubit's rows already handed to the model, so the two are reset
        // together. Clearing just one would skip rows or show them twice.
        converted_ = 0;
        cubit_->resetAndRefresh();
    } else {
        startOnline();
    }
}

void SingleBusinessPricesPage::startOnline() {
    delete cubit_;
    cubit_ = nullptr;
    model_->clear();
    converted_ = 0;
    // The back end gave no answer to the last request (a start during an
    // outage): a selling grid offers the prices saved here at once, not after
    // another minute; Try Again asks the back end.
    const auto businessId = ListingContext::of(this).businessId();
    if (s_.sellingMode && !askedAgain_ && businessId && ApiService::isBackEndSilent() &&
        OfflineService::instance().hasSavedPrices(*businessId)) {
        QPointer<SingleBusinessPricesPage> self(this);
        auto display = new APIErrorDisplay(TextService::noAnswerWithin(ApiService::requestTimeout().count()), [self] {
            if (!self) return;
            // Lets the new start past the check above; while the back end still counts as silent,
            // it would otherwise bring up this same view again.
            self->askedAgain_ = true;
            self->startOnline();
        });
        return show(Showing::error, withSavedPricesOffer(display));
    }
    APIPaginationCubit::Params p;
    p.url = PaginateLaravel::listUrl(QStringLiteral("business_prices/list"));
    p.httpMethod = HttpMethod::post;
    p.headers = PaginateLaravel::apiHeaders();
    p.setExtraParams(listBody());
    p.perPage = 20;
    p.dataKey = QStringLiteral("data");
    p.metaKey = QStringLiteral("meta");
    cubit_ = new APIPaginationCubit(p, this);
    // Connected before the first fetch, so no state of it is missed.
    connect(cubit_, &APIPaginationCubit::stateChanged, this, &SingleBusinessPricesPage::onCubitState);
    show(Showing::loading);
    cubit_->fetchItems();
}

// Turns the cubit's state into what the page shows. The states before the last are handled by
// returning early, because std::get at the end throws on anything but a loaded state; a new kind
// of state needs its own branch above it.
void SingleBusinessPricesPage::onCubitState() {
    if (!cubit_) return;
    const APIPaginationState& state = cubit_->state();
    if (std::holds_alternative<APIPaginationInitial>(state)) {
        model_->clear();
        converted_ = 0;
        return show(Showing::loading);
    }
    if (std::holds_alternative<APIPaginationUnauthorizedError>(state)) {
        // Several requests can be refused in a row, but the sign-out is asked for once.
        if (signOutAsked_) return;
        signOutAsked_ = true;
        // A sign-out the person did not choose keeps what waits for upload.
        QPointer<SingleBusinessPricesPage> self(this);
        // Run from the event loop, after the cubit's signal has returned, so that signing out does
        // not happen in the middle of its state change.
        QTimer::singleShot(0, this, [self] {
            if (self) AuthService().signOut(ListingContext::of(self).entity, AuthService::SignOutScope::keepUnsyncedWork);
        });
        return;
    }
    if (const auto* e = std::get_if<APIPaginationError>(&state)) {
        QPointer<APIPaginationCubit> cubit(cubit_);
        auto display = new APIErrorDisplay(e->error, [cubit] {
            if (cubit) cubit->resetAndRefresh();
        });
        // No answer at all: the listings saved here may be sold from, as the
        // selling screen offers them (the choice then holds for the others).
        if (e->noAnswer && s_.sellingMode) return show(Showing::error, withSavedPricesOffer(display));
        return show(Showing::error, display);
    }
    const auto& loaded = std::get<APIPaginationLoaded>(state);
    // Fewer rows than were already read means the list began again. With 40 converted and a state
    // of 20, the model is emptied and the 20 are read from the start.
    if (loaded.data.size() < converted_) {
        model_->clear();
        converted_ = 0;
    }
    // Each row is read once, as its page arrives; a row the reader refuses
    // keeps its place as unreadable, so every row of the answer shows.
    QList<ReadRow<BusinessPrice>> fresh;
    fresh.reserve(loaded.data.size() - converted_);
    // The state holds the rows of the pages so far, not just the newest: with 20 converted and 40
    // loaded, rows 20 to 39 are read. A state without new rows, such as a failed further page,
    // adds nothing and just renews the trailing control.
    for (int i = converted_; i < loaded.data.size(); ++i) {
        ReadRow<BusinessPrice> row;
        row.record = BusinessPrice::fromJson(loaded.data.at(i), &row.unreadable);
        // A row refused without a reason gets a general one, so that it is not left unexplained.
        if (!row.record && row.unreadable.isEmpty()) row.unreadable = AnswerReader::unreadableText();
        fresh.append(std::move(row));
    }
    converted_ = loaded.data.size();
    model_->appendRows(std::move(fresh));
    if (loaded.data.isEmpty()) return show(Showing::empty, emptyState());
    show(Showing::items);
    updateTrailing();
}

void SingleBusinessPricesPage::updateTrailing() {
    if (offline_ || !cubit_) return view_->setTrailingWidget(nullptr);
    const auto* loaded = std::get_if<APIPaginationLoaded>(&cubit_->state());
    // An error from loading more keeps the control even on the last page, since it is the way to
    // retry.
    if (!loaded || (loaded->hasReachedMax && loaded->loadMoreError.isEmpty())) return view_->setTrailingWidget(nullptr);
    QPointer<APIPaginationCubit> cubit(cubit_);
    QPointer<SingleBusinessPricesPage> self(this);
    auto more = [cubit, self] {
        if (!cubit) return;
        cubit->fetchItems(true);
        // Replaces the button just pressed with one that reflects the running load. The view
        // deletes the old one later, which is why this works from inside its own click.
        if (self) self->updateTrailing();
    };
    if (!loaded->loadMoreError.isEmpty()) view_->setTrailingWidget(new APIErrorDisplay(loaded->loadMoreError, more, true));
    else view_->setTrailingWidget(new APILoadMoreButton(more, cubit_->isLoadingMore()));
}

QWidget* SingleBusinessPricesPage::withSavedPricesOffer(QWidget* display) {
    QPushButton* offer = savedPricesOffer(nullptr, ListingContext::of(this).businessId(), {});
    // Without an offer the display goes back unwrapped, so callers can pass the result to show()
    // either way.
    if (!offer) return display;
    auto box = new QWidget;
    auto column = new QVBoxLayout(box);
    column->addWidget(display, 1);
    column->addWidget(offer, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

void SingleBusinessPricesPage::loadOffline() {
    delete cubit_;
    cubit_ = nullptr;
    view_->setTrailingWidget(nullptr);
    const auto businessId = ListingContext::of(this).businessId();
    QList<BusinessPrice> listings;
    offlineRead_ = 0;
    offlineMore_ = false;
    // A category is read whole, so offlineMore_ stays false for it. Without a category the first
    // window is read, and scrolling brings the rest.
    if (businessId && s_.categoryId) {
        listings = OfflineService::instance().getOfflineBusinessPricesByCategory(*s_.categoryId);
    } else if (businessId) {
        listings = OfflineService::instance().getOfflineBusinessPricesPage(*businessId, 0, kOfflineWindow);
        offlineRead_ = listings.size();
        // A full window suggests more behind it. If the total is an exact multiple of the window,
        // one further read comes back empty and ends it.
        offlineMore_ = listings.size() == kOfflineWindow;
    }
    model_->setListings(std::move(listings));
    if (model_->rowCount() == 0) return show(Showing::empty, emptyState());
    show(Showing::items);
}

void SingleBusinessPricesPage::loadOfflineWindow() {
    if (!offline_ || !offlineMore_ || s_.categoryId) return;
    const auto businessId = ListingContext::of(this).businessId();
    if (!businessId) return;
    QList<BusinessPrice> next = OfflineService::instance().getOfflineBusinessPricesPage(*businessId, offlineRead_, kOfflineWindow);
    // The offset and the flag are updated before the rows are moved into the model: afterwards
    // next can no longer be counted, and the growing list can bring the scroll handler back here.
    offlineRead_ += next.size();
    offlineMore_ = next.size() == kOfflineWindow;
    if (!next.isEmpty()) model_->appendListings(std::move(next));
}

// A given view replaces the previous temporary one and becomes the current page; the stack takes
// it as its child. Without a view, the kept spinner or list comes forward.
void SingleBusinessPricesPage::show(Showing showing, QWidget* view) {
    showing_ = showing;
    if (other_) {
        stack_->removeWidget(other_);
        // Deleted later because show() is often reached from a button inside this very view, such
        // as Try Again.
        other_->deleteLater();
    }
    if (view) {
        other_ = view;
        stack_->addWidget(view);
        stack_->setCurrentWidget(view);
        return;
    }
    stack_->setCurrentWidget(showing == Showing::loading ? loading_ : listHost_);
}

QWidget* SingleBusinessPricesPage::emptyState() {
    std::function<void()> add;
    // Offline the button stays but answers with a warning; online a director gets no button at
    // all.
    if (offline_) add = [] { CommunicationServices::showWarningToast(QStringLiteral("This feature is not available offline")); };
    else if (!ListingContext::of(this).isDirector()) add = [this] { addFromEmptyState(); };
    return new ListingsEmptyState(add);
}

void SingleBusinessPricesPage::addFromEmptyState() {
    QPointer<SingleBusinessPricesPage> self(this);
    ProductService().addNewProduct(this, std::nullopt, [self](std::optional<bool> saved) {
        // The answer may come after the page has closed, and closing the form without saving
        // counts as not saved.
        if (self && saved.value_or(false) && self->s_.refreshCallback) self->s_.refreshCallback();
    });
}

void SingleBusinessPricesPage::trigger(int row, ListingAction action) {
    // The range is checked first, since the other two look the row up. Rows being deleted or
    // unreadable take no actions.
    if (row < 0 || row >= model_->rowCount() || model_->isDeleting(row) || model_->isUnreadable(row)) return;
    // A copy, because dialogs opened below can outlast the row when the model is reloaded
    // meanwhile.
    const auto listing = std::make_shared<const BusinessPrice>(model_->listingAt(row));
    QPointer<SingleBusinessPricesPage> self(this);
    auto refresh = [self] {
        if (self && self->s_.refreshCallback) self->s_.refreshCallback();
    };
    // Rights are checked again here rather than taken from the press, so an action the look does
    // not allow is dropped.
    const ListingLook look = lookAt(row);
    switch (action) {
    case ListingAction::tap:
        if (s_.onTap) s_.onTap(listing);
        else ListingActions::openDetails(this, listing);
        break;
    case ListingAction::tick:
        // The box answers a click as its owner answers a tap.
        if (s_.onTap) s_.onTap(listing);
        break;
    case ListingAction::sell:
        if (!look.sell) return;
        // A tile sells the listing directly, while a card goes through the choice of bundles.
        if (s_.grid) ListingActions::sell(this, listing);
        else ListingActions::sellWithBundleChoice(this, listing);
        break;
    case ListingAction::stockIn:
        if (look.stockIn) ListingActions::stockIn(this, listing, refresh);
        break;
    case ListingAction::edit:
        if (look.edit) ListingActions::edit(this, listing, refresh);
        break;
    case ListingAction::remove:
        if (!look.remove) return;
        // The id is kept rather than the row: while the question is open the list may reload and
        // rows may move. If the listing is gone by then, rowOf gives a negative number and nothing
        // is deleted.
        ListingActions::confirmDelete(this, [self, id = listing->id] {
            if (!self || !id) return;
            const int at = self->model_->rowOf(*id);
            if (at >= 0) self->deleteListing(at);
        });
        break;
    default: break;
    }
}

// Needs a valid, readable row. The id is copied first, as the answer comes later and the row may
// have moved by then.
void SingleBusinessPricesPage::deleteListing(int row) {
    const auto id = model_->listingAt(row).id;
    const bool card = !s_.grid;
    // Cards show the mark, which also blocks further actions on the row in trigger(); tiles are
    // not marked.
    if (card && id) model_->setDeleting(*id, true);
    QPointer<SingleBusinessPricesPage> self(this);
    BusinessPriceService::deletePriceAnswered(this, id, ListingContext::of(this).businessId(), [self, id, card](const ApiResponse& r) {
        if (!self) return;
        if (!r.deleted()) {
            // A failed delete takes the mark off so the card can be used again. On success the
            // mark stays, and the row goes when the owner's refresh reloads the list.
            if (card && id) self->model_->setDeleting(*id, false);
            CommunicationServices::showErrorToast(r.messageToShow(translation().errorDeletingPrice()));
            return;
        }
        if (self->s_.refreshCallback) self->s_.refreshCallback();
        CommunicationServices::showSuccessToast(translation().successfullyDeletedPrice());
    });
}

}  // namespace app

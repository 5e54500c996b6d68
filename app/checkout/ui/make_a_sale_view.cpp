/*
 * Chooses what the selling page shows: a no-permission state, the minimal till, a loading screen,
 * the category layout or an error with Retry. rebuild() runs the checks in order, and show() swaps
 * the single visible child. Categories come from the local store or the back end, and both routes
 * in rebuild() end in the arrive closure, which picks the layout or the error. The error state can
 * lead on to useSavedPrices() or to another rebuild().
 */
#include "checkout/ui/make_a_sale_view.h"

#include "services_and_utils/support/api_service.h"

#include "business/business.h"
#include "categories/category.h"
#include "checkout/ui/actual_make_a_sale_view.h"
#include "checkout/ui/minimal_sales_page_view.h"
#include "checkout/ui/selling_support.h"
#include "l10n/app_localizations.h"
#include "lan/lan_api_interceptor.h"
#include "language/locale_controller.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "offline/widgets/saved_prices_offer.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {
using namespace app::widgets;

MakeASaleView::MakeASaleView(bool openedAsPage, bool kiosk, QWidget* parent)
    : QWidget(parent), openedAsPage_(openedAsPage), kiosk_(kiosk), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("makeASaleView"));
    rebuild();
}

// The choice to sell from saved prices is kept in the shared OfflineService, not in the view, so
// it is dropped here to end with the page.
MakeASaleView::~MakeASaleView() { OfflineService::instance().dropSavedPrices(); }

// Makes w the only page in the stack. The old page goes through deleteLater(), because the call
// can come from a button on that very page: a click on Retry runs rebuild(), which replaces the
// error state the button sits in.
void MakeASaleView::show(Showing s, QWidget* w) {
    showing_ = s;
    if (shown_) {
        stack_->removeWidget(shown_);
        shown_->deleteLater();
    }
    shown_ = w;
    stack_->addWidget(w);
    stack_->setCurrentWidget(w);
}

// The first check that applies decides, so their order is the priority: permission, then the
// business's till setting, then what is stored locally, and a request to the back end last.
void MakeASaleView::rebuild() {
    const int generation = ++generation_;
    const SellingContext c = SellingContext::of(this);
    if (!c.canMakeSale()) return show(Showing::noPermission, buildNoPermissionState());
    const auto business = c.business();
    if (business && business->useQbStyleSalesPage)
        // The kiosk flag goes on so a self-serving customer gets the kiosk's checkout.
        return show(Showing::till, new MinimalSalesPageView(openedAsPage_, kiosk_));
    // Shown before any source of categories is tried. A local result replaces it within the same
    // call, so it stays up only while a request is under way.
    auto loading = new LoadingWidget(Qt::white);
    loading->setAutoFillBackground(true);
    loading->setStyleSheet(QStringLiteral("background: %1;").arg(brandGreen().name()));
    show(Showing::loading, loading);

    QPointer<MakeASaleView> self(this);
    // A missing list gives the error state, while a list that is present but empty still opens the
    // layout. An answer from an earlier attempt is ignored: a load started as generation 1 finds
    // generation_ at 2 after another rebuild.
    auto arrive = [self, generation](const std::optional<QList<Category>>& list, bool noAnswer) {
        if (!self || generation != self->generation_) return;
        if (!list) return self->show(Showing::error, self->buildErrorState(noAnswer));
        self->show(Showing::layout, new ActualMakeASaleView(*list, self->openedAsPage_, self->kiosk_));
    };
    const auto businessId = c.businessId();
    const ConnectivityService& net = ConnectivityService::instance();
    // A LAN connection counts as a connection here, so the cache is used at this point only when
    // there is neither. An empty cache falls through to the checks below instead of opening a
    // layout without categories.
    if (!net.isOnline() && !net.isLanConnected() && businessId) {
        const QList<Category> cached = OfflineService::instance().getOfflineCategories(*businessId);
        if (!cached.isEmpty()) return arrive(cached, false);
    }
    // The person already chose to sell from what is saved here.
    if (businessId && OfflineService::instance().sellsFromSavedPrices(*businessId))
        return arrive(OfflineService::instance().getOfflineCategories(*businessId), false);
    // The back end gave no answer to the last request (and no serving till
    // stands in for it): the saved prices are offered at once (Retry asks it
    // again), not after another minute.
    if (!retried_ && businessId && LanApiInterceptor::instance().mode() == LanApiMode::cloud &&
        ApiService::isBackEndSilent() &&
        OfflineService::instance().hasSavedPrices(*businessId))
        return arrive(std::nullopt, true);
    Category::getMyCategories(this, businessId,
                              [arrive](const Category::MyCategories& r) { arrive(r.categories, r.noAnswer); });
}

// Opens the layout straight from the local store, even if no categories are found there. Without a
// business id the error state stays on show.
void MakeASaleView::useSavedPrices() {
    const auto businessId = SellingContext::of(this).businessId();
    if (!businessId) return;
    const QList<Category> cached = OfflineService::instance().getOfflineCategories(*businessId);
    ++generation_;  // a load still under way is not wanted any more
    show(Showing::layout, new ActualMakeASaleView(cached, openedAsPage_, kiosk_));
}

// The back bar and the back button both leave the page, so they are added only when the view was
// opened as one.
QWidget* MakeASaleView::buildNoPermissionState() {
    const AppLocalizations& t = translation();
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("noPermissionState"));
    auto column = new QVBoxLayout(w);
    if (openedAsPage_) {
        BackBar::Options o;
        o.title = t.makeASale();
        column->addWidget(new BackBar(o, w));
    }
    column->addStretch(1);
    auto badge = new QLabel(w);
    badge->setPixmap(icons::pixmap(icons::Glyph::Lock, warningOrange(), 56));
    badge->setAlignment(Qt::AlignCenter);
    column->addWidget(badge);
    auto title = new QLabel(QStringLiteral("Access Denied"), w);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    column->addWidget(title);
    auto text = new QLabel(QStringLiteral("You don't have permission to make sales. Contact your manager if you believe this is an error."), w);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    if (openedAsPage_) {
        auto back = new QPushButton(icons::icon(icons::Glyph::Back, Qt::white, 18), t.goBack(), w);
        back->setObjectName(QStringLiteral("goBackButton"));
        back->setProperty("primary", true);
        connect(back, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
        column->addWidget(back, 0, Qt::AlignCenter);
    }
    column->addStretch(2);
    return w;
}

// noAnswer separates a silent back end from one that answered with a failure. Only silence can
// bring the offer of saved prices; Retry is there in both cases.
QWidget* MakeASaleView::buildErrorState(bool noAnswer) {
    const AppLocalizations& t = translation();
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("errorState"));
    auto column = new QVBoxLayout(w);
    if (openedAsPage_) {
        BackBar::Options o;
        o.title = t.makeASale();
        column->addWidget(new BackBar(o, w));
    }
    column->addStretch(1);
    auto badge = new QLabel(w);
    badge->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, errorRed(), 56));
    badge->setAlignment(Qt::AlignCenter);
    column->addWidget(badge);
    auto title = new QLabel(t.errorLoadingYourPrices(), w);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    column->addWidget(title);
    auto text = new QLabel(t.pleaseCheckYourConnectionAndTryAgain(), w);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The server did not answer at all, but this computer holds the shop's
    // listings: the person may sell from them (the offline road).
    if (noAnswer) {
        QPointer<MakeASaleView> self(this);
        // The offer can be null, and Retry then stands alone.
        if (QPushButton* saved = savedPricesOffer(w, SellingContext::of(this).businessId(), [self] {
                if (self) self->useSavedPrices();
            }))
            buttons->addWidget(saved);
    }
    auto retry = new QPushButton(icons::icon(icons::Glyph::Refresh, Qt::white, 18), t.retry(), w);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setProperty("primary", true);
    // Both steps must come before rebuild(). With the saved-prices choice still set it would
    // return the stored categories, and with retried_ false a silent back end could bring this
    // same error back without a new request.
    connect(retry, &QPushButton::clicked, this, [this] {
        OfflineService::instance().dropSavedPrices();  // the back end is asked again
        retried_ = true;
        rebuild();
    });
    buttons->addWidget(retry);
    buttons->addStretch(1);
    column->addLayout(buttons);
    if (openedAsPage_) {
        auto back = new QPushButton(icons::icon(icons::Glyph::Back, brandGreen(), 18), t.goBack(), w);
        back->setObjectName(QStringLiteral("goBackButton"));
        connect(back, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
        column->addWidget(back, 0, Qt::AlignCenter);
    }
    column->addStretch(2);
    return w;
}

}  // namespace app

/*
 * Keeps the manager's home page as one disposable body that rebuild() throws away and lays out
 * again from the current business, rights, network state and window width. Home and sports modes
 * stop in the constructor with a single fixed widget and do not reach rebuild(). In the other
 * modes the first showEvent builds the page; later a business change, a network mode switch, a
 * refresh or a crossing of the width limit redraws it. Figure sections are made anew each time,
 * while feature and module cards move from body to body through cards_. handleScan() runs beside
 * this with its own flag, scanning_.
 */
#include "manager_view.h"
#include "widgets/shared_kit.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "dashboard/ui/dashboard_kit.h"
#include "widgets/floating_buttons.h"
#include "dashboard/ui/golf_club_manager_dashboard.h"
#include "dashboard/ui/home_page_frame.h"
#include "dashboard/ui/kitchen_scan_result_page.h"
#include "dashboard/ui/shared/home_card.h"
#include "dashboard/ui/shared/request_watcher.h"
#include "dashboard/ui/scan_progress.h"
#include "dashboard/ui/shop_floor_server_notice.h"
#include "l10n/app_localizations.h"
#include "lan/lan_api_interceptor.h"
#include "language/locale_controller.h"
#include "modules/registry/module_registry.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "offline/widgets/offline_indicator.h"
#include "order/models/order_model.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "products/ui/shared/product_service.h"
#include "widgets/scan/customer_card_sheets.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "widgets/card_thingie.h"
#include "widgets/coming_soon_widget.h"
#include "widgets/dividers.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace app {
namespace manager_view_impl {

using Json = nlohmann::ordered_json;

// With {"products": null} the tile reads "0", so it still shows a number; any other value is shown
// as lenient::toText writes it.
QString valueOf(const Json& body, const char* key) {
    const Json& v = lenient::at(body, key);
    return v.is_null() ? QStringLiteral("0") : lenient::toText(v);
}

// Puts content into a faintly coloured rounded box and makes the box its parent. Deleting the box
// then deletes content too, unless content was given another parent first. rebuild() relies on
// this change of parent to tell which kept cards are in use.
QFrame* tinted(const QString& key, QWidget* content, const QColor& colour, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("managerSection"));
    box->setProperty("sectionKey", key);
    // The rule is tied to the box's object name, so the background and the rounding do not spread
    // to the frames and labels inside it.
    box->setStyleSheet(QStringLiteral("#managerSection{background:rgba(%1,%2,%3,0.08);border-radius:8px;}")
                           .arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    content->setParent(box);
    column->addWidget(content);
    return box;
}

}  // namespace manager_view_impl

using namespace manager_view_impl;
using namespace dashboard_colors;

// Only modes that get to the end of this constructor follow business and network changes. No
// section is built here for them: the first showEvent does that, when the window's width can be
// read.
ManagerView::ManagerView(ManagerMode mode, bool showBackButton, QWidget* parent)
    : QWidget(parent), mode_(mode), showBack_(showBackButton) {
    setObjectName(QStringLiteral("managerView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (mode_ == ManagerMode::home) {
        QPointer<ManagerView> self(this);
        column->addWidget(new ComingSoonWidget(QStringLiteral("Dashboard"), icons::icon(icons::Glyph::Chart, brandGreen()), [self] {
            if (self) NavigationService::push(self, PageFactory::create(pages::kContactUsPage, {{"title", QStringLiteral("Contact Us")}}));
        }, this));
        return;
    }
    if (mode_ == ManagerMode::sports) {
        column->addWidget(new GolfClubManagerDashboard(showBack_, this));
        return;
    }
    MyApp* root = MyApp::of(this);
    if (root)
        connect(root->holder<EntityManagement>(), &EntityManagement::changed, this, [this] {
            // Before the first show there is no body to replace, and showEvent will read the new
            // business anyway.
            if (shownOnce_) rebuild();
        });
    // The figures are asked of the cloud only: a switch of network mode shows or hides them.
    connect(&LanApiInterceptor::instance(), &LanApiInterceptor::modeChanged, this, [this] {
        if (shownOnce_) rebuild();
    });
}

// Measures the top-level window, not this widget, so neighbours that narrow the view do not change
// the answer. A window 1100 pixels wide counts as wide, one of 1099 as narrow.
bool ManagerView::isWide() const { return window()->width() >= 1100; }

// Asks the permission checker afresh on each call, from the current POS session and entities, so
// the answer can change between redraws. Without a MyApp root the checker is given two null
// pointers.
bool ManagerView::isDirector() const {
    MyApp* root = MyApp::of(this);
    return PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr,
                                          root ? root->holder<EntityManagement>() : nullptr)
        .isDirector();
}

// Both conditions are needed: a device that is online but not in cloud mode gets no figures, and
// neither does one that is offline.
bool ManagerView::figuresAvailable() const { return ConnectivityService::instance().isOnline() && dashboardInCloudMode(); }

QStringList ManagerView::sectionKeys() const { return sections_; }

void ManagerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mode_ == ManagerMode::home || mode_ == ManagerMode::sports) return;
    // The first show builds the page. A later show leaves it alone, and so sends no requests,
    // unless the window crossed the width limit while the page was hidden.
    if (!shownOnce_ || isWide() != wide_) {
        shownOnce_ = true;
        rebuild();
    }
}

void ManagerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a switch between one column and two lays the page out anew.
    if (shownOnce_ && body_ && isWide() != wide_) rebuild();
}

// Redrawing is enough to request the figures again, but rebuild() carries the kept cards over with
// their old content, so those are told to reload separately.
void ManagerView::refreshData() {
    if (mode_ == ManagerMode::home || mode_ == ManagerMode::sports) return;
    // Copied before rebuild() changes cards_, to tell carried cards from new ones. If "stockTakes"
    // holds the same widget before and after, it is reloaded; if the redraw made it, the copy has
    // no such pointer and the card is left alone, which avoids loading it twice.
    const QHash<QString, QPointer<QWidget>> before = cards_;
    rebuild();
    // The cards kept through the redraw load again; a card made by it loads
    // as it is made.
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it)
        if (it.value() && before.value(it.key()) == it.value())
            if (auto* card = dynamic_cast<HomeCard*>(it.value().data())) card->reloadWithHome();
}

// Takes the cards out of the old body before rebuild() schedules that body's deletion, since a
// parent deletes its children. It reads wide_, so rebuild() must set that first.
void ManagerView::keepCardsThroughRebuild() {
    MyApp* root = MyApp::of(this);
    const auto id = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    // The text joins business and layout: business 42 in a wide window gives "42:wide", no
    // business in a narrow one gives "none:narrow". A change in either half drops the cards.
    const QString owner = (id ? QString::number(*id) : QStringLiteral("none")) + (wide_ ? QStringLiteral(":wide") : QStringLiteral(":narrow"));
    if (owner != cardsFor_) {
        // Left in the old body, the cards go with it.
        cards_.clear();
        cardsFor_ = owner;
        return;
    }
    // The cards are parked directly under the view. Qt hides a widget when its parent changes, so
    // they do not show there while they wait to be placed. Entries whose widget has been destroyed
    // read as null and are skipped.
    for (const QPointer<QWidget>& card : std::as_const(cards_))
        if (card) card->setParent(this);
}

// Returns the live card for the key, or calls make and remembers the result. An entry whose widget
// is gone reads as null, so a new card takes its place. A null from make is not stored, and the
// next redraw asks again.
QWidget* ManagerView::keptCard(const QString& key, const std::function<QWidget*()>& make) {
    if (QWidget* card = cards_.value(key)) return card;
    QWidget* card = make();
    if (card) cards_.insert(key, card);
    return card;
}

// The order of steps matters: read the width, park the kept cards, drop the old body, fill the new
// one, and last remove the parked cards that no section took.
void ManagerView::rebuild() {
    wide_ = isWide();
    keepCardsThroughRebuild();
    // Deletion is deferred because the call can come from inside the old body, for instance from
    // its refresh handler or a section's callback. Deleting it at once would destroy the caller
    // while it is still running.
    if (body_) body_->deleteLater();
    sections_.clear();
    // The button goes with the old body, and a director gets no new one, so the pointer must not
    // keep its old value.
    scanButton_ = nullptr;
    auto frame = new HomePageFrame(translation().home(), showBack_, [this] { refreshData(); }, this);
    body_ = frame;
    layout()->addWidget(frame);
    const bool online = ConnectivityService::instance().isOnline();
    if (!online) frame->content()->addWidget(new OfflineIndicator(frame));
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    if (business && business->id) frame->content()->addWidget(new ShopFloorServerNotice(*business->id, frame));
    frame->content()->addWidget(new ManagerGreetingSection(frame));
    // Read once, so that the sale tile here and the scan button at the end agree within one
    // redraw.
    const bool director = isDirector();
    if (!director) frame->content()->addWidget(makeASaleSection(frame));

    // With no business loaded, services and tracking are off and products is on. A business may be
    // both kinds and then gets both groups of sections. A tracking flag that is not set counts as
    // off.
    const bool services = business && business->isService;
    const bool products = !business || business->isProduct;
    const bool tracking = business && business->hasAdvancedStockTracking.value_or(false);

    if (figuresAvailable()) {
        QList<QWidget*> shown;
        // Adds to both lists together, so sectionKeys() matches the order on screen. Module cards
        // do not pass through here and are not among those keys.
        auto add = [&](const QString& key, QWidget* w) {
            sections_ << key;
            shown << w;
        };
        if (services) {
            add(QStringLiteral("services"), figureSection(QStringLiteral("services"), frame));
            add(QStringLiteral("appointments"),
                embeddedCard(QStringLiteral("appointments"), pages::kAppointmentsDashboardWidget, QStringLiteral("Appointments"), frame));
        }
        // Added for service-only businesses too: figureSection() then leaves out the products tile
        // and titles the section as categories.
        add(QStringLiteral("productsAndCategories"), figureSection(QStringLiteral("productsAndCategories"), frame));
        if (products && tracking)
            add(QStringLiteral("inventoryAlerts"), embeddedCard(QStringLiteral("inventoryAlerts"), pages::kInventoryAlertsDashboardWidget,
                                                                QStringLiteral("Inventory Alerts"), frame));
        // Every product business gets the card: its "View All" is the only road
        // to a first stock take.
        if (products)
            add(QStringLiteral("stockTakes"),
                embeddedCard(QStringLiteral("stockTakes"), pages::kStockTakesDashboardWidget, QStringLiteral("Stock Takes"), frame));
        add(QStringLiteral("people"), figureSection(QStringLiteral("people"), frame));
        add(QStringLiteral("endOfDay"),
            embeddedCard(QStringLiteral("endOfDay"), pages::kEODReportDashboardWidget, QStringLiteral("End of Day Report"), frame));

        auto grid = new QWidget(frame);
        grid->setObjectName(wide_ ? QStringLiteral("wideLayout") : QStringLiteral("narrowLayout"));
        if (wide_) {
            auto g = new QGridLayout(grid);
            g->setContentsMargins(10, 10, 10, 10);
            g->setSpacing(12);
            for (int i = 0; i < shown.size(); ++i) {
                shown[i]->setParent(grid);
                // An odd number of sections leaves the last one alone in its row, so it spans both
                // columns. With five, index 4 goes to row 2, column 0 and is two columns wide;
                // with four, index 3 goes to row 1, column 1 and keeps one.
                const bool last = i == shown.size() - 1 && i % 2 == 0;
                g->addWidget(shown[i], i / 2, i % 2, 1, last ? 2 : 1);
            }
        } else {
            auto c = new QVBoxLayout(grid);
            c->setContentsMargins(0, 0, 0, 0);
            c->setSpacing(0);
            for (QWidget* w : shown) {
                w->setParent(grid);
                c->addWidget(w);
                c->addWidget(new GrayDivider(grid));
            }
        }
        frame->content()->addWidget(grid);

        if (business && !business->modules.isEmpty()) {
            for (const ModuleDashboardWidget& card : ModuleRegistry::instance().getDashboardWidgetsForModules(business->modules)) {
                // The prefix keeps a module slug such as "people" apart from the section key of
                // the same name in cards_. The card is built with the view as parent and moves
                // into its tinted box just below. A module without a builder, or whose builder
                // returns null, is left out.
                QWidget* w = card.builder ? keptCard(QStringLiteral("module:") + card.moduleSlug,
                                                     [&] { return card.builder(this); })
                                          : nullptr;
                if (w) frame->content()->addWidget(tinted(QStringLiteral("module:") + card.moduleSlug, w, card.color, frame));
            }
        }
    }
    frame->addFooter();
    // A card kept for a layout that no longer shows it (the figures need the
    // cloud: offline or on the local network) would stay drawn over the page.
    for (auto it = cards_.begin(); it != cards_.end();) {
        // A card in use now has its tinted() box as parent, so one still directly under the view
        // was parked and not claimed.
        if (it.value() && it.value()->parent() != this) {
            ++it;
            continue;
        }
        if (it.value()) it.value()->deleteLater();
        // Entries whose widget is already gone are erased here too. If the figures come back
        // later, keptCard() finds no entry and makes a new card. erase() returns the next entry,
        // which is why the loop header does not advance.
        it = cards_.erase(it);
    }

    if (!director) {
        auto fabs = new FloatingButtonColumn(frame);
        scanButton_ = fabs->add(QStringLiteral("scanButton"), translation().scanCard(), icons::Glyph::QrScanner, brandGreen(),
                                [this] { handleScan(); });
        // A redraw during a scan makes a new button, which has to start out busy while scanning_
        // is still set.
        FloatingButtonColumn::setBusy(scanButton_, scanning_, true, icons::Glyph::QrScanner);
    }
}

QWidget* ManagerView::makeASaleSection(QWidget* parent) {
    QPointer<ManagerView> self(this);
    auto tile = new TapFrame([self] {
        // Back from selling, the figures are asked for again: they may have changed.
        if (self)
            NavigationService::push(self,
                                    PageFactory::create(pages::kMakeASaleView, {{"showTopBar", true}, {"kiosk", false},
                                                                                {"title", translation().makeASale()}}),
                                    [self](const QVariant&) {
                                        // The result is ignored, so each return from the sale page
                                        // refreshes, unlike adding a product, which refreshes only
                                        // after something was saved.
                                        if (self) self->refreshData();
                                    });
    }, parent);
    tile->setObjectName(QStringLiteral("makeASaleTile"));
    tile->setStyleSheet(QStringLiteral("#makeASaleTile{background:rgba(0,173,48,0.08);border-radius:8px;margin:8px 16px;}"));
    auto line = new QHBoxLayout(tile);
    line->setContentsMargins(16, 12, 16, 12);
    auto icon = new QLabel(tile);
    icon->setPixmap(icons::pixmap(icons::Glyph::PointOfSale, brandGreen(), 32));
    line->addWidget(icon);
    auto texts = new QVBoxLayout;
    auto title = new QLabel(translation().makeASale(), tile);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(14);
    title->setFont(f);
    texts->addWidget(title);
    auto sub = new QLabel(translation().pressHereToSellSomeProducts(), tile);
    sub->setStyleSheet(QStringLiteral("color:#757575;"));
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    auto arrow = new QLabel(tile);
    arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, brandGreen(), 20));
    line->addWidget(arrow);
    return tile;
}

// Makes one section of counts: the key selects request path, texts and colour, a watcher sends the
// request, and its builder turns the answer into tiles. A key other than the two tested gets the
// people section.
QWidget* ManagerView::figureSection(const QString& key, QWidget* parent) {
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    const auto id = entities ? entities->getCurrentBusinessID() : std::nullopt;
    const bool products = !business || business->isProduct;
    const bool director = isDirector();
    // Like products and director, this is a local copy, so tiles built when the answer arrives
    // follow the redraw that sent the request and not the view's fields at that later moment.
    const bool wide = wide_;
    QString path, title, help;
    QColor colour = green();
    if (key == QLatin1String("services")) {
        path = QStringLiteral("manager_stats/services");
        title = translation().services();
        help = translation().manageYourServicesAndSubscriptions();
        colour = purple();
    } else if (key == QLatin1String("productsAndCategories")) {
        path = QStringLiteral("manager_stats/products_and_categories");
        title = products ? translation().productsAndCategories() : translation().categories();
        help = translation().categoriesHelpOrganizeProductsServices();
    } else {
        path = QStringLiteral("manager_stats/customers_and_employees");
        title = translation().myPeople();
    }
    QPointer<ManagerView> self(this);
    // Returns a tap handler and opens nothing itself. The page name is held as a bare pointer, so
    // its text must live as long as the handler.
    auto push = [self](const char* page, PageArgs args = {}) {
        return [self, page, args] {
            if (self) NavigationService::push(self, PageFactory::create(page, args));
        };
    };
    auto addProduct = [self] {
        if (!self) return;
        ProductService().addNewProduct(self, std::nullopt, [self](std::optional<bool> saved) {
            // An empty result or false means nothing was saved, and the page is left as it is.
            if (self && saved && *saved) self->refreshData();
        });
    };
    auto addCategory = [self] {
        if (!self) return;
        const PageArgs args{{"title", QStringLiteral("Add Category")}, {"showProducts", true}};
        NavigationService::push(self, PageFactory::create(pages::kAddNewCategory, args), [self](const QVariant& r) {
            // A page closed without a result gives an invalid QVariant, whose toBool() is false,
            // so no new request is sent.
            if (self && r.toBool()) self->refreshData();
        });
    };
    auto addPerson = [self] {
        // The right is checked again at the tap, since it may have changed after the button was
        // drawn.
        if (!self || !mayAddPeople(self)) return;
        NavigationService::push(self, PageFactory::create(pages::kAddNewBusinessUserView, {{"title", QStringLiteral("Add Person")}}),
                                [self](const QVariant& r) {
                                    if (self && r.toBool()) self->refreshData();
                                });
    };
    // The first callback refreshes the whole page, which replaces this watcher as well. The second
    // builds the tiles for one answer; it captures by copy because it can run after
    // figureSection() has returned.
    auto watcher = new RequestWatcher(150, colour, [self] { if (self) self->refreshData(); },
                                      [=](const ApiResponse& r, QWidget* p) -> QWidget* {
        const Json& body = r.data();
        auto row = new QWidget(p);
        row->setObjectName(QStringLiteral("figureCards"));
        auto line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // Adds one tile whose number is the answer's field named by valueKey. Without a button
        // text the onButton handler is dropped and only the tile itself reacts. The equal stretch
        // gives the tiles of a row equal shares of the width.
        auto card = [&](icons::Glyph g, const QString& label, const char* valueKey, std::function<void()> tap,
                        std::optional<QString> button, std::function<void()> onButton) {
            CardThingie::Options o;
            o.icon = icons::icon(g, colour, 28);
            o.color = colour;
            o.onTap = std::move(tap);
            o.data = {CardThingDataItem::fromData(label, valueOf(body, valueKey))};
            if (button) {
                o.buttonText = button;
                o.onButton = std::move(onButton);
            }
            line->addWidget(new CardThingie(o, row), 1);
        };
        // Directors see the counts and can open the lists, but get no button for adding.
        const std::optional<QString> addNew = director ? std::nullopt : std::optional<QString>(translation().addNew());
        if (key == QLatin1String("services")) {
            card(icons::Glyph::People, translation().services(), "services", push(pages::kAllMyBusinessPricesView), addNew, addProduct);
            // This button only opens the list, so it does not depend on addNew and directors get
            // it too.
            card(icons::Glyph::Sync, translation().subscriptions(), "subscriptions", push(pages::kAllMyBusinessPricesView),
                 translation().seeAll(), push(pages::kAllMyBusinessPricesView));
        } else if (key == QLatin1String("productsAndCategories")) {
            if (products)
                card(icons::Glyph::Package, translation().products(), "products", push(pages::kAllMyBusinessPricesView), addNew, addProduct);
            card(icons::Glyph::Category, translation().categories(), "categories", push(pages::kAllMyCategoriesView), addNew, addCategory);
        } else {
            // Two conditions must hold for the button: the user is not a director and may add
            // people. Both tiles below share the outcome.
            const std::optional<QString> addPersonLabel = self && mayAddPeople(self) ? addNew : std::nullopt;
            card(icons::Glyph::Person, translation().customers(), "customers",
                 push(pages::kAllBusinessUsersView, {{"initialTabIndex", 0}, {"title", QStringLiteral("People")}}), addPersonLabel, addPerson);
            card(icons::Glyph::Shield, translation().employees(), "employees",
                 push(pages::kAllBusinessUsersView, {{"initialTabIndex", 1}, {"title", QStringLiteral("People")}}), addPersonLabel, addPerson);
        }
        // The help line appears in the one-column layout only. The people section sets no help
        // text, so it returns the bare row in either layout.
        if (wide || help.isEmpty()) return row;
        auto box = new QWidget(p);
        auto column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        row->setParent(box);
        column->addWidget(row);
        auto helpLine = new QLabel(help, box);
        helpLine->setObjectName(QStringLiteral("sectionHelp"));
        helpLine->setWordWrap(true);
        helpLine->setAlignment(Qt::AlignCenter);
        helpLine->setStyleSheet(QStringLiteral("color:#757575;"));
        column->addWidget(helpLine);
        return box;
    });
    // For business 42 the services section requests manager_stats/services?business_id=42. Without
    // a current business the value after the equals sign stays empty.
    watcher->start(path + QStringLiteral("?business_id=") + (id ? QString::number(*id) : QString()));
    auto section = new DashboardSection(title, watcher, colour, false, parent);
    // The same object name and property as in tinted(), so both kinds of section can be found in
    // the same way.
    section->setObjectName(QStringLiteral("managerSection"));
    section->setProperty("sectionKey", key);
    return section;
}

// The tinted box is made at each redraw, while the card inside comes from keptCard(). Of the keys
// used here, stockTakes and endOfDay fall through to indigo.
QWidget* ManagerView::embeddedCard(const QString& key, const char* pageName, const QString& fallbackTitle, QWidget* parent) {
    QColor colour = key == QLatin1String("appointments") ? blue()
                    : key == QLatin1String("inventoryAlerts") ? deepOrange()
                                                              : indigo();
    QWidget* card = keptCard(key, [&]() -> QWidget* {
        // Runs only when no live card is held for the key. A placeholder label is kept like a real
        // card, so it stays until the cards are dropped; being no HomeCard, it is passed over by
        // refreshData().
        if (QWidget* made = PageFactory::createOptional(QString::fromLatin1(pageName))) return made;
        // The feature has not landed yet: its card shows its name.
        auto label = new QLabel(fallbackTitle);
        label->setObjectName(QStringLiteral("placeholderCard"));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(80);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
        return label;
    });
    return tinted(key, card, colour, parent);
}

void ManagerView::handleScan() {
    // A second tap during a scan does nothing. The director test repeats the rule by which
    // rebuild() makes no button, because this method is public and can be called without one.
    if (scanning_ || isDirector()) return;
    scanning_ = true;
    FloatingButtonColumn::setBusy(scanButton_, true, true, icons::Glyph::QrScanner);
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    ScanEnvironment env = UnifiedScanService::serviceEnvironment(entities, root ? root->holder<CheckoutCustomer>() : nullptr, this);
    attachScanScreens(env, this);
    QPointer<ManagerView> self(this);
    // Both loading callbacks share this object, so hiding closes what showing opened, and it lives
    // as long as either callback does.
    auto progress = std::make_shared<ScanProgress>();
    // Set after serviceEnvironment() and attachScanScreens(), so the handlers from here on replace
    // any that those calls put in the same fields.
    env.showLoading = [self, progress] { if (self) progress->open(self); };
    env.hideLoading = [progress] { progress->close(); };
    env.openPersonDetails = [self](int64_t userId) {
        if (self) NavigationService::push(self, PageFactory::create(pages::kNewUserDetailsPage, {{"userId", qlonglong(userId)}}));
    };
    env.showOrderResult = [self](ScanValidation v, const Json& order, const QString& message) {
        if (!self) return;
        const KitchenScanResultType type = v == ScanValidation::valid ? KitchenScanResultType::orderValid
                                           : v == ScanValidation::invalid ? KitchenScanResultType::orderInvalid
                                                                          : KitchenScanResultType::error;
        std::optional<OrderModel> model;
        // The order is parsed only for a valid scan and only from a JSON object; otherwise the
        // page gets no model, just the type and the message.
        if (type == KitchenScanResultType::orderValid && order.is_object()) model = OrderModel::fromJson(order);
        NavigationService::push(self, new KitchenScanResultPage(type, model, message, {}));
    };
    env.showSessionResult = [self](ScanValidation v, const Json& session, bool isToday, const QString& message) {
        if (!self) return;
        // A valid scan gives 1 and the title "Session Approved", an invalid one 2 and "Session
        // Invalid", and the rest 3 and "Error".
        const int type = v == ScanValidation::valid ? 1 : v == ScanValidation::invalid ? 2 : 3;
        const char* titles[] = {"Valid Member", "Session Approved", "Session Invalid", "Error"};
        PageArgs args{{"title", QString::fromLatin1(titles[type])}, {"resultType", type}, {"isToday", isToday}, {"message", message}};
        // The session travels as JSON text. If it is not an object, the argument is left out
        // altogether.
        if (session.is_object()) args.insert(QStringLiteral("session"), QString::fromStdString(session.dump()));
        NavigationService::push(self, PageFactory::create(pages::kScanResultPage, args));
    };
    ScanOptions options;
    options.onProductFound = [self](const Json& listing) {
        if (!self) return;
        const Json& product = lenient::at(listing, "product");
        // The nested product's id is preferred; failing that, the listing's own product_id is
        // used, and with neither nothing opens.
        std::optional<int64_t> id = lenient::optIntAt(product, "id");
        if (!id) id = lenient::optIntAt(listing, "product_id");
        if (id) NavigationService::push(self, PageFactory::create(pages::kProductDetailsView, {{"productId", qlonglong(*id)}}));
    };
    options.onProductNotFound = [self](const QString& barcode) {
        if (self) NavigationService::push(self, PageFactory::create(pages::kAddNewProductOrBusinessPriceView, {{"barcode", barcode}}));
    };
    options.onCustomerFound = [self](std::shared_ptr<const BusinessUser> member) {
        // The details page is opened by userId, so a member without one is passed over.
        if (self && member && member->userId)
            NavigationService::push(self, PageFactory::create(pages::kNewUserDetailsPage, {{"userId", qlonglong(*member->userId)}}));
    };
    UnifiedScanService::scanAndHandle(env, ScanContext::dashboard, QStringLiteral("Scan"), options, [self] {
        if (!self) return;
        // Only here is the flag cleared; until then handleScan() returns at once. The button is
        // reached through the view because a redraw may have replaced it since the scan began.
        self->scanning_ = false;
        FloatingButtonColumn::setBusy(self->scanButton_, false, true, icons::Glyph::QrScanner);
    });
}

}  // namespace app

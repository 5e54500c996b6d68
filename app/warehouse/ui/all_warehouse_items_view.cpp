/*
 * Shows the warehouse items as a paged list with an empty state, a first-load spinner and, for
 * users who may change stock, an add button. The constructor checks the rights and hands the list
 * its builders; each card's actions come back to this view's methods. Those open a page or dialog
 * and, when it reports a change, call refresh(), which signals the list through the shared
 * refresh_ listener. Cards are not patched in place. Callbacks hold the view by QPointer, since
 * they can run after it is gone.
 */
#include "warehouse/ui/all_warehouse_items_view.h"

#include "language/locale_controller.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "widgets/details_look.h"
#include "search/ui/search_button.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "warehouse/ui/add_edit_warehouse_item_view.h"
#include "warehouse/ui/add_storage_update_dialog.h"
#include "warehouse/ui/single_warehouse_item.h"
#include "warehouse/ui/warehouse_item_detail_view.h"
#include "warehouse/ui/warehouse_ui_kit.h"
#include "warehouse/warehouse_calls.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace warehouseui;

namespace all_warehouse_items_view_cpp {
// One factor for the animations in this file, shared by every instance of the view and changed
// through setAnimationScale().
double gScale = 1.0;

// Scales a duration and truncates it to whole milliseconds, with 1 as the least. ms(800) gives 400
// at a scale of 0.5 and 1 at a scale of 0, so setDuration() is not given zero or a negative
// number.
int ms(int base) { return std::max(1, int(base * gScale)); }

// The empty state's round badge, grown from nothing.
class GrowingBadge : public QWidget {
public:
    // The animation starts on construction, not on show. OutBack runs a little past 1.0 before
    // settling there, which gives the badge its bounce. DeleteWhenStopped frees the animation, so
    // no pointer to it is kept.
    explicit GrowingBadge(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("warehouseEmptyBadge"));
        setFixedSize(120, 120);
        auto anim = new QVariantAnimation(this);
        anim->setDuration(ms(800));
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        anim->setEasingCurve(QEasingCurve::OutBack);
        // Each step stores the factor and asks for a repaint; paintEvent() does the drawing.
        connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            scale_ = v.toDouble();
            update();
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
    double scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moves the origin to the centre before scaling, so the badge grows from its middle. The
        // shapes are therefore placed around 0,0: the 56 pixel icon starts at -28, and the circle
        // of radius 56 leaves 4 pixels to each edge at full size.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale_, scale_);
        p.setPen(Qt::NoPen);
        p.setBrush(look::withAlpha(rgb(kBrand), 0.12));
        p.drawEllipse(QPointF(0, 0), 56, 56);
        p.drawPixmap(QRect(-28, -28, 56, 56), icons::pixmap(icons::Glyph::Warehouse, rgb(kBrand), 56));
    }

private:
    double scale_ = 0;
};

// Fades a widget in through an opacity effect. Effect and animation both belong to the widget, so
// deleting it in mid-fade takes them along. A widget holds one graphics effect at a time, so this
// replaces an effect set earlier.
void fadeIn(QWidget* w, int duration) {
    auto effect = new QGraphicsOpacityEffect(w);
    // Set by hand so the widget starts out transparent, whenever its first paint comes.
    effect->setOpacity(0);
    w->setGraphicsEffect(effect);
    auto anim = new QPropertyAnimation(effect, "opacity", w);
    anim->setDuration(ms(duration));
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    // No effect once shown, so grabs stay plain.
    QObject::connect(anim, &QPropertyAnimation::finished, w, [w] { w->setGraphicsEffect(nullptr); });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* featureItem(icons::Glyph glyph, const QString& text, QWidget* parent) {
    auto row = new QWidget(parent);
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    h->addWidget(look::iconLabel(glyph, rgb(kBrand), 18, row));
    auto l = look::text(text, 10, 400, QColor(), row);
    l->setWordWrap(true);
    h->addWidget(l, 1);
    return row;
}
}  // namespace all_warehouse_items_view_cpp

using namespace all_warehouse_items_view_cpp;

// Affects only animations created afterwards, because the duration is worked out when each one is
// built.
void AllWarehouseItemsView::setAnimationScale(double scale) { gScale = scale; }
double AllWarehouseItemsView::animationScale() { return gScale; }

AllWarehouseItemsView::AllWarehouseItemsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("allWarehouseItemsView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().warehouse();
    bar.action = new SearchButton;
    column->addWidget(new BackBar(bar, this));

    // Without the right to open, the view gets only the bar and the notice. The return comes
    // before refresh_ and list_ are set up, so code that can run on a refused view has to allow
    // for that, as refresh() does.
    const WarehouseContext ctx = WarehouseContext::of(this);
    if (!ctx.mayOpen()) {
        refused_ = true;
        column->addWidget(noRightView(this), 1);
        return;
    }
    // Read once for what gets drawn: card controls, add buttons and empty state. The change
    // methods ask for the right again when pressed, so a right withdrawn in the meantime is still
    // respected.
    const bool mayChange = ctx.mayChange();
    // Has to exist before the options are filled, since the list receives it there and refresh()
    // later signals through the same object.
    refresh_ = new APIPaginateRefreshChangeListener(this);

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QString::fromLatin1(warehouse_calls::kListPath));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Without a business the key is still sent, with a JSON null as its value.
    params["business_id"] = ctx.businessId ? nlohmann::ordered_json(*ctx.businessId) : nlohmann::ordered_json(nullptr);
    o.setExtraParams(params);
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.perPage = warehouse_calls::kPageSize;
    o.loadingBehavior = LoadingBehavior::manual;
    o.listeners = {refresh_};
    o.insets = QMargins(12, 8, 12, 200);  // the floating button never hides the last card
    o.emptyText = QStringLiteral("No items found");
    o.initialLoader = [] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("warehouseFirstLoad"));
        auto l = new QVBoxLayout(w);
        l->addStretch(1);
        l->addWidget(new CircularSpinner(28, 3, rgb(kBrand), w), 0, Qt::AlignCenter);
        auto t = look::text(translation().loading(), 11, 400, look::argb(look::kTextGrey), w);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        l->addStretch(1);
        return w;
    };
    QPointer<AllWarehouseItemsView> self(this);
    // Returns a blank widget and not a null pointer when the view is gone, so the list gets a
    // widget either way.
    o.emptyView = [self, mayChange]() -> QWidget* { return self ? self->emptyState(mayChange) : new QWidget; };
    // Builds one card from the record at this index. Each action captures its own copy of the
    // item, so it stays valid after the builder returns and works on the data the card was built
    // from. The holder adds 4 pixels above and below the card.
    o.itemBuilder = [self, mayChange](const PagedItems& items, int index) -> QWidget* {
        const WarehouseItem item = WarehouseItem::fromJson(items.at(index));
        SingleWarehouseItem::Actions a;
        a.open = [self, item] { if (self) self->openItem(item); };
        a.edit = [self, item] { if (self) self->editItem(item); };
        a.remove = [self, item] { if (self) self->confirmDelete(item); };
        a.addStock = [self, item] { if (self) self->showStockDialog(item, StorageUpdateType::increment); };
        a.removeStock = [self, item] { if (self) self->showStockDialog(item, StorageUpdateType::decrement); };
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 4, 0, 4);
        l->addWidget(new SingleWarehouseItem(item, a, mayChange, holder));
        return holder;
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("warehouseItemsList"));

    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // finished() is called straight after the refresh is requested, not when new rows arrive. It
    // also runs when the view is gone, so the indicator is told in both cases.
    auto refresher = new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->refresh();
        finished();
    }, rgb(kBrand), area);
    grid->addWidget(refresher, 0, 0);
    // The button shares grid cell 0,0 with the list and is added after it, so it lies on top. The
    // corner alignment keeps its holder at its own size; without it the holder would fill the cell
    // and take the clicks meant for the cards.
    if (mayChange) {
        auto corner = new QWidget(area);
        auto cl = new QVBoxLayout(corner);
        cl->setContentsMargins(0, 0, 16, 16);
        auto fab = look::filledButton(QStringLiteral("Add Item"), icons::Glyph::Plus, rgb(kBrand), corner);
        fab->setObjectName(QStringLiteral("addWarehouseItemFab"));
        fab->setMinimumHeight(44);
        connect(fab, &QPushButton::clicked, this, &AllWarehouseItemsView::addItem);
        cl->addWidget(fab);
        grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    column->addWidget(area, 1);
}

// Builds the page for a list without items and returns it without a parent, leaving ownership to
// the caller. Each call makes new widgets, so the badge and the fades play again. The scroll area
// keeps the text reachable in a low window.
QWidget* AllWarehouseItemsView::emptyState(bool withAdd) {
    auto outer = new QScrollArea;
    outer->setObjectName(QStringLiteral("warehouseEmptyState"));
    outer->setWidgetResizable(true);
    outer->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(outer);
    outer->setWidget(body);
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new GrowingBadge(body), 0, Qt::AlignCenter);
    auto title = look::text(translation().noWarehouseItemsYet(), 16, 700, QColor(), body);
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // The title takes 600 ms and the text below 800 ms at scale 1; both start together, so the
    // title is fully visible first.
    fadeIn(title, 600);
    auto text = look::text(translation().startTrackingRawMaterials(), 11, 400, look::argb(look::kTextGrey), body);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    fadeIn(text, 800);
    auto box = look::tintedCard(rgb(kBrand), 0.05, 0.3, body);
    box->setMaximumWidth(460);
    auto bl = new QVBoxLayout(box);
    bl->setContentsMargins(16, 12, 16, 12);
    bl->addWidget(look::text(translation().whyUseWarehouse(), 11, 700, QColor(), box));
    bl->addWidget(featureItem(icons::Glyph::Package, translation().trackRawMaterialsFeature(), box));
    bl->addWidget(featureItem(icons::Glyph::Chart, translation().monitorStockLevelsInRealTime(), box));
    bl->addWidget(featureItem(icons::Glyph::History, translation().viewCompleteStockMovementHistory(), box));
    column->addWidget(box, 0, Qt::AlignHCenter);
    // Button and hint go together: the hint speaks of the plus button, which the constructor adds
    // under the same right.
    if (withAdd) {
        auto add = look::filledButton(translation().addYourFirstItem(), icons::Glyph::Plus, rgb(kBrand), body);
        add->setObjectName(QStringLiteral("addFirstItemButton"));
        add->setMinimumHeight(44);
        connect(add, &QPushButton::clicked, this, &AllWarehouseItemsView::addItem);
        column->addWidget(add, 0, Qt::AlignHCenter);
        auto hint = look::text(translation().youCanAlsoTapPlusButtonItem(), 9, 400, look::argb(look::kTextGrey), body);
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
    }
    column->addStretch(1);
    return outer;
}

// Does nothing on a refused view, where no listener was made.
void AllWarehouseItemsView::refresh() {
    if (refresh_) refresh_->setRefreshed(true);
}

// Opens the form with no item, which puts it in create mode. The list is refreshed only if the
// form closes with true, so going back without saving costs no request.
void AllWarehouseItemsView::addItem() {
    if (!WarehouseContext::of(this).mayChange()) return;
    QPointer<AllWarehouseItemsView> self(this);
    NavigationService::push(this, new AddEditWarehouseItemView(std::nullopt), [self](const QVariant& r) {
        if (self && r.toBool()) self->refresh();
    });
}

// Needs no change right, as looking at an item is allowed to whoever sees the list. A true result
// from the detail page still triggers a refresh.
void AllWarehouseItemsView::openItem(const WarehouseItem& item) {
    QPointer<AllWarehouseItemsView> self(this);
    NavigationService::push(this, new WarehouseItemDetailView(item), [self](const QVariant& r) {
        if (self && r.toBool()) self->refresh();
    });
}

// Same route as addItem(), but the form receives the item and so starts in edit mode.
void AllWarehouseItemsView::editItem(const WarehouseItem& item) {
    if (!WarehouseContext::of(this).mayChange()) return;
    QPointer<AllWarehouseItemsView> self(this);
    NavigationService::push(this, new AddEditWarehouseItemView(item), [self](const QVariant& r) {
        if (self && r.toBool()) self->refresh();
    });
}

// Goes through two waits, the question and then the request, and tests the view after each. The
// item is captured by copy because the reference may no longer be valid when the user answers.
void AllWarehouseItemsView::confirmDelete(const WarehouseItem& item) {
    if (!WarehouseContext::of(this).mayChange()) return;
    QPointer<AllWarehouseItemsView> self(this);
    DialogService::confirm(
        this, translation().delete_(),
        QStringLiteral("Are you sure you want to delete \"") + item.name + QStringLiteral("\"?"), translation().delete_(),
        translation().cancel(),
        [self, item](bool confirmed) {
            if (!self || !confirmed) return;
            // Reads the context afresh after the answer, so the request carries the business that
            // is current then, not the one from when the question was shown.
            const WarehouseContext ctx = WarehouseContext::of(self);
            warehouse_calls::post(self, warehouse_calls::kDeletePath, warehouse_calls::deleteBody(ctx.businessId, item.id),
                                  [self](const ApiResponse& r) {
                                      if (!self) return;
                                      // Only an answer that deleted() accepts refreshes the list.
                                      // Otherwise the card stays, and the toast shows the answer's
                                      // message or the general sentence.
                                      if (warehouse_calls::deleted(r)) {
                                          CommunicationServices::showSuccessToast(QStringLiteral("Deleted successfully"));
                                          self->refresh();
                                      } else {
                                          CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Something went wrong")));
                                      }
                                  });
        },
        true);
}

// Serves both directions, with type choosing between adding and removing. A dialog closed without
// a saved change gives nullopt and no refresh. The returned quantity and its stale mark are not
// used here, because the refresh covers both cases.
void AllWarehouseItemsView::showStockDialog(const WarehouseItem& item, StorageUpdateType type) {
    if (!WarehouseContext::of(this).mayChange()) return;
    QPointer<AllWarehouseItemsView> self(this);
    AddStorageUpdateDialog::open(this, item, type, [self](const std::optional<AddStorageUpdateDialog::Result>& r) {
        if (self && r) self->refresh();
    });
}

}  // namespace app

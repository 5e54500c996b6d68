/*
 * Sets up a paginator that posts for the business's suppliers and turns each record into a card,
 * and builds the view for a business that has none. The onRefresh callback ties the parts
 * together: the cards, the empty view and the refresh indicator each hold a copy and call it when
 * the list is out of date. The listener passed beside it is what the paginator is given to watch.
 * AllSuppliersView supplies both, and its callback sets that listener, which closes the circle.
 */
#include "suppliers/ui/single_suppliers_page.h"

#include "widgets/shared_kit.h"
#include "widgets/listing_context.h"
#include "language/locale_controller.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "suppliers/supplier_model.h"
#include "suppliers/ui/shared/single_supplier.h"
#include "widgets/desktop_refresh_indicator.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

SingleSuppliersPage::SingleSuppliersPage(APIPaginateRefreshChangeListener* refresh, std::function<void()> onRefresh,
                                         QWidget* parent)
    : QWidget(parent) {
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("suppliers/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    Json params = Json::object();
    // The id is read once, while the page is built, so these parameters keep it even if the
    // context changes later.
    params["business_id"] = jsonOf(ListingContext::of(parent).businessId());
    o.setExtraParams(params);
    o.perPage = 15;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    // The listener belongs to the caller, who sets it to ask for a fresh load; the page only
    // passes it on.
    o.listeners = {refresh};
    // The 200 pixels at the bottom let the last rows scroll out from under the add button that
    // floats over the list.
    o.insets = QMargins(12, 8, 12, 200);
    o.initialLoader = [] {
        auto w = new QWidget;
        auto column = new QVBoxLayout(w);
        // This stretch and the one at the end share the spare height and keep the spinner and its
        // label in the middle.
        column->addStretch(1);
        column->addWidget(new APIInitialLoader(w), 0, Qt::AlignHCenter);
        auto label = look::text(translation().loading(), 11, 400, QColor(), w);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        column->addStretch(1);
        return w;
    };
    // The builders run long after this constructor has returned, so they capture onRefresh by
    // value.
    o.emptyView = [onRefresh] { return new NoSuppliersYet(onRefresh); };
    o.itemBuilder = [onRefresh](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto supplier = SupplierModel::fromJson(items.at(index), &why);
        // An unreadable record becomes a row that carries the reason, so one bad entry does not
        // hide its neighbours. SelectSupplierView is stricter and rejects the whole answer.
        if (!supplier) return unreadableRow(QStringLiteral("This supplier could not be read"), why);
        auto holder = new QWidget;
        auto column = new QVBoxLayout(holder);
        // Four pixels above and four below put at least eight between neighbouring cards.
        column->setContentsMargins(0, 4, 0, 4);
        // The empty tap handler makes a tap open the edit form, and true asks for the Edit and
        // Delete strip, which the card still withholds from a director.
        column->addWidget(new SingleSupplier(*supplier, onRefresh, {}, true, holder));
        return holder;
    };
    // The options have to be complete by now, as the paginator is built from them.
    list_ = new PaginateLaravel(o, this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // finished() is called even when no onRefresh was given, so the indicator is told of the end
    // in both cases.
    column->addWidget(new DesktopRefreshIndicator(list_, [onRefresh](std::function<void()> finished) {
        if (onRefresh) onRefresh();
        finished();
    }));
}

// Builds a column that is centred while there is room and scrolls when the window is too low for
// it. onAdded may be empty; it is tested before use.
NoSuppliersYet::NoSuppliersYet(std::function<void()> onAdded, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("noSuppliersYet"));
    const auto& t = translation();
    auto outer = new QVBoxLayout(this);
    auto scroll = new QScrollArea(this);
    // Lets the body grow to the height of the visible area; without it the stretches would have no
    // spare room to centre the content in.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto disc = look::tintedCard(look::argb(look::kGreen), 0.12, 0.0, body);
    disc->setFixedSize(96, 96);
    auto discLayout = new QVBoxLayout(disc);
    discLayout->addWidget(look::iconLabel(icons::Glyph::Truck, look::argb(look::kGreen), 48, disc), 0, Qt::AlignCenter);
    column->addWidget(disc, 0, Qt::AlignHCenter);
    auto title = look::text(t.noSuppliersYet(), 15, 700, QColor(), body);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto line = look::text(t.startBuildingSupplierNetwork(), 11, 400, look::argb(look::kTextGrey), body);
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    auto why = look::tintedCard(look::argb(look::kGreen), 0.06, 0.3, body);
    auto whyColumn = new QVBoxLayout(why);
    whyColumn->setContentsMargins(16, 12, 16, 12);
    whyColumn->addWidget(look::iconRow(icons::Glyph::Info, look::argb(look::kGreen), look::text(t.whyAddSuppliers(), 11, 700), why));
    auto rule = new QFrame(why);
    // A light drawn line: a frame shape under a styled card paints black.
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    whyColumn->addWidget(rule);
    for (const QString& reason : {t.trackInventoryBatches(), t.monitorSupplierPerformance(), t.keepAllSupplierContacts()})
        whyColumn->addWidget(look::iconRow(icons::Glyph::Check, look::argb(look::kGreen), look::text(reason, 10), why));
    column->addWidget(why);
    // The button and the hint about the plus button stand or fall together, since AllSuppliersView
    // leaves out its own add button for a director too.
    if (!ListingContext::of(parent).isDirector()) {
        auto add = look::filledButton(t.addYourFirstSupplier(), icons::Glyph::Plus, look::argb(look::kGreen), body);
        add->setObjectName(QStringLiteral("addFirstSupplier"));
        QPointer<NoSuppliersYet> self(this);
        connect(add, &QPushButton::clicked, this, [self, onAdded] {
            if (!self) return;
            NavigationService::push(self, PageFactory::create(pages::kAddEditSupplierView,
                                                              {{QStringLiteral("title"), QStringLiteral("Add New Supplier")}}),
                                    [onAdded](const QVariant& r) {
                                        // Captures onAdded and not this view, which may have been
                                        // replaced while the form was open. Only a result that
                                        // reads as true counts as an added supplier.
                                        if (r.toBool() && onAdded) onAdded();
                                    });
        });
        column->addWidget(add, 0, Qt::AlignHCenter);
        auto hint = look::text(t.youCanAlsoTapPlusButtonSupplier(), 9, 400, look::argb(look::kGrey), body);
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
    }
    column->addStretch(1);
    // Handed over once the body has its layout, as QScrollArea expects; a layout added afterwards
    // may leave the content invisible.
    scroll->setWidget(body);
    outer->addWidget(scroll);
}

}  // namespace app

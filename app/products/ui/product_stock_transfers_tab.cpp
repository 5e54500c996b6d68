/*
 * Shows one product's stock transfers in a single direction as a paged list and, for incoming
 * ones, opens the stock-in flow. The constructor lays out only the button and the dividing line;
 * showEvent() calls build() on the first showing, so a tab that is not opened creates no list. One
 * refresh listener joins the parts: build() hands it to the list, and refresh() signals through it
 * when a pushed page closes with true. Callbacks that outlive a call hold the tab through a
 * QPointer, because the tab may be gone by the time they run.
 */
#include "products/ui/product_stock_transfers_tab.h"

#include "business_price/business_price.h"
#include "language/locale_controller.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace product_stock_transfers_tab_cpp {
// The plain card of a transfer, until the transfer screens bring their own.
QWidget* transferCard(const Json& transfer, std::function<void()> onTap) {
    RecordReader r(transfer);
    QString title = QStringLiteral("Transfer");
    // The number wins over the id: "T-7" gives "Transfer T-7", a record with only id 42 gives
    // "Transfer #42", and one with neither stays "Transfer".
    if (auto number = r.text("transfer_number")) title += QStringLiteral(" ") + *number;
    else if (auto id = r.whole("id")) title += QStringLiteral(" #") + QString::number(*id);
    auto card = look::plainCard();
    card->setObjectName(QStringLiteral("stockTransferCard"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->addWidget(look::text(title, 11, 700, QColor(), card));
    if (r.has("status")) column->addWidget(look::text(textForm(r.value("status")), 10, 400, look::argb(look::kTextGrey), card));
    auto open = new QPushButton(QStringLiteral("Open"), card);
    open->setFlat(true);
    // With the card as context object the connection ends with the card. The lambda keeps its own
    // copy of onTap, and an empty function makes the click do nothing.
    QObject::connect(open, &QPushButton::clicked, card, [onTap] { if (onTap) onTap(); });
    column->addWidget(open, 0, Qt::AlignRight);
    return card;
}
}  // namespace product_stock_transfers_tab_cpp

// The listener is created here, before any list, so refresh() can be called at any time. list()
// returns null until the tab has been shown once.
ProductStockTransfersTab::ProductStockTransfersTab(SharedBusinessPrice listing, std::shared_ptr<const ProductModel> product,
                                                   bool incoming, QWidget* parent)
    : QWidget(parent), listing_(std::move(listing)), product_(std::move(product)), incoming_(incoming),
      refresh_(new APIPaginateRefreshChangeListener(this)) {
    setObjectName(incoming ? QStringLiteral("productStockInTab") : QStringLiteral("productStockOutTab"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    // The roles are read once, so the button does not appear or vanish if the context changes
    // later.
    const ListingContext ctx = ListingContext::of(parent ? parent : this);
    // Nothing here sends stock out, so only the incoming tab has a button.
    if (incoming_ && !ctx.isDirector() && !ctx.isProcurement()) {
        auto button = look::filledButton(translation().stockIn(), icons::Glyph::ArrowDown, look::argb(look::kOk), this);
        button->setObjectName(QStringLiteral("stockInButton"));
        connect(button, &QPushButton::clicked, this, &ProductStockTransfersTab::startTransferFlow);
        auto holder = new QVBoxLayout;
        holder->setContentsMargins(12, 0, 12, 0);
        holder->addWidget(button);
        column->addLayout(holder);
    }
    auto rule = new QFrame(this);
    // A light drawn line: a frame shape under a styled card paints black.
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    column->addWidget(rule);
}

void ProductStockTransfersTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // list_ doubles as the "already built" flag. A show event comes each time the tab is switched
    // back to, and without the test another list would be stacked below the first.
    if (!list_) build();
}

void ProductStockTransfersTab::build() {
    const ListingContext ctx = ListingContext::of(this);
    // Without a current business the request carries 0, not null, and the cards get the same
    // value.
    const int64_t businessId = ctx.businessId().value_or(0);
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("stock_transfers/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    Json params = Json::object();
    params["business_id"] = businessId;
    params["direction"] = incoming_ ? "incoming" : "outgoing";
    // The key is always sent; its value is null when there is no listing or the listing has no
    // product id.
    params["product_id"] = listing_ && listing_->productId ? Json(*listing_->productId) : Json(nullptr);
    o.setExtraParams(params);
    o.perPage = 16;
    o.loadingBehavior = LoadingBehavior::automatic;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.listeners = {refresh_};
    o.initialLoader = [] { return new APIInitialLoader; };
    o.emptyText = QStringLiteral("No data found");
    // A local copy lets the empty view know the direction without capturing the tab.
    const bool incoming = incoming_;
    o.emptyView = [incoming] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("noTransfersYet"));
        auto column = new QVBoxLayout(w);
        column->addStretch(1);
        column->addWidget(look::iconLabel(incoming ? icons::Glyph::ArrowDown : icons::Glyph::ArrowUp,
                                          look::argb(look::kGrey), 56, w),
                          0, Qt::AlignCenter);
        auto title = look::text(translation().noTransfersYet(), 13, 700, QColor(), w);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto line = look::text(incoming ? QStringLiteral("Receive stock from suppliers or branches")
                                        : QStringLiteral("Send stock to other branches"),
                               10, 400, look::argb(look::kTextGrey), w);
        line->setAlignment(Qt::AlignCenter);
        column->addWidget(line);
        column->addStretch(1);
        return w;
    };
    QPointer<ProductStockTransfersTab> self(this);
    o.itemBuilder = [self, businessId](const PagedItems& items, int index) -> QWidget* {
        // The detail page and the card both take the record as text, so it is dumped once per row.
        // The tap handler copies that text and does not depend on the paged items staying
        // unchanged.
        const QString json = QString::fromStdString(items.at(index).dump());
        auto open = [self, json] {
            if (!self) return;
            NavigationService::push(self, PageFactory::create(pages::kStockTransferDetailView,
                                                              {{QStringLiteral("title"), QStringLiteral("Stock Transfer")},
                                                               {QStringLiteral("json"), json}}),
                                    [self](const QVariant& r) {
                                        // Only a true result reloads the list. An invalid QVariant
                                        // converts to false, so a page that closes without a
                                        // result leaves the list as it is.
                                        if (self && r.toBool()) self->refresh();
                                    });
        };
        auto holder = new QWidget;
        auto column = new QVBoxLayout(holder);
        column->setContentsMargins(12, 4, 12, 4);
        QWidget* card = PageFactory::createOptional(QStringLiteral("SingleStockTransferCard"),
                                                    {{QStringLiteral("json"), json},
                                                     {QStringLiteral("businessId"), qlonglong(businessId)},
                                                     {QStringLiteral("onTap"), QVariant::fromValue(PageAction(open))}});
        // When the factory has no such card, the plain one stands in with the same tap action.
        column->addWidget(card ? card : product_stock_transfers_tab_cpp::transferCard(items.at(index), open));
        return holder;
    };
    list_ = new PaginateLaravel(o, this);
    // An incoming list for listing 42 is named "product-transfers-in-42"; without an id the name
    // ends in the dash.
    list_->setObjectName(QStringLiteral("product-transfers-") + (incoming_ ? QStringLiteral("in") : QStringLiteral("out")) +
                         QStringLiteral("-") +
                         (listing_ && listing_->id ? QString::number(*listing_->id) : QString()));
    // The cast relies on the constructor having installed a QVBoxLayout; change both together. The
    // stretch gives the list all the height left under the line.
    static_cast<QVBoxLayout*>(layout())->addWidget(list_, 1);
}

void ProductStockTransfersTab::refresh() { refresh_->setRefreshed(true); }

SharedBusinessPrice ProductStockTransfersTab::listingWithProduct() const {
    if (!listing_ || listing_->product || !product_) return listing_;
    // The listing is shared, so the product is set on a copy and other holders see no change. A
    // null listing, one that already has a product, or a tab without a product returns the
    // original pointer.
    auto copy = std::make_shared<BusinessPrice>(*listing_);
    copy->product = product_;
    return copy;
}

void ProductStockTransfersTab::startTransferFlow() {
    const SharedBusinessPrice listing = listingWithProduct();
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().stockIn());
    args.insert(QStringLiteral("businessPrice"), QVariant::fromValue(listing));
    // The listing itself is always passed, even when null, but the id argument is left out when
    // there is none to give.
    if (listing && listing->id) args.insert(QStringLiteral("businessPriceId"), qlonglong(*listing->id));
    QPointer<ProductStockTransfersTab> self(this);
    NavigationService::push(this, PageFactory::create(pages::kStockInFlowView, args), [self](const QVariant& r) {
        if (self && r.toBool()) self->refresh();
    });
}

}  // namespace app

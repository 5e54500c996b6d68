/*
 * Offers catalogue products for pricing and sends each way of choosing one to the same price form.
 * List rows, search hits and recognised barcodes are parsed into a ProductModel and meet in
 * selectProduct(), while a custom product opens the form without an id. The busy veil and the
 * floating buttons lie outside the page's layout, so place() has to position and stack them
 * whenever the size or the busy state changes. Barcode look-ups may overlap, and a counter keeps
 * the veil up until the last answer is in. Reloads go through one refresh listener shared with the
 * list.
 */
#include "products/ui/products_list_page.h"

#include "widgets/listing_context.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "products/product_model.h"
#include "products/ui/shared/product_lookup.h"
#include "search/ui/search_utils.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_barcode_scanner_dialog.h"
#include "theming/icons.h"
#include "widgets/thumbnail.h"
#include "theming/widget_colors.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace catalogue_list_parts {

// One catalogue product: picture, name, description and barcode chip, arrow.
class ProductListItem : public QFrame {
public:
    // Everything shown is copied into labels here, so the item keeps no reference to the product;
    // what a tap needs must be captured in the callback.
    ProductListItem(const ProductModel& product, std::function<void()> tapped) : tapped_(std::move(tapped)) {
        setObjectName(QStringLiteral("productListItem"));
        setCursor(Qt::PointingHandCursor);
        // The selector names this one object because QLabel is itself a QFrame: a plain QFrame
        // rule would draw the border and rounding around each label inside the card too.
        setStyleSheet(QStringLiteral("QFrame#productListItem { background: palette(base); border: 1px solid #E0E0E0;"
                                     " border-radius: 12px; }"));
        auto outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto row = new QHBoxLayout;
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto pic = new QLabel(this);
        pic->setFixedSize(80, 80);
        // Only the first photo is used. A missing or empty photo list passes an empty path,
        // together with the box glyph.
        showThumbnail(pic, product.photos && !product.photos->isEmpty() ? product.photos->first() : QString(), 80,
                      icons::Glyph::Box, 10);
        row->addWidget(pic);
        auto texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto name = new QLabel(product.name, this);
        name->setWordWrap(true);
        name->setStyleSheet(QStringLiteral("font-weight: 600; border: none;"));
        texts->addWidget(name);
        if (product.description && !product.description->isEmpty()) {
            // simplified() turns line breaks and runs of spaces into single spaces, so blank lines
            // in the source text do not use up the little height allowed below.
            auto d = new QLabel(product.description->simplified(), this);
            d->setWordWrap(true);
            // Caps the text at about two lines: a line spacing of 15 gives 15 * 2 + 2 = 32 pixels,
            // and anything longer is cut off.
            d->setMaximumHeight(d->fontMetrics().lineSpacing() * 2 + 2);
            d->setStyleSheet(QStringLiteral("color: #808080; font-size: 9pt; border: none;"));
            texts->addWidget(d);
        }
        if (product.barcode && !product.barcode->isEmpty()) {
            auto chip = new QLabel(QStringLiteral("▮▯▮ ") + *product.barcode, this);
            chip->setObjectName(QStringLiteral("barcodeChip"));
            chip->setStyleSheet(QStringLiteral("background: #F0F0F0; border-radius: 6px; padding: 2px 6px; font-size: 8pt; border: none;"));
            texts->addWidget(chip, 0, Qt::AlignLeft);
        }
        texts->addStretch(1);
        row->addLayout(texts, 1);
        auto arrow = new QLabel(this);
        arrow->setFixedSize(28, 28);
        arrow->setAlignment(Qt::AlignCenter);
        // The radius is half of the fixed 28 pixels, which makes the background a circle; change
        // the two together.
        arrow->setStyleSheet(QStringLiteral("background: rgba(0,173,48,0.12); border-radius: 14px; border: none;"));
        arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, widgets::brandGreen(), 16));
        row->addWidget(arrow);
        outer->addLayout(row);
        outer->addSpacing(0);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The tap counts on release and only inside the card, so a user can cancel by dragging off
        // before letting go. Other mouse buttons are ignored.
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && tapped_) tapped_();
    }

private:
    std::function<void()> tapped_;
};

QPushButton* extendedButton(icons::Glyph glyph, const QString& text, QWidget* parent) {
    auto b = new QPushButton(icons::icon(glyph, Qt::white, 20), text, parent);
    b->setProperty("primary", true);
    b->setMinimumHeight(46);
    b->setCursor(Qt::PointingHandCursor);
    // The radius of 23 is half the minimum height of 46, which gives the button fully round ends.
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 23px; padding: 0 18px; }"));
    return b;
}

}  // namespace catalogue_list_parts

// The listener is created before the list options that carry it. The body, veil and floating
// buttons must all be set by the end of the constructor, because the first resize event leads to
// place(), which uses them unchecked.
ProductsListPage::ProductsListPage(QWidget* parent) : QWidget(parent), refresh_(new APIPaginateRefreshChangeListener(this)) {
    using namespace catalogue_list_parts;
    setObjectName(QStringLiteral("productsListPage"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto searchIcon = new QToolButton(this);
    searchIcon->setAutoRaise(true);
    searchIcon->setIcon(icons::icon(icons::Glyph::Search, widgets::brandGreen(), 20));
    connect(searchIcon, &QToolButton::clicked, this, &ProductsListPage::openSearch);
    BackBar::Options bar;
    bar.title = translation().choseAProduct();
    bar.action = searchIcon;
    bar.showNotifications = true;
    // Leaving always reports a possible change.
    bar.onBack = [this] { NavigationService::pop(this, true); };
    column->addWidget(new BackBar(bar, this));

    body_ = new QWidget(this);
    auto bodyCol = new QVBoxLayout(body_);
    bodyCol->setContentsMargins(0, 0, 0, 0);
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("products/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The business id is read once, while the page is built, and stays the same for every later
    // reload of this list.
    params["business_id"] = jsonOf(ListingContext::of(parent ? parent : this).businessId());
    o.setExtraParams(params);
    o.perPage = 20;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.listeners = {refresh_};
    // The large bottom inset lets the last row scroll clear of the floating buttons. Three buttons
    // of at least 46 with two gaps of 10 make 158, and the 24 pixel margin brings that to 182,
    // just under 200. A further button needs a larger inset.
    o.insets = QMargins(16, 8, 16, 200);
    o.emptyText = translation().noResultsFound();
    // Becomes null when the page is destroyed, so the handlers below test it before calling back
    // into the page.
    QPointer<ProductsListPage> self(this);
    o.initialLoader = [] {
        auto w = new QWidget;
        auto col = new QVBoxLayout(w);
        col->addStretch(1);
        col->addWidget(new CircularSpinner(28, 3, widgets::brandGreen(), w), 0, Qt::AlignHCenter);
        auto t = new QLabel(translation().loading(), w);
        t->setAlignment(Qt::AlignCenter);
        col->addWidget(t);
        col->addStretch(1);
        return w;
    };
    o.emptyView = [self]() -> QWidget* {
        auto w = new QWidget;
        auto col = new QVBoxLayout(w);
        col->addStretch(1);
        auto disc = new QLabel(w);
        disc->setFixedSize(112, 112);
        disc->setAlignment(Qt::AlignCenter);
        disc->setStyleSheet(QStringLiteral("background: rgba(0,173,48,0.12); border-radius: 56px;"));
        disc->setPixmap(icons::pixmap(icons::Glyph::Box, widgets::brandGreen(), 56));
        col->addWidget(disc, 0, Qt::AlignHCenter);
        // The disc is both target and parent of the animation, so the animation cannot outlive the
        // label it writes to; otherwise it deletes itself when it stops.
        auto grow = new QPropertyAnimation(disc, "maximumSize", disc);
        grow->setDuration(800);
        grow->setStartValue(QSize(0, 0));
        grow->setEndValue(QSize(112, 112));
        grow->start(QAbstractAnimation::DeleteWhenStopped);
        auto title = new QLabel(QStringLiteral("No Products Available"), w);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
        col->addWidget(title);
        auto text = new QLabel(QStringLiteral("Search for products in our catalog to add pricing"), w);
        text->setAlignment(Qt::AlignCenter);
        col->addWidget(text);
        auto b = new QPushButton(icons::icon(icons::Glyph::Search, Qt::white, 18), QStringLiteral("Search Products"), w);
        b->setObjectName(QStringLiteral("emptySearchButton"));
        b->setProperty("primary", true);
        QObject::connect(b, &QPushButton::clicked, w, [self] { if (self) self->openSearch(); });
        col->addWidget(b, 0, Qt::AlignHCenter);
        col->addStretch(1);
        return w;
    };
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto p = ProductModel::fromJson(items.at(index), &why);
        // A record that cannot be parsed still takes up its row and shows the reason, so the rows
        // keep matching the items they were built from.
        if (!p) return unreadableRow(QStringLiteral("This product could not be read"), why);
        // The tap handler captures this copy by value, so it still works after the paged items
        // have changed.
        const ProductModel product = *p;
        auto holder = new QWidget;
        auto col = new QVBoxLayout(holder);
        col->setContentsMargins(0, 0, 0, 8);
        col->addWidget(new ProductListItem(product, [self, product] { if (self) self->selectProduct(product); }));
        return holder;
    };
    list_ = new PaginateLaravel(o);
    list_->setObjectName(QStringLiteral("catalogueList"));
    // The list was created without a parent; adding it to this layout makes body_ its owner.
    bodyCol->addWidget(list_);
    column->addWidget(body_, 1);

    // A child of the page but not part of its column, so it can lie on top of the list instead of
    // taking space beside it. It stays hidden until setBusy(true).
    veil_ = new QWidget(this);
    veil_->setObjectName(QStringLiteral("identifyingVeil"));
    veil_->setAttribute(Qt::WA_StyledBackground);
    // An alpha of 138 out of 255 dims the list to a little over half. The selector by name keeps
    // this background off the card and labels inside.
    veil_->setStyleSheet(QStringLiteral("QWidget#identifyingVeil { background: rgba(0,0,0,138); }"));
    auto veilCol = new QVBoxLayout(veil_);
    auto card = new QFrame(veil_);
    card->setObjectName(QStringLiteral("veilCard"));
    card->setStyleSheet(QStringLiteral("QFrame#veilCard { background: palette(base); border-radius: 12px; }"));
    auto cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(28, 20, 28, 20);
    cardCol->addWidget(new CircularSpinner(28, 3, widgets::brandGreen(), card), 0, Qt::AlignHCenter);
    cardCol->addWidget(new QLabel(QStringLiteral("Identifying product..."), card));
    veilCol->addWidget(card, 0, Qt::AlignCenter);
    veil_->hide();

    // Also kept out of the column, so the buttons float over the list in the lower right corner.
    floating_ = new QWidget(this);
    auto fcol = new QVBoxLayout(floating_);
    fcol->setContentsMargins(0, 0, 0, 0);
    fcol->setSpacing(10);
    scan_ = extendedButton(icons::Glyph::Barcode, translation().scanBarcode(), floating_);
    search_ = extendedButton(icons::Glyph::Search, translation().search(), floating_);
    custom_ = extendedButton(icons::Glyph::Plus, translation().customProduct(), floating_);
    scan_->setObjectName(QStringLiteral("catalogueScan"));
    search_->setObjectName(QStringLiteral("catalogueSearch"));
    custom_->setObjectName(QStringLiteral("catalogueCustom"));
    for (QPushButton* b : {scan_, search_, custom_}) fcol->addWidget(b, 0, Qt::AlignRight);
    connect(scan_, &QPushButton::clicked, this, &ProductsListPage::scanBarcode);
    connect(search_, &QPushButton::clicked, this, &ProductsListPage::openSearch);
    connect(custom_, &QPushButton::clicked, this, &ProductsListPage::createCustomProduct);
}

void ProductsListPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // No layout manages the veil and the buttons, so without this call they would keep their old
    // position and size when the window changes.
    place();
}

void ProductsListPage::place() {
    // Only the body is covered; the back bar stays visible and usable during a look-up.
    veil_->setGeometry(body_->geometry());
    floating_->adjustSize();
    const QSize s = floating_->sizeHint();
    // Keeps 24 pixels to the right and bottom edges. On an 800 by 600 page, a 180 by 158 button
    // group lands at x = 800 - 180 - 24 = 596 and y = 600 - 158 - 24 = 418.
    floating_->setGeometry(width() - s.width() - 24, height() - s.height() - 24, s.width(), s.height());
    if (veil_->isVisible()) veil_->raise();
    // Raised after the veil, so the buttons stay on top and can be clicked while a look-up runs. A
    // second scan can therefore start before the first is answered, which is why identify() counts
    // them.
    floating_->raise();
}

void ProductsListPage::setBusy(bool busy) {
    busy_ = busy;
    veil_->setVisible(busy);
    // Must follow the change of visibility, because place() raises the veil only when it is
    // visible.
    place();
}

void ProductsListPage::refreshList() { refresh_->setRefreshed(true); }

void ProductsListPage::selectProduct(const ProductModel& product) {
    // The form opens; this list does not reload when it closes.
    ProductLookup::openPriceForm(this, product.id, std::nullopt, {});
}

void ProductsListPage::openSearch() {
    QPointer<ProductsListPage> self(this);
    openSearchPageForSelection(
        this, {QStringLiteral("business_price")},
        [self](std::optional<SearchResult> hit) {
            // No hit means the search was left without a choice, and the page stays as it was.
            if (!self || !hit) return;
            const nlohmann::ordered_json& data = hit->raw();
            // A hit either wraps the product or is the product: {"product": {"id": 7}} yields the
            // inner object, {"id": 7} is used whole. The object test must come first, since
            // operator[] on a const JSON value requires the key to exist.
            const auto& inner = lenient::at(data, "product").is_object() ? data["product"] : data;
            if (auto p = ProductModel::fromJson(inner)) self->selectProduct(*p);
        },
        QStringLiteral("Search Products"));
}

void ProductsListPage::scanBarcode() {
    QPointer<ProductsListPage> self(this);
    DesktopBarcodeScannerDialog::show(this, QStringLiteral("Scan Product Barcode"), [self](const std::optional<QString>& code) {
        // Closing the dialog without a code, or with an empty one, starts no look-up.
        if (self && code && !code->isEmpty()) self->identify(*code);
    });
}

void ProductsListPage::identify(const QString& code) {
    // Counted before the request goes out, so an answer always finds its own look-up in the count.
    // With two scans running the count is 2; the first answer lowers it to 1 and the veil stays,
    // the second brings it to 0 and hides it.
    ++identifying_;
    setBusy(true);
    QPointer<ProductsListPage> self(this);
    ProductLookup::identify(this, code, [self, code](const AnswerReader& answer) {
        if (!self) return;
        // Each look-up clears the veil when its own answer is in.
        self->identifying_ = std::max(0, self->identifying_ - 1);
        // The veil is updated before the answer is examined, so each of the outcomes below,
        // including the early returns, leaves it in the right state.
        self->setBusy(self->identifying_ > 0);
        const auto& product = lenient::at(answer.value(), "product");
        // There are three outcomes: a readable product opens the form, a product object that
        // cannot be parsed shows the reason in a toast, and a failed answer or one without a
        // product object goes on to notFound().
        if (answer.ok() && product.is_object()) {
            QString why;
            if (auto p = ProductModel::fromJson(product, &why)) return self->selectProduct(*p);
            CommunicationServices::showErrorToast(QStringLiteral("Error identifying product: ") + why);
            return;
        }
        self->notFound(code);
    });
}

void ProductsListPage::notFound(const QString& code) {
    QPointer<ProductsListPage> self(this);
    // The page only supplies what should follow: the list reloads if the look-up helper calls
    // back, and the page must still exist by then.
    ProductLookup::notFound(this, code, [self] {
        if (self) self->refreshList();
    });
}

void ProductsListPage::createCustomProduct() {
    QPointer<ProductsListPage> self(this);
    // Without a product id the form starts from nothing. A saved result reloads the list, unlike
    // selectProduct(), where the chosen product was already in the catalogue.
    ProductLookup::openPriceForm(this, std::nullopt, std::nullopt, [self](bool saved) {
        if (self && saved) self->refreshList();
    });
}

}  // namespace app

/*
 * Builds the scrolling details page for one product and, when there is one, its listing: pictures,
 * price, stock, categories, video, texts and nutrition. The constructor keeps the Inputs bundle
 * and runs the section builders once, from top to bottom; a builder may return null to leave its
 * section out. ProductDetailsLayout, fed with the facts from the same bundle, decides on the stock
 * sections and the sell button. Clicks leave the tab through the callbacks in Inputs, or open a
 * page or a link. The methods here do not refresh a section once it is made, so changed inputs do
 * not show in a tab already built.
 */
#include "products/ui/product_details_tab.h"

#include "business_price/business_price.h"
#include "business_price/listing_texts.h"
#include "widgets/single_image.h"
#include "inventory_batches/inventory_batch_model.h"
#include "language/locale_controller.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "pagination/ui/api_list_states.h"
#include "products/video_link.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/support/utils.h"
#include "suppliers/supplier_model.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/shared_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace product_details_tab_cpp {
// A box that runs an action when clicked.
class Tappable : public QWidget {
public:
    // The class has no Q_OBJECT and so no signal of its own; the action comes in as a callback,
    // which may be empty. It is moved into the member, so the box owns whatever the callback
    // captured.
    Tappable(std::function<void()> tap, QWidget* parent = nullptr) : QWidget(parent), tap_(std::move(tap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The base handler leaves the event unaccepted, as plain widgets do, and that is also how a
    // click on a child label or picture gets up to this box. The action comes last because it can
    // open another page, and nothing after it touches the box. Other mouse buttons do nothing.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QWidget::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && tap_) tap_();
    }

private:
    std::function<void()> tap_;
};
QString amount(double v) { return TextService().putCommas(decimalText(v)); }
// Gives a dashboard value as display text, with "0" for a key that is absent or null. The key is
// tested before it is indexed, because indexing a const Json object does not add a missing key.
QString textOf(const Json& dashboard, const char* key) {
    if (!dashboard.contains(key) || dashboard[key].is_null()) return QStringLiteral("0");
    return textForm(dashboard[key]);
}
// The returned row belongs to no widget yet, so the caller has to add it to a layout. The labels
// already have the given parent. The title takes the stretch, which keeps the icon at the left
// edge.
QHBoxLayout* header(icons::Glyph glyph, const QColor& iconColor, const QString& title, const QColor& titleColor, QWidget* parent) {
    auto row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(look::iconLabel(glyph, iconColor, 20, parent));
    row->addWidget(look::text(title, 12, 700, titleColor, parent), 1);
    return row;
}
}  // namespace product_details_tab_cpp

// Own photos come first, then the provided ones: photos [a] with providedPhotos [b, c] gives [a,
// b, c]. An absent list adds nothing, and a picture that is in both lists appears twice. The grid
// and the full view both depend on this order, as an index from one is used in the other.
QStringList ProductDetailsTab::imagesOf(const ProductModel& p) {
    QStringList out;
    if (p.photos) out << *p.photos;
    if (p.providedPhotos) out << *p.providedPhotos;
    return out;
}

// in_.product must be set, as it is dereferenced here and in the section builders without a test.
// The inputs are moved into the member first, so the code below reads in_ and not the emptied
// parameter.
ProductDetailsTab::ProductDetailsTab(Inputs inputs, QWidget* parent) : QWidget(parent), in_(std::move(inputs)) {
    setObjectName(QStringLiteral("productDetailsTab"));
    const ProductModel& p = *in_.product;
    const ProductDetailsLayout layout(in_.facts);
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 120);
    column->setSpacing(14);
    scroll->setWidget(body);
    // Sections arrive without a parent, or as null when there is nothing to show, and null is
    // skipped here so that the builders need no placeholder. The order of the add calls is the
    // order on the page.
    auto add = [&](QWidget* w) {
        if (!w) return;
        w->setParent(body);
        column->addWidget(w);
    };
    add(imageGrid());
    auto name = look::text(p.name, 18, 700);
    name->setObjectName(QStringLiteral("productName"));
    add(name);
    add(priceSection());
    // Both stock builders dereference in_.listing without a test, so the facts may allow these two
    // sections only when a listing is present.
    if (layout.showInventorySection()) add(inventorySection());
    if (layout.showBatchDashboard()) add(batchDashboardSection());
    if (in_.listing) add(categoriesSection());
    // A video text made of spaces counts as none. videoSection relies on this test, since it
    // dereferences the optional directly.
    if (p.video && !p.video->trimmed().isEmpty()) add(videoSection());
    if (p.description && !p.description->isEmpty())
        add(textCard(QStringLiteral("Description"), icons::Glyph::Document, *p.description));
    if (p.storageInstructions && !p.storageInstructions->isEmpty())
        add(textCard(QStringLiteral("Storage Instructions"), icons::Glyph::Box, *p.storageInstructions));
    // chipsCard loops over the list it is told to show without testing it, so the test for an
    // absent or empty list has to stay here.
    if (p.allergens && !p.allergens->isEmpty()) add(chipsCard(true));
    if (p.dietaryPreferences && !p.dietaryPreferences->isEmpty()) add(chipsCard(false));
    // Any one of four things is enough: the product's own flag, a weight, calories or at least one
    // nutrient. Weight and calories are tested for being set, not for their value, so 0 calories
    // still count. The business setting on the next statement must be on as well: a product with a
    // weight shows no card when the business hides nutrition.
    const bool productNutrition = p.showNutritionalInformation.value_or(false) || p.weight || p.calories ||
                                  (p.nutrients && !p.nutrients->isEmpty());
    if (in_.businessShowsNutrition && productNutrition) add(nutritionCard());
    column->addStretch(1);
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The copy lets the indicator's callback work from its own function object instead of reaching
    // back into the tab.
    std::function<void()> reload = in_.reload;
    // reload takes no completion callback, so finished is called as soon as reload returns, and
    // also when there is no reload at all. Without that call the indicator would never be told
    // that the refresh ended.
    outer->addWidget(new DesktopRefreshIndicator(scroll, [reload](std::function<void()> finished) {
        if (reload) reload();
        finished();
    }));
}

// Passes the full picture list, including those behind the "+n" tile, with the tapped position.
// With five pictures, a tap on the third tile sends five images and initialIndex 2. The index fits
// because imageGrid numbers its tiles from the same imagesOf list.
void ProductDetailsTab::openImages(int index) {
    PageArgs args;
    args.insert(QStringLiteral("title"), in_.product->name);
    args.insert(QStringLiteral("images"), imagesOf(*in_.product));
    args.insert(QStringLiteral("initialIndex"), index);
    NavigationService::push(this, PageFactory::create(pages::kDetailedImage, args));
}

// The layout depends on the number of pictures: none gives a grey box that cannot be tapped, one
// fills the width, two stand side by side, and three or more give one large tile with two small
// ones beside it.
QWidget* ProductDetailsTab::imageGrid() {
    using namespace product_details_tab_cpp;
    const QStringList images = imagesOf(*in_.product);
    auto grid = new QWidget;
    grid->setObjectName(QStringLiteral("productImageGrid"));
    if (images.isEmpty()) {
        auto box = look::tintedCard(look::argb(look::kGrey), 0.25, 0.0, grid);
        box->setFixedHeight(120);
        auto l = new QVBoxLayout(box);
        l->addWidget(look::iconLabel(icons::Glyph::Image, look::argb(look::kTextGrey), 40, box), 0, Qt::AlignCenter);
        auto g = new QVBoxLayout(grid);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(box);
        return grid;
    }
    // The pointer turns null when the tab is destroyed, so a tap handler that still holds it does
    // nothing instead of calling into a dead object.
    QPointer<ProductDetailsTab> self(this);
    // index is a position in images and must be below its size. more is the number of pictures
    // left out of the grid; above 0 it darkens the picture and writes the count over it. The
    // lambda captures locals by reference and is called only inside this method, while the tap
    // handler it creates copies what it needs.
    auto tile = [&](int index, int height, int more) -> QWidget* {
        auto t = new Tappable([self, index] { if (self) self->openImages(index); }, grid);
        t->setObjectName(QStringLiteral("imageTile%1").arg(index));
        t->setFixedHeight(height);
        auto l = new QGridLayout(t);
        l->setContentsMargins(0, 0, 0, 0);
        SingleImage::Options o;
        o.image = ImageValue(images[index]);
        o.fit = BoxFit::cover;
        o.darken = more > 0;
        l->addWidget(new SingleImage(o, t), 0, 0);
        if (more > 0) {
            auto plus = look::text(QStringLiteral("+%1").arg(more), 24, 700, Qt::white, t);
            plus->setObjectName(QStringLiteral("moreImages"));
            plus->setAlignment(Qt::AlignCenter);
            // The same cell as the picture, so the two overlap. The label is created after the
            // picture with the same parent, which puts it on top.
            l->addWidget(plus, 0, 0, Qt::AlignCenter);
        }
        return t;
    };
    auto g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(4);
    if (images.size() == 1) g->addWidget(tile(0, 200, 0), 0, 0);
    else if (images.size() == 2) {
        g->addWidget(tile(0, 180, 0), 0, 0);
        g->addWidget(tile(1, 180, 0), 0, 1);
    } else {
        // The large tile spans both rows. Its height of 200 equals two small tiles of 98 plus the
        // spacing of 4, so a change to one of these numbers calls for a change to the others.
        g->addWidget(tile(0, 200, 0), 0, 0, 2, 1);
        g->addWidget(tile(1, 98, 0), 0, 1);
        // Three tiles are visible, so the rest is the size minus 3: seven pictures give "+4" on
        // the third tile, while exactly three give 0 and a plain tile.
        g->addWidget(tile(2, 98, images.size() > 3 ? int(images.size()) - 3 : 0), 1, 1);
        // The columns share the width two to one, in favour of the large tile.
        g->setColumnStretch(0, 2);
        g->setColumnStretch(1, 1);
    }
    return grid;
}

// Returns null without a listing or when none of the three flags is set, so the caller has to test
// the result.
QWidget* ProductDetailsTab::approvalChip() {
    if (!in_.listing) return nullptr;
    const BusinessPrice& l = *in_.listing;
    const auto& t = translation();
    icons::Glyph glyph;
    QString text;
    unsigned color;
    // The first flag that is set wins: a listing marked both approved and rejected shows as
    // approved. glyph, text and color have their values set in these branches, and the last branch
    // returns before glyph or color could be read unset.
    if (l.isAdminApproved) glyph = icons::Glyph::SuccessCircle, text = t.accessibleInCustomerApp(), color = look::kOk;
    else if (l.isAdminRejected) glyph = icons::Glyph::ErrorCircle, text = t.rejected(), color = look::kRed;
    else if (l.isAdminReviewPending) glyph = icons::Glyph::Hourglass, text = t.pendingReview(), color = look::kOrange;
    else return nullptr;
    auto c = look::chip(glyph, text, look::argb(color), look::argb(color), 0.15);
    c->setObjectName(QStringLiteral("approvalChip"));
    // The holder with its trailing stretch keeps the chip at its own width on the left; placed
    // straight in the card's column it would be given the full width.
    auto holder = new QWidget;
    auto row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    c->setParent(holder);
    row->addWidget(c);
    row->addStretch(1);
    return holder;
}

// Ends in one of three cards. Without a listing it is a note, or an invitation to submit a price;
// with one it is the price card, with its status and buttons.
QWidget* ProductDetailsTab::priceSection() {
    using namespace product_details_tab_cpp;
    const auto& t = translation();
    if (!in_.listing) {
        // Both conditions must hold for the submit card. An owner who may not manage, or a manager
        // who is not the owner, gets the note instead.
        if (!in_.owner || !in_.mayManage) {
            auto note = look::tintedCard(look::argb(look::kGrey), 0.12, 0.0);
            note->setObjectName(QStringLiteral("managedElsewhere"));
            auto row = new QHBoxLayout(note);
            row->setContentsMargins(12, 10, 12, 10);
            row->addWidget(look::iconLabel(icons::Glyph::Info, look::argb(look::kTextGrey), 18, note));
            row->addWidget(look::text(QStringLiteral("This product is managed by another business"), 10, 400,
                                      look::argb(look::kTextGrey), note), 1);
            return note;
        }
        auto card = look::tintedCard(look::argb(look::kBlue), 0.08, 0.4);
        card->setObjectName(QStringLiteral("submitPriceCard"));
        auto column = new QVBoxLayout(card);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(look::iconLabel(icons::Glyph::Payments, look::argb(look::kBlue), 44, card), 0, Qt::AlignCenter);
        auto title = look::text(QStringLiteral("Submit Your Price"), 14, 700, QColor(0x0D, 0x47, 0xA1), card);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto line = look::text(QStringLiteral("Add pricing information for this product in your business"), 10, 400,
                               look::argb(look::kTextGrey), card);
        line->setAlignment(Qt::AlignCenter);
        column->addWidget(line);
        auto submit = look::filledButton(QStringLiteral("Submit Price"), icons::Glyph::Plus, look::argb(look::kBlue), card);
        submit->setObjectName(QStringLiteral("submitPriceButton"));
        // The handler holds its own copy of the callback and does not use the tab. The card is the
        // context of the connection, so the connection ends when the card is destroyed. An empty
        // callback makes the button do nothing.
        auto action = in_.submitPrice;
        connect(submit, &QPushButton::clicked, card, [action] { if (action) action(); });
        column->addWidget(submit);
        return card;
    }
    const BusinessPrice& l = *in_.listing;
    const QColor green = look::argb(look::kGreen);
    auto card = look::tintedCard(green, 0.08, 0.4);
    card->setObjectName(QStringLiteral("yourPriceCard"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    column->addLayout(header(icons::Glyph::Payments, green, QStringLiteral("Your Price"), green, card));
    auto priceRow = new QHBoxLayout;
    // One currency code serves both the old and the current price, so the two amounts cannot
    // appear in different currencies.
    const QString code = ListingTexts::currency(l, in_.currencyCode);
    auto price = [&code](double v) { return ListingTexts::amountWithCode(v, code); };
    // A discounted listing shows price struck through, with discountedPrice large beneath it;
    // otherwise price itself is the large one. With a price of 100 and a discounted price of 80,
    // 100 is crossed out and 80 is the current price. Both branches name the current price label
    // priceText, so a lookup by name works either way.
    if (l.isDiscounted) {
        auto old = look::text(price(l.price), 11, 400, look::argb(look::kGrey), card);
        // setStyleSheet replaces the whole sheet, so the line-through is appended to the existing
        // one to keep the size and colour set by look::text.
        old->setStyleSheet(old->styleSheet() + QStringLiteral(" text-decoration: line-through;"));
        old->setObjectName(QStringLiteral("oldPrice"));
        column->addWidget(old);
        auto now = look::text(price(l.discountedPrice), 20, 700,
                              look::argb(look::kRed), card);
        now->setObjectName(QStringLiteral("priceText"));
        priceRow->addWidget(now);
        auto sale = look::tintedCard(look::argb(look::kRed), 1.0, 1.0, card);
        auto saleRow = new QHBoxLayout(sale);
        saleRow->setContentsMargins(8, 2, 8, 2);
        saleRow->addWidget(look::text(QStringLiteral("SALE"), 9, 700, Qt::white, sale));
        priceRow->addWidget(sale);
    } else {
        auto now = look::text(price(l.price), 20, 700, green, card);
        now->setObjectName(QStringLiteral("priceText"));
        priceRow->addWidget(now);
    }
    priceRow->addStretch(1);
    column->addLayout(priceRow);
    if (l.unit) column->addWidget(look::text(QStringLiteral("per ") + *l.unit, 10, 400, look::argb(look::kTextGrey), card));
    // approvalChip creates its widget without a parent, so it is given to the card here. Null
    // means there is no status to show, and the row is left out.
    if (QWidget* chip = approvalChip()) {
        chip->setParent(card);
        column->addWidget(chip);
    }
    // The sell button follows the layout rules alone; mayManage below governs only edit and
    // delete. Someone who may not manage can therefore still see the sell button when the facts
    // allow it.
    if (ProductDetailsLayout(in_.facts).showSellButton()) {
        auto sell = look::filledButton(t.sell(), icons::Glyph::PointOfSale, green, card);
        sell->setObjectName(QStringLiteral("priceSellButton"));
        auto action = in_.sell;
        connect(sell, &QPushButton::clicked, card, [action] { if (action) action(); });
        column->addWidget(sell);
    }
    if (in_.mayManage) {
        auto row = new QHBoxLayout;
        auto edit = look::outlinedButton(t.edit(), icons::Glyph::Edit, green, card);
        edit->setObjectName(QStringLiteral("priceEditButton"));
        auto remove = look::outlinedButton(QStringLiteral("Delete"), icons::Glyph::Delete, look::argb(look::kRed), card);
        remove->setObjectName(QStringLiteral("priceDeleteButton"));
        // As with the submit button, the handlers keep copies of the callbacks, and an empty one
        // makes its button do nothing. Asking for confirmation before a delete is up to the remove
        // callback, as none is asked here.
        auto editAction = in_.edit;
        auto removeAction = in_.remove;
        connect(edit, &QPushButton::clicked, card, [editAction] { if (editAction) editAction(); });
        connect(remove, &QPushButton::clicked, card, [removeAction] { if (removeAction) removeAction(); });
        row->addWidget(edit, 1);
        row->addWidget(remove, 1);
        column->addLayout(row);
    }
    return card;
}

// Needs a listing. With batch tracking it shows just a badge, because the quantities then come
// from batchDashboardSection and not from the listing's own quantity; otherwise it shows that
// quantity with a status.
QWidget* ProductDetailsTab::inventorySection() {
    using namespace product_details_tab_cpp;
    const BusinessPrice& l = *in_.listing;
    if (l.useBatchTracking) {
        const QColor purple = look::argb(look::kPurple);
        auto card = look::tintedCard(purple, 0.08, 0.4);
        card->setObjectName(QStringLiteral("advancedStockCard"));
        auto column = new QVBoxLayout(card);
        column->setContentsMargins(16, 14, 16, 14);
        column->addLayout(header(icons::Glyph::Category, purple, QStringLiteral("Advanced Stock Management"), purple, card));
        auto badge = look::tintedCard(purple, 1.0, 1.0, card);
        auto row = new QHBoxLayout(badge);
        row->setContentsMargins(10, 3, 10, 3);
        row->addWidget(look::text(QStringLiteral("Batch Tracking Enabled"), 9, 700, Qt::white, badge));
        auto holder = new QHBoxLayout;
        holder->addWidget(badge);
        holder->addStretch(1);
        column->addLayout(holder);
        return card;
    }
    // A quantity that is not set counts as 0 and so as out of stock. A reorder level that is not
    // set also counts as 0, which leaves no range for low stock.
    const double quantity = l.quantity.value_or(0);
    const double reorder = l.reorderLevel.value_or(0);
    // out is tested before low in the choices below, because a quantity of 0 usually meets both
    // conditions. With a reorder level of 5, a quantity of 0 is out of stock, 5 is low since the
    // limit itself counts, and 6 is in stock.
    const bool out = quantity <= 0;
    const bool low = quantity <= reorder;
    const unsigned status = out ? look::kRed : low ? look::kOrange : look::kOk;
    const QString statusText = out ? QStringLiteral("Out of Stock") : low ? QStringLiteral("Low Stock") : QStringLiteral("In Stock");
    const icons::Glyph statusGlyph = out ? icons::Glyph::ErrorCircle : low ? icons::Glyph::Warning : icons::Glyph::SuccessCircle;
    const QColor color = look::argb(status);
    const QString unit = l.unit.value_or(QStringLiteral("units"));
    auto card = look::tintedCard(color, 0.08, 0.4);
    card->setObjectName(QStringLiteral("inventoryCard"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->addLayout(header(icons::Glyph::Box, color, QStringLiteral("Inventory Status"), QColor(), card));
    auto statusLabel = look::text(statusText, 11, 600, color);
    statusLabel->setObjectName(QStringLiteral("stockStatus"));
    column->addWidget(look::iconRow(statusGlyph, color, statusLabel, card));
    auto rule = new QFrame(card);
    // A light drawn line: a frame shape under a styled card paints black.
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    column->addWidget(rule);
    auto row = new QHBoxLayout;
    auto left = new QVBoxLayout;
    left->addWidget(look::text(QStringLiteral("Available Quantity"), 9, 400, look::argb(look::kTextGrey), card));
    auto qty = look::text(amount(quantity) + QStringLiteral(" ") + unit, 16, 700, color, card);
    qty->setObjectName(QStringLiteral("availableQuantity"));
    left->addWidget(qty);
    row->addLayout(left, 1);
    // Tests the optional itself and not the local reorder, so a level set to 0 is shown while one
    // that was never set is not.
    if (l.reorderLevel) {
        auto right = new QVBoxLayout;
        right->addWidget(look::text(QStringLiteral("Reorder Level"), 9, 400, look::argb(look::kTextGrey), card));
        right->addWidget(look::text(decimalText(*l.reorderLevel) + QStringLiteral(" ") + unit, 12, 600, QColor(), card));
        row->addLayout(right);
    }
    column->addLayout(row);
    // low is also true for an empty stock at or under the level, so out is excluded here; the red
    // status already covers that case.
    if (low && !out) {
        auto note = look::tintedCard(look::argb(look::kOrange), 0.12, 0.0, card);
        note->setObjectName(QStringLiteral("restockNote"));
        auto noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(10, 6, 10, 6);
        noteRow->addWidget(look::iconLabel(icons::Glyph::Info, look::argb(look::kOrange), 16, note));
        noteRow->addWidget(look::text(QStringLiteral("Stock is below reorder level. Consider restocking."), 10, 400,
                                      QColor(0xE6, 0x51, 0x00), note), 1);
        column->addWidget(note);
    }
    return card;
}

// Gives a spinner, an error, nothing or the full dashboard, tested in that order. Loading comes
// first, so a spinner replaces an earlier error or older figures during a new load. Needs a
// listing for the unit and the reorder level.
QWidget* ProductDetailsTab::batchDashboardSection() {
    using namespace product_details_tab_cpp;
    if (in_.dashboardLoading) {
        auto w = new QWidget;
        auto l = new QVBoxLayout(w);
        l->addWidget(new CircularSpinner(28, 3, look::argb(look::kGreen), w), 0, Qt::AlignCenter);
        return w;
    }
    if (!in_.dashboardError.isEmpty()) {
        // reloadDashboard goes to the error display, so the dashboard can be loaded again apart
        // from the rest of the page.
        auto failed = new APIErrorDisplay(in_.dashboardError, in_.reloadDashboard, true);
        failed->setObjectName(QStringLiteral("batchDashboardError"));
        return failed;
    }
    // With no dashboard, or one that is not a JSON object, the section is left out: the
    // constructor skips a null widget. The lookups by key below depend on this test.
    if (!in_.dashboard || !in_.dashboard->is_object()) return nullptr;
    const Json& d = *in_.dashboard;
    const BusinessPrice& l = *in_.listing;
    const QString unit = l.unit.value_or(QStringLiteral("units"));
    auto section = new QWidget;
    section->setObjectName(QStringLiteral("batchDashboard"));
    auto column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    const QColor blue = look::argb(look::kBlue);
    // The same field is read twice: as text for the label, and as a number for the comparison with
    // the reorder level. If no number can be read the total counts as 0.
    const QString totalText = textOf(d, "total_quantity");
    const double total = realNumber(d.contains("total_quantity") ? d["total_quantity"] : Json()).value_or(0);
    auto totalCard = look::tintedCard(blue, 0.08, 0.4, section);
    auto totalRow = new QHBoxLayout(totalCard);
    totalRow->setContentsMargins(14, 12, 14, 12);
    totalRow->addWidget(look::iconLabel(icons::Glyph::Box, blue, 32, totalCard));
    auto totals = new QVBoxLayout;
    totals->addWidget(look::text(QStringLiteral("Total Quantity Available"), 9, 400, look::argb(look::kTextGrey), totalCard));
    auto totalLabel = look::text(TextService().putCommas(totalText) + QStringLiteral(" ") + unit, 18, 700, blue, totalCard);
    totalLabel->setObjectName(QStringLiteral("dashboardTotal"));
    totals->addWidget(totalLabel);
    totalRow->addLayout(totals, 1);
    column->addWidget(totalCard);

    const double reorder = l.reorderLevel.value_or(0);
    // The same rule as the low status in inventorySection, with the limit included: a total of 12
    // against a level of 20 raises the alert, as does 20, but 21 does not. A level that is not set
    // counts as 0, so a total of 0 raises the alert for such a listing too.
    if (total <= reorder) {
        auto alert = look::tintedCard(look::argb(look::kOrange), 0.1, 1.0, section);
        alert->setBorder(look::argb(look::kOrange), 2);
        alert->setObjectName(QStringLiteral("lowStockAlert"));
        auto row = new QHBoxLayout(alert);
        row->setContentsMargins(12, 10, 12, 10);
        row->addWidget(look::iconLabel(icons::Glyph::Warning, look::argb(look::kOrange), 24, alert));
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(QStringLiteral("Low Stock Alert!"), 14, 700, QColor(0xE6, 0x51, 0x00), alert));
        texts->addWidget(look::text(QStringLiteral("Stock is below reorder level of ") +
                                        (l.reorderLevel ? decimalText(*l.reorderLevel) : QStringLiteral("0")) +
                                        QStringLiteral(" ") + unit,
                                    10, 400, QColor(), alert));
        row->addLayout(texts, 1);
        column->addWidget(alert);
    }
    auto tiles = new QHBoxLayout;
    // Each entry holds title, icon, value and colour in the order the loop unpacks them, so
    // another tile needs just another entry. A missing or null count appears as "0" through
    // textOf.
    const std::tuple<QString, icons::Glyph, QString, unsigned> tileSpecs[] = {
        {QStringLiteral("Active Batches"), icons::Glyph::Category, textOf(d, "active_batches_count"), look::kOk},
        {QStringLiteral("Near Expiry"), icons::Glyph::Alarm, textOf(d, "near_expiry_batches_count"), look::kOrange}};
    for (const auto& [title, glyph, value, color] : tileSpecs) {
        auto tile = look::plainCard(section);
        auto tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(12, 10, 12, 10);
        tileColumn->addWidget(look::iconRow(glyph, look::argb(color), look::text(title, 10, 400, look::argb(look::kTextGrey)), tile));
        tileColumn->addWidget(look::text(value, 18, 700, look::argb(color), tile));
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);

    // The supplier is an extra: if the field is missing, is not an object or cannot be read, the
    // heading and the card are both left out and the dashboard goes on without them.
    if (d.contains("most_used_supplier") && d["most_used_supplier"].is_object())
        if (auto supplier = SupplierModel::fromJson(d["most_used_supplier"])) {
            column->addWidget(look::text(QStringLiteral("Most Used Supplier"), 12, 700, QColor(), section));
            auto card = look::plainCard(section);
            auto row = new QHBoxLayout(card);
            row->setContentsMargins(12, 10, 12, 10);
            row->addWidget(look::iconLabel(icons::Glyph::Truck, look::argb(look::kGreen), 24, card));
            auto texts = new QVBoxLayout;
            texts->addWidget(look::text(supplier->name, 11, 700, QColor(), card));
            const QString count = d.contains("most_used_supplier_batches_count") && !d["most_used_supplier_batches_count"].is_null()
                                      ? textForm(d["most_used_supplier_batches_count"])
                                      : QStringLiteral("0");
            texts->addWidget(look::text(count + QStringLiteral(" batches supplied"), 10, 600, look::argb(look::kGreen), card));
            row->addLayout(texts, 1);
            column->addWidget(card);
        }
    // The heading appears only together with at least one entry. The type is tested before
    // empty(), so a field of another type is passed over.
    if (d.contains("upcoming_expiries") && d["upcoming_expiries"].is_array() && !d["upcoming_expiries"].empty()) {
        column->addWidget(look::text(QStringLiteral("Upcoming Expiries"), 12, 700, QColor(), section));
        for (const Json& element : d["upcoming_expiries"]) {
            QString why;
            // fromJson fills why when an entry cannot be read, and that reason goes into the row
            // shown in its place. One bad entry therefore does not hide the others.
            auto b = InventoryBatchModel::fromJson(element, &why);
            if (!b) {
                // A batch that cannot be read keeps its place, said as such.
                column->addWidget(unreadableRow(QStringLiteral("This batch could not be read"), why, section));
                continue;
            }
            const bool expired = b->isExpired();
            // Expired is tested first and wins over near expiry: red for expired, orange for near
            // expiry, green for the rest. The icon and the wording below follow the same expired
            // flag, so they agree with the colour.
            const unsigned color = expired ? look::kRed : b->isNearExpiry() ? look::kOrange : look::kOk;
            const int64_t days = b->daysToExpiry();
            auto card = look::tintedCard(look::argb(color), 0.1, 0.5, section);
            card->setObjectName(QStringLiteral("upcomingExpiry"));
            auto row = new QHBoxLayout(card);
            row->setContentsMargins(12, 8, 12, 8);
            row->addWidget(look::iconLabel(expired ? icons::Glyph::Warning : icons::Glyph::Alarm, look::argb(color), 22, card));
            auto texts = new QVBoxLayout;
            texts->addWidget(look::text(QStringLiteral("Batch ") + b->batchNumber.value_or(QStringLiteral("Unknown")), 11, 700,
                                        QColor(), card));
            // The day count is shown only for a batch that has not expired, with the plural left
            // off for exactly one: 1 gives "Expires in 1 day", 3 gives "Expires in 3 days" and 0
            // gives "Expires in 0 days". The first arg fills %1 and the second fills %2.
            const QString when = expired ? QStringLiteral("EXPIRED")
                                         : QStringLiteral("Expires in %1 day%2").arg(days).arg(days == 1 ? "" : "s");
            auto whenLabel = look::text(when, 9, 600, look::argb(color), card);
            whenLabel->setObjectName(QStringLiteral("expiryText"));
            texts->addWidget(whenLabel);
            // The date line is added only when the batch has a date, as the optional is
            // dereferenced for it.
            if (b->expiryDate)
                texts->addWidget(look::text(QStringLiteral("Expiry: ") +
                                                DateService().getCoolTime(b->expiryDate->toMSecsSinceEpoch()),
                                            9, 400, look::argb(look::kTextGrey), card));
            row->addLayout(texts, 1);
            auto right = new QVBoxLayout;
            // A remaining quantity that is not set is shown as 0. The unit below it is the
            // listing's, the same one as in the total above.
            auto q = look::text(decimalText(b->quantityRemaining.value_or(0)), 12, 700, look::argb(color), card);
            q->setAlignment(Qt::AlignRight);
            right->addWidget(q);
            auto u = look::text(unit, 9, 400, look::argb(look::kTextGrey), card);
            u->setAlignment(Qt::AlignRight);
            right->addWidget(u);
            row->addLayout(right);
            column->addWidget(card);
        }
    }
    return section;
}

// Needs a listing. A category list that is not set and an empty one are treated alike and give the
// grey note; otherwise there is one chip for each category.
QWidget* ProductDetailsTab::categoriesSection() {
    const QList<Category> categories = in_.listing->categories.value_or(QList<Category>());
    const QColor green = look::argb(look::kGreen);
    QPointer<ProductDetailsTab> self(this);
    auto editAction = in_.edit;
    // Makes the "Add" or the "Edit" button, both of which run the same edit callback. It returns
    // null for someone who may not manage, so the callers test the result. It captures by
    // reference, which works as it is used only inside this method, while its click handler
    // outlives the method and so holds a copy of editAction.
    auto manageButton = [&](const QString& text, QWidget* parent) -> QWidget* {
        if (!in_.mayManage) return nullptr;
        auto b = new QPushButton(text, parent);
        b->setFlat(true);
        b->setObjectName(QStringLiteral("categoriesManage"));
        b->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(look::css(green)));
        connect(b, &QPushButton::clicked, parent, [editAction] { if (editAction) editAction(); });
        return b;
    };
    if (categories.isEmpty()) {
        auto box = look::tintedCard(look::argb(look::kGrey), 0.1, 0.0);
        box->setObjectName(QStringLiteral("noCategories"));
        auto row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        row->addWidget(look::iconLabel(icons::Glyph::Folder, look::argb(look::kGrey), 18, box));
        row->addWidget(look::text(QStringLiteral("Not assigned to any categories"), 10, 400, look::argb(look::kTextGrey), box), 1);
        if (QWidget* add = manageButton(QStringLiteral("Add"), box)) row->addWidget(add);
        return box;
    }
    auto card = look::plainCard();
    card->setObjectName(QStringLiteral("categoriesCard"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    auto head = new QHBoxLayout;
    head->addWidget(look::iconLabel(icons::Glyph::Folder, green, 20, card));
    head->addWidget(look::text(QStringLiteral("Categories"), 12, 700, QColor(), card), 1);
    if (QWidget* edit = manageButton(QStringLiteral("Edit"), card)) head->addWidget(edit);
    column->addLayout(head);
    QList<QWidget*> chips;
    for (const Category& c : categories) {
        // The category is copied into the handler, because the local list is gone by the time a
        // chip is clicked. The tab is held through a guarded pointer, as it is the origin for the
        // navigation and may have been destroyed.
        auto tap = new product_details_tab_cpp::Tappable([self, c] {
            if (!self) return;
            PageArgs args;
            args.insert(QStringLiteral("title"), c.name);
            // The id is passed only when the category has one. The title and the whole category as
            // JSON text go along in either case, so the page gets data even for a category without
            // an id.
            if (c.id) args.insert(QStringLiteral("categoryId"), qlonglong(*c.id));
            args.insert(QStringLiteral("json"), QString::fromStdString(c.toJson().dump()));
            NavigationService::push(self, PageFactory::create(pages::kDetailedCategoryView, args));
        });
        tap->setObjectName(QStringLiteral("categoryChip"));
        auto l = new QHBoxLayout(tap);
        l->setContentsMargins(0, 0, 0, 0);
        // The arrow after the name marks a category that has a parent.
        l->addWidget(look::chip(icons::Glyph::Folder, c.name + (c.parentId ? QStringLiteral("  ↳") : QString()), green,
                                green, 0.1, tap));
        chips << tap;
    }
    // The chips were made without a parent; they are collected first and then laid out together in
    // the card.
    column->addWidget(look::wrap(chips, 8, card));
    return card;
}

// Needs in_.product->video to be set, which the constructor tests before calling. The thumbnail
// address is kept in a member, and the box can be clicked whether or not one was found.
QWidget* ProductDetailsTab::videoSection() {
    const VideoLink link;
    videoThumbnail_ = link.thumbnail(*in_.product->video);
    auto section = new QWidget;
    section->setObjectName(QStringLiteral("videoSection"));
    auto column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(product_details_tab_cpp::header(icons::Glyph::Image, look::argb(look::kGreen),
                                                      QStringLiteral("Product Video"), QColor(), section));
    QPointer<ProductDetailsTab> self(this);
    auto box = new product_details_tab_cpp::Tappable([self] { if (self) self->openVideo(); }, section);
    box->setObjectName(QStringLiteral("videoBox"));
    box->setFixedHeight(200);
    auto grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // A link that yields no thumbnail gets a grey box with an icon in the same grid cell, so the
    // play mark added later sits in the same place in both cases.
    if (videoThumbnail_) {
        SingleImage::Options o;
        o.image = ImageValue(*videoThumbnail_);
        o.fit = BoxFit::cover;
        o.darken = true;
        grid->addWidget(new SingleImage(o, box), 0, 0);
    } else {
        auto placeholder = look::tintedCard(look::argb(look::kGrey), 0.2, 0.0, box);
        placeholder->setObjectName(QStringLiteral("videoPlaceholder"));
        auto l = new QVBoxLayout(placeholder);
        l->addWidget(look::iconLabel(icons::Glyph::Image, look::argb(look::kGrey), 56, placeholder), 0, Qt::AlignCenter);
        grid->addWidget(placeholder, 0, 0);
    }
    // Created after the picture or the placeholder and put into the same cell, so it lies on top,
    // centred. Its fixed size keeps it from stretching over the whole box.
    auto play = look::tintedCard(Qt::white, 1.0, 0.0, box);
    play->setFixedSize(60, 60);
    auto pl = new QVBoxLayout(play);
    pl->setContentsMargins(0, 0, 0, 0);
    auto triangle = look::text(QStringLiteral("▶"), 20, 700, look::argb(look::kRed), play);
    triangle->setAlignment(Qt::AlignCenter);
    pl->addWidget(triangle);
    grid->addWidget(play, 0, 0, Qt::AlignCenter);
    column->addWidget(box);
    return section;
}

// Tests the video again, so that it does not depend on videoSection having run. A link that
// launchLink turns down leaves the click without effect, although the box is still shown. The
// address is handed on fully encoded, so spaces and other special characters in it are
// percent-encoded.
void ProductDetailsTab::openVideo() const {
    if (!in_.product->video) return;
    // Only https links on the video service's hosts open; anything else does nothing.
    if (const auto url = VideoLink().launchLink(*in_.product->video)) Utils().launchTheThing(url->toString(QUrl::FullyEncoded));
}

QWidget* ProductDetailsTab::textCard(const QString& title, icons::Glyph glyph, const QString& text) {
    auto card = look::plainCard();
    // The object name comes from the title: exactly "Description" gives descriptionCard and any
    // other title gives storageCard. Rewording that title at the call, or adding a third text
    // card, therefore changes which name the card gets.
    card->setObjectName(title == QLatin1String("Description") ? QStringLiteral("descriptionCard") : QStringLiteral("storageCard"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->addLayout(product_details_tab_cpp::header(glyph, look::argb(look::kGreen), title, QColor(), card));
    auto body = look::text(text, 10, 400, QColor(), card);
    body->setStyleSheet(body->styleSheet() + QStringLiteral(" line-height: 150%;"));
    column->addWidget(body);
    return card;
}

// One builder for two cards: true shows the allergens, false the dietary preferences. The flag
// picks colours, icon, title, object name and list together. The chosen list must be set, as it is
// dereferenced without a test.
QWidget* ProductDetailsTab::chipsCard(bool allergens) {
    const QColor color = look::argb(allergens ? look::kOrange : look::kOk);
    const QColor dark = allergens ? QColor(0xE6, 0x51, 0x00) : QColor(0x1B, 0x5E, 0x20);
    auto card = look::tintedCard(color, 0.1, 0.5);
    card->setObjectName(allergens ? QStringLiteral("allergensCard") : QStringLiteral("dietsCard"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->addLayout(product_details_tab_cpp::header(allergens ? icons::Glyph::Warning : icons::Glyph::Leaf,
                                                      allergens ? color : QColor(0x38, 0x8E, 0x3C),
                                                      allergens ? QStringLiteral("Allergen Information")
                                                                : QStringLiteral("Dietary Preferences"),
                                                      dark, card));
    QList<QWidget*> chips;
    // The two lists hold different types, so each has its own loop; both give chips with the same
    // colours as the card.
    if (allergens)
        for (const Allergen& a : *in_.product->allergens) chips << look::chip(icons::Glyph::Warning, a.name, color, dark);
    else
        for (const DietaryPreference& d : *in_.product->dietaryPreferences)
            chips << look::chip(icons::Glyph::Check, d.name, color, dark);
    column->addWidget(look::wrap(chips, 8, card));
    return card;
}

// Weight, calories and nutrients are independent of each other, and each part appears only if the
// product has it. The constructor decides whether the card is shown at all.
QWidget* ProductDetailsTab::nutritionCard() {
    const ProductModel& p = *in_.product;
    const QColor green = look::argb(look::kGreen);
    auto card = look::plainCard();
    card->setObjectName(QStringLiteral("nutritionCard"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->addLayout(product_details_tab_cpp::header(icons::Glyph::ShoppingBag, green, QStringLiteral("Nutritional Information"),
                                                      QColor(), card));
    // The label is set to rich text to make the value bold, so both parts are escaped first;
    // otherwise a less-than sign or an ampersand in them would be read as markup. The row adds
    // itself to the column, so the order of the calls is the order in the card.
    auto row = [&](icons::Glyph glyph, const QString& label, const QString& value) {
        auto l = new QLabel(card);
        l->setTextFormat(Qt::RichText);
        l->setText(label.toHtmlEscaped() + QStringLiteral(": <b>") + value.toHtmlEscaped() + QStringLiteral("</b>"));
        column->addWidget(look::iconRow(glyph, look::withAlpha(green, 0.7), l, card));
    };
    if (p.weight) row(icons::Glyph::Ruler, QStringLiteral("Weight"), decimalText(*p.weight) + QStringLiteral(" kg"));
    // Tests that the value is set, not that it is above zero: 250 gives "250 kcal", and a stored 0
    // gives "0 kcal" instead of no row.
    if (p.calories) row(icons::Glyph::Star, QStringLiteral("Calories"), QString::number(*p.calories) + QStringLiteral(" kcal"));
    if (p.nutrients && !p.nutrients->isEmpty()) {
        auto rule = new QFrame(card);
        // A light drawn line: a frame shape under a styled card paints black.
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
        column->addWidget(rule);
        column->addWidget(look::text(QStringLiteral("Nutrients"), 11, 700, QColor(), card));
        for (const Nutrient& n : *p.nutrients) {
            // Each nutrient is a pair of lines, its display name with a check mark and its amount
            // text beneath. Zero spacing inside the pair keeps the two together, while the
            // column's own spacing separates one nutrient from the next.
            auto entry = new QVBoxLayout;
            entry->setSpacing(0);
            entry->addWidget(look::iconRow(icons::Glyph::Check, green,
                                           look::text(Nutrient::getNutrientDisplayName(n.nutrient), 10, 600), card));
            entry->addWidget(look::text(n.getDisplayString(), 9, 400, look::argb(look::kTextGrey), card));
            column->addLayout(entry);
        }
    }
    return card;
}

}  // namespace app

/*
 * Builds the till screen: category tiles and subcategory chips choose a product page, with the
 * cart strip, the chosen customers and the sell buttons around it. The view keeps no cart of its
 * own; clicks edit the shared CheckoutItems and CheckoutCustomer, whose changed() signals come
 * back to refreshCart and refreshCustomers. A tile or chip click runs through SaleRules::pageIndex
 * to showPage, which builds a page the first time it is needed. The wide and the narrow layout
 * both exist from the start, and applyWidth shows one of them. sell() picks the road to checkout.
 */
#include "checkout/ui/actual_make_a_sale_view.h"

#include "business/business.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "bundles/models/bundle_model.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/sale_rules.h"
#include "checkout/ui/cart_rows.h"
#include "checkout/ui/cashier_action_buttons.h"
#include "checkout/ui/choice_dialog.h"
#include "checkout/ui/selling_support.h"
#include "checkout/ui/side_sell_button.h"
#include "checkout/ui/single_select_products_page.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "offline/connectivity_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/text_service.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "widgets/clear_layout.h"
#include "widgets/back_bar.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/my_keyboard_listener_widget.h"
#include "widgets/proceed_button.h"
#include "widgets/responsive.h"
#include "theming/widget_colors.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
using namespace app::widgets;

namespace actual_sale_view {

// Name of the dynamic property that carries a tile's category key, written in buildCategoryColumn
// and read back by refreshTiles.
constexpr const char* kKey = "saleKey";

QString tileStyle(bool selected) {
    return selected ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; border: none; "
                                     "border-radius: 6px; padding: 10px; text-align: left; }")
                          .arg(brandGreen().name())
                    : QStringLiteral("QPushButton { background: white; border: 1px solid #BDBDBD; border-radius: 6px; "
                                     "padding: 10px; text-align: left; }");
}

QString chipStyle(bool selected) {
    return selected ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; border: none; "
                                     "border-radius: 14px; padding: 4px 12px; }")
                          .arg(brandGreen().name())
                    : QStringLiteral("QPushButton { background: white; border: 1px solid #BDBDBD; border-radius: 14px; "
                                     "padding: 4px 12px; }");
}

// Wraps a row in a strip of fixed height that scrolls sideways when its content is wider. The area
// takes ownership of content, so callers pass a widget without a parent and may keep pointers to
// the layout inside it.
QScrollArea* sideways(QWidget* content, int height, QWidget* parent) {
    auto area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setFixedHeight(height);
    return area;
}

QPushButton* clearButton(QWidget* parent) {
    auto b = new QPushButton(icons::icon(icons::Glyph::Delete, Qt::white, 18), QStringLiteral("Clear"), parent);
    b->setObjectName(QStringLiteral("clearButton"));
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 8px 12px; }")
                         .arg(errorRed().name()));
    return b;
}

// The membership's own name comes before the linked user's; an empty name counts as missing, and
// user may be null.
QString saleCustomerName(const BusinessUser& m) {
    if (!m.name.isEmpty()) return m.name;
    if (m.user && !m.user->name.isEmpty()) return m.user->name;
    return QStringLiteral("No name");
}

}  // namespace actual_sale_view

using namespace actual_sale_view;

// Builds the widgets first and fills them last: the refresh calls at the end reach through member
// pointers set on the way, so a new widget that a refresh uses has to be created above them. For
// the same reason the cart and customer signals are connected after the layout is complete.
ActualMakeASaleView::ActualMakeASaleView(QList<Category> categories, bool openedAsPage, bool kiosk, QWidget* parent)
    : QWidget(parent), categories_(std::move(categories)), openedAsPage_(openedAsPage), kiosk_(kiosk) {
    setObjectName(QStringLiteral("actualMakeASaleView"));
    columns_ = int(PrefsService::getInt(QStringLiteral("selling_page_grid_columns")).value_or(3));
    const AppLocalizations& t = translation();
    const SellingContext c = SellingContext::of(this);

    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto body = new QWidget;
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (openedAsPage_) {
        BackBar::Options o;
        o.title = t.selectAnOption();
        o.action = PageFactory::createOptional(pages::kSearchButton);
        column->addWidget(new BackBar(o, body));
    }
    // The callbacks below are held by other objects, so they go through this guarded pointer,
    // which turns null when the view is destroyed, instead of a bare this.
    QPointer<ActualMakeASaleView> self(this);
    // Stays an empty function without the right, and is passed on like that to the action buttons.
    std::function<void()> newCustomer;
    // The membership's right, asked of whoever acts at a desk.
    if (c.rights().hasPermission(QStringLiteral("can_edit_customers")))
        newCustomer = [self] {
            if (self) openNewCustomerWizard(self);
        };
    actions_ = new CashierActionButtons([self] { if (self) feedPaperFrom(self); },
                                        [self] { if (self) self->searchProduct(); },
                                        [self] { if (self) self->goPickCustomer(); }, newCustomer, !kiosk_, body);
    column->addWidget(actions_);

    auto customers = new QWidget;
    customerRow_ = new QHBoxLayout(customers);
    customerRow_->setContentsMargins(8, 4, 8, 4);
    customerStrip_ = sideways(customers, 90, body);
    column->addWidget(customerStrip_);
    auto divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);
    column->addSpacing(4);

    auto mainRow = new QHBoxLayout;
    mainRow->setSpacing(0);
    auto leftAndCart = new QVBoxLayout;
    leftAndCart->setSpacing(0);
    auto browse = new QHBoxLayout;
    browse->addWidget(buildCategoryColumn(), 1);
    auto productArea = new QVBoxLayout;
    productArea->setSpacing(4);
    productArea->addWidget(buildViewToggleBar());
    auto chips = new QWidget;
    chipRow_ = new QHBoxLayout(chips);
    chipRow_->setContentsMargins(4, 2, 4, 2);
    chipBar_ = sideways(chips, 44, body);
    productArea->addWidget(chipBar_);
    pages_ = new QStackedWidget(body);
    pages_->setObjectName(QStringLiteral("productPages"));
    // One empty widget per page keeps the stack position, built_ and pageCategories on the same
    // index from the start. showPage swaps it for the real page, so a till with many categories
    // does not build them all on opening.
    const int pageTotal = int(SaleRules::pageCategories(categories_).size());
    for (int i = 0; i < pageTotal; ++i) {
        pages_->addWidget(new QWidget);
        built_.append(nullptr);
    }
    productArea->addWidget(pages_, 1);
    browse->addLayout(productArea, 2);
    leftAndCart->addLayout(browse, 1);

    auto cart = new QWidget;
    cartRow_ = new QHBoxLayout(cart);
    cartRow_->setContentsMargins(8, 4, 8, 4);
    // The clear button, the lines newest first, then the stretch.
    auto clearCart = clearButton(cart);
    connect(clearCart, &QPushButton::clicked, this, [items = SellingContext::of(this).cart] { items->clear(true); });
    cartRow_->addWidget(clearCart);
    cartRow_->addStretch(1);
    // CartRows gets one function that builds a card and one that updates a card already shown;
    // refreshCart hands it the lines.
    cartRows_ = std::make_unique<CartRows>([this](const CartLine& l) { return cartCard(l); }, &refreshCartCard);
    // Filled through the palette: a style sheet here would reach every card.
    auto cartBox = new QWidget(body);
    cartBox->setObjectName(QStringLiteral("cartStrip"));
    cartBox->setAutoFillBackground(true);
    QPalette stripColours = cartBox->palette();
    stripColours.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    cartBox->setPalette(stripColours);
    auto cartColumn = new QVBoxLayout(cartBox);
    cartColumn->setContentsMargins(0, 0, 0, 2);
    auto stripRule = new QFrame(cartBox);
    stripRule->setFixedHeight(1);
    stripRule->setAutoFillBackground(true);
    QPalette ruleColours = stripRule->palette();
    ruleColours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    stripRule->setPalette(ruleColours);
    cartColumn->addWidget(stripRule);
    cartColumn->addWidget(sideways(cart, 96, cartBox));
    grandTotal_ = new QLabel(cartBox);
    grandTotal_->setObjectName(QStringLiteral("grandTotal"));
    grandTotal_->setAlignment(Qt::AlignCenter);
    grandTotal_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    cartColumn->addWidget(grandTotal_);
    cartStrip_ = cartBox;
    leftAndCart->addWidget(cartStrip_);
    mainRow->addLayout(leftAndCart, 1);
    auto rule = new QFrame(body);
    rule->setFixedWidth(2);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(brandGreen().name()));
    mainRow->addWidget(rule);

    // The side panel and the bottom bar below are both built whatever the width, each with its own
    // sell button and, outside a kiosk, its own held receipts button.
    sidePanel_ = new QWidget(body);
    sidePanel_->setFixedWidth(200);
    auto side = new QVBoxLayout(sidePanel_);
    side->setContentsMargins(8, 8, 8, 8);
    if (!kiosk_) {
        auto held = new QPushButton(icons::icon(icons::Glyph::Receipt, brandGreen(), 28), t.heldReceipts(), sidePanel_);
        held->setObjectName(QStringLiteral("heldReceiptsButton"));
        held->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        held->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; border-radius: 10px; background: white; font-weight: 600; }")
                                .arg(brandGreen().name()));
        connect(held, &QPushButton::clicked, this, &ActualMakeASaleView::openHeldReceipts);
        side->addWidget(held, 1);
    }
    sideSell_ = new SideSellButton(icons::icon(icons::Glyph::Cart, Qt::white, 32), sidePanel_);
    sideSell_->setRadius(10);
    connect(sideSell_, &QPushButton::clicked, this, &ActualMakeASaleView::sell);
    side->addWidget(sideSell_, 1);
    mainRow->addWidget(sidePanel_);
    column->addLayout(mainRow, 1);

    bottomBar_ = new QWidget(body);
    bottomBar_->setFixedHeight(80);
    auto bottom = new QHBoxLayout(bottomBar_);
    bottom->setContentsMargins(8, 6, 8, 6);
    if (!kiosk_) {
        auto held = new QToolButton(bottomBar_);
        held->setObjectName(QStringLiteral("heldReceiptsTile"));
        held->setIcon(icons::icon(icons::Glyph::Receipt, brandGreen(), 24));
        held->setText(t.heldReceipts());
        held->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        connect(held, &QToolButton::clicked, this, &ActualMakeASaleView::openHeldReceipts);
        bottom->addWidget(held);
    }
    ProceedButton::Options po;
    po.label = kiosk_ ? QStringLiteral("Place Order") : t.sell();
    po.onTap = [self] { if (self) self->sell(); };
    bottomSell_ = new ProceedButton(po, bottomBar_);
    bottom->addWidget(bottomSell_, 1);
    column->addWidget(bottomBar_);

    outer->addWidget(new MyKeyboardListenerWidget(body, this));

    // The cart and customers are shared and may already hold a sale when this view opens, so the
    // first refresh is done by hand below rather than waiting for a signal.
    connect(c.cart, &CheckoutItems::changed, this, &ActualMakeASaleView::refreshCart);
    connect(c.customers, &CheckoutCustomer::changed, this, &ActualMakeASaleView::refreshCustomers);
    refreshTiles();
    rebuildChips();
    refreshToggleBar();
    refreshCart();
    refreshCustomers();
    showPage(0);
    applyWidth();
}

ActualMakeASaleView::~ActualMakeASaleView() = default;

QWidget* ActualMakeASaleView::buildCategoryColumn() {
    auto content = new QWidget;
    auto list = new QVBoxLayout(content);
    list->setContentsMargins(6, 6, 6, 6);
    list->setSpacing(6);
    auto addTile = [&](const QString& label, const QString& key, bool chevron) {
        auto b = new QPushButton(label.toUpper() + (chevron ? QStringLiteral("  \u203A") : QString()), content);
        b->setProperty(kKey, key);
        b->setObjectName(QStringLiteral("categoryTile"));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The key is copied into the handler, because the one passed to addTile may be gone by the
        // time of a click.
        connect(b, &QPushButton::clicked, this, [this, key] { selectTile(key); });
        list->addWidget(b);
        tiles_.append(b);
    };
    addTile(QStringLiteral("all"), QStringLiteral("all"), false);
    for (const Category& c : categories_)
        addTile(c.name, c.id ? QString::number(*c.id) : QString(), c.hasChildren());
    list->addSpacing(300);
    list->addStretch(1);
    auto area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tileColumn_ = area;
    return area;
}

QWidget* ActualMakeASaleView::buildViewToggleBar() {
    auto content = new QWidget;
    content->setObjectName(QStringLiteral("viewToggleBar"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(QStringLiteral("#viewToggleBar { background: #F0F0F0; border-radius: 6px; }"));
    auto row = new QHBoxLayout(content);
    row->setContentsMargins(6, 2, 6, 2);
    listButton_ = new QToolButton(content);
    listButton_->setIcon(icons::icon(icons::Glyph::ListView, QColor("#424242")));
    listButton_->setToolTip(QStringLiteral("List view"));
    connect(listButton_, &QToolButton::clicked, this, [this] { setGridView(false); });
    gridButton_ = new QToolButton(content);
    gridButton_->setIcon(icons::icon(icons::Glyph::GridView, QColor("#424242")));
    gridButton_->setToolTip(QStringLiteral("Grid view"));
    connect(gridButton_, &QToolButton::clicked, this, [this] { setGridView(true); });
    row->addWidget(listButton_);
    row->addWidget(gridButton_);
    columnButtons_ = new QWidget(content);
    auto cols = new QHBoxLayout(columnButtons_);
    cols->setContentsMargins(0, 0, 0, 0);
    auto sep = new QFrame(columnButtons_);
    sep->setFrameShape(QFrame::VLine);
    cols->addWidget(sep);
    for (int n = 2; n <= 8; ++n) {
        auto b = new QToolButton(columnButtons_);
        b->setText(QString::number(n));
        // The number is also stored as a property, so refreshToggleBar can mark the button equal
        // to columns_. The choice runs from 2 to 8.
        b->setProperty("columns", n);
        b->setToolTip(QString::number(n) + QStringLiteral(" columns"));
        connect(b, &QToolButton::clicked, this, [this, n] { setGridColumns(n); });
        cols->addWidget(b);
        columnButtonList_.append(b);
    }
    row->addWidget(columnButtons_);
    row->addStretch(1);
    return sideways(content, 40, this);
}

// Marks the active mode and column count. The column buttons have no use in a list, so they are
// hidden unless the grid is on.
void ActualMakeASaleView::refreshToggleBar() {
    const QString on = QStringLiteral("QToolButton { background: %1; color: white; font-weight: bold; border-radius: 4px; padding: 3px 6px; }")
                           .arg(brandGreen().name());
    const QString off = QStringLiteral("QToolButton { padding: 3px 6px; }");
    listButton_->setStyleSheet(grid_ ? off : on);
    gridButton_->setStyleSheet(grid_ ? on : off);
    columnButtons_->setVisible(grid_);
    for (QToolButton* b : columnButtonList_) b->setStyleSheet(b->property("columns").toInt() == columns_ ? on : off);
}

void ActualMakeASaleView::setGridView(bool grid) {
    grid_ = grid;
    refreshToggleBar();
    // Pages not built yet are null here and miss nothing: showPage passes grid_ and columns_ when
    // it creates them.
    for (const auto& p : built_)
        if (p) p->setGrid(grid_, columns_);
}

void ActualMakeASaleView::setGridColumns(int columns) {
    columns_ = columns;
    // Saved so that the next till view opens with the same number; the constructor reads this key
    // and takes 3 without one.
    PrefsService::setInt(QStringLiteral("selling_page_grid_columns"), columns);
    refreshToggleBar();
    for (const auto& p : built_)
        if (p) p->setGrid(grid_, columns_);
}

void ActualMakeASaleView::refreshTiles() {
    for (QPushButton* b : tiles_) b->setStyleSheet(tileStyle(b->property(kKey).toString() == selectedTile_));
}

// Starts the choice over: the chosen subcategory is dropped, and a category is opened again only
// if the tile has children. With "all" or a category without children, openCategory_ stays empty
// and rebuildChips hides the chip bar. The state has to be set before the refresh calls, which
// read it.
void ActualMakeASaleView::selectTile(const QString& key) {
    selectedTile_ = key;
    openCategory_.reset();
    for (const Category& c : categories_)
        if (c.id && QString::number(*c.id) == key && c.hasChildren()) openCategory_ = c;
    selectedSub_.reset();
    refreshTiles();
    rebuildChips();
    showPage(SaleRules::pageIndex(categories_, key));
}

void ActualMakeASaleView::selectChip(const QString& key, bool isAllOption) {
    if (!openCategory_) return;
    if (isAllOption) {
        selectedSub_.reset();
        // The "All" chip shows the open category's own page, not page 0 with every listing.
        showPage(SaleRules::pageIndex(categories_, openCategory_->id ? QString::number(*openCategory_->id) : QString()));
    } else {
        selectedSub_ = key;
        // The flag makes pageIndex pass over top-level categories, so a chip's key is matched
        // against subcategories alone.
        showPage(SaleRules::pageIndex(categories_, key, true));
    }
    rebuildChips();
}

void ActualMakeASaleView::rebuildChips() {
    // Chips are deleted later, not at once, because this can run inside the click of one of them:
    // selectChip calls it, and destroying a button during its own signal could crash.
    for (QPushButton* b : chips_) b->deleteLater();
    chips_.clear();
    chipBar_->setVisible(bool(openCategory_));
    if (!openCategory_) return;
    auto add = [&](const QString& label, const QString& key, bool isAll) {
        auto b = new QPushButton(label.toUpper(), chipBar_);
        b->setObjectName(QStringLiteral("subcategoryChip"));
        // No chosen subcategory means the "All" chip is the selected one, so a freshly opened
        // category starts with that chip marked.
        const bool selected = isAll ? !selectedSub_ : (selectedSub_ && *selectedSub_ == key);
        b->setStyleSheet(chipStyle(selected));
        b->setProperty("selected", selected);
        connect(b, &QPushButton::clicked, this, [this, key, isAll] { selectChip(key, isAll); });
        chipRow_->addWidget(b);
        chips_.append(b);
    };
    add(QStringLiteral("All ") + openCategory_->name, openCategory_->id ? QString::number(*openCategory_->id) : QString(), true);
    for (const Category& child : openCategory_->children)
        add(child.name, child.id ? QString::number(*child.id) : QString(), false);
    chipRow_->addStretch(1);
}

// Texts as shown, in upper case: an open category named Drinks gives "ALL DRINKS" first, then its
// subcategories.
QStringList ActualMakeASaleView::chipLabels() const {
    QStringList out;
    for (QPushButton* b : chips_) out << b->text();
    return out;
}

QString ActualMakeASaleView::selectedChipLabel() const {
    for (QPushButton* b : chips_)
        if (b->property("selected").toBool()) return b->text();
    return {};
}

void ActualMakeASaleView::showPage(int index) {
    if (index < 0 || index >= pages_->count()) index = 0;
    if (!built_[index]) {
        // Built on first show only; afterwards it keeps its rows.
        const auto categoryId = SaleRules::pageCategories(categories_)[index];
        auto page = new SingleSelectProductsPage(categoryId, grid_, columns_);
        // The new page goes in at the same index, which pushes the old widget to index + 1; taking
        // that one out restores the numbering. For index 4 of 5 the stack briefly has 6 widgets,
        // then 5 again. removeWidget does not delete, hence the deleteLater.
        QWidget* stub = pages_->widget(index);
        pages_->insertWidget(index, page);
        pages_->removeWidget(stub);
        stub->deleteLater();
        built_[index] = page;
    }
    pages_->setCurrentIndex(index);
}

int ActualMakeASaleView::currentPage() const { return pages_->currentIndex(); }
int ActualMakeASaleView::pageCount() const { return pages_->count(); }
// Null for an index out of range and for a page not shown yet.
SingleSelectProductsPage* ActualMakeASaleView::builtPage(int index) const {
    return index >= 0 && index < built_.size() ? built_[index].data() : nullptr;
}

// Builds one card for a cart line. The line comes by reference and may be gone by the time of a
// click, so the button handlers keep a copy of its key and let the cart look the line up again.
QWidget* ActualMakeASaleView::cartCard(const CartLine& cartLine) {
    const SellingContext c = SellingContext::of(this);
    const CartLine* line = &cartLine;
    const QString cartKey = line->cartKey;
    QWidget* card = CartRows::lineCard(QStringLiteral("cartCard"));
    card->setProperty("cartKey", cartKey);
    card->setFixedWidth(150);
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(8, 4, 4, 4);
    column->setSpacing(2);
    auto top = new QHBoxLayout;
    const QString name = line->model && !line->model->productName().isEmpty() ? line->model->productName() : QStringLiteral("Product");
    auto title = new ElidedLabel(name, 1, card);
    CartRows::setWeight(title, QFont::Bold);
    top->addWidget(title, 1);
    auto close = new QToolButton(card);
    close->setObjectName(QStringLiteral("cartCardClose"));
    close->setIcon(icons::icon(icons::Glyph::Close, errorRed(), 14));
    close->setAutoRaise(true);
    top->addWidget(close);
    column->addLayout(top);
    if (line->model && line->model->unit && !line->model->unit->isEmpty()) {
        auto unit = new QLabel(translation().perUnit(*line->model->unit), card);
        CartRows::setGrey(unit, 8);
        column->addWidget(unit);
    }
    auto row = new QHBoxLayout;
    auto minusButton = new QToolButton(card);
    minusButton->setObjectName(QStringLiteral("cartCardMinus"));
    minusButton->setIcon(icons::icon(icons::Glyph::Minus, QColor("#424242"), 16));
    auto qty = new QLabel(card);
    qty->setObjectName(QStringLiteral("cartCardQuantity"));
    qty->setAlignment(Qt::AlignCenter);
    auto plus = new QToolButton(card);
    plus->setObjectName(QStringLiteral("cartCardPlus"));
    plus->setIcon(icons::icon(icons::Glyph::Plus, QColor("#424242"), 16));
    row->addWidget(minusButton);
    row->addWidget(qty, 1);
    row->addWidget(plus);
    column->addLayout(row);
    CheckoutItems* cart = c.cart;
    // Minus goes through the view, which asks before the last unit goes. Plus and close act on the
    // cart directly, so close removes the line without a question, whatever its quantity.
    connect(minusButton, &QToolButton::clicked, this, [this, cartKey] { minus(cartKey); });
    connect(plus, &QToolButton::clicked, this, [cart, cartKey] { cart->increaseQuantity(cartKey); });
    connect(close, &QToolButton::clicked, this, [cart, cartKey] { cart->remove(cartKey); });
    // The quantity label is left empty above and filled by the same function that later updates
    // the card, so both show it the same way.
    refreshCartCard(card, *line);
    return card;
}

// Updates a card in place, and the quantity is the one thing it rewrites: name and unit stay as
// cartCard built them. The label is found by its object name, which must match the one given in
// cartCard.
void ActualMakeASaleView::refreshCartCard(QWidget* card, const CartLine& line) {
    card->findChild<QLabel*>(QStringLiteral("cartCardQuantity"))->setText(TextService().putCommas(QString::number(line.quantity)));
}

// A quantity other than 1 is reduced at once. reduceQuantity would drop a line of quantity 1
// without a word, so that case is caught here and turned into a question, and the line goes when
// the button is pressed.
void ActualMakeASaleView::minus(const QString& cartKey) {
    CheckoutItems* cart = SellingContext::of(this).cart;
    const CartLine* line = cart->line(cartKey);
    if (!line) return;
    if (line->quantity != 1) return cart->reduceQuantity(cartKey);
    CustomDialogBoxOptions o;
    o.text = QStringLiteral("You're about to remove this product from the order. Do you want to proceed?");
    o.showButton = true;
    o.buttonText = QStringLiteral("Remove it");
    // Guards the cart and not the view, because the removal needs nothing from the view. If the
    // line has gone by then, remove finds no such key and takes nothing out.
    QPointer<CheckoutItems> guard(cart);
    o.onPressed = [guard, cartKey] {
        if (guard) guard->remove(cartKey);
    };
    DialogService::showMessage(this, o);
}

void ActualMakeASaleView::refreshCart() {
    const SellingContext c = SellingContext::of(this);
    // Set first, because grandTotalText and the sell label below read total_.
    total_ = c.cart->total();
    const bool any = !c.cart->isEmpty();
    QList<CartLine> newestFirst = c.cart->products();
    std::reverse(newestFirst.begin(), newestFirst.end());
    // Cards start at position 1, after the Clear button at 0. With lines A, B, C added in that
    // order the row reads Clear, C, B, A.
    cartRows_->sync(cartRow_, 1, newestFirst);
    cartStrip_->setVisible(any);
    grandTotal_->setText(grandTotalText());
    const QString label = kiosk_ ? QStringLiteral("Place Order") : translation().sell();
    // The side button carries the total, for example "Place Order 1,500.0 UGX" in a kiosk with
    // 1500 in the cart and UGX as its currency; an empty cart shows the bare label. The bottom
    // button keeps its plain label, since narrow windows show the grand total on a line of its
    // own.
    sideSell_->setLabel(any ? label + QLatin1Char(' ') + SaleRules::money(total_, c.currency(c.cart->currencyCode())) : label);
    sideSell_->setEnabled(any);
    bottomSell_->setActionEnabled(any);
    // Whether the grand total shows depends on the cart being empty as well as on the width.
    applyWidth();
}

QString ActualMakeASaleView::grandTotalText() const {
    const SellingContext c = SellingContext::of(this);
    return QStringLiteral("Grand total: ") + SaleRules::money(total_, c.currency(c.cart->currencyCode()));
}

// Answers for the sell button the current width shows; the two can differ, since the wide one
// includes the total.
QString ActualMakeASaleView::sellLabel() const { return wide() ? sideSell_->label() : bottomSell_->label(); }
bool ActualMakeASaleView::sellEnabled() const { return wide() ? sideSell_->isEnabled() : bottomSell_->isActionEnabled(); }

QList<QWidget*> ActualMakeASaleView::cartCards() const {
    QList<QWidget*> out;
    // The row also holds the Clear button and a stretch; the stretch has no widget and the button
    // has another name, so neither is returned.
    for (int i = 0; i < cartRow_->count(); ++i)
        if (QWidget* w = cartRow_->itemAt(i)->widget(); w && w->objectName() == QLatin1String("cartCard")) out << w;
    return out;
}

QList<QWidget*> ActualMakeASaleView::customerCards() const {
    QList<QWidget*> out;
    for (int i = 0; i < customerRow_->count(); ++i)
        if (QWidget* w = customerRow_->itemAt(i)->widget(); w && w->objectName() == QLatin1String("customerCard")) out << w;
    return out;
}

// Unlike the cart strip, which keeps its Clear button and goes through CartRows, this row is
// emptied and rebuilt on every change, Clear button included. Without customers it stays empty and
// hidden.
void ActualMakeASaleView::refreshCustomers() {
    const SellingContext c = SellingContext::of(this);
    widgets::clearLayout(customerRow_);
    const auto members = c.customers->customers();
    customerStrip_->setVisible(!members.isEmpty());
    if (members.isEmpty()) return;
    auto clear = clearButton(customerRow_->parentWidget());
    CheckoutCustomer* holder = c.customers;
    connect(clear, &QPushButton::clicked, this, [holder] { holder->clear(); });
    customerRow_->addWidget(clear);
    for (const auto& m : members) {
        auto card = new QWidget;
        card->setObjectName(QStringLiteral("customerCard"));
        card->setAttribute(Qt::WA_StyledBackground, true);
        card->setStyleSheet(QStringLiteral("#customerCard { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
        card->setFixedWidth(170);
        auto row = new QHBoxLayout(card);
        row->setContentsMargins(8, 4, 0, 4);
        auto texts = new QVBoxLayout;
        auto name = new QPushButton(saleCustomerName(*m), card);
        name->setObjectName(QStringLiteral("customerName"));
        name->setFlat(true);
        name->setStyleSheet(QStringLiteral("font-weight: bold; text-align: left;"));
        texts->addWidget(name);
        auto hint = new QLabel(QStringLiteral("Tap for details"), card);
        hint->setStyleSheet(QStringLiteral("color: grey; font-style: italic;"));
        texts->addWidget(hint);
        row->addLayout(texts, 1);
        auto remove = new QToolButton(card);
        remove->setObjectName(QStringLiteral("customerRemove"));
        remove->setIcon(icons::icon(icons::Glyph::Delete, Qt::white, 16));
        remove->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(errorRed().name()));
        remove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        row->addWidget(remove);
        // Both handlers keep a full copy, so a card still works after the list it came from is
        // gone.
        const BusinessUser member = *m;
        connect(name, &QPushButton::clicked, this, [this, member] { openCustomerDetails(this, member); });
        connect(remove, &QToolButton::clicked, this, [holder, member] {
            // Customers are removed by id, so the click acts on members that have one.
            if (member.id) holder->removeItem(*member.id);
        });
        customerRow_->addWidget(card);
    }
    customerRow_->addStretch(1);
}

bool ActualMakeASaleView::wide() const {
    // Measures the window, not this widget, which may be narrower than the window it sits in.
    const QWidget* w = window();
    return Responsive::isWideScreenWidth(w ? w->width() : width());
}

// Shows the side panel or the bottom bar, not both. The grand total line belongs to the narrow
// layout, because the side button already has the amount in its label; it is hidden for an empty
// cart too.
void ActualMakeASaleView::applyWidth() {
    const bool isWide = wide();
    sidePanel_->setVisible(isWide);
    bottomBar_->setVisible(!isWide);
    grandTotal_->setVisible(!isWide && !SellingContext::of(this).cart->isEmpty());
}

void ActualMakeASaleView::closeEvent(QCloseEvent* event) {
    // A closed till no longer follows the shared cart and customers, which
    // outlive it (a sale finished meanwhile empties them).
    const SellingContext c = SellingContext::of(this);
    // Null for the signal and the slot drops every connection from the cart to this view in one
    // call; the click handlers on the view's own buttons are not touched.
    if (c.cart) disconnect(c.cart, nullptr, this, nullptr);
    if (c.customers) disconnect(c.customers, nullptr, this, nullptr);
    QWidget::closeEvent(event);
}

void ActualMakeASaleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

// True when neither isOnline nor isLanConnected holds; one working link is enough to count as
// connected. goPickCustomer passes the answer on to the customer picker.
bool ActualMakeASaleView::offlineByBothLinks() const {
    const ConnectivityService& s = ConnectivityService::instance();
    return !s.isOnline() && !s.isLanConnected();
}

void ActualMakeASaleView::openHeldReceipts() {
    NavigationService::push(this, PageFactory::create(pages::kHeldReceiptsListView, {{QStringLiteral("title"), translation().heldReceipts()}}));
}

// Decides in a fixed order. An empty cart does nothing. Chosen customers go to checkout without a
// look at the payment methods here. Without customers the business settings choose: cash on leads
// to a walk-in sale, everything off but credit asks for a customer, and everything off shows the
// payment methods dialog.
void ActualMakeASaleView::sell() {
    const SellingContext c = SellingContext::of(this);
    if (c.cart->isEmpty()) return;
    if (!c.customers->isEmpty()) return proceedWithSystem();
    const auto business = c.business();
    switch (SaleRules::routeWithoutCustomers(business.get())) {
    case SaleRules::SellRoute::walkIn: return proceedWithWalkinCustomer();
    case SaleRules::SellRoute::customerRequired: return showSelectCustomerFirstDialog();
    case SaleRules::SellRoute::noPaymentMethods: return showNoPaymentMethodsDialog();
    }
}

void ActualMakeASaleView::showNoPaymentMethodsDialog() {
    const AppLocalizations& t = translation();
    // Cancel has an empty value, so it matches nothing in the answer below. The settings choice is
    // added for managers only, and its value must equal the one compared there.
    QList<ChoiceDialog::Choice> choices{{t.cancel(), QString(), false}};
    // Whoever acts at this till: the desk operator while one is signed in.
    if (SellingContext::of(this).rights().isRole(QStringLiteral("manager")))
        choices.append({t.openSettings(), QStringLiteral("settings"), true});
    QPointer<ActualMakeASaleView> self(this);
    ChoiceDialog::ask(this, t.noPaymentMethodsEnabled(), t.enableAtLeastOnePaymentMethod(), choices, [self](const QString& v) {
        if (self && v == QLatin1String("settings"))
            NavigationService::push(self, PageFactory::create(pages::kBusinessSettingsView));
    });
}

void ActualMakeASaleView::showSelectCustomerFirstDialog() {
    const AppLocalizations& t = translation();
    QPointer<ActualMakeASaleView> self(this);
    // Only the value "search" leads on, to the customer picker; sell() is not called again from
    // here.
    ChoiceDialog::ask(this, t.customerRequiredForSale(), t.walkInOrdersDisabledSelectCustomer(),
                      {{t.cancel(), QString(), false}, {t.searchCustomer(), QStringLiteral("search"), true}},
                      [self](const QString& v) {
                          if (self && v == QLatin1String("search")) self->goPickCustomer();
                      });
}

// The second argument is the one difference between the two roads: true for a walk-in sale, false
// when customers are chosen. Both pass kiosk_ on.
void ActualMakeASaleView::proceedWithWalkinCustomer() { openCheckout(this, true, kiosk_); }
void ActualMakeASaleView::proceedWithSystem() { openCheckout(this, false, kiosk_); }
void ActualMakeASaleView::goPickCustomer() { pickCustomerForSale(this, offlineByBothLinks()); }
void ActualMakeASaleView::searchProduct() { searchListingForSale(this); }

}  // namespace app

/*
 * Keeps the sort and layout fields, the look of the controls and the listing page in step. The
 * sort and layout setters follow one path: store the value, save it if it is a layout choice, call
 * refreshBars, then tell page_. A barcode goes from scanBarcode to lookUp and ends in the price
 * form, a message or the not-found path, with the scrim up while the request runs. Reloads go
 * through refresh_, the notifier handed to page_ when it is built. Callbacks that may outlive the
 * screen hold a QPointer and test it first.
 */
#include "business_price/ui/all_my_business_prices_view.h"

#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "business_price/ui/shared/single_business_prices_page.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "products/product_model.h"
#include "products/ui/shared/product_lookup.h"
#include "products/ui/shared/product_service.h"
#include "reports/ui/shared/report_access.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_barcode_scanner_dialog.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace products_screen_parts {

// These strings serve as menu data, as input to both label methods and as the value given to
// page_->setSort. A new key needs a branch in sortLabel and directionLabel, or it reads as a date.
const char* const kSortKeys[] = {"created_at", "name", "price", "total_sold"};

// The radius of 23 is half the minimum height of 46, which gives fully round ends; change the two
// together.
QPushButton* floatingButton(icons::Glyph glyph, const QString& text, QWidget* parent) {
    auto b = new QPushButton(icons::icon(glyph, Qt::white, 20), text, parent);
    b->setProperty("primary", true);
    b->setMinimumHeight(46);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 23px; padding: 0 18px; }"));
    return b;
}

QToolButton* barButton(QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumSize(34, 34);
    return b;
}

}  // namespace products_screen_parts

QString AllMyBusinessPricesView::sortLabel(const QString& key) {
    const auto& t = translation();
    if (key == u"name") return t.name();
    if (key == u"price") return t.price();
    if (key == u"total_sold") return QStringLiteral("Sold");
    return t.date();
}

// Any direction other than "asc" counts as descending. Price with desc gives Highest, and the
// starting pair, created_at with desc, falls through to Newest.
QString AllMyBusinessPricesView::directionLabel(const QString& key, const QString& direction) {
    const bool asc = direction == u"asc";
    if (key == u"name") return asc ? QStringLiteral("A-Z") : QStringLiteral("Z-A");
    if (key == u"price") return asc ? QStringLiteral("Lowest") : QStringLiteral("Highest");
    if (key == u"total_sold") return asc ? QStringLiteral("Least Sold") : QStringLiteral("Most Sold");
    return asc ? QStringLiteral("Oldest") : QStringLiteral("Newest");
}

AllMyBusinessPricesView::AllMyBusinessPricesView(QWidget* parent)
    : QWidget(parent), refresh_(new APIPaginateRefreshChangeListener(this)) {
    using namespace products_screen_parts;
    setObjectName(QStringLiteral("allMyBusinessPricesView"));
    setAutoFillBackground(true);
    // Both preferences are read before the page is built because its Settings copy grid_ and
    // columns_. With nothing stored the screen opens as a list, with 4 columns ready for the grid.
    grid_ = PrefsService::getBool(QStringLiteral("products_page_use_grid_view")).value_or(false);
    columns_ = int(PrefsService::getInt(QStringLiteral("products_page_grid_columns")).value_or(4));

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().myProductsAndServices();
    bar.action = PageFactory::createOptional(pages::kSearchButton);
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    auto sortRow = new QHBoxLayout;
    sortRow->setContentsMargins(16, 8, 16, 4);
    auto sortIcon = new QLabel(this);
    sortIcon->setPixmap(icons::pixmap(icons::Glyph::Sort, widgets::brandGreen(), 20));
    sortRow->addWidget(sortIcon);
    sortButton_ = barButton(this);
    sortButton_->setObjectName(QStringLiteral("sortMenuButton"));
    sortButton_->setPopupMode(QToolButton::InstantPopup);
    sortButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto menu = new QMenu(sortButton_);
    // The lambda keeps only the pointer, which stays valid after the loop because it points to a
    // string literal. The key is also stored as the action's data so that refreshBars can tick the
    // current entry.
    for (const char* key : kSortKeys) {
        QAction* a = menu->addAction(sortLabel(QLatin1String(key)));
        a->setData(QLatin1String(key));
        connect(a, &QAction::triggered, this, [this, key] { setSortKey(QLatin1String(key)); });
    }
    sortButton_->setMenu(menu);
    sortRow->addWidget(sortButton_);
    directionButton_ = barButton(this);
    directionButton_->setObjectName(QStringLiteral("sortDirectionButton"));
    directionButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(directionButton_, &QToolButton::clicked, this, &AllMyBusinessPricesView::toggleDirection);
    sortRow->addWidget(directionButton_);
    sortRow->addStretch(1);
    column->addLayout(sortRow);

    auto viewRow = new QHBoxLayout;
    viewRow->setContentsMargins(16, 0, 16, 6);
    viewRow->setSpacing(4);
    listButton_ = barButton(this);
    listButton_->setObjectName(QStringLiteral("listViewButton"));
    listButton_->setToolTip(QStringLiteral("List view"));
    connect(listButton_, &QToolButton::clicked, this, [this] { setUseGrid(false); });
    gridButton_ = barButton(this);
    gridButton_->setObjectName(QStringLiteral("gridViewButton"));
    gridButton_->setToolTip(QStringLiteral("Grid view"));
    connect(gridButton_, &QToolButton::clicked, this, [this] { setUseGrid(true); });
    viewRow->addWidget(listButton_);
    viewRow->addWidget(gridButton_);
    columnsBox_ = new QWidget(this);
    auto cols = new QHBoxLayout(columnsBox_);
    cols->setContentsMargins(8, 0, 0, 0);
    cols->setSpacing(2);
    auto divider = new QFrame(columnsBox_);
    divider->setFrameShape(QFrame::VLine);
    cols->addWidget(divider);
    // Appended in rising order, so index i stands for i + 2 columns. refreshBars relies on that
    // offset: with columns_ at 4 it marks index 2.
    for (int n = 2; n <= 8; ++n) {
        auto b = barButton(columnsBox_);
        b->setObjectName(QStringLiteral("columns%1").arg(n));
        b->setText(QString::number(n));
        b->setToolTip(QStringLiteral("%1 columns").arg(n));
        connect(b, &QToolButton::clicked, this, [this, n] { setGridColumns(n); });
        columnButtons_ << b;
        cols->addWidget(b);
    }
    viewRow->addWidget(columnsBox_);
    viewRow->addStretch(1);
    column->addLayout(viewRow);

    SingleBusinessPricesPage::Settings s;
    s.refreshNotifier = refresh_;
    s.refreshCallback = [this] { reloadList(); };
    s.managementMode = true;
    s.grid = grid_;
    s.columns = columns_;
    s.sortBy = sortKey_;
    s.sortDirection = sortDirection_;
    page_ = new SingleBusinessPricesPage(s, this);
    column->addWidget(page_, 1);

    // Floating buttons stacked at the right, over the list.
    floating_ = new QWidget(this);
    // Not part of the column layout, so placeFloating has to size and move it; the same goes for
    // scrim_ below.
    floating_->setObjectName(QStringLiteral("productsFloatingButtons"));
    auto stackCol = new QVBoxLayout(floating_);
    stackCol->setContentsMargins(0, 0, 0, 0);
    stackCol->setSpacing(10);
    // The role is read once, here. A director gets only the stock report button, so barcode_ and
    // add_ stay null for the life of the view and must be tested before use.
    const bool director = ListingContext::of(parent ? parent : this).isDirector();
    if (!director) {
        auto b = floatingButton(icons::Glyph::Barcode, QString(), floating_);
        b->setObjectName(QStringLiteral("barcodeLookupButton"));
        b->setToolTip(translation().scanBarcode());
        connect(b, &QPushButton::clicked, this, &AllMyBusinessPricesView::scanBarcode);
        barcode_ = b;
        stackCol->addWidget(b, 0, Qt::AlignRight);
    }
    auto report = floatingButton(icons::Glyph::Report, translation().stockReport(), floating_);
    report->setObjectName(QStringLiteral("stockReportButton"));
    connect(report, &QPushButton::clicked, this, [this] { openReportPage(this, pages::kStockReportView); });
    stockReport_ = report;
    stackCol->addWidget(report, 0, Qt::AlignRight);
    if (!director) {
        auto b = floatingButton(icons::Glyph::Plus, translation().addANewProduct(), floating_);
        b->setObjectName(QStringLiteral("addProductButton"));
        connect(b, &QPushButton::clicked, this, [this] {
            if (identifying_) return;
            // The answer may come after this view is destroyed, hence the QPointer. Only an answer
            // of true reloads the list; false and nullopt leave it as it is.
            QPointer<AllMyBusinessPricesView> self(this);
            ProductService().addNewProduct(this, std::nullopt, [self](std::optional<bool> saved) {
                if (self && saved.value_or(false)) self->reloadList();
            });
        });
        add_ = b;
        stackCol->addWidget(b, 0, Qt::AlignRight);
    }

    scrim_ = new QWidget(this);
    scrim_->setObjectName(QStringLiteral("identifyingScrim"));
    scrim_->setAttribute(Qt::WA_StyledBackground);
    scrim_->setStyleSheet(QStringLiteral("QWidget#identifyingScrim { background: rgba(0,0,0,138); }"));
    auto scrimCol = new QVBoxLayout(scrim_);
    auto card = new QFrame(scrim_);
    card->setObjectName(QStringLiteral("identifyingCard"));
    card->setStyleSheet(QStringLiteral("QFrame#identifyingCard { background: palette(base); border-radius: 12px; }"));
    auto cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(28, 20, 28, 20);
    cardCol->addWidget(new CircularSpinner(28, 3, widgets::brandGreen(), card), 0, Qt::AlignHCenter);
    cardCol->addWidget(new QLabel(QStringLiteral("Identifying product..."), card));
    scrimCol->addWidget(card, 0, Qt::AlignCenter);
    scrim_->hide();
    // Runs once all the controls exist, since it follows the pointers set above, the sort menu's
    // included. Until then the sort, direction, list and grid buttons have no text or icon.
    refreshBars();
}

void AllMyBusinessPricesView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeFloating();
}

// Keeps the button stack in the lower right corner and the scrim over the whole view. It runs on
// each resize and after setIdentifying shows or hides the scrim.
void AllMyBusinessPricesView::placeFloating() {
    floating_->adjustSize();
    const QSize s = floating_->sizeHint();
    // Leaves 24 pixels to the right and bottom edges. In a view of 1000 by 700, a stack of 180 by
    // 158 lands at x 796, y 518.
    floating_->setGeometry(width() - s.width() - 24, height() - s.height() - 24, s.width(), s.height());
    floating_->raise();
    scrim_->setGeometry(rect());
    // Raised after floating_, so a visible scrim covers the floating buttons too; the other order
    // would leave them on top of it.
    if (scrim_->isVisible()) scrim_->raise();
}

// Redraws the controls from sortKey_, sortDirection_, grid_ and columns_, so set those before the
// call. It does not touch page_; the setters do that themselves.
void AllMyBusinessPricesView::refreshBars() {
    sortButton_->setText(sortLabel(sortKey_));
    for (QAction* a : sortButton_->menu()->actions()) {
        const bool current = a->data().toString() == sortKey_;
        a->setIcon(current ? icons::icon(icons::Glyph::Check, widgets::brandGreen(), 16) : QIcon());
    }
    const bool asc = sortDirection_ == u"asc";
    directionButton_->setIcon(icons::icon(asc ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown, widgets::brandGreen(), 18));
    directionButton_->setText(directionLabel(sortKey_, sortDirection_));
    const QString on = QStringLiteral("QToolButton { background: #00AD30; border-radius: 8px; color: white; }");
    listButton_->setIcon(icons::icon(icons::Glyph::ListView, grid_ ? QColor(0x75, 0x75, 0x75) : QColor(Qt::white), 20));
    gridButton_->setIcon(icons::icon(icons::Glyph::GridView, grid_ ? QColor(Qt::white) : QColor(0x75, 0x75, 0x75), 20));
    listButton_->setStyleSheet(grid_ ? QString() : on);
    gridButton_->setStyleSheet(grid_ ? on : QString());
    listButton_->setProperty("active", !grid_);
    gridButton_->setProperty("active", grid_);
    columnsBox_->setVisible(grid_);
    for (int i = 0; i < columnButtons_.size(); ++i) {
        const bool current = i + 2 == columns_;
        columnButtons_[i]->setProperty("active", current);
        columnButtons_[i]->setStyleSheet(current ? on : QString());
    }
}

// The direction survives a change of key: picking price in the starting state keeps desc, shown as
// Highest. The sort is not saved, so a new view starts from created_at and desc again.
void AllMyBusinessPricesView::setSortKey(const QString& key) {
    sortKey_ = key;
    refreshBars();
    page_->setSort(sortKey_, sortDirection_);
}

void AllMyBusinessPricesView::toggleDirection() {
    sortDirection_ = sortDirection_ == u"asc" ? QStringLiteral("desc") : QStringLiteral("asc");
    refreshBars();
    page_->setSort(sortKey_, sortDirection_);
}

// columns_ goes along with the flag, so returning to the grid brings back the last chosen column
// count.
void AllMyBusinessPricesView::setUseGrid(bool grid) {
    grid_ = grid;
    PrefsService::setBool(QStringLiteral("products_page_use_grid_view"), grid);
    refreshBars();
    page_->setGrid(grid_, columns_);
}

// In list mode the count is still saved and passed on, but the grid stays off and the column
// buttons hidden until setUseGrid(true).
void AllMyBusinessPricesView::setGridColumns(int columns) {
    columns_ = columns;
    PrefsService::setInt(QStringLiteral("products_page_grid_columns"), columns);
    refreshBars();
    page_->setGrid(grid_, columns_);
}

void AllMyBusinessPricesView::reloadList() { refresh_->setRefreshed(true); }

// Blocks a second look-up or a new product while a request is out. placeFloating comes after
// setVisible because it raises the scrim only when that is visible.
void AllMyBusinessPricesView::setIdentifying(bool identifying) {
    identifying_ = identifying;
    if (barcode_) barcode_->setEnabled(!identifying);
    if (add_) add_->setEnabled(!identifying);
    scrim_->setVisible(identifying);
    placeFloating();
}

// The flag is tested here as well as disabling the button, because this method is public and can
// run without a click. No code, or an empty one, ends the look-up quietly.
void AllMyBusinessPricesView::scanBarcode() {
    if (identifying_) return;
    QPointer<AllMyBusinessPricesView> self(this);
    DesktopBarcodeScannerDialog::show(this, translation().scanBarcode(), [self](const std::optional<QString>& code) {
        if (self && code && !code->isEmpty()) self->lookUp(*code);
    });
}

// A code that is not allowed for products stops here with a warning, before the scrim goes up and
// the request starts.
void AllMyBusinessPricesView::lookUp(const QString& code) {
    const ScanResult scan = UnifiedScanService::parseScanResult(code, ScanContext::products);
    if (!scan.isAllowed) {
        CommunicationServices::showWarningToast(scan.errorMessage.value_or(QStringLiteral("Please scan a product barcode.")));
        return;
    }
    setIdentifying(true);
    CommunicationServices::showInfoToast(QStringLiteral("Identifying product..."));
    QPointer<AllMyBusinessPricesView> self(this);
    ProductLookup::identify(this, code, [self, code](const AnswerReader& answer) {
        if (!self) return;
        // Cleared before the answer is read, so that each return below leaves the scrim hidden and
        // the buttons usable.
        self->setIdentifying(false);
        // The bool is ignored: the list reloads whatever the price form reports.
        auto reloadAfter = [self](bool) {
            if (self) self->reloadList();
        };
        const nlohmann::ordered_json& body = answer.value();
        if (answer.ok()) {
            QString why;
            // A listing is tried before a product. contains comes first because indexing a const
            // json with an absent key is undefined; the null test is needed because contains is
            // also true for a key that holds null.
            if (body.contains("business_price") && !body["business_price"].is_null()) {
                const auto listing = BusinessPrice::fromJson(body["business_price"], &why);
                std::optional<int64_t> productId;
                // The nested product's id wins over the listing's own productId. With product id
                // 12 and productId 15 the form opens for 12; if the nested product is absent or
                // has no id, it opens for 15.
                if (listing) productId = listing->product && listing->product->id ? listing->product->id : listing->productId;
                if (!productId) {
                    CommunicationServices::showErrorToast(QStringLiteral("Error identifying product: ") +
                                                          (listing ? QStringLiteral("the listing names no product") : why));
                    return;
                }
                CommunicationServices::showSuccessToast(QStringLiteral("Product found!"));
                return ProductLookup::openPriceForm(self, productId, std::nullopt, reloadAfter);
            }
            if (body.contains("product") && !body["product"].is_null()) {
                const auto product = ProductModel::fromJson(body["product"], &why);
                if (!product || !product->id) {
                    CommunicationServices::showErrorToast(QStringLiteral("Error identifying product: ") +
                                                          (product ? QStringLiteral("the product has no id") : why));
                    return;
                }
                CommunicationServices::showWarningToast(QStringLiteral("Product found! Please set your price."));
                return ProductLookup::openPriceForm(self, product->id, std::nullopt, reloadAfter);
            }
        }
        // Reached when the answer is not ok, or is ok but holds neither a listing nor a product.
        // Entries that are present but unusable have already returned with an error message.
        ProductLookup::notFound(self, code, [self] {
            if (self) self->reloadList();
        });
    });
}

}  // namespace app

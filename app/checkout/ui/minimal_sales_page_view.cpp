/*
 * Runs the barcode till: a code typed into the field or read by the scan service ends as a listing
 * in the shared cart or as a customer on the sale. submitBarcode() splits typed codes into
 * customer cards and products; products are looked up in the offline data when there is no
 * connection, and otherwise asked of the server. The screen keeps no sale of its own: the cart and
 * the customers come from SellingContext, and their changed signals drive refreshCart() and
 * refreshCustomers(). Lookups answer later, when the till may be gone, so their callbacks test a
 * QPointer to it first.
 */
#include "checkout/ui/minimal_sales_page_view.h"

#include "checkout/ui/cart_rows.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "bundles/models/bundle_model.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/sale_rules.h"
#include "checkout/ui/shared/add_to_cart.h"
#include "checkout/ui/cart_rows.h"
#include "checkout/ui/cashier_action_buttons.h"
#include "checkout/ui/selling_support.h"
#include "checkout/ui/side_sell_button.h"
#include "checkout/ui/till_cart_line.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "products/product_model.h"
#include "products/ui/shared/product_lookup.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/scanning/customer_card_service.h"
#include "widgets/scan/customer_card_sheets.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "users/user_model.h"
#include "widgets/clear_layout.h"
#include "widgets/back_bar.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "widgets/responsive.h"
#include "widgets/shaped_label.h"
#include "theming/widget_colors.h"
#include "services_and_utils/ui/my_app.h"

#include <nlohmann/json.hpp>

#include <QCloseEvent>
#include <QFrame>
#include <QInputMethodEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyleOptionFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
using namespace app::widgets;

namespace minimal_sales_view {
// The member's own name wins over that of the linked user, and a fixed text stands in when both
// are empty, so a chip is never blank. The user may be null and is tested before its name is read.
QString tillMemberName(const BusinessUser& m) {
    if (!m.name.isEmpty()) return m.name;
    if (m.user && !m.user->name.isEmpty()) return m.user->name;
    return QStringLiteral("No name");
}
// One arg() call fills both colours. Without the second rule a disabled button would keep the
// green background of the first and look ready to press.
QString greenButtonStyle() {
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 8px 14px; font-weight: 600; }"
                          "QPushButton:disabled { background: %2; }")
        .arg(brandGreen().name(), disabledGrey().name());
}
}  // namespace minimal_sales_view

using namespace minimal_sales_view;

namespace {
// The till's code field, its hint drawn from text shaped once per width: the
// field empties at every scan, and a line edit shapes its placeholder three
// times over at each paint.
class CodeField : public QLineEdit {
public:
    // The hint is not handed to the line edit as its placeholder, or it would be painted twice. As
    // the accessible description it can still reach screen readers.
    CodeField(const QString& hint, QWidget* parent) : QLineEdit(parent), hint_(hint) { setAccessibleDescription(hint); }

protected:
    // The base class paints the frame, text and cursor first; the hint then goes on top, from the
    // cached shape unless the width or the font has changed.
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        // text() leaves out what an input method is still composing, so the field would count as
        // empty and the hint would run through the half-made characters. composing_ covers that
        // case.
        if (!text().isEmpty() || composing_) return;
        // Where the line edit draws its text and its placeholder.
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
        const int height = fontMetrics().height();
        // Two pixels stay free at each end, hence the width less 4. The line is centred, with an
        // odd pixel going above it: a contents height of 31 and a font height of 16 give (31 - 16
        // + 1) / 2 = 8 pixels on top.
        const QRect line(r.x() + 2, r.y() + (r.height() - height + 1) / 2, r.width() - 4, height);
        // Both are compared because the elided text depends on the width and on the font. A new
        // width alone can change where the hint is cut.
        if (shapedWidth_ != line.width() || shapedFont_ != font()) {
            shaped_ = shapedText(fontMetrics().elidedText(hint_, Qt::ElideRight, line.width()), font());
            shapedWidth_ = line.width();
            shapedFont_ = font();
        }
        QPainter p(this);
        p.setClipRect(r);
        p.setFont(font());
        p.setPen(palette().placeholderText().color());
        // Static text is placed by its left edge, so right-to-left text has its start worked out
        // from the right. QRect::right() is x + width - 1, hence the + 1: a line at 10 with width
        // 100 has right() 109, and a hint 60 wide starts at 109 + 1 - 60 = 50 and ends at 110.
        const qreal x = isRightToLeft() ? line.right() + 1 - shaped_.size().width() : line.x();
        p.drawStaticText(QPointF(x, line.y() + (line.height() - shaped_.size().height()) / 2), shaped_);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        // Set before the base class handles the event, so that a repaint it causes already sees
        // the right state.
        composing_ = !event->preeditString().isEmpty();
        QLineEdit::inputMethodEvent(event);
    }

private:
    QString hint_;
    QStaticText shaped_;
    // Matches no ordinary line width, so the first paint shapes the hint.
    int shapedWidth_ = -1;
    QFont shapedFont_;
    bool composing_ = false;
};
}  // namespace

// Builds all parts once, connects to the shared cart and customers, then runs the refreshes by
// hand, since the signals tell only of later changes. The refreshes must stay last: refreshCart()
// writes to both Sell buttons and applyWidth() shows or hides their holders, so all of these have
// to exist by then.
MinimalSalesPageView::MinimalSalesPageView(bool openedAsPage, bool kiosk, QWidget* parent)
    : QWidget(parent), openedAsPage_(openedAsPage), kiosk_(kiosk) {
    setObjectName(QStringLiteral("minimalSalesPageView"));
    const AppLocalizations& t = translation();
    const SellingContext c = SellingContext::of(this);
    // The choice saved by toggleBarcodeTextField() wins. With none saved, the till opens with the
    // text field except where Responsive::isMobile() holds.
    barcodeEntry_ = PrefsService::getBool(QStringLiteral("show_barcode_text_field")).value_or(!Responsive::isMobile());

    auto outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto column = new QVBoxLayout;
    column->setSpacing(4);
    outer->addLayout(column, 1);
    if (openedAsPage_) {
        BackBar::Options o;
        o.title = t.selectAnOption();
        column->addWidget(new BackBar(o, this));
    }
    // The callbacks below are plain functions kept by other widgets, not connections that Qt drops
    // with this screen, so each tests this pointer before using the till.
    QPointer<MinimalSalesPageView> self(this);
    std::function<void()> newCustomer;
    // The permission is read once, as the till is built. Without it the function stays empty and
    // is handed on empty.
    if (c.rights().hasPermission(QStringLiteral("can_edit_customers")))
        newCustomer = [self] { if (self) openNewCustomerWizard(self); };
    actions_ = new CashierActionButtons([self] { if (self) feedPaperFrom(self); },
                                        [self] { if (self) self->searchProduct(); },
                                        [self] { if (self) self->goPickCustomer(); }, newCustomer, true, this);
    column->addWidget(actions_);

    customerChips_ = new QWidget(this);
    customerRow_ = new QHBoxLayout(customerChips_);
    customerRow_->setContentsMargins(8, 0, 8, 0);
    column->addWidget(customerChips_);

    // The typed row and the scan row are both built and kept, and refreshEntry() shows one of
    // them. Text left in the field is therefore still there after a switch to scan mode and back.
    typedRow_ = new QWidget(this);
    auto typed = new QHBoxLayout(typedRow_);
    typed->setContentsMargins(8, 0, 8, 0);
    field_ = new CodeField(QStringLiteral("Type barcode and press search..."), typedRow_);
    field_->setObjectName(QStringLiteral("barcodeField"));
    // Enter and the search button share one path. A hand-held reader that types like a keyboard
    // and ends with Enter comes in here too.
    connect(field_, &QLineEdit::returnPressed, this, &MinimalSalesPageView::submitBarcode);
    typed->addWidget(field_, 1);
    auto search = new QPushButton(translation().search(), typedRow_);
    search->setObjectName(QStringLiteral("barcodeSearchButton"));
    search->setStyleSheet(greenButtonStyle());
    connect(search, &QPushButton::clicked, this, &MinimalSalesPageView::submitBarcode);
    typed->addWidget(search);
    auto toScan = new QToolButton(typedRow_);
    toScan->setIcon(icons::icon(icons::Glyph::QrScanner, QColor("#424242")));
    toScan->setToolTip(QStringLiteral("Switch to scan button mode"));
    connect(toScan, &QToolButton::clicked, this, &MinimalSalesPageView::toggleBarcodeTextField);
    typed->addWidget(toScan);
    column->addWidget(typedRow_);

    scanRow_ = new QWidget(this);
    auto scan = new QHBoxLayout(scanRow_);
    scan->setContentsMargins(8, 0, 8, 0);
    auto scanButton = new QPushButton(icons::icon(icons::Glyph::Barcode, Qt::white), QStringLiteral("Tap to Scan Barcode"), scanRow_);
    scanButton->setObjectName(QStringLiteral("scanButton"));
    scanButton->setStyleSheet(greenButtonStyle());
    connect(scanButton, &QPushButton::clicked, this, &MinimalSalesPageView::handleScan);
    scan->addWidget(scanButton, 1);
    auto toKeyboard = new QToolButton(scanRow_);
    toKeyboard->setIcon(icons::icon(icons::Glyph::Edit, QColor("#424242")));
    toKeyboard->setToolTip(QStringLiteral("Switch to keyboard input mode"));
    connect(toKeyboard, &QToolButton::clicked, this, &MinimalSalesPageView::toggleBarcodeTextField);
    scan->addWidget(toKeyboard);
    column->addWidget(scanRow_);

    auto divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);

    auto area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Made without a parent, as setWidget() below takes ownership of it.
    cartHost_ = new QWidget;
    // Lines are added at the end: growing the list repaints only what it uncovers.
    cartHost_->setAttribute(Qt::WA_StaticContents);
    cartColumn_ = new QVBoxLayout(cartHost_);
    // Holds the host at no less than the height its lines need, so a long sale scrolls instead of
    // squeezing the lines together.
    cartColumn_->setSizeConstraint(QLayout::SetMinimumSize);
    cartColumn_->setContentsMargins(8, 4, 8, 4);
    area->setWidget(cartHost_);
    column->addWidget(area, 1);
    // The scroll bar comes and goes in a gutter kept beside the lines: when
    // a sale first outgrows the list its lines keep their width, and are
    // not all laid out and drawn again at that scan.
    area->viewport()->setAttribute(Qt::WA_StaticContents);
    cartBar_ = area->verticalScrollBar();
    cartBar_->installEventFilter(this);
    // The filter reports only later changes of the bar, so the margin for its present state is set
    // here.
    keepBarGutter();

    bottomBar_ = new QWidget(this);
    auto bottom = new QHBoxLayout(bottomBar_);
    ProceedButton::Options po;
    po.label = t.sell();
    po.onTap = [self] { if (self) self->proceedWithWalkinCustomer(); };
    bottomSell_ = new ProceedButton(po, bottomBar_);
    bottom->addWidget(bottomSell_);
    column->addWidget(bottomBar_);

    // Both Sell buttons exist at all times. refreshCart() keeps the two up to date, so
    // applyWidth() can swap them on a resize without touching the cart.
    sidePanel_ = new QWidget(this);
    sidePanel_->setFixedWidth(200);
    auto side = new QVBoxLayout(sidePanel_);
    sideSell_ = new SideSellButton(icons::icon(icons::Glyph::Cart, Qt::white, 32), sidePanel_);
    sideSell_->setLabel(t.sell());
    connect(sideSell_, &QPushButton::clicked, this, &MinimalSalesPageView::proceedWithWalkinCustomer);
    side->addWidget(sideSell_);
    outer->addWidget(sidePanel_);

    connect(c.cart, &CheckoutItems::changed, this, &MinimalSalesPageView::refreshCart);
    connect(c.customers, &CheckoutCustomer::changed, this, &MinimalSalesPageView::refreshCustomers);
    refreshEntry();
    refreshCart();
    refreshCustomers();
    applyWidth();
    requestBarcodeFocus();
}

// Defined here, where CartRows is a complete type. The header only declares it, and the unique_ptr
// in rows_ needs the full type to delete it.
MinimalSalesPageView::~MinimalSalesPageView() = default;

// Turns barcodeEntry_ into the visible row. A change of the flag does nothing on screen until this
// is called.
void MinimalSalesPageView::refreshEntry() {
    typedRow_->setVisible(barcodeEntry_);
    scanRow_->setVisible(!barcodeEntry_);
}

// In scan mode the field is hidden, so the focus is left where it is.
void MinimalSalesPageView::requestBarcodeFocus() {
    if (barcodeEntry_ && field_->isEnabled()) field_->setFocus();
}

// Flips the mode, saves it for the next till that is built, and only then shows it.
void MinimalSalesPageView::toggleBarcodeTextField() {
    barcodeEntry_ = !barcodeEntry_;
    PrefsService::setBool(QStringLiteral("show_barcode_text_field"), barcodeEntry_);
    refreshEntry();
    if (barcodeEntry_) {
        QPointer<MinimalSalesPageView> self(this);
        // The row has just been shown, so the focus is asked for 100 ms later. By then the till
        // may be closed or hidden, hence both tests; requestBarcodeFocus() also checks the mode
        // again, so a quick second toggle leaves the focus alone.
        QTimer::singleShot(100, this, [self] {
            if (self && self->isVisible()) self->requestBarcodeFocus();
        });
    }
}

// The beep is a setting of the business; with no business loaded the till stays silent.
void MinimalSalesPageView::playBeepIfEnabled() {
    const auto business = SellingContext::of(this).business();
    if (business && business->playBeepOnSuccessfulScanning) MusicController::playBeep();
}

// Takes the code out of the field before looking it up, so a second Enter finds the field empty
// and does not submit the same code twice. Outer blanks are cut: " 12345 " is looked up as
// "12345". A field of blanks only does nothing and is left as it is.
void MinimalSalesPageView::submitBarcode() {
    const QString code = field_->text().trimmed();
    if (code.isEmpty()) return;
    field_->clear();
    field_->clearFocus();
    playBeepIfEnabled();
    // The card test comes first, so a customer card is not sent to the product lookup and reported
    // there as an unknown product.
    if (CustomerCardService::isCustomerCardInput(code)) processCustomerCard(code);
    else processBarcode(code);
}

// The way into the cart for listings found by a typed code. The offline path passes false for
// askBundle, the server path true.
void MinimalSalesPageView::addFound(std::shared_ptr<const BusinessPrice> listing, bool askBundle) {
    addListingForSale(this, std::move(listing), askBundle);
}

// Finds the listing for a product code. Offline, the stored data answers at once and a miss ends
// with a toast; online, the answer comes through the callback and may lead to the cart, to the
// price form or to the not-found path.
void MinimalSalesPageView::processBarcode(const QString& code) {
    const SellingContext c = SellingContext::of(this);
    const auto businessId = c.businessId();
    // Stored products are searched within one business, so without a business id the code goes to
    // the server lookup even when offline.
    if (!ConnectivityService::instance().isOnline() && businessId) {
        if (auto listing = OfflineService::instance().findProductByBarcode(code, *businessId))
            return addFound(std::make_shared<const BusinessPrice>(*listing), false);
        CommunicationServices::showErrorToast(QStringLiteral("Product not found in offline data. Please sync when online."));
        return;
    }
    QPointer<MinimalSalesPageView> self(this);
    ProductLookup::identify(this, code, [self, code](const AnswerReader& answer) {
        if (!self) return;
        const QString prefix = translation().errorIdentifyingProduct() + QStringLiteral(": ");
        // Only a 404 (or an empty answer) says the code is unknown: a refusal
        // or no answer says nothing about it, and a manager must not be sent
        // to create a product that may well exist.
        if (answer.notFound()) return self->handleProductNotFound(code);
        if (!answer.ok()) return CommunicationServices::showErrorToast(prefix + answer.errorText());
        const auto& data = answer.value();
        if (data.empty()) return self->handleProductNotFound(code);
        // The listing is tested before the product, so an answer that holds both is sold at once
        // instead of being sent to the price form.
        if (data.contains("business_price") && data["business_price"].is_object()) {
            QString why;
            // When the listing cannot be read, why holds the reason. It is shown after the prefix
            // and nothing is added to the cart.
            auto listing = BusinessPrice::fromJson(data["business_price"], &why);
            if (!listing) return CommunicationServices::showErrorToast(prefix + why);
            return self->addFound(std::make_shared<const BusinessPrice>(*listing), true);
        }
        // A product without a listing is known but has no price to sell at, so the price form
        // opens with its id instead of the cart being changed.
        if (data.contains("product") && data["product"].is_object()) {
            QString why;
            auto product = ProductModel::fromJson(data["product"], &why);
            if (!product) return CommunicationServices::showErrorToast(prefix + why);
            CommunicationServices::showWarningToast(QStringLiteral("Product found! Please set your price."));
            // The result of the form is ignored here: this callback adds nothing to the cart.
            ProductLookup::openPriceForm(self, product->id, std::nullopt, [](bool) {});
            return;
        }
        self->handleProductNotFound(code);
    });
}

// Reached from a 404, from an empty answer and from an answer with neither a listing nor a
// product. The callback only reports success; it does not put anything in the cart.
void MinimalSalesPageView::handleProductNotFound(const QString& code) {
    QPointer<MinimalSalesPageView> self(this);
    ProductLookup::notFound(this, code, [self] {
        if (self) CommunicationServices::showSuccessToast(translation().success());
    });
}

// Reads the username out of the card, then looks the customer up. The result is tested in a fixed
// order: error, not found, existing customer, and last a user who can be made a customer. The
// first match ends the handling, and a result that fits none of them changes nothing.
void MinimalSalesPageView::processCustomerCard(const QString& text) {
    const auto username = CustomerCardService::extractUsernameFromQR(text);
    if (!username) return CommunicationServices::showErrorToast(translation().invalidQRCode());
    const SellingContext c = SellingContext::of(this);
    QPointer<MinimalSalesPageView> self(this);
    EntityManagement* entity = c.entity;
    CustomerCardService::lookupCustomerByUsername(entity, *username, [self, entity](const CustomerLookupResult& r) {
        if (!self) return;
        CheckoutCustomer* customers = SellingContext::of(self).customers;
        if (r.error) return CommunicationServices::showErrorToast(*r.error);
        if (r.notFound) return CommunicationServices::showWarningToast(translation().customerNotFound());
        if (r.isExistingCustomer && r.businessUser) {
            auto member = r.businessUser;
            CustomerCardService::showExistingCustomerSheet(self, member, [customers, member] {
                if (customers) customers->addCustomer(member);
            });
            return;
        }
        if (r.userData && r.user) {
            // The result is only borrowed for this call, while the confirmation is answered later,
            // so the id is copied out here.
            const int64_t userId = r.user->id;
            CustomerCardService::showAddNewCustomerConfirmation(
                self,
                [self, entity, userId] {
                    // Runs only once the confirmation is accepted; until then no customer is
                    // created.
                    CustomerCardService::createCustomerFromUser(
                        entity, userId, CustomerCardService::customerCreationKey(self),
                        [self](std::shared_ptr<const BusinessUser> member) {
                            // A null member means no customer came of it: nobody is put on the
                            // sale and no success is shown.
                            if (!self || !member) return;
                            SellingContext::of(self).customers->addCustomer(member);
                            CommunicationServices::showSuccessToast(translation().customerAddedSuccessfully());
                        },
                        self);
                },
                *r.userData);
        }
    }, this);
}

// Hands the scan service what it needs to act for this till: the shared holders and a callback
// that fills the cart. With no MyApp above this widget the holders are passed as null.
void MinimalSalesPageView::handleScan() {
    playBeepIfEnabled();
    MyApp* root = MyApp::of(this);
    ScanEnvironment env = UnifiedScanService::serviceEnvironment(root ? root->holder<EntityManagement>() : nullptr,
                                                                 root ? root->holder<CheckoutCustomer>() : nullptr, this);
    attachScanScreens(env, this);
    QPointer<MinimalSalesPageView> self(this);
    // The service delivers a listing as JSON, and it is parsed here because the cart works with
    // BusinessPrice objects. The till may have closed during the scan, hence the first test.
    env.addListingToCart = [self](const nlohmann::ordered_json& json) {
        if (!self) return;
        if (auto listing = BusinessPrice::fromJson(json)) {
            auto shared = std::make_shared<const BusinessPrice>(*listing);
            // The cart call takes the id as text, and the id is optional: 42 is passed as "42", a
            // missing one as an empty string.
            addProductToCart(self, SellingContext::of(self).cart, listing->id ? QString::number(*listing->id) : QString(), shared);
        }
    };
    ScanOptions options;
    // Both options are on, so the one scan button serves product codes and customer cards alike.
    options.addProductToCart = true;
    options.addCustomerToOrder = true;
    UnifiedScanService::scanAndHandle(env, ScanContext::sales, translation().scan(), options);
}

void MinimalSalesPageView::searchProduct() { searchListingForSale(this); }
void MinimalSalesPageView::goPickCustomer() { pickCustomerForSale(this, false); }
// refreshCart() disables the Sell buttons on an empty cart, but this method is public and can be
// called directly, so the cart is tested again before checkout opens.
void MinimalSalesPageView::proceedWithWalkinCustomer() {
    if (SellingContext::of(this).cart->isEmpty()) return;
    openCheckout(this, true, kiosk_);
}

namespace {
// What a line shows; its key fixes the product, price and bundle.
TillCartLine::Content lineContent(const QWidget* where, const CartLine& line) {
    TillCartLine::Content c;
    // A line may lack its model, or the model its name. The row then shows a fixed word instead of
    // a blank.
    c.name = line.model && !line.model->productName().isEmpty() ? line.model->productName() : QStringLiteral("Product");
    if (line.bundle) c.bundle = line.bundle->name.value_or(QStringLiteral("Bundle"));
    // A bundle shows its own name and no unit, even if the listing behind it has one.
    if (!line.bundle && line.model && line.model->unit && !line.model->unit->isEmpty()) c.perUnit = translation().perUnit(*line.model->unit);
    const double unit = CheckoutItems::unitPriceOf(line);
    const QString code = SellingContext::of(where).currency(line.model ? line.model->currencyCode() : QString());
    // Only the result carries the currency. A unit price of 2.5 and a quantity of 3 show the bare
    // amount for 2.5, then " x 3 = ", then 7.5 as money.
    c.price = SaleRules::amountText(unit) + QStringLiteral(" x ") + QString::number(line.quantity) + QStringLiteral(" = ") +
              SaleRules::money(unit * line.quantity, code);
    c.quantity = line.quantity;
    return c;
}
}  // namespace

// Ties the card to its line by cartKey, not by reference, because the line may have changed or
// gone by the time a button is pressed. Each press looks the key up again and does nothing if the
// line has left the cart.
QWidget* MinimalSalesPageView::buildCartItem(const CartLine& line) {
    QPointer<CheckoutItems> guard(SellingContext::of(this).cart);
    const QString cartKey = line.cartKey;
    QPointer<MinimalSalesPageView> self(this);
    // Made inside the list: a line moved in from no parent is styled twice.
    return new TillCartLine(lineContent(this, line), [self, guard, cartKey](TillCartLine::Button b) {
        if (!self || !guard || !guard->line(cartKey)) return;
        if (b == TillCartLine::Button::Increase) return guard->increaseQuantity(cartKey);
        if (b == TillCartLine::Button::Remove) return guard->remove(cartKey);
        // Above a quantity of 1 the line is reduced directly. At 1 a further step down would take
        // the product off the sale, so the cashier is asked first; the Remove button goes ahead
        // without asking.
        if (guard->line(cartKey)->quantity > 1) return guard->reduceQuantity(cartKey);
        CustomDialogBoxOptions o;
        o.text = QStringLiteral("You're about to remove this product from the order. Do you want to proceed?");
        o.showButton = true;
        o.buttonText = QStringLiteral("Remove it");
        // The answer may come long after the question, so the cart is tested once more. The key
        // still names the right line, whatever its position is by then.
        o.onPressed = [guard, cartKey] {
            if (guard) guard->remove(cartKey);
        };
        DialogService::showMessage(self, o);
    }, cartHost_);
}

// The cast holds because rows_ is given only cards made by buildCartItem(), which returns a
// TillCartLine. A function making another kind of card would break it. The card's button callback
// stays as it is, and only the content is replaced.
void MinimalSalesPageView::refreshCartItem(QWidget* card, const CartLine& line) {
    static_cast<TillCartLine*>(card)->setContent(lineContent(card, line));
}

// Returned without a parent; it gets one when refreshCart() adds it to the column. The equal
// stretches above and below centre the notice.
QWidget* MinimalSalesPageView::buildEmptyState() {
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("tillEmptyState"));
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::Cart, brandGreen(), 56));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto title = new QLabel(QStringLiteral("Add products to your sale to proceed"), w);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    column->addWidget(title);
    auto text = new QLabel(QStringLiteral("Use the search or barcode scanner above, or tap the button below"), w);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto find = new QPushButton(QStringLiteral("Find Product"), w);
    find->setStyleSheet(greenButtonStyle());
    connect(find, &QPushButton::clicked, this, &MinimalSalesPageView::searchProduct);
    column->addWidget(find, 0, Qt::AlignCenter);
    column->addStretch(1);
    return w;
}

// Also creates total_, so it has to run before refreshCart() writes the total. Like the empty
// state, it gets its parent from the column.
QWidget* MinimalSalesPageView::buildFooter() {
    auto footer = new QWidget;
    // A fixed height leaves the spare room to the stretch below, so the footer stays right under
    // the last line.
    footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Opaque, so each scan's line moves it down by copying what it shows
    // instead of drawing its button and total again.
    footer->setAutoFillBackground(true);
    auto row = new QHBoxLayout(footer);
    auto clear = new QPushButton(icons::icon(icons::Glyph::Delete, Qt::white, 18), QStringLiteral("Clear"), footer);
    clear->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 8px 12px; }")
                             .arg(errorRed().name()));
    QPointer<CheckoutItems> guard(SellingContext::of(this).cart);
    connect(clear, &QPushButton::clicked, this, [guard] { if (guard) guard->clear(true); });
    row->addWidget(clear);
    row->addStretch(1);
    total_ = new ShapedLabel(footer);
    total_->setObjectName(QStringLiteral("tillGrandTotal"));
    total_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    row->addWidget(total_);
    return footer;
}

// The column holds the empty state, the lines, the footer and a stretch; a
// change touches only the lines it concerns and the totals.
void MinimalSalesPageView::refreshCart() {
    CheckoutItems* cart = SellingContext::of(this).cart;
    // Runs on the first call only. rows_ is set last and serves as the mark that the column has
    // been built.
    if (!rows_) {
        emptyState_ = buildEmptyState();
        footer_ = buildFooter();
        cartColumn_->addWidget(emptyState_, 1);
        cartColumn_->addWidget(footer_);
        cartColumn_->addStretch(1);
        rows_ = std::make_unique<CartRows>([this](const CartLine& l) { return buildCartItem(l); }, &refreshCartItem);
    }
    const bool any = !cart->isEmpty();
    // The lines start at index 1, just after the empty state. With two lines the column reads: 0
    // empty state, 1 and 2 the lines, 3 footer, 4 stretch. Putting another widget at the top would
    // mean changing this index.
    rows_->sync(cartColumn_, 1, cart->products());
    emptyState_->setVisible(!any);
    footer_->setVisible(any);
    // The stretch only under a list; an empty cart centres its notice.
    cartColumn_->setStretch(cartColumn_->count() - 1, any ? 1 : 0);
    total_->setText(grandTotalText());
    const QString sell = translation().sell();
    // With an empty cart the label goes back to the bare word, so no amount from the last sale
    // stays on the button.
    sideSell_->setLabel(any ? sell + QLatin1Char(' ') + SaleRules::money(cart->total(), SellingContext::of(this).currency(cart->currencyCode()))
                            : sell);
    sideSell_->setEnabled(any);
    // Only its state changes. Its label has no amount, and the total stands in the footer.
    bottomSell_->setActionEnabled(any);
}

// Computed from the cart at each call, not read back from the label, so it does not depend on a
// refresh having run.
QString MinimalSalesPageView::grandTotalText() const {
    const SellingContext c = SellingContext::of(this);
    return QStringLiteral("Grand total: ") + SaleRules::money(c.cart->total(), c.currency(c.cart->currencyCode()));
}

// Tells the lines from the empty state and the footer by their object name, so a card must be
// called "tillLine" to be counted. The stretch has no widget and is passed over.
QList<QWidget*> MinimalSalesPageView::cartItems() const {
    QList<QWidget*> out;
    for (int i = 0; i < cartColumn_->count(); ++i)
        if (QWidget* w = cartColumn_->itemAt(i)->widget(); w && w->objectName() == QLatin1String("tillLine")) out << w;
    return out;
}

// Asks the Sell button that is on show. While the till itself is hidden the side panel does not
// count as visible and the bottom button answers; refreshCart() sets both to the same state, so
// the result is the same.
bool MinimalSalesPageView::sellEnabled() const { return sidePanel_->isVisible() ? sideSell_->isEnabled() : bottomSell_->isActionEnabled(); }

// Builds the chips anew at every change instead of matching old ones to members. The row is hidden
// when the sale has no customer, so it takes no height.
void MinimalSalesPageView::refreshCustomers() {
    CheckoutCustomer* customers = SellingContext::of(this).customers;
    widgets::clearLayout(customerRow_);
    const auto members = customers->customers();
    customerChips_->setVisible(!members.isEmpty());
    for (const auto& m : members) {
        auto chip = new QPushButton(icons::icon(icons::Glyph::Person, QColor("#424242"), 16), tillMemberName(*m) + QStringLiteral("  \u00D7"), customerChips_);
        chip->setObjectName(QStringLiteral("customerChip"));
        const auto id = m->id;
        QPointer<CheckoutCustomer> guard(customers);
        // The click comes after this loop has ended, so it works from a copied id and a guarded
        // pointer to the customers.
        connect(chip, &QPushButton::clicked, this, [guard, id] {
            if (guard && id) guard->removeItem(*id);
        });
        customerRow_->addWidget(chip);
    }
    customerRow_->addStretch(1);
}

// Measures the whole window, not the till, which may fill only part of it. One of the two Sell
// holders is shown and the other hidden, so there are never two Sell buttons on screen.
void MinimalSalesPageView::applyWidth() {
    const QWidget* w = window();
    const bool wide = Responsive::isWideScreenWidth(w ? w->width() : width());
    sidePanel_->setVisible(wide);
    bottomBar_->setVisible(!wide);
}

void MinimalSalesPageView::closeEvent(QCloseEvent* event) {
    // A closed till no longer follows the shared cart and customers, which
    // outlive it (a sale finished meanwhile empties them).
    const SellingContext c = SellingContext::of(this);
    // The null arguments stand for any signal and any slot, but only between these objects and
    // this till. The constructor alone makes these connections, so a closed till that is shown
    // again no longer follows the sale.
    if (c.cart) disconnect(c.cart, nullptr, this, nullptr);
    if (c.customers) disconnect(c.customers, nullptr, this, nullptr);
    QWidget::closeEvent(event);
}

// Keeps the lines equally wide with and without the scroll bar. With a list 600 wide and a bar of
// 14, hidden: margins 8 and 22 leave 570; shown: the bar takes 14 itself, the margins are 8 and 8,
// and 586 - 16 is again 570.
void MinimalSalesPageView::keepBarGutter() {
    // The bar stands in a container of the scroll area, and both have to be meant to show.
    // isVisibleTo() can tell this while the till itself is not yet on screen, where isVisible()
    // would be false.
    const int gutter = cartBar_->isVisibleTo(cartBar_->parentWidget()) && cartBar_->parentWidget()->isVisibleTo(this)
                           ? 0
                           : cartBar_->sizeHint().width();
    // On the side the bar stands.
    const QMargins m(8 + (isRightToLeft() ? gutter : 0), 4, 8 + (isRightToLeft() ? 0 : gutter), 4);
    if (cartColumn_->contentsMargins() != m) cartColumn_->setContentsMargins(m);
}

bool MinimalSalesPageView::eventFilter(QObject* watched, QEvent* event) {
    // Sent before the list's viewport narrows or widens for the bar.
    if (watched == cartBar_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                                event->type() == QEvent::LayoutDirectionChange))
        keepBarGutter();
    // The event is only watched: it is passed on, so the bar still handles it.
    return QWidget::eventFilter(watched, event);
}

// A resize can cross the wide-screen limit in either direction, so the Sell buttons are chosen
// again each time.
void MinimalSalesPageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

}  // namespace app

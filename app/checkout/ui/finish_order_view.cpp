/*
 * Draws the last step of a sale and passes what the user does on to CheckoutState, which holds the
 * payment choice, discount, notes, batches and submit state. Edits go into that state or the
 * shared cart; the state's changed signal then calls rebuild(), which throws away most sections
 * and draws them again from current values. The discount and notes editors are built once and
 * kept. When the state needs a dialog, another page or the printer, it calls back through the
 * hooks from wireHooks(). Hooks are set and the state is bound before the first drawing.
 */
#include "checkout/ui/finish_order_view.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/support/number_text.h"

#include "bundles/models/bundle_model.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/checkout_state.h"
#include "checkout/held_receipt_service.h"
#include "checkout/ui/kiosk_admin_pin_dialog.h"
#include "checkout/ui/order_confirmation_dialog.h"
#include "checkout/ui/sale_receipt_printer.h"
#include "checkout/ui/selling_support.h"
#include "inventory_batches/batch_selection.h"
#include "inventory_batches/inventory_batch_model.h"
#include "offline/offline_service.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "offline/connectivity_service.h"
#include "order/models/order_model.h"
#include "order/models/order_product.h"
#include "order/models/order_user.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/text_service.h"
#include "theming/app_theme.h"
#include "theming/widget_colors.h"
#include "users/user_model.h"
#include "widgets/back_bar.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/flow_layout.h"
#include "widgets/proceed_button.h"
#include "widgets/responsive.h"
#include "widgets/clear_layout.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace finish_order_view {

using Json = nlohmann::ordered_json;

using widgets::clearLayout;

// A rebuilt part of the scrolled column shown at once, not on the next
// turn: the scroll area measures the column now, and a part still hidden
// would be left out of its height and squeeze the rest.
void addShown(QBoxLayout* box, QWidget* w) {
    // Added before it is shown: the layout gives the widget its parent, and show() on a widget
    // without one would open it as a window of its own.
    box->addWidget(w);
    w->show();
}

// Has no parent until the caller puts it in a layout, which then hands it to the widget that owns
// the layout.
QFrame* divider() {
    auto f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet("color:#E0E0E0;");
    return f;
}

// Created without a parent, like divider(). An empty style leaves the label to the style it
// inherits.
QLabel* label(const QString& text, const QString& style = {}) {
    auto l = new QLabel(text);
    l->setWordWrap(true);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

// A button text that wraps instead of being cut in the narrow side panel.
QLabel* buttonText(const QString& text, const QColor& color) {
    auto l = label(text, QStringLiteral("font-weight:bold;font-size:15px;background:transparent;color:%1;").arg(color.name()));
    l->setAlignment(Qt::AlignCenter);
    // The text lies on top of the button it belongs to, so mouse events have to pass through it to
    // the button.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// Returns a frame without a parent and hands back its layout through inner, which must point to a
// real pointer. The selector limits the style to the frame: QLabel is a QFrame too, so a bare rule
// would draw the border around the labels inside as well.
QWidget* box(const QString& style, QVBoxLayout** inner) {
    auto w = new QFrame;
    w->setObjectName("box");
    w->setStyleSheet(QStringLiteral("QFrame#box{%1}").arg(style));
    *inner = new QVBoxLayout(w);
    return w;
}

// How a payment choice is drawn. chipOf() leaves color empty because the chips take their look
// from being chosen or not; paymentChoice() fills it for the side panel.
struct Choice {
    QString label, icon, color;
};

// Pay later is tested first, so it wins over a payment method that is still selected in the state.
// A slug not listed here is shown as it stands, in grey.
Choice paymentChoice(const CheckoutState& s) {
    if (s.isPayLater()) return {"Pay Later", "\u23F0", "#FF9800"};
    const QString m = s.selectedPaymentMethod();
    if (m == "cash") return {"Cash", "\U0001F4B5", "#4CAF50"};
    if (m == "entity_wallet") return {"Wallet", "\U0001F45B", "#2196F3"};
    if (m == "mobile_money") return {"Mobile Money", "\U0001F4F1", "#3F51B5"};
    if (m == "bank_card") return {"Bank Card", "\U0001F4B3", "#673AB7"};
    if (m == "external_payment") return {"External Payment", "\U0001F9FE", "#9C27B0"};
    return {m, "\U0001F4B0", "#9E9E9E"};
}

// Knows the same slugs as paymentChoice(), so a new method needs a line in both. An unlisted slug
// is put in capitals: "voucher" would read "VOUCHER".
Choice chipOf(const QString& slug) {
    if (slug == "cash") return {"Cash", "\U0001F4B5", {}};
    if (slug == "entity_wallet") return {"Wallet", "\U0001F45B", {}};
    if (slug == "mobile_money") return {"Mobile Money", "\U0001F4F1", {}};
    if (slug == "bank_card") return {"Bank Card", "\U0001F4B3", {}};
    if (slug == "external_payment") return {"External Payment", "\U0001F9FE", {}};
    return {slug.toUpper(), "\U0001F4B0", {}};
}

// Day and month are not padded: the fifth day of the third month begins "5/3/".
QString dayMonthYear(const QDateTime& d) {
    return QStringLiteral("%1/%2/%3").arg(d.date().day()).arg(d.date().month()).arg(d.date().year());
}

}  // namespace finish_order_view

using namespace finish_order_view;

// The order of steps matters here. The state comes first because the notice, the inputs and the
// buttons connect to it; the layouts that the rebuild functions fill come next; then hooks,
// signals and bind(). Drawing starts only at the end, when everything it touches exists.
FinishOrderView::FinishOrderView(bool walkIn, bool isKiosk, QWidget* parent)
    : QWidget(parent), walkIn_(walkIn), kiosk_(isKiosk) {
    setObjectName("FinishOrderView");
    const SellingContext c = SellingContext::of(this);
    cart_ = c.cart;
    customers_ = c.customers;
    state_ = new CheckoutState(walkIn, isKiosk, cart_, customers_, this);

    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    BackBar::Options o;
    o.title = QStringLiteral("Finish your order");
    if (kiosk_) {
        auto admin = new QToolButton;
        admin->setObjectName("kioskAdminButton");
        admin->setText(QStringLiteral("\U0001F6E1"));
        admin->setToolTip(QStringLiteral("Admin"));
        admin->setStyleSheet("QToolButton{color:rgba(0,0,0,102);border:none;font-size:18px;}");
        connect(admin, &QToolButton::clicked, this, &FinishOrderView::showKioskAdminPinDialog);
        o.trailing = admin;
    } else {
        o.showNotifications = true;
    }
    outer->addWidget(new BackBar(o));

    // A payment of this cart sent before without a certain answer comes
    // first, with Check again.
    QPointer<CheckoutState> sale(state_);
    // The weak pointer lets the notice ask at any time: once the state is gone it gets an empty
    // subject instead of a dangling call.
    unsettled_ = new UnsettledPaymentNotice([sale] { return sale ? sale->saleSubject() : PaymentSubject{}; });
    auto noticeRow = new QVBoxLayout;
    noticeRow->setContentsMargins(12, 8, 12, 0);
    noticeRow->addWidget(unsettled_);
    outer->addLayout(noticeRow);
    connect(unsettled_, &UnsettledPaymentNotice::earlierMade, this, [sale] {
        if (sale) sale->earlierSaleMade();
    });
    // A change in the state can change what the sale's subject is, so the notice looks again after
    // each one.
    connect(state_, &CheckoutState::changed, unsettled_, &UnsettledPaymentNotice::refresh);

    const auto business = c.business();
    // The printer is the staff's: a kiosk's customer is not asked about it.
    if (!kiosk_ && business && business->printReceiptOnEveryOrder.value_or(false) &&
        !PrefsService::getBool(QStringLiteral("disable_printing_on_device")).value_or(false)) {
        // Reached when the business prints every order and this device has not switched printing
        // off. A preference that was never set counts as not switched off.
        QVBoxLayout* in = nullptr;
        auto notice = box("background:#E3F2FD;border:1px solid #2196F3;border-radius:8px;", &in);
        notice->setObjectName("receiptNotice");
        in->addWidget(label(QStringLiteral("\U0001F5A8  Receipt will be printed. Make sure your USB printer is connected.")));
        in->addWidget(label(QStringLiteral("You can also adjust your device-specific print settings on the menu page."),
                            "font-size:11px;color:#555;"));
        outer->addWidget(notice);
    }

    auto body = new QHBoxLayout;
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto column = new QWidget;
    // rebuild() disables this whole column while a sale is being sent. The side panel and the
    // bottom section lie outside it, so the buttons there follow their own rules and can still be
    // used during the wait.
    saleInputs_ = column;
    auto col = new QVBoxLayout(column);
    col->setContentsMargins(16, 12, 16, 12);
    scroll->setWidget(column);
    body->addWidget(scroll, 1);

    // The boxes filled by the rebuild functions are added empty and never removed. Clearing and
    // refilling them keeps each section at its place in the column.
    customerBox_ = new QVBoxLayout;
    col->addLayout(customerBox_);
    col->addWidget(divider());
    paymentBox_ = new QVBoxLayout;
    col->addLayout(paymentBox_);
    col->addWidget(divider());
    const QString currency = MoneyText::currencyOf(business.get());
    // A kiosk gets no discount input, so rebuild() tests discountError_ before it touches either
    // discount widget.
    if (!kiosk_) {
        const QString heading = TextService::withAside(QStringLiteral("\U0001F3F7  Discount"), currency);
        col->addWidget(label(heading, "font-weight:bold;"));
        discount_ = new QLineEdit;
        discount_->setObjectName("discountField");
        discount_->setPlaceholderText(QStringLiteral("Enter discount amount"));
        discount_->addAction(new QAction(currency + ' ', discount_), QLineEdit::LeadingPosition);
        col->addWidget(discount_);
        discountError_ = label(QString(), "color:#F44336;");
        discountError_->hide();
        col->addWidget(discountError_);
        // textEdited is sent for typing only, unlike textChanged, so a text set from code would
        // not be fed back into the state as if the cashier had entered it.
        connect(discount_, &QLineEdit::textEdited, this, [this](const QString& t) { state_->setDiscountText(t); });
        col->addWidget(divider());
    }
    notesSection_ = new QFrame;
    notesSection_->setObjectName("notesSection");
    auto notesCol = new QVBoxLayout(notesSection_);
    notesHeading_ = label(QString());
    notesHint_ = label(QStringLiteral("Add the customer's name or phone number for this pay-later order"),
                       "color:#FF9800;font-size:11px;");
    notes_ = new QPlainTextEdit;
    notes_->setObjectName("notesField");
    // Room for about four lines: with a line spacing of 16 the limit is 4 * 16 + 12 = 76 pixels.
    // Longer notes scroll inside the editor.
    notes_->setMaximumHeight(4 * notes_->fontMetrics().lineSpacing() + 12);
    // QPlainTextEdit has no signal for typing alone, so this one would also run for text set from
    // code. Nothing in this view sets the text, which keeps the flow one way, from editor to
    // state.
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] { state_->setNotes(notes_->toPlainText()); });
    notesCol->addWidget(notesHeading_);
    notesCol->addWidget(notesHint_);
    notesCol->addWidget(notes_);
    col->addWidget(notesSection_);
    col->addWidget(divider());
    productsBox_ = new QVBoxLayout;
    col->addLayout(productsBox_);
    // Takes up the spare height, so that the sections stay together at the top when the cart is
    // short.
    col->addStretch(1);

    panel_ = new QFrame;
    panel_->setObjectName("sidePanel");
    // The panel and the bottom section are alternatives: both are built here, and rebuild() shows
    // one of them according to the width.
    panel_->setFixedWidth(280);
    panel_->setStyleSheet("QFrame#sidePanel{background:#FAFAFA;border-left:1px solid #E0E0E0;}");
    panelBox_ = new QVBoxLayout(panel_);
    body->addWidget(panel_);
    outer->addLayout(body, 1);

    bottom_ = new QFrame;
    bottom_->setObjectName("bottomSection");
    bottomBox_ = new QVBoxLayout(bottom_);
    outer->addWidget(bottom_);

    // Receipts are held by staff only. holdReceipt() tests kiosk_ again for itself.
    if (!kiosk_) {
        auto hold = new QShortcut(QKeySequence(QStringLiteral("Ctrl+H")), this);
        connect(hold, &QShortcut::activated, this, &FinishOrderView::holdReceipt);
    }
    printer_ = new SaleReceiptPrinter(this, business);
    if (kiosk_) printer_->faceCustomer();
    wireHooks();
    connect(state_, &CheckoutState::changed, this, &FinishOrderView::rebuild);
    // The value true tells the opener that the sale is over; holdReceipt() closes the view with
    // the same value once a receipt is parked.
    connect(state_, &CheckoutState::finished, this, [this] { NavigationService::pop(this, true); });
    if (customers_ && !kiosk_)
        connect(customers_, &CheckoutCustomer::changed, this, [this] {
            // Typing an amount changes the customers object too. Rebuilding the box at that moment
            // would delete the field being typed in, so the redraw is skipped while editingAmount_
            // is set.
            if (!editingAmount_) rebuildCustomers();
        });
    // bound_ is set only after bind() has returned, and rebuild() does nothing before that, so no
    // section is drawn from a state that is half set up.
    state_->bind(c.business(), c.businessId(), c.session);
    bound_ = true;
    rebuildCustomers();
    rebuild();
}

FinishOrderView::~FinishOrderView() = default;

void FinishOrderView::closeEvent(QCloseEvent* event) {
    // The opener empties the shared cart and customers once this screen
    // has closed: neither this screen nor its state may rebuild for that.
    for (QObject* holder : {static_cast<QObject*>(cart_), static_cast<QObject*>(customers_)}) {
        if (!holder) continue;
        // Without a named signal or slot, this cuts every connection from the holder to this view,
        // including the customers one made in the constructor. The next line does the same for the
        // state.
        disconnect(holder, nullptr, this, nullptr);
        disconnect(holder, nullptr, state_, nullptr);
    }
    // Called after the signals are cut, so a change to the cart or the customers from here on no
    // longer reaches the state through them.
    state_->leave();
    QWidget::closeEvent(event);
}

// Some of what is drawn is read outside the state, such as the user's rights in paymentSection().
// Drawing again on each show picks up changes made while the view was hidden.
void FinishOrderView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuild();
}

void FinishOrderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = Responsive::isWideScreenWidth(width());
    // Redraws only when the width crosses the limit between the two layouts. Resizing within one
    // of them leaves the sections alone, which matters because a redraw recreates many widgets.
    if (wide != wide_) {
        wide_ = wide;
        rebuild();
    }
}

// Gives the state the functions it calls when it needs the user, another page or the printer. They
// hold the view by weak pointer, since the state may call them, or an answer may come in, after
// the view has gone.
void FinishOrderView::wireHooks() {
    CheckoutState::Hooks h;
    QPointer<FinishOrderView> self(this);
    h.confirm = [self](const QString& method, std::function<void(bool)> done) {
        if (!self) return;
        // A preference that was never set means ask. Only a stored false skips the dialog, and the
        // sale then goes on as if it had been confirmed.
        if (!PrefsService::getBool(QStringLiteral("show_order_confirmation_dialog")).value_or(true)) return done(true);
        const SellingContext c = SellingContext::of(self);
        const CheckoutTotals t = self->state_->totals();
        OrderConfirmationDialog::Sale sale;
        sale.currencyCode = t.currencyCode;
        sale.isKiosk = self->kiosk_;
        sale.walkIn = self->walkIn_;
        sale.methodSlug = method;
        sale.lines = self->cart_ ? self->cart_->products() : QList<CartLine>{};
        if (self->customers_)
            for (const auto& m : self->customers_->customers())
                if (m) sale.customerNames << m->name;
        sale.discount = t.discount;
        sale.grandTotal = t.grandTotal;
        sale.subtotal = t.subtotal;
        // A kiosk sale is never treated as a manager's, whatever rights the signed-in user has,
        // because the kiosk test comes first.
        sale.isManager = !self->kiosk_ && c.rights().isRole(QStringLiteral("manager"));
        const auto business = c.business();
        OrderConfirmationDialog::show(self, sale, done, [self, business] {
            if (self && business)
                NavigationService::push(self, PageFactory::create(pages::kEditBusinessView,
                                                                  {{"title", QStringLiteral("Edit Business")},
                                                                   {"business", QVariant::fromValue(business)}}));
        });
    };
    // The order travels to the payment page as JSON text, and of the products just the count is
    // passed. The page's result goes to done unchanged as a QVariant, whereas the card hook below
    // reduces it to a bool.
    h.mobileMoney = [self](const Json& body, double amount, const QString& currency, const Json& products,
                           const QStringList& names, const PaymentSubject& subject,
                           std::function<void(const QVariant&)> done) {
        if (!self) return;
        PageArgs args{{"title", QStringLiteral("Order Payment")},
                      {"orderData", QString::fromStdString(body.dump())},
                      {"amount", amount},
                      {"currencyCode", currency},
                      {"productCount", int(products.size())},
                      {"customerNames", names},
                      {"saleSubject", QVariant::fromValue(subject)},
                      {"method", QStringLiteral("mobile_money")}};
        NavigationService::push(self, PageFactory::create(pages::kOrderPaymentFlow, args), done);
    };
    h.card = [self](const Json& body, double amount, const QString& currency, std::function<void(bool)> done) {
        if (!self) return;
        // Card details go to the back end only, never to this computer's
        // queue or the local network.
        if (!ConnectivityService::instance().isOnline()) {
            CommunicationServices::showErrorToast(
                QStringLiteral("Card payments need an internet connection. Choose another payment method."));
            // The state gets an answer here as well, so a sale refused for lack of a connection
            // does not leave it waiting.
            return done(false);
        }
        // The payment flow is placed inside a page made here, below a back bar. Back, cancel and
        // success all close this outer page, but success alone passes true to pop(), and that is
        // what done() reports as paid.
        auto page = new QWidget;
        page->setObjectName("cardPaymentPage");
        auto column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        // The flow's callbacks may run after the page has closed, for example when an answer
        // arrives late; the weak pointer turns such a pop into nothing.
        QPointer<QWidget> card(page);
        BackBar::Options o;
        o.title = QStringLiteral("Card Payment");
        o.onBack = [card] {
            if (card) NavigationService::pop(card);
        };
        column->addWidget(new BackBar(o));
        PageArgs args{{"title", QStringLiteral("Card Payment")},
                      {"amount", amount},
                      {"currency", currency},
                      {"path", QStringLiteral("orders/create")},
                      {"cloudOnly", true},
                      {"body", QString::fromStdString(body.dump())}};
        // The type is spelled out because a QVariant gives back only the type that was stored. A
        // lambda stored under its own type would not be found by a reader that asks for a
        // PageAction.
        args.insert("onSuccess", QVariant::fromValue<PageAction>([card] {
                        if (card) NavigationService::pop(card, true);
                    }));
        // A failure shows its message and leaves the page open; done() is not called until the
        // page is popped.
        args.insert("onFailure", QVariant::fromValue<std::function<void(QString)>>(
                                     [](QString message) { CommunicationServices::showErrorToast(message); }));
        args.insert("onCancel", QVariant::fromValue<PageAction>([card] {
                        if (card) NavigationService::pop(card);
                    }));
        // Charged under the sale's key, which outlives this page and the program.
        args.insert("subject", QVariant::fromValue(self->state_->saleSubject()));
        column->addWidget(PageFactory::create(pages::kBankCardPaymentFlow, args), 1);
        NavigationService::push(self, page, [done](const QVariant& r) { done(r.toBool()); });
    };
    // The reason is joined to a fixed sentence that starts with a full stop, so it must come
    // without one: "Timed out" becomes "Timed out. Save the sale on this computer?" and so on. A
    // view that has gone counts as a no.
    h.offerSaveOnThisComputer = [self](const QString& why, std::function<void(bool)> done) {
        if (!self) return done(false);
        DialogService::confirm(self, QStringLiteral("No answer from the server"),
                               why + QStringLiteral(". Save the sale on this computer? It is uploaded when the "
                                                    "server answers again, and can never become a second order."),
                               QStringLiteral("Save on this computer"), translation().cancel(), done);
    };
    // Carries two separate results. done takes the answer on whether to go on with this sale;
    // earlierMade runs only when the check finds that the earlier payment was made, and may be
    // empty. The current total is passed as text with its currency.
    h.confirmAnotherSale = [self](const PaymentSubject& earlier, std::function<void(bool)> done,
                                  std::function<void()> earlierMade) {
        if (!self) return done(false);
        const CheckoutTotals t = self->state_->totals();
        settleEarlierPayment(self, earlier, MoneyText::of(t.grandTotal, t.currencyCode, MoneyText::cents()), done,
                             [earlierMade](const UnsettledPayments::CheckAnswer& c) {
                                 if (c.result == UnsettledPayments::Check::made && earlierMade) earlierMade();
                             });
    };
    // done is called even when the view has gone, so whatever waits for the print to end can go
    // on.
    h.printRecorded = [self](const QString& id, std::function<void()> done) {
        if (!self) return done();
        self->printer_->printRecorded(id, done);
    };
    // printRecorded() works from an id, but here the order is put together from the cart, the
    // totals, the notes and the customers as they are at this moment. It therefore has to run
    // before the opener empties the shared cart.
    h.printQueued = [self](std::function<void()> done) {
        if (!self) return done();
        const CheckoutTotals t = self->state_->totals();
        OrderModel order;
        order.createdAt = QDateTime::currentDateTime().toString(Qt::ISODate);
        order.status = QStringLiteral("pending");
        order.grandTotal = t.grandTotal;
        order.subTotal = t.subtotal;
        // Optional fields are set only when they hold something: a discount of 0 stays unset, and
        // so do notes made up of spaces, which trim to nothing.
        if (t.discount > 0) order.discount = t.discount;
        const QString note = self->state_->notes().trimmed();
        if (!note.isEmpty()) order.notes = note;
        for (const CartLine& line : self->cart_->products()) {
            OrderProduct p;
            p.businessPriceId = line.products;
            p.quantity = line.quantity;
            // The same helper gives the unit price and the total, so a custom price counts in both
            // or in neither: 3 units at 2.50 give a total of 7.50.
            p.price = CheckoutState::unitPrice(line);
            p.total = CheckoutState::unitPrice(line) * line.quantity;
            const QString name = line.model ? line.model->productName() : QString();
            p.product = OrderProduct::productNamed(name.isEmpty() ? QStringLiteral("Product") : name);
            if (line.bundle) p.bundle = std::make_shared<const Json>(line.bundle->toJson());
            order.orderProducts << p;
        }
        for (const auto& m : self->customers_->customers()) {
            OrderUser u;
            // A null customer still gets an entry, without an id, so the printed order has as many
            // users as the sale.
            u.businessUserId = m ? m->id : std::nullopt;
            u.businessUser = m;
            order.orderUsers << u;
        }
        self->printer_->printQueued(order, done);
    };
    state_->setHooks(h);
}

// ---------------------------------------------------------------- sections

void FinishOrderView::rebuildCustomers() {
    // Draws one of four forms: the kiosk greeting, the walk-in note, the "No customer selected"
    // note or a card for each customer. The first three return early and leave splitBox_ null,
    // because they have nothing to split.
    clearLayout(customerBox_);
    splitBox_ = nullptr;  // it was nested in the box, and is gone with it
    amountControllers_.clear();
    if (kiosk_) {
        QVBoxLayout* in = nullptr;
        auto welcome = box("background:#E8F5E9;border-radius:8px;", &in);
        in->addWidget(label(QStringLiteral("\U0001F6CD  Almost there!"), "font-weight:bold;font-size:16px;"));
        in->addWidget(label(QStringLiteral("Review your order and choose how to pay.")));
        addShown(customerBox_, welcome);
        return;
    }
    addShown(customerBox_, label(QStringLiteral("\U0001F464  Customers"), "font-weight:bold;"));
    QVBoxLayout* in = nullptr;
    if (walkIn_) {
        QWidget* walkIn = box("background:#FFF3E0;border:1px solid #FF9800;border-radius:8px;", &in);
        in->addWidget(label(QStringLiteral("\U0001F6B6  Walk-in Customer")));
        addShown(customerBox_, walkIn);
        return;
    }
    const auto members = customers_ ? customers_->customers() : QList<std::shared_ptr<const BusinessUser>>{};
    if (members.isEmpty()) {
        QWidget* none = box("background:#F5F5F5;border-radius:8px;", &in);
        in->addWidget(label(QStringLiteral("No customer selected"), "font-style:italic;color:#777;"));
        addShown(customerBox_, none);
        return;
    }
    for (const auto& m : members) {
        if (!m) continue;
        auto card = box("background:#F3E5F5;border:1px solid #9C27B0;border-radius:8px;", &in);
        in->addWidget(label(m->name, "font-weight:bold;"));
        if (m->user && m->user->phoneNumber) in->addWidget(label(*m->user->phoneNumber, "color:#555;"));
        if (members.size() >= 2 && m->id) {
            // Amounts are asked for only when two or more customers share the sale, and only for
            // those with an id, which is the key they are stored under. The field is new on each
            // redraw, so its text has to come from the state: a refused entry returns as it was
            // typed, and an accepted 12.5 returns as "12.5", not "12.50".
            auto field = new QLineEdit;
            field->setObjectName(QStringLiteral("amount_%1").arg(*m->id));
            field->setPlaceholderText(QStringLiteral("Enter amount"));
            field->setToolTip(QStringLiteral("Amount to pay"));
            // The amount exactly as it will be sent, or the refused text still being mended.
            if (const auto refused = state_->refusedAmountText(*m->id))
                field->setText(*refused);
            else if (const auto a = customers_->getCustomerAmount(*m->id))
                field->setText(QString::number(*a, 'f', QLocale::FloatingPointShortest));
            const int64_t id = *m->id;
            connect(field, &QLineEdit::textEdited, this, [this, id](const QString& t) {
                // The flag covers this one call. The changed signals sent during it find it set,
                // so rebuild() and the customers handler leave the field being typed in alone. It
                // must be cleared right after, or later changes would not be drawn in full.
                editingAmount_ = true;
                state_->amountEdited(id, t);
                editingAmount_ = false;
            });
            in->addWidget(label(QStringLiteral("Amount to pay"), "font-size:11px;"));
            in->addWidget(field);
            // The card owns the field; the map only points to it. Both are cleared together at the
            // top of this function, so no entry outlives its field.
            amountControllers_.insert(id, field);
        }
        addShown(customerBox_, card);
    }
    if (members.size() >= 2) {
        // Added after the cards, so the summary sits below them. It stays empty until rebuild()
        // fills it.
        splitBox_ = new QVBoxLayout;
        customerBox_->addLayout(splitBox_);
    } else {
        splitBox_ = nullptr;
    }
    // Fills the new split box, which would otherwise stay blank until the state next reports a
    // change.
    rebuild();
}

// Compares the order's total with the sum of the typed amounts. With a subtotal of 100, a discount
// of 10 and amounts of 60 and 20, the total is 90, 80 is entered and 10 remains, in orange. With
// 95 entered it says over by 5, in red. Called only when splitBox_ exists, which means there are
// at least two customers.
QWidget* FinishOrderView::splitInfo() {
    const CheckoutTotals t = state_->totals();
    // The discount counts only when it is above zero and below the subtotal. A discount of 120 on
    // a subtotal of 100 is left out, and the split is measured against 100.
    const double orderTotal = t.discount > 0 && t.discount < t.subtotal ? t.subtotal - t.discount : t.subtotal;
    const double entered = customers_->totalCustomAmounts();
    const double diff = orderTotal - entered;
    const QString cur = t.currencyCode;  // the sale's, as its totals
    QVBoxLayout* in = nullptr;
    const QString color = diff == 0 ? "#4CAF50" : "#FF9800";
    auto w = box(QStringLiteral("border:1px solid %1;border-radius:8px;").arg(color), &in);
    w->setObjectName("splitInfo");
    in->addWidget(label((diff == 0 ? QStringLiteral("\u2714 ") : QStringLiteral("\u2139 ")) + QStringLiteral("Split Payment"),
                        QStringLiteral("color:%1;font-weight:bold;").arg(color)));
    auto line = [&](const QString& l, double v, const QString& c) {
        auto r = new QHBoxLayout;
        r->addWidget(label(l));
        r->addWidget(label(CheckoutState::money(v, cur), QStringLiteral("color:%1;").arg(c)));
        in->addLayout(r);
    };
    line(QStringLiteral("Order Total:"), orderTotal, "#000");
    line(QStringLiteral("Total Entered:"), entered, entered > 0 ? "#4CAF50" : "#9E9E9E");
    if (diff >= 0)
        line(QStringLiteral("Remaining:"), diff, diff == 0 ? "#4CAF50" : "#FF9800");
    else
        line(QStringLiteral("Over by:"), -diff, "#F44336");
    const auto error = state_->customerAmountsError();
    if (error) in->addWidget(label(*error, "color:#F44336;font-size:11px;"));
    if (entered == 0)
        in->addWidget(label(QStringLiteral("Enter amounts above, or leave empty to split equally"),
                            "color:#9E9E9E;font-style:italic;font-size:11px;"));
    // The line stays when its message goes, so nothing under the summary
    // moves while the cashier types.
    if (!error && entered != 0) in->addWidget(label(QStringLiteral(" "), "font-size:11px;"));
    return w;
}

// Built anew on each redraw. The buttons remember nothing: tick and border come from comparing
// each one with the state, and a click only tells the state, whose changed signal brings the next
// drawing.
QWidget* FinishOrderView::paymentSection() {
    auto w = new QWidget;
    w->setObjectName("paymentSection");
    auto col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    auto heading = new QHBoxLayout;
    heading->addWidget(label(kiosk_ ? QStringLiteral("\U0001F4B3  How are you paying?")
                                    : QStringLiteral("\U0001F4B3  How is this customer paying?"),
                             "font-weight:bold;"));
    const SellingContext c = SellingContext::of(this);
    if (!kiosk_ && c.rights().isRole(QStringLiteral("manager"))) {
        auto change = new QPushButton(QStringLiteral("\u2699 Change default"));
        change->setObjectName("changeDefault");
        change->setFlat(true);
        connect(change, &QPushButton::clicked, this, [this] {
            NavigationService::push(this, PageFactory::create(pages::kBusinessSettingsView,
                                                              {{"title", QStringLiteral("Business Settings")}}));
        });
        heading->addWidget(change);
    }
    col->addLayout(heading);
    if (state_->canChoosePayLater()) {
        auto toggle = new QHBoxLayout;
        // One loop makes both buttons, with now standing for "Pay Now". The one that equals
        // payNow() gets the tick, the thicker border and its own color, so exactly one of them
        // looks chosen.
        for (bool now : {true, false}) {
            auto b = new QPushButton((now ? QStringLiteral("\U0001F4B3 Pay Now") : QStringLiteral("\u23F0 Pay Later")) +
                                     (state_->payNow() == now ? QStringLiteral("  \u2714") : QString()));
            b->setObjectName(now ? "payNow" : "payLater");
            const QString color = now ? AppTheme::brandGreen().name() : QStringLiteral("#FF9800");
            b->setStyleSheet(QStringLiteral("QPushButton{border:%1px solid %2;border-radius:8px;padding:8px;}")
                                 .arg(state_->payNow() == now ? 2 : 1)
                                 .arg(state_->payNow() == now ? color : QStringLiteral("#BDBDBD")));
            connect(b, &QPushButton::clicked, this, [this, now] { state_->setPayNow(now); });
            toggle->addWidget(b, 1);
        }
        col->addLayout(toggle);
    }
    const auto business = state_->business();
    // With no business, or with the setting unset, payment before service is taken as enforced.
    // Only a stored false opens the way to the note below.
    const bool enforced = !business || business->enforcePaymentBeforeService.value_or(true);
    // A walk-in sale to be paid later has no method to pick now, so a note takes the place of the
    // chips and the function ends here.
    if (walkIn_ && !state_->payNow() && !enforced) {
        QVBoxLayout* in = nullptr;
        col->addWidget(box("background:#FFF3E0;border:1px solid #FF9800;border-radius:8px;", &in));
        in->addWidget(label(kiosk_ ? QStringLiteral("\u2139 No worries! You can pay when you pick up your order.")
                                   : QStringLiteral("\u2139 Payment will be collected later. You can process payment "
                                                    "from the order details page.")));
        return w;
    }
    auto chips = new QWidget;
    auto flow = new FlowLayout(chips);
    for (const QString& slug : state_->offeredMethods()) {
        const Choice ch = chipOf(slug);
        const bool chosen = state_->selectedPaymentMethod() == slug;
        auto b = new QPushButton(ch.icon + ' ' + ch.label + (chosen ? QStringLiteral("  \u2714") : QString()));
        // The name carries the slug, as in "method_cash", so a chip can be found whatever its
        // label says.
        b->setObjectName(QStringLiteral("method_") + slug);
        b->setStyleSheet(chosen ? QStringLiteral("QPushButton{background:#E8F5E9;border:2px solid %1;border-radius:8px;"
                                                 "padding:8px;font-weight:bold;}")
                                      .arg(AppTheme::brandGreen().name())
                                : QStringLiteral("QPushButton{border:1px solid #BDBDBD;border-radius:8px;padding:8px;}"));
        // The slug is captured by value, because the click comes long after the loop and its list
        // have gone.
        connect(b, &QPushButton::clicked, this, [this, slug] { state_->setSelectedPaymentMethod(slug); });
        flow->addWidget(b);
    }
    col->addWidget(chips);
    return w;
}

// A missing cart is drawn like an empty one.
QWidget* FinishOrderView::productsSection() {
    auto w = new QWidget;
    auto col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    const QList<CartLine> lines = cart_ ? cart_->products() : QList<CartLine>{};
    if (lines.isEmpty()) {
        col->addWidget(label(QStringLiteral("\U0001F6D2  No products in cart"), "color:#777;"), 0, Qt::AlignHCenter);
        return w;
    }
    auto heading = new QHBoxLayout;
    heading->addWidget(label(QStringLiteral("\U0001F6CD  Products"), "font-weight:bold;"));
    heading->addStretch();
    // Counts cart lines, not units: one line with a quantity of 5 reads "1 item".
    heading->addWidget(label(QString::number(lines.size()) + (lines.size() == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))));
    col->addLayout(heading);
    for (const CartLine& line : lines) col->addWidget(productItem(line));
    return w;
}

// Draws one cart line with its price, stock state, quantity buttons and subtotal. Changes go to
// the cart under the line's cartKey and to the batches under the listing id. The card never
// updates itself; a redraw replaces it.
QWidget* FinishOrderView::productItem(const CartLine& line) {
    const BusinessPrice* l = line.model.get();
    // The listing's own currency comes first, and the business's is the fallback for a line
    // without a listing or without a currency.
    const QString cur = MoneyText::currency(l ? l->currencyCode() : QString(), MoneyText::currencyOf(state_->business().get()));
    double base = 0;
    if (line.bundle)
        base = line.bundle->discountedPrice.value_or(line.bundle->regularPrice.value_or(0));
    else if (l)
        base = l->isDiscounted ? l->discountedPrice : l->price;
    // A custom price wins over the base, which for a bundle is its discounted price, then its
    // regular price, then 0. A listing priced 10 and discounted to 8 has a base of 8; with a
    // custom price of 7 the unit price is 7, and 8 is shown as the default.
    const double unit = line.customPrice.value_or(base);
    // Batches are stored by listing, not by cart line, so two lines of the same listing would
    // share one choice.
    const QString listingId = QString::number(line.products);
    const bool tracked = CheckoutState::tracksBatches(line);
    // A line that does not track batches counts as complete. A tracked one is complete when the
    // chosen batches cover the quantity: 3 chosen for a quantity of 5 gives the orange border.
    const bool complete = !tracked || state_->chosenBatchQuantity(listingId) >= line.quantity;
    QVBoxLayout* in = nullptr;
    auto card = box(complete ? "border:1px solid #E0E0E0;border-radius:8px;" : "border:2px solid #FF9800;border-radius:8px;", &in);
    card->setObjectName(QStringLiteral("line_") + line.cartKey);
    auto head = new QHBoxLayout;
    QString name = l ? l->productName() : QString();
    head->addWidget(label(name.isEmpty() ? QStringLiteral("Product") : name, "font-weight:bold;"), 1);
    auto del = new QToolButton;
    del->setText(QStringLiteral("\U0001F5D1"));
    del->setStyleSheet("color:#F44336;border:none;");
    // Copied for the handlers below: line refers to a list that is gone by the time a button is
    // clicked.
    const QString key = line.cartKey;
    const int64_t id = line.products;
    connect(del, &QToolButton::clicked, this, [this, key, id] { askRemove(key, id); });
    head->addWidget(del);
    in->addLayout(head);
    if (line.bundle)
        in->addWidget(label(line.bundle->name.value_or(QStringLiteral("Bundle")),
                            "background:#E3F2FD;border-radius:4px;padding:2px;font-size:11px;"));
    QString price = CheckoutState::money(unit, cur);
    if (line.bundle)
        price += QStringLiteral(" / per bundle");
    else if (l && l->unit && !l->unit->isEmpty())
        price += QStringLiteral(" / ") + *l->unit;
    // A custom price equal to the base is drawn as an ordinary price, since there is no difference
    // to point out.
    if (line.customPrice && *line.customPrice != base) {
        auto r = new QHBoxLayout;
        r->addWidget(label(QStringLiteral("\u270E ") + price,
                           QStringLiteral("font-weight:bold;color:%1;").arg(AppTheme::brandGreen().name())));
        r->addWidget(label(QStringLiteral("(Default: ") + MoneyText::figure(base) +
                               QStringLiteral(")"),
                           "font-style:italic;color:#9E9E9E;font-size:11px;"));
        r->addStretch();
        in->addLayout(r);
    } else {
        in->addWidget(label(price, "color:#757575;"));
    }
    // A kiosk customer is not asked to pick batches. They are chosen in the background, and the
    // card shows a note only while that is unfinished or has failed; staff get the button that
    // opens the selection.
    if (tracked && kiosk_) {
        if (QWidget* note = kioskStockNote(line)) in->addWidget(note);
    } else if (tracked) {
        in->addWidget(batchBox(line));
    }
    auto qty = new QHBoxLayout;
    auto minus = new QPushButton(QStringLiteral("\u2212"));
    minus->setObjectName("minus");
    auto plus = new QPushButton(QStringLiteral("+"));
    plus->setObjectName("plus");
    // The theme's side padding would leave no room for the sign.
    for (QPushButton* b : {minus, plus}) {
        b->setFixedWidth(36);
        b->setStyleSheet(QStringLiteral("padding-left:0px;padding-right:0px;"));
    }
    const int quantity = line.quantity;
    connect(minus, &QPushButton::clicked, this, [this, key, id, quantity, tracked] {
        // At a quantity of 1 the minus button asks about removing the line, so it never reduces a
        // line to 0.
        if (quantity <= 1) return askRemove(key, id);
        cart_->reduceQuantity(key);
        // The batches were picked for the old quantity. A choice of 3 + 2 for 5 units does not say
        // which to use for 4, so it is dropped and has to be made again. The plus button does the
        // same.
        if (tracked) state_->discardBatches(QString::number(id));
    });
    connect(plus, &QPushButton::clicked, this, [this, key, id, tracked] {
        cart_->increaseQuantity(key);
        if (tracked) state_->discardBatches(QString::number(id));
    });
    qty->addWidget(minus);
    qty->addWidget(label(TextService().putCommas(QString::number(quantity))));
    qty->addWidget(plus);
    qty->addStretch();
    auto sub = new QVBoxLayout;
    sub->addWidget(label(QStringLiteral("Subtotal"), "font-size:11px;color:#777;"));
    // The unit price shown above times the quantity: 3 at 7 gives 21.
    sub->addWidget(label(CheckoutState::money(unit * quantity, cur),
                         QStringLiteral("font-weight:bold;color:%1;").arg(AppTheme::brandGreen().name())));
    qty->addLayout(sub);
    in->addLayout(qty);
    return card;
}

// Gives null once the chosen batches cover the quantity. Until then it shows either that the check
// is running or what went wrong. Besides drawing, it starts the check, so a kiosk line needs no
// other step to get its batches.
QWidget* FinishOrderView::kioskStockNote(const CartLine& line) {
    const QString listingId = QString::number(line.products);
    if (state_->chosenBatchQuantity(listingId) >= line.quantity) return nullptr;
    // Trouble is remembered per listing and quantity: listing 12 with 3 units has the key "12:3".
    // A redraw then shows the known trouble without checking again, while a change to 2 units
    // makes a new key and so a new check.
    const QString key = listingId + ':' + QString::number(line.quantity);
    const QString trouble = kioskStockTrouble_.value(key);
    // Runs on each redraw while the check is pending; chooseBatchesForCustomer() ignores a key it
    // is already working on.
    if (trouble.isEmpty()) chooseBatchesForCustomer(line);
    auto note = label(trouble.isEmpty() ? QStringLiteral("Checking stock\u2026") : trouble,
                      trouble.isEmpty() ? "color:#757575;" : "color:#E65100;font-weight:bold;");
    note->setObjectName(QStringLiteral("kioskStockNote"));
    return note;
}

// Picks batches without asking anyone. A BatchSelection loads stock and reports through changed;
// the handler asks for more until the choice is valid or there is no more, then stores either the
// result in the state or a message in kioskStockTrouble_.
void FinishOrderView::chooseBatchesForCustomer(const CartLine& line) {
    const QString listingId = QString::number(line.products);
    const QString key = listingId + ':' + QString::number(line.quantity);
    if (kioskChoosing_.contains(key)) return;
    kioskChoosing_.insert(key);
    // The view is its parent, so a check that never ends goes away with the view; finish() removes
    // it sooner.
    auto* selection = new BatchSelection(line.products, line.quantity, Json(nullptr), this);
    QPointer<FinishOrderView> self(this);
    const int64_t listing = line.products;
    const int quantity = line.quantity;
    // The common end of a check. The key is released so that the same listing and quantity can be
    // checked again later, and a message is stored and drawn at once. The selection is deleted
    // with deleteLater() because this runs inside a signal that the selection itself is sending.
    auto finish = [self, selection, key](const QString& trouble) {
        selection->deleteLater();
        if (!self) return;
        self->kioskChoosing_.remove(key);
        if (!trouble.isEmpty()) {
            self->kioskStockTrouble_.insert(key, trouble);
            self->rebuild();
        }
    };
    connect(selection, &BatchSelection::changed, this, [self, selection, listing, listingId, quantity, finish] {
        if (!self || selection->isLoading()) return;
        if (selection->hasError())
            return finish(QStringLiteral("We could not check the stock of this item. Please ask a member of staff."));
        // Not enough yet but more to load: ask for it and wait for the next changed signal. Only
        // when nothing is left does the next line report a shortage.
        if (!selection->isValid() && selection->hasMore()) return selection->fetchMore();
        if (!selection->isValid()) return finish(QStringLiteral("Not enough in stock"));
        // Only for the quantity the line still has.
        bool current = false;
        // If the customer goes from 3 to 4 units during the check, no line matches the 3 any more
        // and the result is dropped. The line with 4 has its own key and its own check. A line
        // removed in the meantime is handled the same way.
        if (self->cart_)
            for (const CartLine& l : self->cart_->products())
                if (l.products == listing && l.quantity == quantity) current = true;
        if (current) self->state_->setBatches(listingId, selection->result());
        finish({});
    });
    // Started on the next turn: this runs while the line is being drawn.
    const bool saved = OfflineService::instance().readsSavedData(SellingContext::of(this).businessId());
    // The selection is the timer's context object, so the call is dropped if the selection is
    // deleted first. The handler is already connected by then and does not miss the first signal.
    QTimer::singleShot(0, selection, [selection, saved] {
        if (saved) selection->fetchSaved();
        else selection->fetch(false);
    });
}

// The whole box is one button that opens the batch selection, also when the choice is complete, so
// it can still be changed. An incomplete choice hides the batches picked so far and asks for a
// selection.
QWidget* FinishOrderView::batchBox(const CartLine& line) {
    const QString listingId = QString::number(line.products);
    const double chosen = state_->chosenBatchQuantity(listingId);
    const bool complete = chosen >= line.quantity;
    const QString unit = line.model && line.model->unit && !line.model->unit->isEmpty() ? *line.model->unit : QStringLiteral("units");
    auto button = new QPushButton;
    button->setObjectName("batchBox");
    button->setStyleSheet(complete ? "QPushButton{background:#E8F5E9;border:1px solid #4CAF50;border-radius:8px;text-align:left;padding:8px;}"
                                   : "QPushButton{background:#FFF3E0;border:1px solid #FF9800;border-radius:8px;text-align:left;padding:8px;}");
    auto col = new QVBoxLayout(button);
    if (complete) {
        const Json entries = state_->selectedBatches().value(listingId, Json::array());
        col->addWidget(label(QStringLiteral("\u2714 Batches Selected"), "font-weight:bold;color:#2E7D32;"));
        col->addWidget(label(QString::number(entries.size()) + QStringLiteral(" batch(es) - ") + decimalText(chosen) + ' ' + unit));
        for (const Json& e : entries) {
            QString text = QStringLiteral("\U0001F4E6 Batch ") + lenient::optTextAt(e, "batch_number").value_or(QStringLiteral("N/A")) +
                           QStringLiteral("  ") + QString::number(std::llround(lenient::doubleAt(e, "quantity"))) + ' ' + unit;
            QString style = "color:#757575;";
            // A missing or unreadable expiry date gives an invalid QDateTime, and the row then
            // leaves the date out.
            const QDateTime exp = QDateTime::fromString(lenient::textAt(e, "expiry_date"), Qt::ISODate);
            if (exp.isValid()) {
                text += QStringLiteral(" \u2022 Exp: ") + dayMonthYear(exp.toLocalTime());
                // Orange marks a batch with less than 30 days left: one that expires in 29 days is
                // marked, one in 31 is not. A date already past is marked as well.
                if (exp < InventoryBatchModel::now().addDays(30)) style = "color:#FF9800;";
            }
            if (const auto s = lenient::optTextAt(e, "supplier_name")) text += QStringLiteral(" \u2022 ") + *s;
            col->addWidget(label(text, style));
        }
    } else {
        col->addWidget(label(QStringLiteral("\u26A0 Select Batches Required  \u203A"), "font-weight:bold;color:#E65100;"));
        col->addWidget(label(QStringLiteral("Tap to select which batches to use"), "font-size:11px;"));
    }
    // The click needs the full line later, when the reference is no longer valid, so the handler
    // keeps a copy.
    const CartLine copy = line;
    connect(button, &QPushButton::clicked, this, [this, copy] { showBatchSelection(copy); });
    // A QPushButton takes its size from its own text and not from a layout placed inside it.
    // Without this height the rows would be squeezed into a button one line high.
    button->setMinimumHeight(col->sizeHint().height() + 8);
    return button;
}

// Label, color and enabled state all come from the state at this moment, so the button is right
// only because each change draws a new one. The tap goes straight to submit(), and confirming or
// paying comes back through the hooks.
QWidget* FinishOrderView::submitButton() {
    const CheckoutTotals t = state_->totals();
    const bool payLater = state_->isPayLater();
    QString text = payLater ? QStringLiteral("Pay Later") : QStringLiteral("Submit");
    // The amount is left out for an empty cart, so the button does not offer to submit a zero
    // total.
    if (cart_ && !cart_->isEmpty()) text += ' ' + CheckoutState::money(t.grandTotal, t.currencyCode);
    ProceedButton::Options o;
    o.label = (payLater ? QStringLiteral("\u23F0 ") : QStringLiteral("\u2714 ")) + text;
    o.enabled = state_->submitEnabled();
    o.isBusy = state_->isSubmitting();
    o.busyLabel = QStringLiteral("Processing");
    o.color = payLater ? QColor(0xFF9800) : AppTheme::brandGreen();
    // The child is the wrapping text shown on the button. While busy it is left out, so that it
    // does not stand in the place of the busy label.
    if (!o.isBusy) o.child = buttonText(o.label, Qt::white);
    o.onTap = [this] { state_->submit(); };
    auto b = new ProceedButton(o);
    b->setObjectName("submitButton");
    return b;
}

// Gives null when there is nothing to offer, so callers test the result before adding it. They
// place it outside saleInputs_, which is disabled while a sale is being sent; inside that column
// the save button could not be pressed just when it is needed.
QWidget* FinishOrderView::slowAnswerNotice() {
    if (!state_->offersSaveHere()) return nullptr;
    QVBoxLayout* in = nullptr;
    auto notice = box("background:#FFF8E1;border:1px solid #FFC107;border-radius:8px;", &in);
    notice->setObjectName("slowAnswerNotice");
    in->addWidget(label(QStringLiteral("The server is slow to answer. You can keep waiting, or save the sale on this "
                                       "computer: it is uploaded when the server answers again, and can never become "
                                       "a second order."),
                        "color:#8D6E00;"));
    auto save = new QPushButton(QStringLiteral("Save on this computer"));
    save->setObjectName("saveHereButton");
    save->setCursor(Qt::PointingHandCursor);
    QPointer<CheckoutState> state(state_);
    connect(save, &QPushButton::clicked, this, [state] {
        if (state) state->saveHereWhileWaiting();
    });
    in->addWidget(save);
    return notice;
}

// The tap and Ctrl+H both end in holdReceipt(). Greying the button does not stop the shortcut, so
// the conditions are tested there once more.
QWidget* FinishOrderView::holdButton() {
    ProceedButton::Options o;
    o.label = QStringLiteral("\U0001F516 ") + translation().holdReceipt() + QStringLiteral(" (Ctrl+H)");
    o.outlined = true;
    o.enabled = !state_->isFrozen();
    // Greyed while the sale is being sent: holding it now would sell it twice.
    o.color = o.enabled ? AppTheme::brandGreen() : widgets::disabledGrey();
    o.isBusy = state_->isHolding();
    if (!o.isBusy) o.child = buttonText(o.label, o.color);
    o.busyLabel = QStringLiteral("Processing");
    o.onTap = [this] { holdReceipt(); };
    auto b = new ProceedButton(o);
    b->setObjectName("holdButton");
    return b;
}

// The summary for wide windows. bottomSection() is its narrow counterpart, with the same totals
// and buttons, so a change to one often needs the other changed too.
QWidget* FinishOrderView::sidePanel() {
    const CheckoutTotals t = state_->totals();
    auto w = new QWidget;
    auto col = new QVBoxLayout(w);
    col->addWidget(label(QStringLiteral("\U0001F9FE  Order Summary"), "font-weight:bold;font-size:16px;"));
    auto chip = [&](const QString& text, const QString& color) {
        auto l = label(text, QStringLiteral("color:%1;background:rgba(0,0,0,12);border-radius:6px;padding:6px;").arg(color));
        col->addWidget(l);
    };
    // Kiosk is tested before walk-in, so a kiosk sale that is also a walk-in is labelled as a
    // kiosk order.
    if (kiosk_)
        chip(QStringLiteral("\U0001F3EA Kiosk Order"), "#00AD30");
    else if (walkIn_)
        chip(QStringLiteral("\U0001F6B6 Walk-in"), "#FF9800");
    else
        chip(QStringLiteral("\U0001F464 Korvo Customer"), "#9C27B0");
    const Choice pay = paymentChoice(*state_);
    chip(pay.icon + ' ' + pay.label, pay.color);
    // Lines are counted here, as in productsSection(), not units.
    const int n = cart_ ? cart_->products().size() : 0;
    chip(QStringLiteral("\U0001F6CD ") + QString::number(n) + (n == 1 ? QStringLiteral(" Product") : QStringLiteral(" Products")), "#009688");
    // A discount that is not valid stays visible, in red, so the cashier sees which figure is
    // being refused.
    if (t.discount > 0) chip(QStringLiteral("- ") + CheckoutState::money(t.discount, t.currencyCode), t.discountValid ? "#4CAF50" : "#F44336");
    col->addWidget(divider());
    auto total = new QHBoxLayout;
    total->addWidget(label(translation().total(), "font-weight:bold;"));
    auto amount = label(CheckoutState::money(t.grandTotal, t.currencyCode),
                        QStringLiteral("font-weight:bold;font-size:18px;color:%1;").arg(AppTheme::brandGreen().name()));
    amount->setObjectName("panelTotal");
    total->addWidget(amount);
    col->addLayout(total);
    col->addStretch(1);
    if (QWidget* notice = slowAnswerNotice()) col->addWidget(notice);
    // Holding needs something in the cart and a member of staff. The submit button is added in any
    // case here, and the state decides whether it is enabled; bottomSection() leaves both out for
    // an empty cart.
    if (cart_ && !cart_->isEmpty() && !kiosk_) col->addWidget(holdButton());
    col->addWidget(submitButton());
    return w;
}

// The summary for narrow windows, set out as rows: a subtotal of 100 and a discount of 10 are
// followed by a grand total of 90. Without a discount, its row and the divider are left out.
QWidget* FinishOrderView::bottomSection() {
    const CheckoutTotals t = state_->totals();
    auto w = new QWidget;
    auto col = new QVBoxLayout(w);
    QVBoxLayout* in = nullptr;
    auto totals = box(QStringLiteral("border:1px solid %1;border-radius:8px;").arg(AppTheme::brandGreen().name()), &in);
    auto line = [&](const QString& l, const QString& v, const QString& style) {
        auto r = new QHBoxLayout;
        r->addWidget(label(l, style));
        r->addStretch();
        r->addWidget(label(v, style));
        in->addLayout(r);
    };
    line(QStringLiteral("Subtotal"), CheckoutState::money(t.subtotal, t.currencyCode), {});
    if (t.discount > 0) {
        line(QStringLiteral("Discount"), QStringLiteral("- ") + CheckoutState::money(t.discount, t.currencyCode),
             t.discountValid ? "color:#4CAF50;" : "color:#F44336;");
        in->addWidget(divider());
    }
    line(QStringLiteral("Grand Total"), CheckoutState::money(t.grandTotal, t.currencyCode), "font-weight:bold;");
    col->addWidget(totals);
    if (QWidget* notice = slowAnswerNotice()) col->addWidget(notice);
    if (cart_ && !cart_->isEmpty()) {
        auto buttons = new QHBoxLayout;
        if (!kiosk_) buttons->addWidget(holdButton(), 1);
        buttons->addWidget(submitButton(), 1);
        col->addLayout(buttons);
    }
    return w;
}

// Changes texts and styles in place and leaves the editor and its content alone. Rebuilding the
// editor like the other sections would lose the cursor on every keystroke, because typing itself
// can make the state report a change.
void FinishOrderView::refreshNotes() {
    const bool required = state_->notesRequired();
    notesHeading_->setText(QStringLiteral("\U0001F4DD  Order Notes") + (required ? QStringLiteral("   REQUIRED") : QString()));
    notesHeading_->setStyleSheet(required ? "font-weight:bold;color:#FF9800;" : "font-weight:bold;");
    notesHint_->setVisible(required);
    notes_->setPlaceholderText(required ? QStringLiteral("Customer name, phone number, or any identifier...")
                                        : QStringLiteral("Add any special instructions or notes for this order..."));
    notesSection_->setStyleSheet(required ? "QFrame#notesSection{border:1px solid #FF9800;border-radius:8px;}" : QString());
}

void FinishOrderView::rebuild() {
    // Several paths lead here: the state's signal, showing, resizing and rebuildCustomers().
    // Before the state is bound there is nothing valid to draw.
    if (!bound_) return;
    // The sale being sent is shown as it was sent, and cannot be touched.
    saleInputs_->setEnabled(!state_->isFrozen());
    // A typed amount changes only the split and the totals: the sections
    // around the box being typed in stay as they are.
    if (!editingAmount_ || paymentBox_->isEmpty()) {
        // The test for an empty payment box makes sure these sections are drawn the first time,
        // even if an amount is being typed.
        clearLayout(paymentBox_);
        addShown(paymentBox_, paymentSection());
        clearLayout(productsBox_);
        addShown(productsBox_, productsSection());
    }
    // Holds labels only and no input, so it can be replaced while the cashier types in a field
    // above it.
    if (splitBox_) {
        clearLayout(splitBox_);
        addShown(splitBox_, splitInfo());
    }
    // The field is kept and only its border and message change, so typing goes on undisturbed
    // while the error comes and goes.
    if (discountError_) {
        const auto e = state_->discountError();
        discountError_->setText(e.value_or(QString()));
        discountError_->setVisible(bool(e));
        discount_->setStyleSheet(e ? "border:1px solid #F44336;" : QString());
    }
    refreshNotes();
    clearLayout(panelBox_);
    clearLayout(bottomBox_);
    // Both areas were cleared above, but only the visible one is filled. There is thus one submit
    // button at a time, and the hidden area keeps no outdated totals.
    panel_->setVisible(wide_);
    bottom_->setVisible(!wide_);
    if (wide_)
        panelBox_->addWidget(sidePanel());
    else
        bottomBox_->addWidget(bottomSection());
}

// ---------------------------------------------------------------- actions

void FinishOrderView::askRemove(const QString& cartKey, int64_t listingId) {
    // Nothing changes until the user confirms. The handler holds the key and the id instead of the
    // card, which may be redrawn while the question is open. The listing's batches go with the
    // line, so a line added later for that listing starts without a choice.
    CustomDialogBoxOptions o;
    o.text = QStringLiteral("You're about to remove this product from the order. Do you want to proceed?");
    o.showButton = true;
    o.buttonText = QStringLiteral("Remove it");
    QPointer<FinishOrderView> self(this);
    o.onPressed = [self, cartKey, listingId] {
        if (!self) return;
        self->cart_->remove(cartKey);
        self->state_->discardBatches(QString::number(listingId));
    };
    DialogService::showMessage(this, o);
}

// Opens the batch page for one line and takes its result back as JSON text. An earlier choice is
// passed along the same way, as "previous".
void FinishOrderView::showBatchSelection(const CartLine& line) {
    const QString listingId = QString::number(line.products);
    PageArgs args{{"title", QStringLiteral("Select Batches")},
                  {"businessPrice", QVariant::fromValue<SharedBusinessPrice>(line.model)},
                  {"quantity", line.quantity}};
    if (state_->selectedBatches().contains(listingId))
        args.insert("previous", QString::fromStdString(state_->selectedBatches().value(listingId).dump()));
    QPointer<FinishOrderView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectBatchesView, args), [self, listingId](const QVariant& r) {
        // A result that is not a string, as when the page is closed without a choice, leaves the
        // earlier choice in place.
        if (!self || r.typeId() != QMetaType::QString) return;
        // With exceptions switched off, text that cannot be parsed gives a discarded value, which
        // is not an array and is therefore ignored.
        const Json list = Json::parse(r.toString().toStdString(), nullptr, false);
        if (list.is_array()) self->state_->setBatches(listingId, list);
    });
}

void FinishOrderView::holdReceipt() {
    // The shortcut comes here whatever the button looks like, so all conditions are checked: not a
    // kiosk, no hold already running, no sale being sent and a cart with something in it.
    if (kiosk_ || state_->isHolding() || state_->isFrozen() || !cart_ || cart_->isEmpty()) return;
    const SellingContext c = SellingContext::of(this);
    // Set before the call, so a second Ctrl+H while the first hold is still running is turned away
    // above.
    state_->setHolding(true);
    QPointer<FinishOrderView> self(this);
    HeldReceiptService::holdFromCheckout(
        this, cart_, c.entity, state_->notes(),
        [self](int64_t listingId) {
            // Called with a listing id, it gives that listing's chosen batches reduced to id and
            // quantity; the batch number, expiry date and supplier are left out. No choice, or a
            // view that has gone, gives an empty array.
            Json out = Json::array();
            if (!self) return out;
            for (const Json& e : self->state_->selectedBatches().value(QString::number(listingId), Json::array()))
                out.push_back({{"inventory_batch_id", lenient::at(e, "inventory_batch_id")}, {"quantity", lenient::at(e, "quantity")}});
            return out;
        },
        [self](bool parked) {
            if (!self) return;
            // Cleared whether or not the receipt was parked, so the cashier can try again after a
            // failure. Only a parked receipt closes the view.
            self->state_->setHolding(false);
            if (parked) NavigationService::pop(self, true);
        });
}

// The dialog is opened for one particular business, so without a business id the button does
// nothing.
void FinishOrderView::showKioskAdminPinDialog() {
    const SellingContext c = SellingContext::of(this);
    const auto businessId = c.businessId();
    if (!businessId) return;
    KioskAdminPinDialog::open(this, *businessId);
}

}  // namespace app

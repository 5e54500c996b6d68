/*
 * Fetches one order by its id and draws it as a column of cards above a fixed bottom area with
 * printing and the order's actions. The page is in one of four states, kept in showing_: not
 * allowed, loading, failed or showing the order; each state replaces the whole content through
 * setContent. refresh() starts a fetch, and its answer leads either to showOrder(), which stores
 * the order and lets the card builders read it from order_, or to showFailure(). The card builders
 * dereference order_ unchecked, so they may run only once an order has arrived. The helpers at the
 * top give the cards their common labels, pills, rows and tap handling.
 */
#include "order/ui/order_details_page.h"

#include "services_and_utils/payment_status.h"

#include "bluetooth/ui/usb_printer_dialogs.h"
#include "business_user/business_user.h"
#include "language/locale_controller.h"
#include "order/models/order_texts.h"
#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "order/ui/order_control_buttons.h"
#include "order/ui/order_pages.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/utils.h"
#include "users/user_model.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "theming/widget_colors.h"
#include "widgets/screen_context.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {
// The code of the order's amounts, the business at hand standing in.
QString orderCode(const QWidget* page, const OrderModel& o) {
    // Without an entity manager the business stays null, and the currency is then worked out with
    // no business to stand in. The shared handle is held in a local so that the raw pointer stays
    // valid during the call.
    EntityManagement* e = entitiesOf(page);
    const auto business = e ? e->getCurrentBusiness() : nullptr;
    return OrderTexts::currencyOf(o, business.get());
}
}  // namespace

namespace {

// Names, notes and addresses come from stored data, so the text format is fixed to plain: a "<b>"
// in a note appears as typed and is not read as markup. Labels wrap unless the caller turns it off
// afterwards.
QLabel* detailsLabel(const QString& text, QWidget* parent, bool bold = false, double scale = 1.0, bool selectable = false) {
    auto l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(bold);
    // A scale of 1.0 leaves the inherited size untouched; 1.3 on a 10 point font gives 13 points.
    if (scale != 1.0) f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    if (selectable) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A card with a title row (icon, title, an optional chevron).
QVBoxLayout* detailsCard(Card*& card, const QString& name, const QString& title, icons::Glyph glyph, bool chevron = false) {
    // The new card goes back through the reference parameter, while the return value is its column
    // for further rows. It has no parent yet: it gets one when the caller puts it in a layout, so
    // a card that is built must also be placed.
    card = new Card;
    card->setObjectName(name);
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(card);
    icon->setPixmap(icons::pixmap(glyph, widgets::brandGreen(), 20));
    head->addWidget(icon);
    // The stretch of 1 lets the title take the spare width, which pushes the chevron to the right
    // edge.
    head->addWidget(detailsLabel(title, card, true, 1.05), 1);
    // The chevron only hints that the card opens something. The caller installs the tap itself and
    // should pass the same condition for both.
    if (chevron) {
        auto c = new QLabel(card);
        c->setObjectName(QStringLiteral("cardChevron"));
        c->setPixmap(icons::pixmap(icons::Glyph::Chevron, widgets::disabledGrey(), 18));
        head->addWidget(c);
    }
    column->addLayout(head);
    return column;
}

QWidget* detailsRule(QWidget* parent) {
    auto line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,0.3);"));
    return line;
}

// Adds a label on the left and an amount on the right of the given column. Strong rows are bold
// and 15 percent larger, as used for the totals that matter most.
void detailsAmountRow(QVBoxLayout* column, QWidget* parent, const QString& label, const QString& amount, bool strong = false) {
    auto row = new QHBoxLayout;
    row->addWidget(detailsLabel(label, parent, strong, strong ? 1.15 : 1.0));
    row->addStretch(1);
    auto value = detailsLabel(amount, parent, strong, strong ? 1.15 : 1.0);
    value->setAlignment(Qt::AlignRight);
    row->addWidget(value);
    column->addLayout(row);
}

// A filled pill has a solid background with white text; otherwise the colour is used for text and
// border over a faint wash of itself. The tint is a percentage and counts only for the unfilled
// kind: 10 becomes an alpha of 0.1, 20 becomes 0.2.
QLabel* detailsPill(const QString& text, const QColor& color, QWidget* parent, bool filled, int tint = 10) {
    auto l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("pill"));
    if (filled)
        l->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 10px; padding: 2px 10px;")
                             .arg(color.name()));
    else
        l->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); color: %5; border: 1px solid %5; border-radius: 10px; "
                                        "padding: 2px 10px; font-weight: bold;")
                             .arg(color.red()).arg(color.green()).arg(color.blue()).arg(tint / 100.0).arg(color.name()));
    return l;
}

// Shows the first letter of the name in upper case, so "anna" gives "A" and an empty name gives
// "?". The corner radius is half the fixed side of 40, which makes the square a circle; change
// both together.
QLabel* detailsAvatar(const QString& name, QWidget* parent, bool tinted = false) {
    auto a = new QLabel(name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), parent);
    a->setFixedSize(40, 40);
    a->setAlignment(Qt::AlignCenter);
    a->setStyleSheet(tinted ? QStringLiteral("background: rgba(0,173,48,0.15); color: #00AD30; border-radius: 20px; font-weight: bold;")
                            : QStringLiteral("background: #00AD30; color: white; border-radius: 20px; font-weight: bold;"));
    return a;
}

// Tells whether an address belongs to one of the two configured domains whose addresses are not
// shown to users. Each domain is tested for emptiness first because every string contains the
// empty string: an unset domain would otherwise hide all addresses.
bool detailsHiddenEmail(const QString& email) {
    const AppSettings& s = AppSettings::current();
    return (!s.placeholderEmailDomain.isEmpty() && email.contains(s.placeholderEmailDomain)) ||
           (!s.generatedEmailDomain.isEmpty() && email.contains(s.generatedEmailDomain));
}

// A card that opens something when tapped.
class DetailsTapFilter : public QObject {
public:
    // The target becomes the parent, so the filter lives exactly as long as the widget it watches
    // and callers can create it without keeping the pointer.
    DetailsTapFilter(QWidget* target, std::function<void()> tap) : QObject(target), tap_(std::move(tap)) {
        target->installEventFilter(this);
        target->setCursor(Qt::PointingHandCursor);
    }
    // Acts on the release of the left button. Returning false passes the event on, so the widget
    // still does its own handling, such as text selection in a label.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) tap_();
        return false;
    }

private:
    // Runs long after the builder that made it has returned, so it must own what it needs by value
    // and guard the page with a QPointer.
    std::function<void()> tap_;
};

}  // namespace

// Compares in lower case, so "Pending" and "PENDING" are both orange. A missing status becomes the
// empty string and, like an unknown one, falls through to grey.
QColor OrderDetailsPage::statusColor(const std::optional<QString>& status) {
    const QString s = status ? status->toLower() : QString();
    if (s == QLatin1String("pending")) return QColor::fromRgba(0xFFFFA500u);
    if (s == QLatin1String("accepted")) return QColor::fromRgba(0xFF3498DBu);
    if (s == QLatin1String("processing")) return QColor::fromRgba(0xFF9B59B6u);
    if (s == QLatin1String("delivery_assigned")) return QColor::fromRgba(0xFF1ABC9Cu);
    if (s == QLatin1String("delivering")) return QColor::fromRgba(0xFFF39C12u);
    if (s == QLatin1String("completed")) return QColor::fromRgba(0xFF2ECC71u);
    if (s == QLatin1String("failed")) return QColor::fromRgba(0xFFE74C3Cu);
    return QColor::fromRgba(0xFF95A5A6u);
}

QColor OrderDetailsPage::paymentStatusColor(const std::optional<QString>& status) {
    // A payment without a status is not known to be waiting.
    if (!status || status->trimmed().isEmpty()) return QColor::fromRgba(0xFF95A5A6u);
    // Pending covers two cases told apart by colour: a payment being processed is blue, one still
    // waiting is orange. The state "other" leaves the switch and ends in the same grey as a blank
    // status.
    switch (PaymentStatus::of(status)) {
    case PaymentStatus::State::paid: return QColor::fromRgba(0xFF2ECC71u);
    case PaymentStatus::State::pending:
        return QColor::fromRgba(PaymentStatus::isProcessing(status) ? 0xFF3498DBu : 0xFFFFA500u);
    case PaymentStatus::State::failed: return QColor::fromRgba(0xFFE74C3Cu);
    case PaymentStatus::State::other: break;
    }
    return QColor::fromRgba(0xFF95A5A6u);
}

OrderDetailsPage::OrderDetailsPage(QString orderId, QWidget* parent) : QWidget(parent), orderId_(std::move(orderId)) {
    setObjectName(QStringLiteral("orderDetailsPage"));
    setAutoFillBackground(true);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Whoever opens it, the page shows an order only to someone who may see
    // the order history.
    if (!actingRights(this).hasPermission(QStringLiteral("can_view_order_history"))) {
        // refresh() looks at this state and does nothing, so a later call from outside cannot load
        // the order for someone who was refused here.
        showing_ = Showing::notAllowed;
        BackBar::Options bar;
        bar.title = QStringLiteral("Order");
        auto body = new QWidget;
        auto c = new QVBoxLayout(body);
        // One part of free space above and two below put the message about a third of the way
        // down.
        c->addStretch(1);
        auto text = detailsLabel(QStringLiteral("You don't have permission to view this order"), body, true, 1.1);
        text->setObjectName(QStringLiteral("orderNotAllowed"));
        text->setAlignment(Qt::AlignCenter);
        c->addWidget(text);
        c->addStretch(2);
        setContent(new BackBar(bar, this), body, nullptr);
        // Leaving here means that no request for the order is sent at all, rather than fetching it
        // and hiding the result.
        return;
    }
    // The loading content has to be in place before the request starts. The other way round, an
    // answer delivered at once would be covered by the loading screen.
    showLoading();
    refresh();
}

// Swaps the complete content: what the column held is cleared first, then bar, body and an
// optional bottom are added. The body alone has a stretch, so it takes all height the other two
// leave. Callers pass freshly made widgets, never ones already in the column; a null bottom is
// skipped, but bar and body are required.
void OrderDetailsPage::setContent(QWidget* bar, QWidget* body, QWidget* bottom) {
    widgets::clearLayout(column_);
    column_->addWidget(bar);
    column_->addWidget(body, 1);
    if (bottom) column_->addWidget(bottom);
}

void OrderDetailsPage::showLoading() {
    showing_ = Showing::loading;
    BackBar::Options bar;
    bar.title = translation().loading() + QStringLiteral("...");
    setContent(new BackBar(bar, this), new LoadingWidget(widgets::brandGreen()), nullptr);
}

// Also replaces an order already on screen when a later fetch fails, since it goes through
// setContent like every other state. An empty reason leaves out the second line.
void OrderDetailsPage::showFailure(const QString& why) {
    showing_ = Showing::failed;
    BackBar::Options bar;
    bar.title = QStringLiteral("Order");
    auto body = new QWidget;
    auto c = new QVBoxLayout(body);
    c->addStretch(1);
    auto icon = new QLabel(body);
    icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, widgets::errorRed(), 48));
    icon->setAlignment(Qt::AlignCenter);
    c->addWidget(icon);
    auto text = detailsLabel(QStringLiteral("This order could not be loaded"), body, true, 1.1);
    text->setObjectName(QStringLiteral("orderLoadFailed"));
    text->setAlignment(Qt::AlignCenter);
    c->addWidget(text);
    if (!why.isEmpty()) {
        auto detail = detailsLabel(why, body);
        detail->setObjectName(QStringLiteral("orderLoadFailedWhy"));
        detail->setAlignment(Qt::AlignCenter);
        detail->setProperty("muted", true);
        c->addWidget(detail);
    }
    auto retry = new QPushButton(translation().retry(), body);
    retry->setObjectName(QStringLiteral("orderRetry"));
    // Goes back to the loading state before asking again, so the failure text is gone while the
    // new request runs.
    connect(retry, &QPushButton::clicked, this, [this] {
        showLoading();
        refresh();
    });
    c->addWidget(retry, 0, Qt::AlignHCenter);
    c->addStretch(2);
    setContent(new BackBar(bar, this), body, nullptr);
}

// Starts a fetch that ends in showOrder() or showFailure(). It does not show the loading state
// itself, so a refresh of a displayed order keeps the old cards visible until the answer is there.
void OrderDetailsPage::refresh() {
    if (showing_ == Showing::notAllowed) return;
    // Numbers the requests so that overlapping ones cannot overwrite each other. If request 1 is
    // still running when request 2 starts, generation_ is 2 and the late answer carrying 1 is
    // dropped, whichever arrives first.
    const int generation = ++generation_;
    // The answer may come after the page was closed. The pointer then reads as null, and it has to
    // be tested before generation_ is read through it.
    QPointer<OrderDetailsPage> self(this);
    OrderModel::getThisOrder(
        orderId_,
        [self, generation](const OrderFetch& f) {
            if (!self || generation != self->generation_) return;  // only the latest answer counts
            if (f.order) {
                self->order_ = f.order;
                self->showOrder();
                return;
            }
            // The message from the fetch wins if there is one. With no message, 404 is explained
            // as a missing order, and any other code, 500 for example, gives the advice about the
            // connection.
            QString why = f.error;
            if (why.isEmpty() && f.statusCode == 404) why = QStringLiteral("The order was not found.");
            else if (why.isEmpty()) why = QStringLiteral("Please check your connection and try again.");
            self->showFailure(why);
        },
        this);
}

// Decides whether the customer and creator cards lead on to a person's page. It does not hide the
// names or contact details on the cards themselves.
bool OrderDetailsPage::canViewPeople() const {
    return actingRights(this).hasPermission(QStringLiteral("can_view_customer_details"));
}

// A value with a Copy button, where a click on the value copies as well. The label serves twice:
// in the row's object name, such as "copy_Email", and at the start of the toast, "Email copied to
// clipboard", so changing the wording also changes the name the row is found by.
QWidget* OrderDetailsPage::copyable(const QString& text, const QString& label, QWidget* parent, bool large) {
    auto row = new QWidget(parent);
    row->setObjectName(QStringLiteral("copy_") + label);
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    auto value = detailsLabel(text, row, large, large ? 1.3 : 1.0, true);
    // Undoes the wrapping that detailsLabel turns on, so a phone number or reference stays on one
    // line.
    value->setWordWrap(false);
    h->addWidget(value);
    auto copy = new QToolButton(row);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setAutoRaise(true);
    copy->setText(QStringLiteral("Copy"));
    QFont cf = copy->font();
    cf.setPointSizeF(cf.pointSizeF() * 0.8);
    copy->setFont(cf);
    copy->setStyleSheet(QStringLiteral("color: %1;").arg(widgets::brandGreen().name()));
    copy->setToolTip(QStringLiteral("Copy"));
    h->addWidget(copy);
    h->addStretch(1);
    // Text and label are captured by value because the parameters are gone by the time somebody
    // clicks.
    auto doCopy = [text, label] {
        QGuiApplication::clipboard()->setText(text);
        CommunicationServices::showInfoToast(label + QStringLiteral(" copied to clipboard"));
    };
    connect(copy, &QToolButton::clicked, row, doCopy);
    new DetailsTapFilter(value, doCopy);
    return row;
}

// Rebuilds every card, the bar and the bottom from order_, with no updating in place. Optional
// cards appear only when the order has data for them, and these tests are also what some builders
// rely on before they dereference a field.
void OrderDetailsPage::showOrder() {
    showing_ = Showing::order;
    const OrderModel& o = *order_;
    BackBar::Options bar;
    bar.title = QStringLiteral("Order #") + o.orderNumber.value_or(QStringLiteral("N/A"));
    bar.showNotifications = true;

    auto body = new QWidget;
    auto cards = new QVBoxLayout(body);
    cards->setContentsMargins(16, 12, 16, 16);
    cards->setSpacing(16);
    // An order shared by several customers gets one card per share; an order without any has no
    // customer card.
    for (const OrderUser& share : o.orderUsers) cards->addWidget(customerCard(share));
    cards->addWidget(statusCard());
    cards->addWidget(summaryCard());
    if (o.deliveryPerson || o.deliveryAddress || o.timeOfStartDelivery) cards->addWidget(deliveryCard());
    if (o.createdBy || o.posOperatorId) cards->addWidget(creatorCard());
    if (o.timeOfCompletion || o.totalOrderDurationInHours) cards->addWidget(metadataCard());
    if (!o.payments.isEmpty()) cards->addWidget(paymentsCard());
    if (o.reasonForFailure && !o.reasonForFailure->isEmpty()) cards->addWidget(failureCard());
    if (o.notes && !o.notes->isEmpty()) cards->addWidget(notesCard());
    cards->addStretch(1);

    auto scroll = new QScrollArea;
    // Lets the body follow the width of the scroll area, so labels wrap instead of running out to
    // the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    // Shared by the refresh gesture and the action bar, whose callbacks can both fire after the
    // page has been destroyed.
    QPointer<OrderDetailsPage> self(this);
    // finished() is called as soon as the fetch has been started, not when it ends. The new order
    // appears later, when the answer rebuilds the page.
    auto refreshing = new DesktopRefreshIndicator(scroll, [self](std::function<void()> finished) {
        if (self) self->refresh();
        finished();
    });

    // Kept outside the scroll area, so printing and the actions stay in reach however long the
    // order is.
    auto bottom = new QWidget;
    auto b = new QVBoxLayout(bottom);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(0);
    auto printRow = new QHBoxLayout;
    printRow->setContentsMargins(16, 6, 16, 0);
    printRow->addStretch(1);
    auto print = new QPushButton(icons::icon(icons::Glyph::Print, Qt::white, 18), QStringLiteral("Print"), bottom);
    print->setObjectName(QStringLiteral("orderDetailsPrint"));
    print->setCursor(Qt::PointingHandCursor);
    print->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px; "
                                        "padding: 9px 20px; font-weight: bold; }")
                             .arg(widgets::brandGreen().name()));
    // Reads order_ at the moment of the click and hands over the stored order without fetching it
    // again. The result callback is empty, so this page does not react to how the printing went.
    connect(print, &QPushButton::clicked, this, [this] {
        if (order_) UsbPrinterDialogs::printingFor(this).printOrderReceipt(*order_, [](bool) {});
    });
    printRow->addWidget(print);
    b->addLayout(printRow);
    // The bar takes its order by value and so works on the state drawn here. A successful action
    // calls back into refresh(), and the answer builds a new bar with the buttons for the new
    // status.
    b->addWidget(new OrderControlButtons(o, [self] {
        if (self) self->refresh();
    }, this));
    setContent(new BackBar(bar, this), refreshing, bottom);
}

// Draws one customer's share of the order. The share may point to a registered user or carry only
// a contact name and number; both levels, the business user and the user in it, can be missing,
// and either gap makes it a walk-in.
QWidget* OrderDetailsPage::customerCard(const OrderUser& share) {
    const auto user = share.businessUser ? share.businessUser->user : nullptr;
    const bool registered = bool(user);
    // Used for the chevron and for the tap at the end, so the two cannot disagree. True also
    // guarantees that share.businessUser is set.
    const bool opens = registered && canViewPeople();
    Card* card = nullptr;
    auto c = detailsCard(card, QStringLiteral("customerCard"), QStringLiteral("Customer Information"), icons::Glyph::Person, opens);
    const QString name = registered ? user->name : share.contactName.value_or(QStringLiteral("Walk-in Customer"));
    const auto phone = registered ? user->phoneNumber : share.contactPhoneNumber;
    // Only registered users can have an email here. One from a hidden domain is reset, and the
    // test further down then skips the row just as if there had been none.
    std::optional<QString> email = registered ? user->email : std::nullopt;
    if (email && detailsHiddenEmail(*email)) email.reset();

    auto row = new QHBoxLayout;
    row->addWidget(detailsAvatar(name, card));
    auto texts = new QVBoxLayout;
    auto nameLabel = detailsLabel(name, card, true);
    nameLabel->setObjectName(QStringLiteral("customerName"));
    texts->addWidget(nameLabel);
    if (phone && !phone->isEmpty()) texts->addWidget(copyable(*phone, QStringLiteral("Phone number"), card));
    if (email && !email->isEmpty()) texts->addWidget(copyable(*email, QStringLiteral("Email"), card));
    if (!registered) {
        auto walkIn = detailsLabel(QStringLiteral("Walk-in Order"), card);
        QFont f = walkIn->font();
        f.setItalic(true);
        f.setPointSizeF(f.pointSizeF() * 0.9);
        walkIn->setFont(f);
        texts->addWidget(walkIn);
    }
    row->addLayout(texts, 1);
    c->addLayout(row);

    if (phone && !phone->isEmpty()) {
        auto contacts = new QHBoxLayout;
        const QString number = *phone;
        const QString orderNumber = order_->orderNumber.value_or(QString());
        // This helper captures by reference, which holds because it is called only inside this
        // block. The actions given to it are kept for later clicks, so they capture the number and
        // order number by value.
        auto add = [&](const QString& objectName, const QString& label, icons::Glyph glyph, std::function<void()> action) {
            auto b = new QToolButton(card);
            b->setObjectName(objectName);
            b->setText(label);
            b->setIcon(icons::icon(glyph, widgets::brandGreen(), 20));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setAutoRaise(true);
            connect(b, &QToolButton::clicked, card, action);
            contacts->addWidget(b);
        };
        add(QStringLiteral("contactCall"), QStringLiteral("Call"), icons::Glyph::Person,
            [number] { Utils().launchTheThing(OrderTexts::telLink(number)); });
        add(QStringLiteral("contactSms"), QStringLiteral("SMS"), icons::Glyph::Mail,
            [number] { Utils().launchTheThing(OrderTexts::smsLink(number)); });
        add(QStringLiteral("contactWhatsApp"), QStringLiteral("WhatsApp"), icons::Glyph::Feedback, [number, orderNumber] {
            Utils().openwhatsapp(number, QStringLiteral("Hello, regarding your order #") + orderNumber);
        });
        contacts->addStretch(1);
        c->addLayout(contacts);
    }
    // The two parts are independent: a share can have a total without a payment, or the reverse,
    // and one rule sets off whichever exist.
    if (share.total || share.payment) {
        c->addWidget(detailsRule(card));
        if (share.total)
            detailsAmountRow(c, card, QStringLiteral("Customer Total:"), OrderTexts::detailsMoney(*share.total, orderCode(this, *order_)), true);
        if (share.payment) {
            const PaymentModel& p = *share.payment;
            const QColor color = paymentStatusColor(p.status);
            auto box = new QFrame(card);
            // The name is also the selector in the style sheet below. It limits background and
            // border to this frame; without it the labels inside would inherit them.
            box->setObjectName(QStringLiteral("sharePayment"));
            box->setStyleSheet(QStringLiteral("#sharePayment { background: rgba(%1,%2,%3,0.10); border: 1px solid rgba(%1,%2,%3,0.30); "
                                              "border-radius: 8px; }")
                                   .arg(color.red()).arg(color.green()).arg(color.blue()));
            auto h = new QHBoxLayout(box);
            auto left = new QVBoxLayout;
            const QString method = p.paymentMethod && p.paymentMethod->name ? p.paymentMethod->name->toUpper() : QStringLiteral("PAYMENT");
            left->addWidget(detailsLabel(method, box, true));
            if (p.paymentReference) left->addWidget(copyable(*p.paymentReference, QStringLiteral("Payment reference"), box));
            h->addLayout(left, 1);
            auto right = new QVBoxLayout;
            // A payment may carry its own currency, whose symbol is passed first along with the
            // order's code. A missing amount is shown as 0.
            right->addWidget(detailsLabel(OrderTexts::paymentMoney(p.amount.value_or(0), p.currency ? std::optional<QString>(p.currency->symbol) : std::nullopt, orderCode(this, *order_)), box, true));
            // The box behind is already tinted with the same colour at 10 percent, so the pill
            // uses 20 to stand out from it.
            right->addWidget(detailsPill(p.status ? p.status->toUpper() : QStringLiteral("UNKNOWN"), color, box, false, 20));
            h->addLayout(right);
            c->addWidget(box);
        }
    }
    if (opens) {
        // Copied out of the share, which belongs to order_ and may be replaced by a refresh before
        // the tap comes.
        const auto userId = share.businessUser->userId;
        QPointer<OrderDetailsPage> self(this);
        // Without a user id there is no page to open, and the tap has no effect.
        new DetailsTapFilter(card, [self, userId] {
            if (!self || !userId) return;
            NavigationService::push(self, PageFactory::create(pages::kNewUserDetailsPage,
                                                              {{"title", QStringLiteral("Customer")}, {"userId", QVariant::fromValue(*userId)}}));
        });
    }
    return card;
}

// Lays out a grid of two by two: order number and payment badge on top, status pill and order time
// below. It makes its Card directly since it has no title row.
QWidget* OrderDetailsPage::statusCard() {
    const OrderModel& o = *order_;
    Card* card = new Card;
    card->setObjectName(QStringLiteral("statusCard"));
    auto grid = new QGridLayout(card);
    grid->setContentsMargins(16, 12, 16, 12);
    auto left = new QVBoxLayout;
    if (o.orderNumber) left->addWidget(copyable(*o.orderNumber, QStringLiteral("Order number"), card, true));
    else left->addWidget(detailsLabel(QStringLiteral("Order #N/A"), card, true, 1.3));
    auto caption = detailsLabel(QStringLiteral("Order Status"), card);
    caption->setProperty("muted", true);
    left->addWidget(caption);
    grid->addLayout(left, 0, 0);
    // Whether the order is paid is shown apart from its status, so a completed order can still
    // carry the UNPAID badge.
    const bool paid = o.isPaid();
    const QColor payColor = paid ? QColor::fromRgba(0xFF4CAF50u) : QColor::fromRgba(0xFFFF9800u);
    auto badge = detailsPill(paid ? QStringLiteral("\u2714 PAID") : QStringLiteral("\u23f3 UNPAID"), payColor, card, false);
    badge->setObjectName(QStringLiteral("paymentBadge"));
    grid->addWidget(badge, 0, 1, Qt::AlignRight | Qt::AlignTop);
    auto pill = detailsPill(OrderTexts::status(o.status), statusColor(o.status), card, true);
    pill->setObjectName(QStringLiteral("statusPill"));
    pill->setWordWrap(false);
    // Holds the pill at the size of its text, so the grid cell cannot stretch the coloured area.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(pill, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // Without a usable creation time the lower right cell simply stays empty.
    if (const auto created = OrderTexts::asWritten(o.createdAt)) {
        auto when = new QVBoxLayout;
        auto l = detailsLabel(QStringLiteral("Ordered on"), card);
        l->setProperty("muted", true);
        l->setAlignment(Qt::AlignRight);
        when->addWidget(l);
        auto d = detailsLabel(OrderTexts::format(*created, QStringLiteral("MMM d, yyyy")) + QLatin1Char(' ') +
                                  OrderTexts::format(*created, QStringLiteral("h:mm a")),
                              card);
        d->setObjectName(QStringLiteral("orderedOn"));
        d->setWordWrap(false);
        d->setAlignment(Qt::AlignRight);
        when->addWidget(d);
        grid->addLayout(when, 1, 1);
    }
    return card;
}

// Shows the types, the product lines and the amounts. Every figure is printed as the order holds
// it; nothing is added up here, so a wrong total has to be traced to the order's data and not to
// this card.
QWidget* OrderDetailsPage::summaryCard() {
    const OrderModel& o = *order_;
    Card* card = nullptr;
    auto c = detailsCard(card, QStringLiteral("summaryCard"), QStringLiteral("Order Summary"), icons::Glyph::Receipt);
    if (!o.orderTypes.isEmpty()) {
        c->addWidget(detailsLabel(QStringLiteral("Order Types"), card, true));
        auto chips = new QHBoxLayout;
        for (const OrderType& t : o.orderTypes) {
            auto chip = detailsPill(t.name.value_or(QStringLiteral("Unknown")), widgets::brandGreen(), card, false);
            chip->setObjectName(QStringLiteral("orderTypeChip"));
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        c->addLayout(chips);
    }
    if (!o.orderProducts.isEmpty()) {
        c->addWidget(detailsLabel(QStringLiteral("Order Items"), card, true));
        auto grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 2);
        grid->setColumnStretch(3, 2);
        const QStringList heads{"Product", "Qty", "Price", "Total"};
        for (int i = 0; i < heads.size(); ++i) {
            auto h = detailsLabel(heads[i], card, true);
            // Product is on the left, Qty centred, Price and Total on the right. The cells below
            // repeat these alignments and have to change with them.
            h->setAlignment(i == 0 ? Qt::AlignLeft : i == 1 ? Qt::AlignHCenter : Qt::AlignRight);
            grid->addWidget(h, 0, i);
        }
        // Row 0 holds the headings. Each product then takes two rows, a rule and its cells: the
        // first uses rows 1 and 2, the second 3 and 4. The counter moves on once after the rule
        // and once at the end of the loop.
        int r = 1;
        for (const OrderProduct& line : o.orderProducts) {
            grid->addWidget(detailsRule(card), r++, 0, 1, 4);
            auto product = new QVBoxLayout;
            product->setSpacing(2);
            product->addWidget(detailsLabel(line.productName().value_or(QStringLiteral("Unknown Product")), card, true));
            // A bundle line shows its bundle tag in place of the unit, never both. A bundle
            // without a name falls back to the translated word.
            if (line.hasBundle()) {
                auto tag = detailsPill(line.bundleName().value_or(translation().bundle()), widgets::brandGreen(), card, false);
                tag->setObjectName(QStringLiteral("bundleTag"));
                product->addWidget(tag, 0, Qt::AlignLeft);
            } else if (line.unit && !line.unit->isEmpty()) {
                auto unit = detailsLabel(translation().perUnit(*line.unit), card);
                unit->setProperty("muted", true);
                product->addWidget(unit);
            }
            if (const auto d = line.productDescription(); d && !d->isEmpty()) {
                auto desc = detailsLabel(*d, card);
                // The description is cut to one line of 260 pixels with an ellipsis. Wrapping is
                // switched off to match, and the width in elidedText has to equal the maximum
                // width, or the text is cut too early or too late.
                desc->setWordWrap(false);
                desc->setProperty("muted", true);
                desc->setMaximumWidth(260);
                desc->setText(desc->fontMetrics().elidedText(*d, Qt::ElideRight, 260));
                product->addWidget(desc);
            }
            grid->addLayout(product, r, 0);
            auto qty = detailsLabel(QString::number(line.quantity.value_or(0)), card);
            qty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            grid->addWidget(qty, r, 1);
            auto price = detailsLabel(OrderTexts::detailsMoney(line.price.value_or(0), orderCode(this, o)), card);
            price->setAlignment(Qt::AlignRight | Qt::AlignTop);
            grid->addWidget(price, r, 2);
            auto total = detailsLabel(OrderTexts::detailsMoney(line.total.value_or(0), orderCode(this, o)), card, true);
            total->setAlignment(Qt::AlignRight | Qt::AlignTop);
            grid->addWidget(total, r, 3);
            ++r;
        }
        c->addLayout(grid);
    }
    c->addWidget(detailsRule(card));
    detailsAmountRow(c, card, QStringLiteral("Sub Total:"), OrderTexts::detailsMoney(o.subTotal.value_or(0), orderCode(this, o)));
    // Discount, delivery fee, tax and tip appear only above zero, so a tax of 0 gives no row. The
    // discount is stored as a positive number and gets its minus sign here.
    if (o.discount && *o.discount > 0)
        detailsAmountRow(c, card, QStringLiteral("Discount:"), QStringLiteral("- ") + OrderTexts::detailsMoney(*o.discount, orderCode(this, o)));
    if (o.deliveryFee && *o.deliveryFee > 0)
        detailsAmountRow(c, card, QStringLiteral("Delivery Fee:"), OrderTexts::detailsMoney(*o.deliveryFee, orderCode(this, o)));
    if (o.tax && *o.tax > 0) detailsAmountRow(c, card, QStringLiteral("Tax:"), OrderTexts::detailsMoney(*o.tax, orderCode(this, o)));
    if (o.tip && *o.tip > 0) detailsAmountRow(c, card, QStringLiteral("Tip:"), OrderTexts::detailsMoney(*o.tip, orderCode(this, o)));
    c->addWidget(detailsRule(card));
    // Shown even when the order has no grand total, then as 0, in the same way as the sub total
    // above.
    detailsAmountRow(c, card, QStringLiteral("Grand Total:"), OrderTexts::detailsMoney(o.grandTotal.value_or(0), orderCode(this, o)), true);
    return card;
}

// Person, start time and address are each optional and drawn independently, since any one of them
// is enough for showOrder() to add this card.
QWidget* OrderDetailsPage::deliveryCard() {
    const OrderModel& o = *order_;
    Card* card = nullptr;
    auto c = detailsCard(card, QStringLiteral("deliveryCard"), QStringLiteral("Delivery Information"), icons::Glyph::Truck);
    if (o.deliveryPerson) {
        auto row = new QHBoxLayout;
        row->addWidget(detailsAvatar(o.deliveryPerson->name, card));
        auto texts = new QVBoxLayout;
        auto caption = detailsLabel(QStringLiteral("Delivery Person"), card);
        caption->setProperty("muted", true);
        texts->addWidget(caption);
        texts->addWidget(detailsLabel(o.deliveryPerson->name, card, true));
        if (o.deliveryPerson->phoneNumber) texts->addWidget(copyable(*o.deliveryPerson->phoneNumber, QStringLiteral("Phone number"), card));
        row->addLayout(texts, 1);
        if (const auto phone = o.deliveryPerson->phoneNumber) {
            auto call = new QToolButton(card);
            call->setObjectName(QStringLiteral("callDeliveryPerson"));
            call->setText(QStringLiteral("Call"));
            call->setAutoRaise(true);
            // The lambda takes its own copy of the number, because the phone local ends with this
            // block while the button stays.
            connect(call, &QToolButton::clicked, card, [number = *phone] { Utils().launchTheThing(OrderTexts::telLink(number)); });
            row->addWidget(call);
        }
        c->addLayout(row);
    }
    if (o.timeOfStartDelivery) {
        c->addWidget(detailsRule(card));
        const QDateTime started = DateService::parseToLocalOrNow(o.timeOfStartDelivery);
        c->addWidget(detailsLabel(QStringLiteral("Delivery Started: ") + OrderTexts::format(started, QStringLiteral("MMM d, yyyy h:mm a")), card));
    }
    // The address is free-form JSON, so it is checked to be an object with content before its keys
    // are read; otherwise no caption is drawn.
    if (o.deliveryAddress && o.deliveryAddress->is_object() && !o.deliveryAddress->empty()) {
        c->addWidget(detailsRule(card));
        auto caption = detailsLabel(QStringLiteral("Delivery Address"), card);
        caption->setProperty("muted", true);
        c->addWidget(caption);
        const auto& a = *o.deliveryAddress;
        // Reads one key as optional text, so each missing line of the address is left out without
        // affecting the others.
        auto text = [&a](const char* key) { return lenient::optTextAt(a, key); };
        if (auto l1 = text("address_line_1")) c->addWidget(detailsLabel(*l1, card, true, 1.0, true));
        if (auto l2 = text("address_line_2")) c->addWidget(detailsLabel(*l2, card, false, 1.0, true));
        // City and state are gathered first and then joined, which avoids a stray comma when only
        // one of them is known.
        QStringList place;
        if (auto city = text("city")) place << *city;
        if (auto state = text("state")) place << *state;
        if (!place.isEmpty()) c->addWidget(detailsLabel(place.join(QStringLiteral(", ")), card, false, 1.0, true));
        if (auto country = text("country")) c->addWidget(detailsLabel(*country, card, false, 1.0, true));
        if (auto postal = text("postal_code")) c->addWidget(detailsLabel(*postal, card, false, 1.0, true));
    }
    return card;
}

// Tells two kinds of creator apart: an order made at a till, by an operator or by the terminal's
// own account, and one made by a person. The kind decides title, icon, avatar colour, caption and
// whether the card opens.
QWidget* OrderDetailsPage::creatorCard() {
    const OrderModel& o = *order_;
    const QString domain = AppSettings::current().generatedEmailDomain;
    // An operator id settles it. Failing that, a creator whose email contains the generated domain
    // counts as a terminal; an empty domain is ruled out first, as it would match every address.
    const bool atTill = o.posOperatorId.has_value() ||
                        (o.createdBy && o.createdBy->email && !domain.isEmpty() && o.createdBy->email->contains(domain));
    // A till never opens a person's page. True also guarantees createdBy, which the tap code below
    // depends on.
    const bool opens = !atTill && o.createdBy && canViewPeople();
    Card* card = nullptr;
    auto c = detailsCard(card, QStringLiteral("creatorCard"), atTill ? QStringLiteral("Processed By") : QStringLiteral("Created By"),
                         atTill ? icons::Glyph::Desktop : icons::Glyph::PersonAdd, opens);
    const QString name = o.effectiveCreatorName();
    auto row = new QHBoxLayout;
    row->addWidget(detailsAvatar(name, card, atTill));
    auto texts = new QVBoxLayout;
    auto nameLabel = detailsLabel(name, card, true);
    nameLabel->setObjectName(QStringLiteral("creatorName"));
    texts->addWidget(nameLabel);
    if (atTill) {
        // With an operator id the caption is "POS Operator"; if only the email gave the till away,
        // it is "Terminal".
        auto caption = detailsLabel(o.posOperatorId ? QStringLiteral("POS Operator") : QStringLiteral("Terminal"), card);
        caption->setObjectName(QStringLiteral("creatorCaption"));
        caption->setProperty("muted", true);
        texts->addWidget(caption);
    } else if (o.createdBy) {
        if (o.createdBy->phoneNumber) texts->addWidget(copyable(*o.createdBy->phoneNumber, QStringLiteral("Phone number"), card));
        // Creators with a generated address went into the till branch above, so what this test
        // still holds back here is the placeholder domain.
        if (o.createdBy->email && !detailsHiddenEmail(*o.createdBy->email))
            texts->addWidget(copyable(*o.createdBy->email, QStringLiteral("Email"), card));
    }
    row->addLayout(texts, 1);
    c->addLayout(row);
    if (opens) {
        // The id is taken by value now, as order_ may hold another order object when the card is
        // tapped.
        const int64_t userId = o.createdBy->id;
        QPointer<OrderDetailsPage> self(this);
        new DetailsTapFilter(card, [self, userId] {
            if (self)
                NavigationService::push(self, PageFactory::create(pages::kNewUserDetailsPage,
                                                                  {{"title", QStringLiteral("Customer")}, {"userId", QVariant::fromValue(userId)}}));
        });
    }
    return card;
}

// showOrder() adds this card if either a completion time or a duration exists, so each line is
// tested again on its own.
QWidget* OrderDetailsPage::metadataCard() {
    const OrderModel& o = *order_;
    Card* card = nullptr;
    auto c = detailsCard(card, QStringLiteral("metadataCard"), QStringLiteral("Order Details"), icons::Glyph::Info);
    // A completion time that cannot be turned into a date is left out together with its rule,
    // while the duration can still follow.
    if (const auto done = OrderTexts::asWritten(o.timeOfCompletion)) {
        c->addWidget(detailsRule(card));
        c->addWidget(detailsLabel(QStringLiteral("Completed: ") + OrderTexts::format(*done, QStringLiteral("MMM d, yyyy h:mm a")), card));
    }
    if (o.totalOrderDurationInHours) {
        auto d = detailsLabel(QStringLiteral("Duration: ") + OrderTexts::duration(*o.totalOrderDurationInHours), card);
        d->setObjectName(QStringLiteral("orderDuration"));
        c->addWidget(d);
    }
    return card;
}

// Lists the payments of the whole order, one row each, in the order they are stored. A customer's
// own payment is shown separately in the customer card.
QWidget* OrderDetailsPage::paymentsCard() {
    const OrderModel& o = *order_;
    Card* card = nullptr;
    auto c = detailsCard(card, QStringLiteral("paymentsCard"), QStringLiteral("Payments"), icons::Glyph::Card);
    bool first = true;
    for (const PaymentModel& p : o.payments) {
        // Rules go between the rows only: three payments get two rules, a single one gets none.
        if (!first) c->addWidget(detailsRule(card));
        first = false;
        // Each row is a widget and not just a layout, because the tap filter needs something that
        // receives mouse events.
        auto rowWidget = new QWidget(card);
        rowWidget->setObjectName(QStringLiteral("paymentRow"));
        auto v = new QVBoxLayout(rowWidget);
        v->setContentsMargins(0, 4, 0, 4);
        auto row = new QHBoxLayout;
        auto left = new QVBoxLayout;
        left->addWidget(detailsLabel(p.paymentMethod && p.paymentMethod->name ? p.paymentMethod->name->toUpper()
                                                                              : QStringLiteral("UNKNOWN METHOD"),
                                     rowWidget, true));
        if (p.paymentReference) left->addWidget(copyable(*p.paymentReference, QStringLiteral("Payment reference"), rowWidget));
        if (const auto at = p.createdAt) {
            auto when = detailsLabel(OrderTexts::format(*at, QStringLiteral("MMM d, yyyy h:mm a")), rowWidget);
            when->setProperty("muted", true);
            left->addWidget(when);
        }
        row->addLayout(left, 1);
        auto amount = detailsLabel(OrderTexts::paymentMoney(p.amount.value_or(0), p.currency ? std::optional<QString>(p.currency->symbol) : std::nullopt, orderCode(this, o)),
                                   rowWidget, true);
        amount->setObjectName(QStringLiteral("paymentAmount"));
        row->addWidget(amount);
        row->addWidget(detailsPill(p.status ? p.status->toUpper() : QStringLiteral("UNKNOWN"), paymentStatusColor(p.status), rowWidget, false));
        auto chevron = new QLabel(rowWidget);
        chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, widgets::disabledGrey(), 16));
        row->addWidget(chevron);
        v->addLayout(row);
        if (p.notes && !p.notes->isEmpty()) {
            auto notes = detailsLabel(*p.notes, rowWidget, false, 1.0, true);
            QFont f = notes->font();
            f.setItalic(true);
            notes->setFont(f);
            v->addWidget(notes);
        }
        QPointer<OrderDetailsPage> self(this);
        // The payment is serialised while the row is built, so the tap passes on the payment this
        // row shows, even if a refresh has since replaced the order. The details page receives it
        // as JSON text and not as a reference into order_.
        const QString json = QString::fromStdString(p.toJson().dump());
        new DetailsTapFilter(rowWidget, [self, json] {
            if (self)
                NavigationService::push(self, PageFactory::create(pages::kPaymentDetailsPage,
                                                                  {{"title", QStringLiteral("Payment")}, {"json", json}}));
        });
        c->addWidget(rowWidget);
    }
    return card;
}

// Builds its card by hand instead of through detailsCard, since it needs its own red fill, border
// and title colour.
QWidget* OrderDetailsPage::failureCard() {
    auto card = new Card;
    card->setObjectName(QStringLiteral("failureCard"));
    card->setFill(QColor::fromRgba(0xFFFFEBEEu));
    card->setBorder(QColor::fromRgba(0xFFEF9A9Au));
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(16, 12, 16, 12);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(card);
    icon->setPixmap(icons::pixmap(icons::Glyph::ErrorCircle, QColor::fromRgba(0xFFC62828u), 20));
    head->addWidget(icon);
    auto title = detailsLabel(QStringLiteral("Reason for Failure"), card, true);
    title->setStyleSheet(QStringLiteral("color: #C62828;"));
    head->addWidget(title, 1);
    c->addLayout(head);
    // Dereferenced without a test: showOrder() adds this card only when the reason exists and is
    // not empty. Any new caller has to keep to that.
    auto reason = detailsLabel(*order_->reasonForFailure, card, false, 1.0, true);
    reason->setStyleSheet(QStringLiteral("color: #B71C1C;"));
    c->addWidget(reason);
    return card;
}

// Relies on the same kind of test in showOrder() as the failure card, because the notes are
// dereferenced directly. The text can be selected with the mouse.
QWidget* OrderDetailsPage::notesCard() {
    Card* card = nullptr;
    auto c = detailsCard(card, QStringLiteral("notesCard"), QStringLiteral("Notes"), icons::Glyph::Feedback);
    c->addWidget(detailsLabel(*order_->notes, card, false, 1.0, true));
    return card;
}

}  // namespace app

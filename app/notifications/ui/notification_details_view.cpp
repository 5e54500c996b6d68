/*
 * Builds the details page of one notification: a bar with the mark button, then header, picture,
 * message, link and a card for each attached record. The page keeps the notification together with
 * isRead_ and marking_, and rebuild() clears the whole content and makes it again from them. Taps
 * on cards go through guarded lambdas to the open methods, which push another page or launch the
 * link. Marking is asynchronous: _markAsRead sets marking_ and sends the request, and the reply
 * either rebuilds the page or only restores the bar.
 */
#include "notifications/ui/notification_details_view.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "widgets/single_image.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "notifications/notification_service.h"
#include "notifications/notification_texts.h"
#include "stock_transfer/models/stock_transfer.h"
#include "theming/notification_icons.h"
#include "order/models/order_model.h"
#include "payments/models/payment_method.h"
#include "payments/models/payment_model.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/utils.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace app {

using namespace notificationtexts;

namespace notification_details_view_cpp {

const QColor kNdGreen(0x00, 0xAD, 0x30);
// Not only for the unread pill: the PAID pill and the recipient's arrow use it too, so a change
// here recolours all three.
const QColor kNdUnread(0x4C, 0xAF, 0x50);
const QColor kNdBlue(0x21, 0x96, 0xF3);
const QColor kNdGrey(0x75, 0x75, 0x75);

// fromRgba keeps the alpha byte of 0xAARRGGBB; the QColor constructor taking a QRgb would ignore
// it and make the colour opaque.
QColor argb(unsigned v) { return QColor::fromRgba(v); }

// A card that runs its action on a tap (none: not tappable).
class TapCard : public QFrame {
public:
    // An empty function, such as the nullptr of the business card, gives no hand cursor and makes
    // a mouse release do nothing.
    TapCard(std::function<void()> tap, QWidget* parent) : QFrame(parent), tap_(std::move(tap)) {
        if (tap_) setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("attachedCard"));
        setStyleSheet(QStringLiteral("TapCard, QFrame#%1{border:1px solid #E0E0E0;border-radius:12px;background:palette(base);}"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Letting go outside the card cancels the tap. Releases over plain child labels arrive
        // here as well, because Qt hands ignored mouse events on to the parent with the position
        // mapped.
        if (tap_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) tap_();
    }

private:
    std::function<void()> tap_;
};

QLabel* pill(const QString& text, const QColor& color, bool filled, QWidget* parent, const QPixmap& icon = {}) {
    auto l = new QLabel(parent);
    QFont f = l->font();
    f.setPointSizeF(8);
    f.setBold(true);
    l->setFont(f);
    if (!icon.isNull()) {
        l->setTextFormat(Qt::RichText);
    }
    l->setText(text);
    // Kept as "#AARRGGBB" so the colour can be read from the widget without parsing its style
    // sheet.
    l->setProperty("pillColor", color.name(QColor::HexArgb));
    // Filled means white text on the solid colour, as for UNREAD; otherwise the colour is used for
    // text and border over a 10% tint, as for the order and transfer status.
    if (filled)
        l->setStyleSheet(QStringLiteral("QLabel{background:%1;color:white;border-radius:8px;padding:2px 8px;}").arg(color.name()));
    else
        l->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border:1px solid %2;border-radius:8px;padding:2px 8px;}")
                             .arg(look::css(look::withAlpha(color, 0.1)), color.name()));
    // Fixed in both directions holds the pill to the size of its text; with the default policy a
    // layout could stretch it.
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

QWidget* pillWithIcon(const QString& text, const QPixmap& icon, const QColor& color, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setProperty("pillColor", color.name(QColor::HexArgb));
    // The box is a frame and has no text of its own, so the wording is kept as a property beside
    // the colour.
    box->setProperty("pillText", text);
    box->setStyleSheet(QStringLiteral("QFrame{background:%1;border:1px solid %2;border-radius:8px;}")
                           .arg(look::css(look::withAlpha(color, 0.1)), color.name()));
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    auto i = new QLabel(box);
    // QLabel derives from QFrame, so the box's QFrame rule reaches the labels inside it. Without a
    // rule of their own the icon and the text would each get a second border and tint.
    i->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    i->setPixmap(icon);
    row->addWidget(i);
    auto t = look::text(text, 8, 700, color, box);
    t->setStyleSheet(QStringLiteral("border:none;background:transparent;color:%1;").arg(color.name()));
    row->addWidget(t);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QPixmap typeIcon(TypeIcon icon, const QColor& c) {
    switch (icon) {
    case TypeIcon::tickedCircle: return icons::pixmap(icons::Glyph::SuccessCircle, c, 14);
    case TypeIcon::warning: return icons::pixmap(icons::Glyph::Warning, c, 14);
    case TypeIcon::info: return icons::pixmap(icons::Glyph::Info, c, 14);
    // The bell comes from another icon set, so it leaves the switch for the return below. With no
    // default label, the compiler can warn when a new TypeIcon is not handled.
    case TypeIcon::bell: break;
    }
    return notificationicons::pixmap(notificationicons::Kind::bell, c, 14);
}

QPixmap paymentIcon(PaymentIcon icon, const QColor& c) {
    switch (icon) {
    case PaymentIcon::tickedCircle: return icons::pixmap(icons::Glyph::SuccessCircle, c, 14);
    case PaymentIcon::pending: return icons::pixmap(icons::Glyph::Hourglass, c, 14);
    // Shares the return below, which also gives a result for a value outside the enum.
    case PaymentIcon::crossedCircle: break;
    }
    return icons::pixmap(icons::Glyph::ErrorCircle, c, 14);
}

// The card's header line: an icon tile, the label and, when tappable, an arrow.
QWidget* cardHeader(icons::Glyph glyph, const QColor& color, const QString& label, bool arrow, QWidget* parent,
                    QWidget* trailing = nullptr) {
    auto w = new QWidget(parent);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto tile = new QLabel(w);
    tile->setFixedSize(32, 32);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::pixmap(glyph, color, 18));
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:8px;border:none;").arg(look::css(look::withAlpha(color, 0.12))));
    row->addWidget(tile);
    auto l = look::text(label, 11, 700, QColor(), w);
    l->setStyleSheet(QStringLiteral("border:none;"));
    // The stretch gives the label the spare width, which pushes the trailing widget and the arrow
    // to the right edge.
    row->addWidget(l, 1);
    // Adding it to the row moves it under this header, whatever parent it was made with.
    if (trailing) row->addWidget(trailing);
    // The arrow is the caller's choice and is not tied to the tap: the product and transfer cards
    // open a page but pass false.
    if (arrow) row->addWidget(look::iconLabel(icons::Glyph::Chevron, kNdGrey, 16, w));
    return w;
}

QLabel* plain(const QString& text, int points, int weight, const QColor& color, QWidget* parent) {
    auto l = look::text(text, points, weight, color, parent);
    // Clears border and background so that a QFrame rule of an enclosing widget does not frame the
    // text. An invalid colour, as from QColor(), adds no colour rule.
    l->setStyleSheet(QStringLiteral("border:none;background:transparent;") +
                     (color.isValid() ? QStringLiteral("color:%1;").arg(color.name()) : QString()));
    return l;
}

QWidget* labelValue(const QString& label, QWidget* value, QWidget* parent) {
    auto w = new QWidget(parent);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(plain(label, 10, 400, kNdGrey, w));
    row->addStretch(1);
    // The value is made with the card as its parent; moving it here makes it live and die with
    // this row.
    value->setParent(w);
    row->addWidget(value);
    return w;
}

QLabel* footer(const QString& text, QWidget* parent) {
    auto l = plain(text, 9, 600, kNdGreen, parent);
    // The footers share one object name, so a lookup by name must start from the card in question.
    l->setObjectName(QStringLiteral("cardFooter"));
    return l;
}

// Only http(s) links become pictures; a path names nothing on this computer.
std::optional<QString> webPicture(const std::optional<QString>& link) {
    if (!link) return std::nullopt;
    const QUrl url(link->trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) return link->trimmed();
    return std::nullopt;
}

}  // namespace notification_details_view_cpp

using namespace notification_details_view_cpp;

// Builds the frame that stays for the life of the page; rebuild() fills in the parts that change.
// isRead_ is read from n_, because the parameter has been moved from, so n_ must be declared
// before it. A later mark changes isRead_ and not n_.isRead, so isRead_ is the one to ask.
NotificationDetailsView::NotificationDetailsView(NewNotification notification, QWidget* parent)
    : QWidget(parent), n_(std::move(notification)), isRead_(n_.isRead) {
    setObjectName(QStringLiteral("notificationDetailsView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An empty holder handed to the bar as its action. rebuildBar() swaps the contents of this
    // holder, so the BackBar itself stays as it is.
    barSlot_ = new QWidget(this);
    auto barRow = new QHBoxLayout(barSlot_);
    barRow->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Notification Details");
    bar.action = barSlot_;
    column->addWidget(new BackBar(bar, this));
    auto scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("detailsScroll"));
    // The body follows the width of the viewport, so long texts wrap; with the horizontal scroll
    // bar off, a wider body could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto body = new QWidget(scroll);
    content_ = new QVBoxLayout(body);
    content_->setContentsMargins(16, 16, 16, 20);
    content_->setSpacing(14);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Comes last because it needs both barSlot_ and content_.
    rebuild();
}

// Shows one of three states: nothing when read, the button when unread, and a spinner with
// "Marking..." while a request runs. A click gets back here through _markAsRead while the old
// button's clicked signal is still being delivered, so the way clearLayout disposes of widgets
// matters.
void NotificationDetailsView::rebuildBar() {
    auto* row = barSlot_->layout();
    widgets::clearLayout(row);
    // Reset before the early return, so that a read notification leaves null here and not a
    // pointer to the cleared button.
    markButton_ = nullptr;
    if (isRead_) return;
    markButton_ = new QPushButton(barSlot_);
    markButton_->setObjectName(QStringLiteral("markAsReadButton"));
    markButton_->setCursor(Qt::PointingHandCursor);
    markButton_->setFlat(true);
    // The button stays enabled while marking; a further click is dropped by the check at the top
    // of _markAsRead.
    markButton_->setText(marking_ ? QStringLiteral("Marking...") : QStringLiteral("Mark as Read"));
    markButton_->setIcon(icons::icon(icons::Glyph::Mail, kNdGreen, 18));
    markButton_->setStyleSheet(QStringLiteral("QPushButton{color:#00AD30;font-weight:600;border:none;padding:4px 8px;}"));
    if (marking_) row->addWidget(new CircularSpinner(14, 2, kNdGreen, barSlot_));
    QPointer<NotificationDetailsView> self(this);
    connect(markButton_, &QPushButton::clicked, this, [self] {
        if (self) self->_markAsRead();
    });
    row->addWidget(markButton_);
}

// Runs from the constructor and again after a successful mark. Both times it starts from a cleared
// column, so it must create everything the page shows, and changes made directly to a content
// widget are lost.
void NotificationDetailsView::rebuild() {
    rebuildBar();
    widgets::clearLayout(content_);
    // The widget that owns the column; it survives the clearing and becomes the parent of the new
    // parts.
    QWidget* body = content_->parentWidget();
    // Header block: pills, title, time.
    auto header = new QWidget(body);
    header->setObjectName(QStringLiteral("detailsHeader"));
    auto hl = new QVBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(8);
    auto pills = new QHBoxLayout;
    pills->setSpacing(6);
    if (!isRead_) {
        auto p = pill(QStringLiteral("UNREAD"), kNdUnread, true, header);
        p->setObjectName(QStringLiteral("unreadPill"));
        pills->addWidget(p);
    }
    // A notification without a type gets no pill at all, while an unknown type still gets the
    // bell.
    if (const auto type = typePill(n_.notificationType)) {
        const QColor c = argb(type->color);
        auto p = pillWithIcon(type->text, typeIcon(type->icon, c), c, header);
        p->setObjectName(QStringLiteral("typePill"));
        // Holds the enum's number, as the drawn pixmap cannot tell which icon it is: tickedCircle
        // is 0, warning 1, info 2 and bell 3.
        p->setProperty("typeIcon", int(type->icon));
        pills->addWidget(p);
    }
    // Takes the rest of the row; without it the fixed-size pills would be spread over the width.
    pills->addStretch(1);
    hl->addLayout(pills);
    auto title = look::text(n_.title, 16, 700, QColor(), header);
    title->setObjectName(QStringLiteral("detailsTitle"));
    title->setWordWrap(true);
    hl->addWidget(title);
    // The time goes in as milliseconds since the epoch, and the text is worked out only when the
    // page is rebuilt.
    auto time = look::text(DateService().getCoolTime(n_.createdAt.toMSecsSinceEpoch()), 10, 400, kNdGrey, header);
    time->setObjectName(QStringLiteral("detailsTime"));
    hl->addWidget(look::iconRow(icons::Glyph::Clock, kNdGrey, time, header));
    content_->addWidget(header);

    // Without a link from photoLink() no widget is made, so the column has no gap of 200 pixels.
    if (const auto photo = n_.photoLink()) {
        SingleImage::Options o;
        o.image = *photo;
        o.height = 200;
        o.fit = BoxFit::cover;
        o.cornerRadius = 12;
        auto picture = new SingleImage(o, body);
        picture->setObjectName(QStringLiteral("notificationPhoto"));
        content_->addWidget(picture);
    }

    auto messageCard = look::plainCard(body);
    messageCard->setObjectName(QStringLiteral("messageCard"));
    auto ml = new QVBoxLayout(messageCard);
    ml->setContentsMargins(14, 12, 14, 12);
    ml->addWidget(look::text(QStringLiteral("Message"), 11, 700, QColor(), messageCard));
    auto message = look::text(n_.message, 11, 400, QColor(), messageCard);
    message->setObjectName(QStringLiteral("detailsMessage"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ml->addWidget(message);
    content_->addWidget(messageCard);

    // The card appears for a non-empty link of whatever kind, but openLink() launches only what
    // webLink() returns. Another kind of link can be read here and does nothing on a tap.
    if (n_.link && !n_.link->isEmpty()) {
        // The QPointer turns null when the page is destroyed, so a late tap finds no page and ends
        // there. The other cards use the same guard.
        QPointer<NotificationDetailsView> self(this);
        auto linkCard = new TapCard([self] { if (self) self->openLink(); }, body);
        linkCard->setObjectName(QStringLiteral("linkCard"));
        // Replaces the sheet set by TapCard. Selecting by object name keeps the tint and border
        // off the labels inside.
        linkCard->setStyleSheet(QStringLiteral("QFrame#linkCard{background:%1;border:1px solid %2;border-radius:12px;}")
                                    .arg(look::css(look::withAlpha(kNdBlue, 0.08)), look::css(look::withAlpha(kNdBlue, 0.3))));
        auto row = new QHBoxLayout(linkCard);
        row->setContentsMargins(12, 10, 12, 10);
        auto icon = new QLabel(linkCard);
        icon->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
        icon->setPixmap(notificationicons::pixmap(notificationicons::Kind::link, kNdBlue, 18));
        row->addWidget(icon);
        auto text = plain(*n_.link, 10, 400, kNdBlue, linkCard);
        text->setObjectName(QStringLiteral("linkText"));
        text->setWordWrap(true);
        // Room for two lines plus 2 pixels: with a line spacing of 15 the limit is 32, and further
        // lines are cut off.
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
        row->addWidget(text, 1);
        content_->addWidget(linkCard);
    }

    // A null section means there are no attachments, and then the "Attached Items" heading is left
    // out too.
    if (QWidget* attached = buildAttachedItemsSection(body)) content_->addWidget(attached);
    // Keeps the parts at the top when they are shorter than the viewport.
    content_->addStretch(1);
}

QWidget* NotificationDetailsView::buildAttachedItemsSection(QWidget* parent) {
    if (!n_.hasAttachments()) return nullptr;
    auto section = new QWidget(parent);
    section->setObjectName(QStringLiteral("attachedItems"));
    auto l = new QVBoxLayout(section);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    l->addWidget(look::text(QStringLiteral("Attached Items"), 13, 700, QColor(), section));
    // The builders dereference their record without a check, so these tests are their
    // precondition. A notification can carry several records, and the cards then appear in this
    // order.
    if (n_.order) l->addWidget(_buildOrderCard(section));
    if (n_.product) l->addWidget(_buildProductCard(section));
    if (n_.payment) l->addWidget(_buildPaymentCard(section));
    if (n_.stockTransfer) l->addWidget(_buildStockTransferCard(section));
    if (n_.business) l->addWidget(_buildBusinessCard(section));
    return section;
}

QWidget* NotificationDetailsView::_buildOrderCard(QWidget* parent) {
    const OrderModel& o = *n_.order;
    // Whoever acts here now: the desk operator while one is logged in, else
    // the membership.
    MyApp* root = MyApp::of(parent);
    // Without a MyApp root both pointers stay null, and the permission is asked for with null in
    // both places.
    const EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    const PosSessionProvider* session = root ? root->holder<PosSessionProvider>() : nullptr;
    // Worked out when the card is built and kept for openOrder(), so a change of operator counts
    // from the next rebuild. The card is shown either way; only the tap depends on it.
    mayViewOrders_ = PermissionChecker::fromContext(session, entities).hasPermission(QStringLiteral("can_view_order_history"));
    QPointer<NotificationDetailsView> self(this);
    auto card = new TapCard([self] { if (self) self->openOrder(); }, parent);
    card->setObjectName(QStringLiteral("orderCard"));
    auto l = new QVBoxLayout(card);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(8);
    l->addWidget(cardHeader(icons::Glyph::Receipt, kNdGreen, QStringLiteral("Order"), true, card));
    auto numberRow = new QHBoxLayout;
    // Only a missing number becomes "N/A"; an empty one leaves just "Order #".
    auto number = plain(QStringLiteral("Order #") + (o.orderNumber ? *o.orderNumber : QStringLiteral("N/A")), 11, 600, QColor(), card);
    number->setObjectName(QStringLiteral("orderNumber"));
    numberRow->addWidget(number, 1);
    const QColor statusColor = argb(orderStatusColor(o.status));
    auto status = pill(orderStatusText(o.status), statusColor, false, card);
    status->setObjectName(QStringLiteral("orderStatus"));
    numberRow->addWidget(status);
    l->addLayout(numberRow);
    const Business* current = entities ? entities->getCurrentBusiness().get() : nullptr;
    // The notification's business goes before the current one, so an order from another business
    // is not labelled with the currency in use here. It counts only when neither the order nor its
    // own business has a code.
    const Business* fallback = n_.business ? n_.business.get() : current;
    auto amount = plain(amountText(orderCurrency(o, fallback), o.grandTotal), 11, 700, QColor(), card);
    amount->setObjectName(QStringLiteral("orderAmount"));
    l->addWidget(labelValue(QStringLiteral("Total Amount"), amount, card));
    // Comes from isPaid() and not from the status pill above, and has just two looks: green PAID
    // and orange UNPAID.
    const bool paid = o.isPaid();
    auto paidPill = pillWithIcon(paid ? QStringLiteral("PAID") : QStringLiteral("UNPAID"),
                                 paid ? icons::pixmap(icons::Glyph::SuccessCircle, kNdUnread, 14)
                                      : icons::pixmap(icons::Glyph::Hourglass, QColor(0xFF, 0x98, 0x00), 14),
                                 paid ? kNdUnread : QColor(0xFF, 0x98, 0x00), card);
    paidPill->setObjectName(QStringLiteral("orderPaid"));
    l->addWidget(labelValue(QStringLiteral("Payment Status"), paidPill, card));
    // An order without lines gives none, and the label is left out instead of reading "0 items".
    if (const auto items = itemCount(int(o.orderProducts.size()))) {
        auto count = plain(*items, 10, 400, kNdGrey, card);
        count->setObjectName(QStringLiteral("orderItems"));
        l->addWidget(count);
    }
    l->addWidget(footer(QStringLiteral("Tap to view order details"), card));
    return card;
}

QWidget* NotificationDetailsView::_buildProductCard(QWidget* parent) {
    const ProductModel& p = *n_.product;
    QPointer<NotificationDetailsView> self(this);
    auto card = new TapCard([self] { if (self) self->openProduct(); }, parent);
    card->setObjectName(QStringLiteral("productCard"));
    auto l = new QVBoxLayout(card);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(8);
    l->addWidget(cardHeader(icons::Glyph::ShoppingBag, QColor(0x9C, 0x27, 0xB0), QStringLiteral("Product"), false, card));
    std::optional<QString> photo;
    // The product's own photos go before the provided ones, and only the first entry of the chosen
    // list is looked at. If that entry is no web link the card has no picture, even when a later
    // entry would do.
    if (p.photos && !p.photos->isEmpty()) photo = p.photos->first();
    else if (p.providedPhotos && !p.providedPhotos->isEmpty()) photo = p.providedPhotos->first();
    if (const auto link = webPicture(photo)) {
        SingleImage::Options o;
        o.image = *link;
        o.height = 120;
        o.fit = BoxFit::cover;
        o.cornerRadius = 8;
        auto picture = new SingleImage(o, card);
        picture->setObjectName(QStringLiteral("productPhoto"));
        l->addWidget(picture);
    }
    auto name = plain(p.name, 11, 600, QColor(), card);
    name->setObjectName(QStringLiteral("productName"));
    l->addWidget(name);
    if (p.description && !p.description->isEmpty()) {
        auto d = plain(*p.description, 10, 400, kNdGrey, card);
        d->setWordWrap(true);
        // Three lines plus 2 pixels: a line spacing of 15 gives 47, and a longer description is
        // cut off there.
        d->setMaximumHeight(d->fontMetrics().lineSpacing() * 3 + 2);
        l->addWidget(d);
    }
    return card;
}

QWidget* NotificationDetailsView::_buildPaymentCard(QWidget* parent) {
    const PaymentModel& p = *n_.payment;
    QPointer<NotificationDetailsView> self(this);
    auto card = new TapCard([self] { if (self) self->openPayment(); }, parent);
    card->setObjectName(QStringLiteral("paymentCard"));
    auto l = new QVBoxLayout(card);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(6);
    l->addWidget(cardHeader(icons::Glyph::Card, kNdBlue, QStringLiteral("Payment"), true, card));
    MyApp* root = MyApp::of(parent);
    const EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    const Business* current = entities ? entities->getCurrentBusiness().get() : nullptr;
    // The code is looked for in the payment, then in the notification's business, or in the
    // current business when the notification has none.
    auto amount = plain(amountText(paymentCurrency(p, n_.business ? n_.business.get() : current), p.amount), 11, 700, QColor(), card);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    l->addWidget(labelValue(QStringLiteral("Amount"), amount, card));
    // The variable has the same name as the look namespace. look:: still finds the namespace,
    // since only namespaces and types count before the two colons.
    const PaymentStatusLook look = paymentStatus(p.status);
    const QColor c = argb(look.color);
    auto status = pillWithIcon(look.text, paymentIcon(look.icon, c), c, card);
    status->setObjectName(QStringLiteral("paymentStatus"));
    status->setProperty("statusIcon", int(look.icon));
    l->addWidget(labelValue(QStringLiteral("Status"), status, card));
    if (p.paymentMethod) {
        // A missing and an empty name both give "N/A". The dereference is reached only for a
        // non-empty name, so the optional holds a value there.
        const QString method = p.paymentMethod->name.value_or(QString()).isEmpty() ? QStringLiteral("N/A") : *p.paymentMethod->name;
        l->addWidget(labelValue(QStringLiteral("Payment Method"), plain(method, 10, 600, QColor(), card), card));
    }
    // This row and the ones after it are added only when there is something to show, so the card's
    // height differs from payment to payment.
    if (p.paymentReference && !p.paymentReference->isEmpty())
        l->addWidget(labelValue(QStringLiteral("Reference"), plain(*p.paymentReference, 10, 600, QColor(), card), card));
    if (p.createdAt)
        l->addWidget(labelValue(QStringLiteral("Date"),
                                plain(DateService().getCoolTime(p.createdAt->toMSecsSinceEpoch()), 10, 600, QColor(), card), card));
    if (p.payerName && !p.payerName->isEmpty())
        l->addWidget(labelValue(QStringLiteral("Payer"), plain(*p.payerName, 10, 600, QColor(), card), card));
    if (p.notes && !p.notes->isEmpty()) {
        // Notes get a heading line and a wrapped text below it, because a label and value on one
        // row leave no space for long text.
        l->addWidget(plain(QStringLiteral("Notes"), 10, 400, kNdGrey, card));
        auto notes = plain(*p.notes, 10, 400, QColor(), card);
        notes->setWordWrap(true);
        l->addWidget(notes);
    }
    l->addWidget(footer(QStringLiteral("Tap to view payment details"), card));
    return card;
}

QWidget* NotificationDetailsView::_buildStockTransferCard(QWidget* parent) {
    const StockTransfer& t = *n_.stockTransfer;
    QPointer<NotificationDetailsView> self(this);
    auto card = new TapCard([self] { if (self) self->openStockTransfer(); }, parent);
    card->setObjectName(QStringLiteral("stockTransferCard"));
    auto l = new QVBoxLayout(card);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(6);
    const QColor c = argb(transferStatusColor(t.status));
    // Made before the header because it is passed in as the trailing widget and ends up at its
    // right edge. The colour comes from the raw status and the text from statusLabel().
    auto status = pill(t.statusLabel(), c, false, card);
    status->setObjectName(QStringLiteral("transferStatus"));
    l->addWidget(cardHeader(icons::Glyph::Transfer, QColor(0x00, 0x96, 0x88), translation().stockTransfers(), false, card, status));
    if (t.referenceNumber) {
        auto ref = plain(QStringLiteral("#") + *t.referenceNumber, 11, 600, QColor(), card);
        ref->setObjectName(QStringLiteral("transferReference"));
        l->addWidget(ref);
    }
    // "Unknown" stands in for a missing name only; an empty name stays an empty label. The same
    // holds for the recipient below.
    auto sender = plain(t.senderName.value_or(QStringLiteral("Unknown")), 10, 400, QColor(), card);
    sender->setObjectName(QStringLiteral("transferSender"));
    l->addWidget(look::iconRow(icons::Glyph::ArrowUp, QColor(0xF4, 0x43, 0x36), sender, card));
    auto recipient = plain(t.recipientName.value_or(QStringLiteral("Unknown")), 10, 400, QColor(), card);
    recipient->setObjectName(QStringLiteral("transferRecipient"));
    l->addWidget(look::iconRow(icons::Glyph::ArrowDown, kNdUnread, recipient, card));
    // A missing product list counts as 0 and, like an empty one, adds no line.
    if (const auto products = productCount(t.stockTransferProducts ? int(t.stockTransferProducts->size()) : 0)) {
        auto count = plain(*products, 10, 400, kNdGrey, card);
        count->setObjectName(QStringLiteral("transferProducts"));
        l->addWidget(count);
    }
    l->addWidget(footer(QStringLiteral("Tap to view transfer details"), card));
    return card;
}

QWidget* NotificationDetailsView::_buildBusinessCard(QWidget* parent) {
    const Business& b = *n_.business;
    auto card = new TapCard(nullptr, parent);
    card->setObjectName(QStringLiteral("businessCard"));
    auto l = new QVBoxLayout(card);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(6);
    l->addWidget(cardHeader(icons::Glyph::Business, QColor(0xFF, 0x98, 0x00), QStringLiteral("Business"), false, card));
    auto row = new QHBoxLayout;
    std::optional<QString> picture;
    // The logo goes before the photo, and each before its provided counterpart. The loop walks
    // over pointers to the optionals, so only the chosen text is copied, and the break keeps the
    // first match from being overwritten.
    for (const auto* candidate : {&b.logo, &b.providedLogo, &b.photo, &b.providedPhoto})
        if (*candidate && !(*candidate)->isEmpty()) {
            picture = **candidate;
            break;
        }
    // The link is checked after the choice, so a logo that is no web link leaves the card without
    // a picture; the photo is not tried next.
    if (const auto link = webPicture(picture)) {
        SingleImage::Options o;
        o.image = *link;
        o.height = 48;
        o.width = 48;
        o.fit = BoxFit::cover;
        o.cornerRadius = 8;
        auto pic = new SingleImage(o, card);
        pic->setObjectName(QStringLiteral("businessPicture"));
        row->addWidget(pic);
    }
    auto texts = new QVBoxLayout;
    // The name label is made even when the name is missing, and is then empty, whereas address and
    // phone get no row.
    auto name = plain(b.name.value_or(QString()), 11, 600, QColor(), card);
    name->setObjectName(QStringLiteral("businessName"));
    texts->addWidget(name);
    if (b.address && !b.address->isEmpty())
        texts->addWidget(look::iconRow(icons::Glyph::MapPin, kNdGrey, plain(*b.address, 10, 400, kNdGrey, card), card));
    row->addLayout(texts, 1);
    l->addLayout(row);
    if (b.phoneNumber && !b.phoneNumber->isEmpty())
        l->addWidget(look::iconRow(icons::Glyph::Phone, kNdGrey, plain(*b.phoneNumber, 10, 400, QColor(), card), card));
    return card;
}

void NotificationDetailsView::openOrder() {
    if (!n_.order) return;
    // There are two reasons to stop, and they look different to the user: a missing permission
    // shows a toast, a missing id does nothing. When both apply, the toast is shown.
    if (!mayViewOrders_ || !n_.order->id) {
        if (!mayViewOrders_) CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to view order details"));
        return;
    }
    // The id travels as a string here, while openProduct() passes a number, so the key's value
    // type must match what each page reads.
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kOrderDetailsPage),
                                                      {{QStringLiteral("title"), QStringLiteral("Order")},
                                                       {QStringLiteral("orderId"), QString::number(*n_.order->id)}}));
}

void NotificationDetailsView::openProduct() {
    // Without an id there is nothing to look the product up by, and the tap ends silently.
    if (!n_.product || !n_.product->id) return;
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kProductDetailsView),
                                                      {{QStringLiteral("title"), QStringLiteral("Product")},
                                                       {QStringLiteral("productId"), qlonglong(*n_.product->id)}}));
}

void NotificationDetailsView::openPayment() {
    if (!n_.payment) return;
    // The whole payment goes along as JSON text, so unlike the order and product pages this one
    // opens even without an id.
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kPaymentDetailsPage),
                                                      {{QStringLiteral("title"), QStringLiteral("Payment")},
                                                       {QStringLiteral("json"), QString::fromStdString(n_.payment->toJson().dump())}}));
}

void NotificationDetailsView::openStockTransfer() {
    if (!n_.stockTransfer) return;
    // The JSON kept with the notification is passed on as it is. Without it the page still opens,
    // with an empty object.
    const QString json = n_.stockTransferJson ? QString::fromStdString(n_.stockTransferJson->dump()) : QStringLiteral("{}");
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kStockTransferDetailView),
                                                      {{QStringLiteral("title"), QStringLiteral("Stock Transfer")},
                                                       {QStringLiteral("json"), json}}));
}

void NotificationDetailsView::openLink() {
    // Only an http(s) link leaves the program.
    if (const auto link = n_.webLink()) Utils().launchWebLink(*link);
}

void NotificationDetailsView::_markAsRead() {
    // Drops the call when the notification is already read or a request is under way, so a double
    // click sends one request.
    if (isRead_ || marking_) return;
    // Set before the bar is redrawn, because rebuildBar() reads it to choose the spinner and the
    // "Marking..." text.
    marking_ = true;
    rebuildBar();
    QPointer<NotificationDetailsView> self(this);
    // With the page as context the service skips this callback once the page is gone, yet still
    // refreshes the unread count. The self check guards the page a second time.
    NotificationService::markAsSeen(n_.id, this, [self](const ApiResponse& r) {
        if (!self) return;
        // Cleared ahead of both outcomes, since each redraws the bar and would otherwise show
        // "Marking..." again on an unread notification.
        self->marking_ = false;
        if (r.succeeded()) {
            self->isRead_ = true;
            // A full rebuild, because the UNREAD pill in the header has to go as well as the
            // button.
            self->rebuild();
            CommunicationServices::showSuccessToast(translation().success());
            return;
        }
        // isRead_ is still false here, so the plain button comes back and the user can try again.
        self->rebuildBar();
        CommunicationServices::showErrorToast(r.messageToShow(translation().errorUpdatingNotificationStatus()));
    });
}

}  // namespace app

/*
 * Builds the whole verdict page in its constructor from the type, order and message it is given,
 * then starts the disc animation and plays a sound. The static helpers turn those inputs into text
 * and need no page. A valid verdict that carries an order also gets the order parts and a details
 * button; both depend on the same condition, because buildOrderParts reads order_ without testing
 * it. The buttons leave through NavigationService: two of them pop the page, and the details
 * button pushes another on top.
 */
#include "kitchen_scan_result_page.h"

#include "business_user/business_user.h"
#include "dashboard/ui/dashboard_kit.h"
#include "widgets/single_image.h"
#include "order/models/order_product.h"
#include "order/models/order_user.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/prefs_service.h"
#include "users/user_model.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"
#include "widgets/verdict_page_kit.h"

#include <nlohmann/json.hpp>

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace app {
namespace kitchen_scan_result_impl {

// The name serves both as object name and as style selector, so the fill applies to the box and
// not to the labels in it. It must therefore be a plain identifier: oldOrderWarning gives
// #oldOrderWarning{...}.
QFrame* badge(const QString& text, const QColor& fill, icons::Glyph glyph, QWidget* parent, const char* name) {
    auto box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(QStringLiteral("#%1{background:%2;border-radius:8px;}").arg(box->objectName(), fill.name()));
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(12, 6, 12, 6);
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(glyph, Qt::white, 18));
    row->addWidget(icon);
    auto l = verdict_page::text(text, box, 10, true);
    l->setObjectName(QStringLiteral("badgeText"));
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    l->setFont(f);
    row->addWidget(l);
    return box;
}

}  // namespace kitchen_scan_result_impl

using namespace kitchen_scan_result_impl;

// Gives the text stored in the page's resultType property. The switch has no default, so a
// compiler can warn when a new enumerator is left out; the empty return after it serves values
// outside the enum.
QString KitchenScanResultPage::typeText(KitchenScanResultType t) {
    switch (t) {
    case KitchenScanResultType::orderValid: return QStringLiteral("KitchenScanResultType.orderValid");
    case KitchenScanResultType::orderInvalid: return QStringLiteral("KitchenScanResultType.orderInvalid");
    case KitchenScanResultType::error: return QStringLiteral("KitchenScanResultType.error");
    }
    return {};
}

QString KitchenScanResultPage::titleOf(KitchenScanResultType t) {
    switch (t) {
    case KitchenScanResultType::orderValid: return QStringLiteral("Order Verified");
    case KitchenScanResultType::orderInvalid: return QStringLiteral("Invalid Order");
    case KitchenScanResultType::error: return QStringLiteral("Error");
    }
    return {};
}

QString KitchenScanResultPage::messageOf(KitchenScanResultType t, const std::optional<OrderModel>& order,
                                         const std::optional<QString>& message) {
    // A given message wins for every type, even when it is empty; the defaults below apply only
    // when there is none.
    if (message) return *message;
    switch (t) {
    case KitchenScanResultType::orderValid:
        // Order number A17 gives "Order #A17 is valid". If the order or its number is missing, the
        // number is left blank.
        return QStringLiteral("Order #") + (order && order->orderNumber ? *order->orderNumber : QString()) +
               QStringLiteral(" is valid");
    case KitchenScanResultType::orderInvalid: return QStringLiteral("This order could not be verified");
    case KitchenScanResultType::error: return QStringLiteral("Something went wrong. Please try again.");
    }
    return {};
}

// Zero and negative ages give an empty text, which buildOrderParts takes as the sign to leave the
// badge out. One day has its own branch for the singular.
QString KitchenScanResultPage::oldOrderText(int daysAgo) {
    if (daysAgo < 1) return {};
    if (daysAgo == 1) return QStringLiteral("OLD ORDER - 1 DAY AGO");
    return QStringLiteral("OLD ORDER - ") + QString::number(daysAgo) + QStringLiteral(" DAYS AGO");
}

// A line without a quantity counts as one item and shows x1, while a stored 0 is shown as x0.
QString KitchenScanResultPage::quantityTag(const std::optional<int64_t>& quantity) {
    return QStringLiteral("x") + QString::number(quantity.value_or(1));
}

// A preference that was never stored counts as on, so only an explicit false silences the page.
bool KitchenScanResultPage::soundOn() { return PrefsService::getBool(QStringLiteral("play_scan_sound")).value_or(true); }

// The parameters are moved into the members, so the body has to read type_, order_ and message_;
// order and message are spent by then. The animation is created here too, because the disc needs
// it before it is configured.
KitchenScanResultPage::KitchenScanResultPage(KitchenScanResultType resultType, std::optional<OrderModel> order,
                                             std::optional<QString> message, std::function<void()> onScanAgain,
                                             QWidget* parent)
    : QWidget(parent), type_(resultType), order_(std::move(order)), message_(std::move(message)),
      onScanAgain_(std::move(onScanAgain)), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("kitchenScanResultPage"));
    setProperty("resultType", typeText(type_));
    // Invalid and error share the red colours, the cross and the error sound; only their texts
    // tell them apart.
    const bool ok = type_ == KitchenScanResultType::orderValid;
    const QColor dark = ok ? QColor(0x1B, 0x5E, 0x20) : QColor(0xB7, 0x1C, 0x1C);
    const verdict_page::Frame frame = verdict_page::build(this, ok ? QColor(0x43, 0xA0, 0x47) : QColor(0xE5, 0x39, 0x35), dark, [this] { goToDashboard(); });
    QVBoxLayout* column = frame.column;
    QWidget* middle = frame.middle;
    QVBoxLayout* mid = frame.mid;
    disc_ = verdict_page::disc(middle, animation_, icons::pixmap(ok ? icons::Glyph::Check : icons::Glyph::Close, dark, 32), 56,
                               28);
    mid->addWidget(disc_, 0, Qt::AlignHCenter);
    mid->addWidget(verdict_page::text(titleOf(type_), middle, 22, true, 1.0, "resultTitle"));
    mid->addWidget(verdict_page::text(messageOf(type_, order_, message_), middle, 0, false, 0.9, "resultMessage"));
    // The type alone is not enough: a valid verdict may arrive without an order, and then only
    // title and message are shown.
    if (ok && order_) mid->addWidget(buildOrderParts(middle));
    verdict_page::finish(frame);

    // Takes the slot as a member function pointer and captures it by value, since the click comes
    // long after this helper has gone out of scope. The buttons appear in the order of the calls
    // below.
    auto button = [this, column](const char* name, const QString& text, icons::Glyph glyph, const QString& style,
                                 const QColor& iconColour, void (KitchenScanResultPage::*action)()) {
        verdict_page::button(this, column, name, text, icons::icon(glyph, iconColour, 20), style, 44, [this, action] { (this->*action)(); });
    };
    // The same condition as for the order parts, so the details button is never offered without an
    // order behind it.
    if (ok && order_)
        button("viewOrderDetails", QStringLiteral("View Order Details"), icons::Glyph::Eye,
               QStringLiteral("QPushButton{background:white;color:%1;border:none;border-radius:8px;font-weight:600;}").arg(dark.name()),
               dark, &KitchenScanResultPage::navigateToDetails);
    button("scanAnother", QStringLiteral("Scan Another"), icons::Glyph::QrScanner,
           QStringLiteral("QPushButton{background:rgba(255,255,255,0.25);color:white;border:none;border-radius:8px;font-weight:600;}"),
           Qt::white, &KitchenScanResultPage::scanAnother);
    button("backToDashboard", QStringLiteral("Back to Dashboard"), icons::Glyph::Business,
           QStringLiteral("QPushButton{background:transparent;color:white;border:none;}"), Qt::white,
           &KitchenScanResultPage::goToDashboard);

    // Runs from 0 to 1 in 600 ms. The elastic curve swings past 1 before it settles, so whatever
    // follows the value must cope with numbers slightly above the end value.
    animation_->setDuration(600);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::OutElastic);
    animation_->start();
    // The preference is read when the page is built; changing it later affects the next verdict.
    if (soundOn()) {
        if (ok)
            MusicController::playSuccess();
        else
            MusicController::playError();
    }
}

KitchenScanResultPage::~KitchenScanResultPage() = default;

bool KitchenScanResultPage::animationRunning() const { return animation_->state() == QAbstractAnimation::Running; }
int KitchenScanResultPage::animationDuration() const { return animation_->duration(); }

// Requires order_ to be set; the constructor checks that before calling. Stacks the age badge, the
// payment badge, the customer card and the items in one box, which belongs to the given parent.
QWidget* KitchenScanResultPage::buildOrderParts(QWidget* parent) {
    using namespace dashboard_colors;
    auto box = new QWidget(parent);
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString old = oldOrderText(order_->getDaysAgo());
    if (!old.isEmpty()) column->addWidget(badge(old, orange(), icons::Glyph::Warning, box, "oldOrderWarning"), 0, Qt::AlignHCenter);
    // Unlike the age badge this one is always present. Both variants carry the same object name,
    // so look at the text to tell paid from unpaid.
    column->addWidget(order_->isPaid() ? badge(QStringLiteral("PAID"), QColor(0x2E, 0x7D, 0x32), icons::Glyph::SuccessCircle, box, "paymentBadge")
                                       : badge(QStringLiteral("UNPAID"), orange(), icons::Glyph::Warning, box, "paymentBadge"),
                      0, Qt::AlignHCenter);

    // Who ordered it.
    const bool walkIn = order_->isWalkIn();
    // May be null. Name, phone and picture then stay empty unless the walk-in rule below fills in
    // the name.
    const OrderUser* first = order_->primaryCustomer();
    QString name, phone, picture;
    // A linked user account is preferred, and each link is tested before the next is followed.
    // Without one, the contact details typed on the order are used, which have no picture.
    if (first && first->businessUser && first->businessUser->user) {
        name = first->businessUser->user->name;
        phone = first->businessUser->user->phoneNumber.value_or(QString());
        picture = first->businessUser->user->profileImage.value_or(QString());
    } else if (first) {
        name = first->contactName.value_or(QStringLiteral("Walk-in Customer"));
        phone = first->contactPhoneNumber.value_or(QString());
    }
    // The walk-in flag overrides any name found above; the picture and phone are held back by the
    // tests of walkIn further down.
    if (walkIn) name = QStringLiteral("Walk-in Customer");
    auto card = new QFrame(box);
    card->setObjectName(QStringLiteral("customerCard"));
    card->setStyleSheet(QStringLiteral("#customerCard{background:rgba(255,255,255,0.15);border-radius:12px;}"));
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    // A customer without a picture gets the person icon and a walk-in the group icon, so the row
    // always starts with an image.
    if (!walkIn && !picture.isEmpty()) {
        SingleImage::Options o;
        o.image = picture;
        o.width = 40;
        o.height = 40;
        // Half of the 40 pixel side, which turns the square picture into a circle.
        o.cornerRadius = 20;
        row->addWidget(new SingleImage(o, card));
    } else {
        auto icon = new QLabel(card);
        icon->setObjectName(walkIn ? QStringLiteral("walkInIcon") : QStringLiteral("personIcon"));
        icon->setPixmap(icons::pixmap(walkIn ? icons::Glyph::People : icons::Glyph::Person, Qt::white, 28));
        row->addWidget(icon);
    }
    auto texts = new QVBoxLayout;
    auto nameLabel = verdict_page::text(name, card, 0, true, 1.0, "customerName");
    nameLabel->setAlignment(Qt::AlignLeft);
    texts->addWidget(nameLabel);
    if (!walkIn && !phone.isEmpty()) {
        auto phoneLabel = verdict_page::text(phone, card, 9, false, 0.85, "customerPhone");
        phoneLabel->setAlignment(Qt::AlignLeft);
        texts->addWidget(phoneLabel);
    }
    // The stretch gives the texts all spare width and so pushes the tag to the right edge of the
    // card.
    row->addLayout(texts, 1);
    auto tag = verdict_page::text(walkIn ? QStringLiteral("WALK-IN") : QStringLiteral("CUSTOMER"), card, 8, true, 1.0, "customerTag");
    row->addWidget(tag);
    column->addWidget(card);

    // What to hand over.
    auto items = new QFrame(box);
    items->setObjectName(QStringLiteral("orderItems"));
    items->setStyleSheet(QStringLiteral("#orderItems{background:rgba(255,255,255,0.15);border-radius:12px;}"));
    auto list = new QVBoxLayout(items);
    // An empty order gets a line saying so, in place of the caption and an empty grid.
    if (order_->orderProducts.isEmpty()) {
        list->addWidget(verdict_page::text(QStringLiteral("No products in this order"), items, 0, false, 1.0, "noProducts"));
    } else {
        auto caption = verdict_page::text(QStringLiteral("ORDER ITEMS"), items, 9, true, 1.0, "orderItemsCaption");
        QFont f = caption->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        caption->setFont(f);
        list->addWidget(caption);
        auto grid = new QWidget(items);
        grid->setObjectName(QStringLiteral("orderProductGrid"));
        auto flow = new FlowLayout(grid, 16);
        for (const OrderProduct& line : order_->orderProducts) {
            auto tile = new QWidget(grid);
            tile->setObjectName(QStringLiteral("orderProductTile"));
            tile->setFixedWidth(90);
            auto t = new QVBoxLayout(tile);
            t->setContentsMargins(0, 0, 0, 0);
            QString photo;
            // The product is loose JSON, so each test protects the next step; get<std::string>()
            // would throw on anything but a string. Only the first photo is used:
            // ["a.jpg","b.jpg"] gives a.jpg, while an empty list or [null] leaves photo empty and
            // the icon is drawn.
            if (line.product && line.product->is_object() && line.product->contains("photos") &&
                (*line.product)["photos"].is_array() && !(*line.product)["photos"].empty() &&
                (*line.product)["photos"][0].is_string())
                photo = QString::fromStdString((*line.product)["photos"][0].get<std::string>());
            // Has no layout on purpose of its children: picture and quantity tag are placed by
            // coordinates, which lets the tag overlap the picture.
            auto circle = new QWidget(tile);
            circle->setFixedSize(70, 70);
            if (!photo.isEmpty()) {
                SingleImage::Options o;
                o.image = photo;
                o.width = 70;
                o.height = 70;
                o.cornerRadius = 35;
                (new SingleImage(o, circle))->move(0, 0);
            } else {
                auto icon = new QLabel(circle);
                icon->setObjectName(QStringLiteral("restaurantIcon"));
                icon->setFixedSize(70, 70);
                icon->setAlignment(Qt::AlignCenter);
                icon->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.25);border-radius:35px;"));
                icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, Qt::white, 30));
            }
            // Created after the picture, so it is stacked above it.
            auto qty = new QLabel(quantityTag(line.quantity), circle);
            qty->setObjectName(QStringLiteral("quantityTag"));
            qty->setStyleSheet(QStringLiteral("background:#E53935;color:white;border-radius:8px;padding:1px 5px;font-weight:600;"));
            // The label must take its final size before its width is used to align it with the
            // right edge: a tag 24 wides lands at x = 70 - 24 = 46.
            qty->adjustSize();
            qty->move(70 - qty->width(), 0);
            t->addWidget(circle, 0, Qt::AlignHCenter);
            // A missing name and an empty one both fall back to the word Product.
            const QString productName = line.productName().value_or(QString());
            auto nameText = verdict_page::text(productName.isEmpty() ? QStringLiteral("Product") : productName, tile, 9, false, 1.0,
                                      "productName");
            // Limits the name to two lines so that long names do not stretch the tile: a line
            // spacing of 15 gives 15 * 2 + 2 = 32 pixels.
            nameText->setMaximumHeight(nameText->fontMetrics().lineSpacing() * 2 + 2);
            t->addWidget(nameText);
            flow->addWidget(tile);
        }
        list->addWidget(grid);
    }
    column->addWidget(items);
    return box;
}

// The callback is copied to a local first because pop may destroy this page, and no member may be
// touched after it. Popping before the call also means that the scanner opens over the dashboard
// and not over an old verdict. With an empty callback the page just closes.
void KitchenScanResultPage::scanAnother() {
    auto again = onScanAgain_;
    NavigationService::pop(this);
    if (again) again();
}

void KitchenScanResultPage::goToDashboard() { NavigationService::pop(this); }

void KitchenScanResultPage::navigateToDetails() {
    // An order without an id cannot be looked up, so the button then does nothing.
    if (!order_ || !order_->id) return;
    // Pushed on top without popping, so the verdict stays underneath. The id travels as text: 42
    // becomes "42".
    NavigationService::push(this, PageFactory::create(pages::kOrderDetailsPage,
                                                      {{"orderId", QString::number(*order_->id)}, {"title", QStringLiteral("Order Details")}}));
}

}  // namespace app

/*
 * Draws one payment as a clickable row: a kind tile, then title and detail lines, then amount and
 * chips. PaymentDisplay decides kinds, tones and texts, and the code here only turns them into
 * colours, icons and labels. The payment's kind colours the tile and the amount, while its status
 * normally colours the chip. The row is built once in the constructor from its own copy of the
 * payment and does not follow later changes. A click sends that copy as JSON to the details page.
 */
#include "payments/ui/shared/single_payment_history_item.h"
#include "business/entity_management.h"
#include "auth/ui/shared/auth_ui.h"

#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

namespace {
// The open business, whose currency labels a payment that carries none.
std::shared_ptr<const Business> paymentsBusiness(const QWidget* context) {
    // Null when no entity management is found for the widget, so callers must cope with having no
    // business.
    EntityManagement* e = entitiesOf(context);
    return e ? e->getCurrentBusiness() : nullptr;
}
}  // namespace

// Gives each tone a medium, a pale and a dark shade. Below, the medium one tints chips, the pale
// one fills the tile, and the dark one draws text and icons.
PaymentToneColors PaymentToneColors::of(PaymentDisplay::Tone tone) {
    using T = PaymentDisplay::Tone;
    switch (tone) {
    case T::blue: return {QColor(0x21, 0x96, 0xF3), QColor(0xE3, 0xF2, 0xFD), QColor(0x0D, 0x47, 0xA1)};
    case T::red: return {QColor(0xF4, 0x43, 0x36), QColor(0xFF, 0xEB, 0xEE), QColor(0xB7, 0x1C, 0x1C)};
    case T::green: return {QColor(0x4C, 0xAF, 0x50), QColor(0xE8, 0xF5, 0xE9), QColor(0x1B, 0x5E, 0x20)};
    case T::orange: return {QColor(0xFF, 0x98, 0x00), QColor(0xFF, 0xF3, 0xE0), QColor(0xE6, 0x51, 0x00)};
    case T::purple: return {QColor(0x9C, 0x27, 0xB0), QColor(0xF3, 0xE5, 0xF5), QColor(0x4A, 0x14, 0x8C)};
    // Grey leaves the switch and shares the final return with any value outside the enum, so a
    // result is always returned.
    case T::grey: break;
    }
    return {QColor(0x9E, 0x9E, 0x9E), QColor(0xF5, 0xF5, 0xF5), QColor(0x42, 0x42, 0x42)};
}

namespace {

// Green's base colour at 0.10 becomes "rgba(76,175,80,0.1)", text that can go straight into a
// style sheet.
QString rgba(const QColor& c, double a) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(a); }

// A pill with an icon and its text; the text label carries `name`.
QWidget* paymentChip(const QString& text, icons::Glyph glyph, const PaymentToneColors& c, const QString& name, QWidget* parent) {
    auto chip = new QFrame(parent);
    // For the name "paymentChip" the frame is called "paymentChipFrame" and the text label
    // "paymentChip". The separate name lets the style rule below hit the frame alone; QLabel is
    // itself a QFrame, so a rule by type would also draw borders around the icon and the text.
    chip->setObjectName(name + QStringLiteral("Frame"));
    chip->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 9px; }")
                            .arg(chip->objectName(), rgba(c.base, 0.10), rgba(c.base, 0.35)));
    auto h = new QHBoxLayout(chip);
    h->setContentsMargins(6, 1, 8, 1);
    h->setSpacing(3);
    auto icon = new QLabel(chip);
    icon->setPixmap(icons::pixmap(glyph, c.dark, 12));
    h->addWidget(icon);
    auto label = new QLabel(text, chip);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: 600;").arg(c.dark.name()));
    h->addWidget(label);
    return chip;
}

// Plain payments, and any value not listed, get the card icon.
icons::Glyph kindGlyph(PaymentDisplay::Kind k) {
    switch (k) {
    case PaymentDisplay::Kind::orderPayment: return icons::Glyph::Cart;
    case PaymentDisplay::Kind::deduction: return icons::Glyph::Minus;
    case PaymentDisplay::Kind::deposit: return icons::Glyph::Plus;
    case PaymentDisplay::Kind::plain: break;
    }
    return icons::Glyph::Card;
}

// Returns the text label so the caller can name it, and hands the layout back through `row`. The
// caller must add that layout to its column before the next call, which overwrites the pointer.
// Icon and label get their parent here because the row is not in any layout yet.
QLabel* smallLine(const QString& text, icons::Glyph glyph, QWidget* parent, QHBoxLayout*& row) {
    row = new QHBoxLayout;
    row->setSpacing(4);
    auto icon = new QLabel(parent);
    icon->setPixmap(icons::pixmap(glyph, QColor(0x75, 0x75, 0x75), 14));
    row->addWidget(icon);
    auto l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
    row->addWidget(l, 1);
    return l;
}

}  // namespace

SinglePaymentHistoryItem::SinglePaymentHistoryItem(PaymentModel payment, QWidget* parent, PaymentDisplay::AmountForm form)
    : QFrame(parent), payment_(std::move(payment)), form_(form) {
    setObjectName(QStringLiteral("paymentHistoryItem"));
    setCursor(Qt::PointingHandCursor);
    // Reads from the member on purpose: the `payment` argument was moved from in the initialiser
    // list and must not be used any more.
    const PaymentModel& p = payment_;
    const auto kind = PaymentDisplay::rowKind(p);
    const auto kindColors = PaymentToneColors::of(PaymentDisplay::kindTone(kind));
    auto h = new QHBoxLayout(this);
    h->setContentsMargins(16, 10, 16, 10);
    h->setSpacing(12);
    auto tile = new QLabel(this);
    tile->setObjectName(QStringLiteral("paymentKindTile"));
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::pixmap(kindGlyph(kind), kindColors.dark, 22));
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(kindColors.faint.name()));
    h->addWidget(tile, 0, Qt::AlignTop);

    auto middle = new QVBoxLayout;
    middle->setSpacing(3);
    // The 1 limits the title to a single line, so a long one is shortened and the row keeps its
    // height.
    auto title = new ElidedLabel(PaymentDisplay::title(p), 1, this);
    title->setObjectName(QStringLiteral("paymentTitle"));
    QFont tf = title->font();
    tf.setWeight(QFont::DemiBold);
    title->setFont(tf);
    middle->addWidget(title);
    QHBoxLayout* row = nullptr;
    const auto counterpart = PaymentDisplay::counterpartKind(p);
    // A payment without a counterpart gets no line at all, not an empty one. A reference is marked
    // with a document icon, every other counterpart with a person.
    if (counterpart != PaymentDisplay::Counterpart::none) {
        const icons::Glyph g = counterpart == PaymentDisplay::Counterpart::reference ? icons::Glyph::Document : icons::Glyph::Person;
        smallLine(PaymentDisplay::counterpartText(p), g, this, row)->setObjectName(QStringLiteral("paymentCounterpart"));
        middle->addLayout(row);
    }
    // Two cases differ here: without a payment method the line is left out, while a method that
    // has no name is shown as "Unknown".
    if (p.paymentMethod) {
        smallLine(p.paymentMethod->name.value_or(QStringLiteral("Unknown")), icons::Glyph::Payments, this, row)
            ->setObjectName(QStringLiteral("paymentMethodName"));
        middle->addLayout(row);
    }
    // The time is passed on in milliseconds since the epoch. A payment without a creation date
    // still gets its line, reading "Unknown Date".
    const QString when = p.createdAt ? DateService().getCoolTime(p.createdAt->toMSecsSinceEpoch()) : QStringLiteral("Unknown Date");
    smallLine(when, icons::Glyph::Clock, this, row)->setObjectName(QStringLiteral("paymentWhen"));
    middle->addLayout(row);
    h->addLayout(middle, 1);

    auto right = new QVBoxLayout;
    right->setSpacing(4);
    // amountText reads payment_ and form_, both set in the initialiser list, so it can be called
    // this early.
    auto amount = new QLabel(amountText(), this);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kindColors.dark.name()));
    right->addWidget(amount, 0, Qt::AlignRight);
    // A deduction shows the red "DEDUCTION" chip in place of its status, so a pending and a failed
    // deduction look alike in this spot. Every other kind shows its status text.
    if (kind == PaymentDisplay::Kind::deduction) {
        right->addWidget(paymentChip(QStringLiteral("DEDUCTION"), icons::Glyph::Minus, PaymentToneColors::of(PaymentDisplay::Tone::red),
                                     QStringLiteral("paymentChip"), this),
                         0, Qt::AlignRight);
    } else {
        // The status tone picks both colour and icon. Green, orange and red have icons of their
        // own, and the remaining tones, such as grey or blue, get the help icon.
        const auto tone = PaymentDisplay::rowStatusTone(p);
        const icons::Glyph glyph = tone == PaymentDisplay::Tone::green    ? icons::Glyph::SuccessCircle
                                   : tone == PaymentDisplay::Tone::orange ? icons::Glyph::Clock
                                   : tone == PaymentDisplay::Tone::red    ? icons::Glyph::ErrorOutline
                                                                          : icons::Glyph::Help;
        right->addWidget(paymentChip(PaymentDisplay::rowStatusText(p), glyph, PaymentToneColors::of(tone),
                                     QStringLiteral("paymentChip"), this),
                         0, Qt::AlignRight);
    }
    // Comes in addition to the chip above, so a deduction paid from the business wallet carries
    // both.
    if (p.isEntityWalletPayment)
        right->addWidget(paymentChip(QStringLiteral("BUSINESS WALLET"), icons::Glyph::Wallet, PaymentToneColors::of(PaymentDisplay::Tone::purple),
                                     QStringLiteral("paymentWalletTag"), this),
                         0, Qt::AlignRight);
    // Takes up the spare height, which keeps the amount and chips at the top when the middle
    // column is taller.
    right->addStretch(1);
    h->addLayout(right);
}

// Worked out at each call with the business open at that time, whereas the label in the row keeps
// the text it was built with.
QString SinglePaymentHistoryItem::amountText() const {
    return PaymentDisplay::signedAmount(payment_, paymentsBusiness(this).get(), form_);
}

void SinglePaymentHistoryItem::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even when the pointer has moved away.
    // Checking the position lets a user cancel by dragging off: on a row 300 pixels wide, a
    // release at x = 320 opens nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->pos())) return;
    // The payment goes as text under "json", the key the registered page function parses back into
    // a PaymentModel. No "paymentId" is sent, so an id reaches the page only inside that JSON.
    NavigationService::push(this, PageFactory::create(pages::kPaymentDetailsPage,
                                                      {{"title", QStringLiteral("Payment Details")},
                                                       {"json", QString::fromStdString(payment_.toJson().dump())}}));
}

}  // namespace app

/*
 * Builds the card entry form: a drawn card on top, with number, expiry and CVV fields under it.
 * Each user edit is reformatted in place, may move the focus onward, and ends in one pass that
 * validates all three fields, updates their error lines and ticks, redraws the picture and reports
 * the data to the owner's callback. The form pushes brand, texts and CVV length to the picture,
 * and the focus of the CVV field decides which side it shows. The expiry check takes its time from
 * a clock shared by all forms.
 */
#include "bank_cards/widgets/card_input_form.h"

#include "theming/app_theme.h"
#include "theming/icons.h"

#include <QEvent>
#include <QFrame>

#include <cmath>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace app {

namespace {

// Shared by the whole process, so setting it affects forms that exist already as well as new ones.
// While it is empty, the system time is used.
std::function<QDateTime()> cardFormClock;

QDateTime cardFormNow() { return cardFormClock ? cardFormClock() : QDateTime::currentDateTime(); }

const QString kBullet4 = QStringLiteral("\u2022\u2022\u2022\u2022");

QLabel* cardFieldLabel(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    return l;
}

// Plain pointers to one field's parts. The box owns the rest through Qt's parent chain, so nothing
// here is to be deleted by hand.
struct CardField {
    QWidget* box;
    QLineEdit* edit;
    QLabel* error;
    QLabel* ok;
};

// The tick inside the frame and the error line below it start hidden. The error label's object
// name is the edit's name plus Error, for example cardCvvFieldError, so renaming a field renames
// both.
CardField cardField(const QString& label, const QString& hint, icons::Glyph glyph, const QString& name, QWidget* parent) {
    CardField f;
    f.box = new QWidget(parent);
    auto v = new QVBoxLayout(f.box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(cardFieldLabel(label, f.box));
    auto frame = new QFrame(f.box);
    frame->setObjectName(QStringLiteral("cardFieldFrame"));
    frame->setStyleSheet(QStringLiteral("#cardFieldFrame { border: 1px solid #C8C8C8; border-radius: 8px; background: white; }"));
    auto h = new QHBoxLayout(frame);
    h->setContentsMargins(10, 4, 10, 4);
    auto icon = new QLabel(frame);
    icon->setPixmap(icons::pixmap(glyph, QColor(0x75, 0x75, 0x75), 20));
    h->addWidget(icon);
    f.edit = new QLineEdit(frame);
    f.edit->setObjectName(name);
    f.edit->setPlaceholderText(hint);
    f.edit->setFrame(false);
    // This is a hint for on-screen keyboards only. A hardware keyboard can still type letters, so
    // the edit handlers run the text through CardValidation.
    f.edit->setInputMethodHints(Qt::ImhDigitsOnly);
    f.edit->setMinimumHeight(32);
    h->addWidget(f.edit, 1);
    f.ok = new QLabel(frame);
    f.ok->setPixmap(icons::pixmap(icons::Glyph::SuccessCircle, AppTheme::brandGreen(), 18));
    f.ok->setVisible(false);
    h->addWidget(f.ok);
    v->addWidget(frame);
    f.error = new QLabel(f.box);
    f.error->setObjectName(name + QStringLiteral("Error"));
    f.error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    f.error->setVisible(false);
    v->addWidget(f.error);
    return f;
}

// Rebuilds a field from its digits with the caret at the end.
void putFormatted(QLineEdit* edit, const QString& formatted) {
    // Returning early leaves the caret where the user is typing; without it, an edit in the middle
    // of a correct text would throw the caret to the end. The handlers listen to textEdited, which
    // setText does not emit, so the rewrite does not call them again; the blocker silences
    // textChanged too.
    if (edit->text() == formatted) return;
    const QSignalBlocker block(edit);
    edit->setText(formatted);
    edit->setCursorPosition(formatted.size());
}

}  // namespace

// ---------------------------------------------------------------- picture

CardPicture::CardPicture(QWidget* parent) : QWidget(parent), flip_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("cardPicture"));
    flip_->setDuration(400);
    flip_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(flip_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        turn_ = v.toDouble();
        update();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(200);
}

// The CVV arrives as a length only, so its digits never reach the picture.
void CardPicture::setDetails(CardBrand brand, const QString& number, const QString& expiry, int cvvLength) {
    brand_ = brand;
    number_ = number;
    expiry_ = expiry;
    cvvLength_ = cvvLength;
    update();
}

// turn_ runs from 0 for the front to 1 for the back. Starting from its present value keeps a
// reversal smooth: if the focus leaves at 0.3, the card turns from 0.3 back to 0 without a jump.
// Asking for the side already chosen does nothing.
void CardPicture::setShowBack(bool back) {
    if (back == back_) return;
    back_ = back;
    flip_->stop();
    flip_->setStartValue(turn_);
    flip_->setEndValue(back ? 1.0 : 0.0);
    flip_->start();
}

QPair<QColor, QColor> CardPicture::gradientOf(CardBrand brand) {
    switch (brand) {
    case CardBrand::visa: return {QColor(0x1A, 0x1F, 0x71), QColor(0x2B, 0x39, 0x90)};
    case CardBrand::mastercard: return {QColor(0xEB, 0x00, 0x1B), QColor(0xF7, 0x9E, 0x1B)};
    case CardBrand::amex: return {QColor(0x00, 0x6F, 0xCF), QColor(0x00, 0xAE, 0xEF)};
    case CardBrand::discover: return {QColor(0xFF, 0x66, 0x00), QColor(0xFF, 0xAA, 0x00)};
    case CardBrand::verve: return {QColor(0x00, 0x42, 0x5F), QColor(0x00, 0x70, 0xA0)};
    case CardBrand::unknown: break;
    }
    return {QColor(0x43, 0x43, 0x43), QColor(0x1C, 0x1C, 0x1C)};
}

void CardPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At a widget width of 300 the card is 292 by 175.2. At 400 the width stops at 340, and since
    // 340 * 0.6 = 204 would not fit the fixed height of 200, the height is held at 192.
    const double cardW = std::min<double>(width() - 8, 340.0);
    const double cardH = std::min<double>(height() - 8, cardW * 0.6);
    const QRectF card(-cardW / 2, -cardH / 2, cardW, cardH);
    const bool drawBack = turn_ >= 0.5;
    // A turn about the vertical axis, seen head-on: the width shrinks to
    // nothing at the half-turn and the back grows out of it mirrored back.
    const double scaleX = std::abs(std::cos(turn_ * M_PI));
    // The origin moves to the middle before scaling, so the card narrows about its own centre;
    // scaled first, the offset would shrink as well and the card would slide to the left.
    p.translate(width() / 2.0, height() / 2.0);
    // At a turn of 0.25 the factor is about 0.71 and at 0.5 it is 0; the floor of 0.001 keeps the
    // transform invertible.
    p.scale(std::max(scaleX, 0.001), 1.0);

    const auto [from, to] = gradientOf(brand_);
    QLinearGradient g(card.topLeft(), card.bottomRight());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    p.fillPath(shape, g);

    QFont f = font();
    p.setPen(Qt::white);
    if (!drawBack) {
        // chip
        QRectF chip(card.left() + 22, card.top() + 48, 42, 32);
        p.setBrush(QColor(0xE6, 0xC2, 0x6A));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(chip, 6, 6);
        p.setPen(QPen(QColor(0xB8, 0x94, 0x3E), 1));
        p.drawLine(QPointF(chip.left(), chip.center().y()), QPointF(chip.right(), chip.center().y()));
        p.drawLine(QPointF(chip.center().x(), chip.top()), QPointF(chip.center().x(), chip.bottom()));
        // brand mark
        const QRectF mark(card.right() - 120, card.top() + 16, 100, 30);
        p.setPen(Qt::white);
        auto word = [&](const QString& text, bool italic) {
            QFont wf = f;
            wf.setBold(true);
            wf.setItalic(italic);
            wf.setPointSizeF(f.pointSizeF() * 1.5);
            p.setFont(wf);
            p.drawText(mark, Qt::AlignRight | Qt::AlignVCenter, text);
        };
        switch (brand_) {
        case CardBrand::visa: word(QStringLiteral("VISA"), true); break;
        case CardBrand::amex: word(QStringLiteral("AMEX"), false); break;
        case CardBrand::discover: word(QStringLiteral("DISCOVER"), false); break;
        case CardBrand::verve: word(QStringLiteral("VERVE"), false); break;
        case CardBrand::mastercard: {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xEB, 0x00, 0x1B));
            // The circles have radius 14 and centres 20 apart, so they overlap by 8; the amber one
            // is slightly transparent and lets the red show through there.
            p.drawEllipse(QPointF(mark.right() - 34, mark.center().y()), 14, 14);
            QColor amber(0xF7, 0x9E, 0x1B);
            amber.setAlpha(220);
            p.setBrush(amber);
            p.drawEllipse(QPointF(mark.right() - 14, mark.center().y()), 14, 14);
            break;
        }
        case CardBrand::unknown:
            p.drawPixmap(QPointF(mark.right() - 30, mark.top()), icons::pixmap(icons::Glyph::Card, Qt::white, 30));
            break;
        }
        // number
        QFont nf = f;
        nf.setFamily(QStringLiteral("monospace"));
        nf.setPointSizeF(f.pointSizeF() * 1.45);
        nf.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        p.setFont(nf);
        // Needed again here: the Mastercard branch leaves the painter without a pen, and text
        // drawn that way would not appear.
        p.setPen(Qt::white);
        const QString shown = number_.isEmpty() ? kBullet4 + u' ' + kBullet4 + u' ' + kBullet4 + u' ' + kBullet4 : number_;
        p.drawText(QRectF(card.left() + 22, card.top() + 92, card.width() - 44, 34), Qt::AlignLeft | Qt::AlignVCenter, shown);
        QFont sf = f;
        sf.setPointSizeF(f.pointSizeF() * 0.7);
        p.setFont(sf);
        p.setPen(QColor(255, 255, 255, 190));
        p.drawText(QRectF(card.left() + 22, card.bottom() - 52, 120, 16), Qt::AlignLeft, QStringLiteral("VALID THRU"));
        QFont ef = f;
        ef.setBold(true);
        ef.setPointSizeF(f.pointSizeF() * 1.1);
        p.setFont(ef);
        p.setPen(Qt::white);
        p.drawText(QRectF(card.left() + 22, card.bottom() - 36, 120, 22), Qt::AlignLeft,
                   expiry_.isEmpty() ? QStringLiteral("MM/YY") : expiry_);
    } else {
        // The turn is drawn by its width alone, so the back reads the right way.
        p.fillRect(QRectF(card.left(), card.top() + 26, card.width(), 40), QColor(0x11, 0x11, 0x11));
        const QRectF strip(card.left() + 22, card.top() + 84, card.width() - 44, 36);
        p.setBrush(QColor(0xF4, 0xF4, 0xF4));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(strip, 4, 4);
        QFont cf = f;
        cf.setBold(true);
        cf.setPointSizeF(f.pointSizeF() * 1.3);
        p.setFont(cf);
        p.setPen(QColor(0x22, 0x22, 0x22));
        // An empty CVV shows three bullets as a placeholder; otherwise there is one for each typed
        // character, so a single digit shows one.
        const QString dots = cvvLength_ > 0 ? QString(cvvLength_, QChar(0x2022)) : QStringLiteral("\u2022\u2022\u2022");
        p.drawText(strip.adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter, dots);
        QFont sf = f;
        sf.setPointSizeF(f.pointSizeF() * 0.75);
        p.setFont(sf);
        p.setPen(QColor(255, 255, 255, 200));
        p.drawText(QRectF(strip.left(), strip.bottom() + 6, strip.width(), 18), Qt::AlignRight, QStringLiteral("CVV / CVC"));
    }
}

// ---------------------------------------------------------------- form

void CardInputForm::setClock(std::function<QDateTime()> clock) { cardFormClock = std::move(clock); }

CardInputForm::CardInputForm(Report onCardDataChanged, QWidget* parent)
    : QWidget(parent), report_(std::move(onCardDataChanged)) {
    setObjectName(QStringLiteral("cardInputForm"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    picture_ = new CardPicture(this);
    column->addWidget(picture_);

    CardField number = cardField(QStringLiteral("Card Number"), QStringLiteral("0000 0000 0000 0000"), icons::Glyph::Card,
                                 QStringLiteral("cardNumberField"), this);
    CardField expiry = cardField(QStringLiteral("Expiry Date"), QStringLiteral("MM/YY"), icons::Glyph::Clock,
                                 QStringLiteral("cardExpiryField"), this);
    CardField cvv = cardField(QStringLiteral("CVV"), QStringLiteral("\u2022\u2022\u2022"), icons::Glyph::Lock,
                              QStringLiteral("cardCvvField"), this);
    number_ = number.edit;
    expiry_ = expiry.edit;
    cvv_ = cvv.edit;
    numberError_ = number.error;
    expiryError_ = expiry.error;
    cvvError_ = cvv.error;
    numberOk_ = number.ok;
    expiryOk_ = expiry.ok;
    cvvOk_ = cvv.ok;
    // Up to 19 digits with a space before every fourth.
    number_->setMaxLength(CardValidation::kMaxDigits + (CardValidation::kMaxDigits - 1) / 4);
    // Two digits, a slash and two digits, as in 05/27.
    expiry_->setMaxLength(5);
    cvv_->setMaxLength(3);
    cvv_->setEchoMode(QLineEdit::Password);
    column->addWidget(number.box);
    auto pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(expiry.box, 1, Qt::AlignTop);
    pair->addWidget(cvv.box, 1, Qt::AlignTop);
    column->addLayout(pair);

    // textEdited is raised by user edits only; text set from code would be neither reformatted nor
    // validated nor reported.
    connect(number_, &QLineEdit::textEdited, this, &CardInputForm::onNumberEdited);
    connect(expiry_, &QLineEdit::textEdited, this, &CardInputForm::onExpiryEdited);
    connect(cvv_, &QLineEdit::textEdited, this, &CardInputForm::onCvvEdited);
    connect(number_, &QLineEdit::returnPressed, this, [this] { expiry_->setFocus(); });
    connect(expiry_, &QLineEdit::returnPressed, this, [this] { cvv_->setFocus(); });
    connect(cvv_, &QLineEdit::returnPressed, this, [this] { cvv_->clearFocus(); });
    // QLineEdit has no signal for gaining focus, so the turning of the card hangs on this filter.
    cvv_->installEventFilter(this);
    setTabOrder(number_, expiry_);
    setTabOrder(expiry_, cvv_);
    refreshPicture();
}

// Each validation rewrites the label texts, so an empty string means that the last one found no
// error or that nothing was edited yet.
QString CardInputForm::numberError() const { return numberError_->text(); }
QString CardInputForm::expiryError() const { return expiryError_->text(); }
QString CardInputForm::cvvError() const { return cvvError_->text(); }

// Shows the back while the CVV has the focus and the front once it leaves. The event is passed on,
// since swallowing it would keep the edit from handling its own focus change.
bool CardInputForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cvv_) {
        if (event->type() == QEvent::FocusIn && !picture_->showsBack()) picture_->setShowBack(true);
        else if (event->type() == QEvent::FocusOut && picture_->showsBack()) picture_->setShowBack(false);
    }
    return QWidget::eventFilter(watched, event);
}

// Reformats first, because everything after it reads the field and not the raw text. The brand
// then decides the CVV's length and placeholder. Completing the number moves the focus: 16 valid
// digits do so, while a 15-digit number stays put and the user goes on with Tab or Return.
void CardInputForm::onNumberEdited(const QString& text) {
    putFormatted(number_, CardValidation::formatNumber(text));
    const QString digits = CardValidation::clean(number_->text());
    const CardBrand brand = CardValidation::detectCardBrand(digits);
    if (brand != brand_) {
        brand_ = brand;
        const int length = CardValidation::cvvLength(brand_);
        cvv_->setPlaceholderText(QString(length, QChar(0x2022)));
        // A code typed already stays as it is; only its limit follows.
        cvv_->setMaxLength(std::max<int>(length, cvv_->text().size()));
    }
    // Full length and a number that checks out: on to the expiry. Longer
    // numbers (up to 19 digits) can still be typed while this one fails.
    if (digits.size() >= CardValidation::kMaxDigits ||
        (digits.size() >= 16 && CardValidation::isValidCardNumber(digits)))
        expiry_->setFocus();
    validateAndNotify();
}

void CardInputForm::onExpiryEdited(const QString& text) {
    putFormatted(expiry_, CardValidation::formatExpiry(text));
    // Five characters mean a filled-in MM/YY, valid or not; an error shows after the focus has
    // moved. Focusing the CVV also turns the picture.
    if (expiry_->text().size() >= 5) cvv_->setFocus();
    validateAndNotify();
}

// Formats against the field's limit, which can exceed the brand's length if the brand changed
// after typing. Reaching the brand's length drops the focus, and the event filter then turns the
// card to its front.
void CardInputForm::onCvvEdited(const QString& text) {
    putFormatted(cvv_, CardValidation::formatCvv(text, cvv_->maxLength()));
    if (cvv_->text().size() >= CardValidation::cvvLength(brand_)) cvv_->clearFocus();
    validateAndNotify();
}

// Checks all three fields on every edit, not just the edited one, and reports even when some are
// wrong, so the receiver also learns when data that was complete no longer is.
void CardInputForm::validateAndNotify() {
    CardValidation::Errors e;
    const CardInputData data = CardValidation::validate(number_->text(), expiry_->text(), cvv_->text(), &e, cardFormNow());
    auto show = [](QLabel* error, QLabel* ok, QLineEdit* edit, const QString& text) {
        error->setText(text);
        error->setVisible(!text.isEmpty());
        // The tick needs both no error and some text, so an empty field shows none.
        ok->setVisible(text.isEmpty() && !edit->text().isEmpty());
    };
    show(numberError_, numberOk_, number_, e.number);
    show(expiryError_, expiryOk_, expiry_, e.expiry);
    show(cvvError_, cvvOk_, cvv_, e.cvv);
    refreshPicture();
    if (report_) report_(data);
}

void CardInputForm::refreshPicture() {
    picture_->setDetails(brand_, number_->text(), expiry_->text(), cvv_->text().size());
}

}  // namespace app

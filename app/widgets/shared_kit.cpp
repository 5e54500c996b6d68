/*
 * Builds and styles the small widgets that feature screens are put together from, mostly through
 * factory functions that return a raw pointer. Ownership follows the parent passed in; without one
 * it falls to the caller. Object names double as style-sheet selectors in several places, so
 * renaming such a widget drops its look. The larger pieces are made of the smaller ones: textLabel
 * and iconLabel feed the rows and views, outlinedButton the line for a failed read. Translated
 * words are taken once, at construction, and nothing here renews them when the language changes.
 */
#include "widgets/shared_kit.h"

#include "language/locale_controller.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_factory.h"
#include "theming/palette.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

QLabel* chip(const QString& text, const QColor& fg, const QColor& bg, QWidget* parent, const ChipLook& look) {
    auto l = new QLabel(text, parent);
    l->setObjectName(look.name);
    // With the default name the selector is QLabel#chip; without styleByName it is plain QLabel,
    // which goes on matching after a rename.
    const QString selector = look.styleByName ? QStringLiteral("QLabel#") + look.name : QStringLiteral("QLabel");
    // The rule is left open here so that a font size can still be appended; the closing brace is
    // added last.
    QString rule = QStringLiteral("%1 { color:%2; background:%3; border-radius:%4px; padding:2px %5px; font-weight:700;")
                       .arg(selector, fg.name(), palette::css(bg))
                       .arg(look.radius)
                       .arg(look.padding);
    if (!look.fontSize.isEmpty()) rule += QStringLiteral(" font-size:%1;").arg(look.fontSize);
    l->setStyleSheet(rule + QStringLiteral(" }"));
    // Maximum keeps the chip from growing wider than its text when the layout has room to spare.
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

Card* tintedCard(const QColor& color, qreal fillAlpha, qreal borderAlpha, QWidget* parent) {
    auto c = new Card(parent);
    c->setFill(palette::withAlpha(color, fillAlpha));
    c->setBorder(palette::withAlpha(color, borderAlpha));
    return c;
}

QFrame* tintBox(const QColor& color, qreal alpha, QWidget* parent) {
    auto f = new QFrame(parent);
    f->setObjectName(QStringLiteral("tintBox"));
    // Bound to the object name because a QLabel is a QFrame too: with a bare QFrame selector,
    // labels inside the box would draw the same border.
    f->setStyleSheet(QStringLiteral("QFrame#tintBox { background:%1; border:1px solid %2; border-radius:10px; }")
                         .arg(palette::css(palette::withAlpha(color, alpha)), palette::css(palette::withAlpha(color, 0.3))));
    return f;
}

QFrame* roundedCard(const QString& name, QWidget* parent) {
    auto f = new QFrame(parent);
    f->setObjectName(name);
    // `name` goes straight into an ID selector, so it must not be empty or contain spaces, or the
    // rule will not match the frame.
    f->setStyleSheet(QStringLiteral("#%1 { background: palette(base); border: 1px solid %2; border-radius: 12px; }")
                         .arg(name, palette::kBorderGrey.name()));
    return f;
}

TapFrame::TapFrame(std::function<void()> onTap, QWidget* parent) : QFrame(parent) { setTap(std::move(onTap)); }

void TapFrame::setTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    // Clearing the action also takes the hand cursor away, so the cursor and tappable() keep
    // agreeing.
    if (onTap_) setCursor(Qt::PointingHandCursor);
    else unsetCursor();
}

void TapFrame::tap() {
    if (!onTap_) return;
    auto run = onTap_;  // the tap may delete this frame
    run();
}

// The widget that was pressed also gets the release, even when the pointer has left it, so the
// rect test lets a person drag off to cancel. The base handler runs first because the tap may
// delete this frame.
void TapFrame::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

// position() is relative to the widget that received the event, so `w` has to be that widget for
// the test to mean anything.
bool clickedInside(const QMouseEvent* event, const QWidget* w) {
    return event->button() == Qt::LeftButton && w->rect().contains(event->position().toPoint());
}

HoverCard::HoverCard(const QString& objectName, const QColor& hover, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    // Without this attribute a QWidget subclass does not paint the background and border of its
    // style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    // Style sheets write the :: of a namespace as --, so app--HoverCard selects app::HoverCard.
    // The same object name fills both selectors, the resting one and the hover one.
    setStyleSheet(QStringLiteral("app--HoverCard#%1 { background: palette(base); border: 1px solid rgba(0,0,0,25); "
                                 "border-radius: 12px; } app--HoverCard#%1:hover { border-color: %2; }")
                      .arg(objectName, hover.name().toUpper()));
}

void HoverCard::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) Q_EMIT tapped();
}

QLabel* textLabel(const QString& text, double points, bool bold, const QColor& color, QWidget* parent) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    // setPointSizeF needs a size above zero, so 0 or less skips it and the label keeps its
    // inherited size.
    if (points > 0) f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    if (color.isValid()) l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name()));
    l->setWordWrap(true);
    return l;
}

QLabel* styledText(const QString& text, int points, int weight, const QColor& color, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setWordWrap(true);
    // Angle brackets in the text are shown as typed; textLabel leaves the format to Qt, which may
    // read them as markup.
    l->setTextFormat(Qt::PlainText);
    QString style = QStringLiteral("font-size: %1pt; font-weight: %2;").arg(points).arg(weight);
    if (color.isValid()) style += QStringLiteral(" color: %1;").arg(palette::css(color));
    l->setStyleSheet(style);
    return l;
}

QLabel* iconLabel(icons::Glyph glyph, const QColor& color, int size, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setPixmap(icons::pixmap(glyph, color, size));
    l->setFixedSize(size, size);
    return l;
}

QWidget* infoRow(const QString& label, const QString& value, bool bold, bool highlighted, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("infoRow"));
    // Keeps the raw label and value on the row itself, so they can be read with property() without
    // searching for the child labels.
    w->setProperty("label", label);
    w->setProperty("value", value);
    auto line = new QHBoxLayout(w);
    line->setContentsMargins(0, 4, 0, 4);
    line->addWidget(textLabel(label, 0, bold, palette::kMutedText, w));
    line->addStretch(1);
    // A highlighted value is bold whatever `bold` says, while the label on the left follows `bold`
    // alone.
    auto v = textLabel(value, 0, bold || highlighted, highlighted ? palette::kOrange : QColor(), w);
    v->setObjectName(QStringLiteral("infoValue"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(v);
    return w;
}

QWidget* errorView(const QString& text, std::function<void()> retry, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("errorView"));
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    column->addWidget(iconLabel(icons::Glyph::ErrorOutline, palette::kRed, 56, w), 0, Qt::AlignHCenter);
    auto message = textLabel(text, 12, false, {}, w);
    message->setObjectName(QStringLiteral("errorText"));
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    auto button = new QPushButton(translation().retry(), w);
    button->setObjectName(QStringLiteral("retryButton"));
    // The lambda holds its own copy of `retry`, and `w` as context ends the connection with the
    // view. An empty `retry` leaves a button that does nothing.
    QObject::connect(button, &QPushButton::clicked, w, [retry] { if (retry) retry(); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return w;
}

QWidget* unreadableRow(const QString& text, const QString& why, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("unreadableRow"));
    box->setStyleSheet(QStringLiteral("QFrame#unreadableRow{background:rgba(244,67,54,0.08);border:1px solid rgba(244,67,54,0.4);"
                                      "border-radius:12px;}"));
    auto line = new QHBoxLayout(box);
    line->setContentsMargins(14, 10, 14, 10);
    line->addWidget(iconLabel(icons::Glyph::ErrorCircle, palette::kRed, 24, box));
    auto label = textLabel(text, 0, true, palette::kRed, box);
    label->setToolTip(why);
    line->addWidget(label, 1);
    return box;
}

// The returned struct only points at the three widgets, which belong to the parent's tree, so a
// kept copy must not be used after they are gone. For the name "orders" the children are called
// "ordersText" and "ordersRetry".
FailedReadLine addFailedReadLine(QWidget* parent, const QString& name, std::function<void()> retry) {
    FailedReadLine f;
    f.line = new QWidget(parent);
    f.line->setObjectName(name);
    auto h = new QHBoxLayout(f.line);
    h->setContentsMargins(0, 4, 0, 4);
    f.text = styledText(QString(), 10, 400, palette::kRed, f.line);
    f.text->setObjectName(name + QStringLiteral("Text"));
    f.text->setWordWrap(true);
    h->addWidget(f.text, 1);
    f.retry = outlinedButton(translation().retry(), icons::Glyph::Refresh, palette::kBrandGreen, f.line);
    f.retry->setObjectName(name + QStringLiteral("Retry"));
    QObject::connect(f.retry, &QPushButton::clicked, f.line, [retry = std::move(retry)] {
        if (retry) retry();
    });
    h->addWidget(f.retry);
    f.line->hide();
    return f;
}

// Needs a struct filled by addFailedReadLine, since a default one holds null pointers. It is const
// because it changes the widgets, not the pointers, and one line can be shown and hidden as reads
// fail and succeed.
void FailedReadLine::say(const QString& error) const {
    text->setText(error);
    line->setVisible(!error.isEmpty());
}

QPushButton* outlinedButton(const QString& text, icons::Glyph glyph, const QColor& color, QWidget* parent) {
    auto b = new QPushButton(icons::icon(glyph, color, 18), text, parent);
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    // One arg() fills both places of %1, so the text and the outline cannot differ in colour.
    b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1;"
                                    " border-radius: 8px; padding: 6px 16px; font-weight: 600; }")
                         .arg(palette::css(color)));
    return b;
}

namespace {

// The home sections write alpha as a fraction.
QString sectionRgba(const QColor& c) {
    // Two decimals are kept: red at alpha 128 of 255 gives rgba(255,0,0,0.50), and an opaque
    // colour ends in 1.00.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}

QLabel* sectionLabel(const QString& text, QWidget* parent, const QColor& color, int weight) {
    auto l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    // The cast checks nothing, so `weight` must be on the QFont::Weight scale, where DemiBold is
    // 600 and Normal 400.
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    // Background and border are switched off here so that a rule set on a parent does not draw a
    // box around each line of text.
    l->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(sectionRgba(color)));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

DashboardErrorWidget::DashboardErrorWidget(std::function<void()> retry, const QColor& accent, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("dashboardErrorWidget"));
    setFixedHeight(220);
    auto column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    auto icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, palette::kMutedText, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addWidget(sectionLabel(translation().networkError(), this, palette::kMutedText, QFont::DemiBold));
    column->addWidget(sectionLabel(translation().pleaseCheckYourInternetConnectionAndTryAgain(), this, palette::kMutedText,
                                   QFont::Normal));
    button_ = new QPushButton(icons::icon(icons::Glyph::Refresh, Qt::white, 18), translation().refresh(), this);
    button_->setObjectName(QStringLiteral("dashboardRetryButton"));
    button_->setCursor(Qt::PointingHandCursor);
    button_->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;padding:8px 16px;}")
                               .arg(sectionRgba(accent)));
    // `retry` is copied into the connection, so the caller's function object need not outlive the
    // constructor, but whatever it captures must stay valid while the button can be clicked.
    connect(button_, &QPushButton::clicked, this, [retry] {
        if (retry) retry();
    });
    column->addWidget(button_, 0, Qt::AlignHCenter);
}

// The timer starts with the widget and is its child, so the sweep goes on until the band is
// destroyed. The height is fixed and the width follows the layout.
DashboardShimmerLoading::DashboardShimmerLoading(int height, QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("dashboardShimmerLoading"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Steps of 0.05 every 50 ms make one sweep last about a second. The test is >= because
        // added fractions need not land on exactly 1.
        phase_ = phase_ >= 1.0 ? 0.0 : phase_ + 0.05;
        update();
    });
    timer_->start();
}

void DashboardShimmerLoading::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect().adjusted(2, 2, -2, -2);
    // The gradient is as wide as the band and moves by twice that width. For a band from 0 to 100
    // it spans -100 to 0 at phase 0, 0 to 100 at 0.5 and 100 to 200 at 1. Beyond its ends the end
    // colour continues, so the band is plain grey at both extremes and the jump back to 0 does not
    // show.
    QLinearGradient g(r.left() - r.width() + phase_ * 2 * r.width(), 0, r.left() + phase_ * 2 * r.width(), 0);
    g.setColorAt(0, palette::kBorderGrey);
    g.setColorAt(0.5, QColor(0xF5, 0xF5, 0xF5));
    g.setColorAt(1, palette::kBorderGrey);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 8, 8);
}

QWidget* emptyView(icons::Glyph glyph, const QString& text, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("emptyView"));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(16, 32, 16, 32);
    column->addWidget(iconLabel(glyph, palette::kFaintIcon, 64, w), 0, Qt::AlignHCenter);
    auto l = textLabel(text, 12, false, palette::kMutedText, w);
    l->setObjectName(QStringLiteral("emptyText"));
    l->setAlignment(Qt::AlignCenter);
    column->addWidget(l);
    return w;
}

QWidget* formHeader(const QString& title, const QString& line, QWidget* parent) {
    auto w = new QWidget(parent);
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 8);
    auto t = textLabel(title, 20, true, {}, w);
    t->setObjectName(QStringLiteral("formTitle"));
    column->addWidget(t);
    column->addWidget(textLabel(line, 11, false, palette::kMutedText, w));
    return w;
}

// Dereferences `input`, so it must not be null, and takes it over: the field becomes its parent
// and destroys it along with itself. The error label is created hidden, so a field starts without
// an error.
FormField::FormField(const QString& title, QWidget* input, QWidget* parent) : QWidget(parent), input_(input) {
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(4);
    column->addWidget(textLabel(title, 0, true, {}, this));
    input->setParent(this);
    column->addWidget(input);
    error_ = textLabel(QString(), 9, false, palette::kRed, this);
    error_->setObjectName(QStringLiteral("fieldError"));
    error_->hide();
    column->addWidget(error_);
}

// Whether there is a message decides, not its words: nullopt hides the line, while a present but
// empty string still shows an empty one.
void FormField::setError(const std::optional<QString>& message) {
    error_->setText(message.value_or(QString()));
    error_->setVisible(message.has_value());
}

// isVisibleTo(this) asks whether the label would show once the field does. isVisible() would be
// false on a form that is not on screen yet, and the error would read as empty.
QString FormField::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

QLineEdit* lineInput(const QString& hint, const QString& objectName, QWidget* parent) {
    auto e = new QLineEdit(parent);
    e->setPlaceholderText(hint);
    e->setObjectName(objectName);
    e->setMinimumHeight(38);
    return e;
}

QLabel* fieldTitle(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight:600;"));
    return l;
}

QLabel* fieldErrorLine(const QString& text, const QString& objectName, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setStyleSheet(QStringLiteral("color:#D32F2F;font-size:11px;"));
    l->hide();
    return l;
}

// Can be called again for every new check of the field. The hiding connection is made once and
// remembered in the sentence's followsField property, so repeated calls do not pile up
// connections. The sentence therefore stays tied to the first field it was given, and each field
// needs a label of its own.
void showFieldSentence(QWidget* field, QLabel* sentence, const QString& text) {
    if (!sentence) return;
    // An empty text leaves the old words in the label and only hides it.
    if (!text.isEmpty()) sentence->setText(text);
    sentence->setVisible(!text.isEmpty());
    if (!field || sentence->property("followsField").toBool()) return;
    sentence->setProperty("followsField", true);
    QPointer<QLabel> held(sentence);
    auto hide = [held] {
        if (held) held->hide();
    };
    // textEdited fires for the person's own typing and not for setText(), so filling a QLineEdit
    // from code keeps the sentence. The two multi-line editors report textChanged for both, so
    // there a change from code hides it as well. For another kind of widget nothing is connected,
    // and the sentence stays until the next call.
    if (auto line = qobject_cast<QLineEdit*>(field)) QObject::connect(line, &QLineEdit::textEdited, sentence, hide);
    else if (auto plain = qobject_cast<QPlainTextEdit*>(field)) QObject::connect(plain, &QPlainTextEdit::textChanged, sentence, hide);
    else if (auto rich = qobject_cast<QTextEdit*>(field)) QObject::connect(rich, &QTextEdit::textChanged, sentence, hide);
}

QPushButton* pickerButton(icons::Glyph glyph, const QString& objectName, QWidget* parent) {
    auto b = new QPushButton(parent);
    b->setObjectName(objectName);
    b->setIcon(icons::icon(glyph, QColor(0x75, 0x75, 0x75), 18));
    b->setMinimumHeight(42);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(pickerButtonStyle());
    return b;
}

// The colour does not follow the button's text by itself: when a placeholder gives way to a picked
// value, the caller has to set the sheet again with `placeholder` false.
QString pickerButtonStyle(bool placeholder) {
    return QStringLiteral("QPushButton{text-align:left;padding:0 12px;border:1px solid #BDBDBD;border-radius:8px;"
                          "background:transparent;%1}")
        .arg(placeholder ? QStringLiteral("color:#9E9E9E;") : QString());
}

BackBar* topBar(const QString& title, QWidget* parent) {
    BackBar::Options o;
    o.title = title;
    // Asked for by page name, which spares this code the search button's own header.
    o.trailing = PageFactory::createOptional(QString::fromLatin1(pages::kSearchButton));
    o.showNotifications = true;
    return new BackBar(o, parent);
}

QWidget* noAccessBody(const QString& title, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("noAccess"));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    // Made directly instead of through topBar, which would add the search button and the
    // notifications.
    BackBar::Options bar;
    bar.title = title;
    column->addWidget(new BackBar(bar, w));
    column->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::Lock, palette::kGrey, 56));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto text = new QLabel(translation().notPermittedToViewDetails(), w);
    text->setObjectName(QStringLiteral("noAccessText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // With a stretch of 1 above and 2 below, the lock and its line sit above the middle: of 300
    // spare pixels, about 100 go over them and 200 under.
    column->addStretch(2);
    return w;
}

}  // namespace app

/*
 * Paints and handles one cart row as a single widget, with no child widgets for its texts and
 * buttons. The content is shaped into texts, these give the widths beside the title, and placedAt
 * turns a width into rectangles that height, painting and mouse hits all share. Every measure is
 * computed on demand and kept in mutable members, so whatever changes content, font, style or
 * palette has to go through contentChanged, which drops them together. Mouse and keys both end in
 * the onPressed callback; the row does not change its own quantity.
 */
#include "checkout/ui/till_cart_line.h"

#include "theming/icons.h"
#include "theming/widget_colors.h"
#include "widgets/card.h"
#include "widgets/elided_label.h"
#include "widgets/shaped_label.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QtMath>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace app {

namespace till_cart_line {
constexpr int kTitleLines = 2;

// Built on first use and then shared by all the lines, which also take the radius of the focus
// ring from it.
const CardLook& lineLook() {
    static const CardLook look = [] {
        CardLook l;
        l.fill = Qt::white;
        l.border = QColor(0xE0, 0xE0, 0xE0);
        l.radius = 8;
        return l;
    }();
    return look;
}

QIcon buttonIcon(int button) {
    switch (TillCartLine::Button(button)) {
    case TillCartLine::Button::Reduce: return icons::icon(icons::Glyph::Minus, QColor("#424242"));
    case TillCartLine::Button::Increase: return icons::icon(icons::Glyph::Plus, QColor("#424242"));
    case TillCartLine::Button::Remove: return icons::icon(icons::Glyph::Close, widgets::errorRed());
    }
    return {};
}

// A tool button as the style draws one, up or held down, painted once into
// the shared pixmap cache: every line shows the same three.
QPixmap buttonPicture(const QWidget& line, int button, bool down, QSize* size) {
    // The pixmap is made in device pixels: a 24 by 24 button at a ratio of 1.5 gets 36 by 36
    // pixels, and setting the ratio on it keeps its drawn size at 24 by 24.
    const qreal dpr = line.devicePixelRatioF();
    // By the colours the style paints a button in, not the palette's own
    // key: each widget's palette is a copy of its own.
    const QPalette& pal = line.palette();
    const QString key = QStringLiteral("tavu-till-button:%1:%2:%3:%4:%5:%6:%7")
                            .arg(button)
                            .arg(int(down))
                            .arg(dpr)
                            .arg(pal.color(QPalette::Button).rgba())
                            .arg(pal.color(QPalette::Window).rgba())
                            .arg(pal.color(QPalette::Mid).rgba())
                            .arg(quintptr(line.style()));
    static QSize known;
    QPixmap picture;
    // QPixmapCache may drop entries at any time, so a miss is normal and the button is simply
    // drawn again.
    if (!known.isEmpty() && QPixmapCache::find(key, &picture)) {
        *size = known;
        return picture;
    }
    QToolButton model;
    model.setPalette(line.palette());
    model.setFont(line.font());
    model.setIcon(buttonIcon(button));
    model.setDown(down);
    model.ensurePolished();
    known = model.sizeHint();
    model.resize(known);
    picture = QPixmap(known * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps what the button does not paint transparent, so the
    // line's own panel shows around it.
    model.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QPixmapCache::insert(key, picture);
    *size = known;
    return picture;
}

// Measures through the picture of button 0 (Reduce), so the first measure also puts that picture
// into the cache.
QSize buttonSize(const QWidget& line) {
    QSize s;
    buttonPicture(line, 0, false, &s);
    return s;
}

QFont weighted(QFont f, QFont::Weight w) {
    f.setWeight(w);
    return f;
}

// A style may answer -1 for a layout spacing it wants worked out per pair of controls; 6 stands in
// then, as a negative gap would make the places overlap.
int layoutMetric(const QWidget& w, QStyle::PixelMetric m) {
    const int v = w.style()->pixelMetric(m, nullptr, &w);
    return v >= 0 ? v : 6;
}
}  // namespace till_cart_line

TillCartLine::TillCartLine(const Content& content, std::function<void(Button)> onPressed, QWidget* parent)
    : QWidget(parent), content_(content), onPressed_(std::move(onPressed)) {
    setObjectName(QStringLiteral("tillLine"));
    // Never squeezed below its own height: a scroll area lays its content out
    // at the minimum size, and squeezed rows all move when one is added.
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    // The texts are painted, not held by child labels, so a screen reader gets them from here;
    // setContent has to keep both in step.
    setAccessibleName(content_.name);
    setAccessibleDescription(content_.price);
    // Reached by Tab as the buttons it draws were: + and - change the
    // quantity, Delete removes the line.
    setFocusPolicy(Qt::TabFocus);
}

void TillCartLine::setContent(const Content& content) {
    // Equal content keeps every kept measure and asks for no layout pass, so setting an unchanged
    // line again costs one comparison.
    if (content == content_) return;
    content_ = content;
    setAccessibleName(content_.name);
    setAccessibleDescription(content_.price);
    contentChanged();
}

void TillCartLine::contentChanged() {
    // A width of -1 marks a slot as empty, and titleWidth_ at -1 cannot match a text width, which
    // is at least 1. A new cached measure has to be reset here too, or it outlives the content it
    // was taken from.
    for (Placed& kept : placed_) kept.width = -1;
    hint_ = leastHint_ = button_ = QSize();
    besideTexts_ = titleWidth_ = -1;
    texts_.reset();
    updateGeometry();
    update();
}

// The width beside the texts: margins, spacing, the buttons and the quantity.
int TillCartLine::besideTexts() const {
    if (besideTexts_ >= 0) return besideTexts_;
    const int gap = till_cart_line::layoutMetric(*this, QStyle::PM_LayoutHorizontalSpacing);
    const int margins = till_cart_line::layoutMetric(*this, QStyle::PM_LayoutLeftMargin) +
                        till_cart_line::layoutMetric(*this, QStyle::PM_LayoutRightMargin);
    // Four gaps separate the five items: texts, minus, quantity, plus, remove. With margins of 9
    // and 9, gaps of 6, buttons 24 wide and a quantity 10 wide this is 18 + 24 + 72 + 10 = 124.
    besideTexts_ = margins + 4 * gap + 3 * buttonSize().width() + quantityWidth();
    return besideTexts_;
}

QSize TillCartLine::buttonSize() const {
    if (!button_.isValid()) button_ = till_cart_line::buttonSize(*this);
    return button_;
}

// Rounded up so the last digit is not cut. The width follows the digits, so going from 9 to 10
// takes room from the texts' column.
int TillCartLine::quantityWidth() const { return qCeil(texts().quantity.size().width()); }

// The reference holds until contentChanged resets the texts. An empty bundle or unit is left
// unshaped, and the title is only measured, because its lines depend on the width and are drawn
// one by one.
const TillCartLine::Texts& TillCartLine::texts() const {
    if (texts_) return *texts_;
    Texts t;
    const QFont plain = font();
    if (!content_.bundle.isEmpty()) t.bundle = shapedText(content_.bundle, plain);
    t.price = shapedText(content_.price, plain);
    if (!content_.perUnit.isEmpty()) t.perUnit = shapedText(content_.perUnit, plain);
    t.quantity = shapedText(QString::number(content_.quantity), till_cart_line::weighted(plain, QFont::Bold));
    t.titleWidth = QFontMetrics(till_cart_line::weighted(plain, QFont::DemiBold)).horizontalAdvance(content_.name);
    texts_ = std::move(t);
    return *texts_;
}

// The places a box of labels and tool buttons would give them: the texts in
// a column taking the spare width, then minus, quantity, plus and remove,
// with the style's margins and spacing.
const TillCartLine::Placed& TillCartLine::placedAt(int width) const {
    for (const Placed& kept : placed_)
        if (kept.width == width) return kept;
    Placed p;
    p.width = width;
    const int left = till_cart_line::layoutMetric(*this, QStyle::PM_LayoutLeftMargin);
    const int top = till_cart_line::layoutMetric(*this, QStyle::PM_LayoutTopMargin);
    const int gap = till_cart_line::layoutMetric(*this, QStyle::PM_LayoutHorizontalSpacing);
    const QSize button = buttonSize();
    const QFont demiFont = till_cart_line::weighted(font(), QFont::DemiBold);
    const QFontMetrics plain(font()), demi(demiFont);
    const int qtyWidth = quantityWidth();
    // At least 1, so a line narrower than its buttons still gets a valid text column; the buttons
    // then run past the right edge.
    const int textWidth = std::max(1, width - besideTexts());
    // The title's lines are kept apart from the slots, as wrapping depends on the text width
    // alone.
    if (titleWidth_ != textWidth) {
        bool cut = false;
        titleLines_ = ElidedLabel::layoutLines(content_.name, demiFont, textWidth, till_cart_line::kTitleLines, &cut);
        titleWidth_ = textWidth;
    }
    p.titleLines = titleLines_;
    int y = top;
    auto take = [&](QRect& r, int h) {
        r = QRect(left, y, textWidth, h);
        y += h + gap;
    };
    // A title without lines still takes the height of one, here and in the call to heightWith
    // below, so the two stay equal.
    take(p.title, int(std::max<qsizetype>(1, p.titleLines.size())) * demi.lineSpacing());
    if (!content_.bundle.isEmpty()) take(p.bundle, plain.height());
    take(p.price, plain.height());
    if (!content_.perUnit.isEmpty()) take(p.perUnit, plain.height());
    p.height = heightWith(int(std::max<qsizetype>(1, p.titleLines.size())));
    const int inner = p.height - top - till_cart_line::layoutMetric(*this, QStyle::PM_LayoutBottomMargin);
    int x = left + textWidth + gap;
    const int by = top + (inner - button.height()) / 2;
    p.buttons[int(Button::Reduce)] = QRect(QPoint(x, by), button);
    x += button.width() + gap;
    p.quantity = QRect(x, top, qtyWidth, inner);
    x += qtyWidth + gap;
    p.buttons[int(Button::Increase)] = QRect(QPoint(x, by), button);
    x += button.width() + gap;
    p.buttons[int(Button::Remove)] = QRect(QPoint(x, by), button);
    // Layouts ask at the shown width and now and then at another: one place each.
    Placed& slot = placed_[next_];
    next_ = (next_ + 1) % 3;
    slot = std::move(p);
    return slot;
}

// The height with the title on `titleLines` lines: the texts in a column
// beside the buttons and the quantity, within the style's margins.
int TillCartLine::heightWith(int titleLines) const {
    const int top = till_cart_line::layoutMetric(*this, QStyle::PM_LayoutTopMargin), bottom = till_cart_line::layoutMetric(*this, QStyle::PM_LayoutBottomMargin);
    const int gap = till_cart_line::layoutMetric(*this, QStyle::PM_LayoutHorizontalSpacing);
    const QFontMetrics plain(font()), bold(till_cart_line::weighted(font(), QFont::Bold)), demi(till_cart_line::weighted(font(), QFont::DemiBold));
    // This has to count the same rows as placedAt does. Two title lines of 18 and a price of 16
    // with a gap of 6 make 58; with margins of 9 and 9 the line is 76 high, unless a button is
    // taller than 58.
    int texts = titleLines * demi.lineSpacing();
    if (!content_.bundle.isEmpty()) texts += gap + plain.height();
    texts += gap + plain.height();
    if (!content_.perUnit.isEmpty()) texts += gap + plain.height();
    return top + std::max({texts, buttonSize().height(), bold.height()}) + bottom;
}

QRect TillCartLine::buttonRect(Button b) const { return placedAt(width()).buttons[int(b)]; }

int TillCartLine::heightForWidth(int width) const { return placedAt(width).height; }

// The hints need no wrapping: the title takes one line where its whole
// width fits beside the rest, else as many as it may.
int TillCartLine::titleLinesAt(int width) const {
    // A title 200 wide beside 124 fits on one line from a width of 324; at 300 it has 176 and is
    // counted as two lines.
    return texts().titleWidth <= std::max(1, width - besideTexts()) ? 1 : till_cart_line::kTitleLines;
}

QSize TillCartLine::sizeHint() const {
    if (hint_.isValid()) return hint_;
    const QFontMetrics demi(till_cart_line::weighted(font(), QFont::DemiBold));
    // A long title asks for at most 40 average characters: at 7 each, a title 500 wide asks for
    // 280, and its height is then counted with two lines.
    const int w = std::min(texts().titleWidth, demi.averageCharWidth() * 40);
    const int beside = besideTexts();
    hint_ = {beside + std::max(w, demi.averageCharWidth() * 4), heightWith(titleLinesAt(beside + std::max(w, 1)))};
    return hint_;
}

QSize TillCartLine::minimumSizeHint() const {
    if (leastHint_.isValid()) return leastHint_;
    const QFontMetrics demi(till_cart_line::weighted(font(), QFont::DemiBold));
    const Texts& t = this->texts();
    // Price, bundle and unit do not wrap, so the widest of them sets the least width. The title
    // can wrap and be cut, so it does not count.
    const int texts = std::max({demi.averageCharWidth() * 4, qCeil(t.price.size().width()), qCeil(t.bundle.size().width()),
                                qCeil(t.perUnit.size().width())});
    const int beside = besideTexts();
    leastHint_ = {beside + texts, heightWith(titleLinesAt(beside + texts))};
    return leastHint_;
}

void TillCartLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void TillCartLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The kept measures and shaped texts depend on the font and style, so these changes drop them
    // just as new content does.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        contentChanged();
}

void TillCartLine::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    till_cart_line::lineLook().draw(painter, *this, event->region());
    const Placed& p = placedAt(width());
    const QColor ink = palette().color(QPalette::WindowText);
    const Texts& t = texts();
    // Each text at the left of its place, centred in its height as the
    // style draws a label's.
    auto draw = [&](const QRect& r, const QStaticText& text) {
        painter.drawStaticText(QPointF(r.left(), r.top() + (r.height() - text.size().height()) / 2), text);
    };
    painter.setPen(ink);
    painter.setFont(till_cart_line::weighted(font(), QFont::DemiBold));
    const int lh = QFontMetrics(painter.font()).lineSpacing();
    // Centres the lines actually drawn within the title's place.
    int y = p.title.top() + (p.title.height() - int(p.titleLines.size()) * lh) / 2;
    for (const QString& l : p.titleLines) {
        painter.drawText(QRect(p.title.left(), y, p.title.width(), lh), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += lh;
    }
    painter.setFont(font());
    if (!content_.bundle.isEmpty()) draw(p.bundle, t.bundle);
    draw(p.price, t.price);
    if (!content_.perUnit.isEmpty()) {
        painter.setPen(QColor(Qt::gray));
        draw(p.perUnit, t.perUnit);
        painter.setPen(ink);
    }
    // The painter's font has to be the one the text was shaped with: a QStaticText lays itself out
    // again when drawn with another.
    painter.setFont(till_cart_line::weighted(font(), QFont::Bold));
    draw(p.quantity, t.quantity);
    QSize size;
    // A press or release marks just one button's rectangle for repainting, so the others are
    // skipped.
    for (int b = 0; b < 3; ++b)
        if (event->region().intersects(p.buttons[b]))
            painter.drawPixmap(p.buttons[b].topLeft(), till_cart_line::buttonPicture(*this, b, b == pressed_, &size));
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        const qreal r = till_cart_line::lineLook().radius;
        // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the whole
        // ring inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), r, r);
    }
}

void TillCartLine::keyPressEvent(QKeyEvent* event) {
    std::optional<Button> b;
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus is Shift and the equals key, so the bare key counts as plus too.
    case Qt::Key_Equal: b = Button::Increase; break;
    case Qt::Key_Minus: b = Button::Reduce; break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: b = Button::Remove; break;
    default: return QWidget::keyPressEvent(event);
    }
    if (onPressed_) onPressed_(*b);
}

void TillCartLine::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TillCartLine::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// The index equals the Button value, as in Placed::buttons; -1 means the point is on no button.
int TillCartLine::buttonAt(const QPoint& pos) const {
    const Placed& p = placedAt(width());
    for (int b = 0; b < 3; ++b)
        if (p.buttons[b].contains(pos)) return b;
    return -1;
}

void TillCartLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = buttonAt(event->position().toPoint());
    // Just the pressed button is repainted, in its held down picture. A press elsewhere goes to
    // the base class, which lets the parent have it.
    if (pressed_ >= 0) update(placedAt(width()).buttons[pressed_]);
    else QWidget::mousePressEvent(event);
}

// As a button: the press and the release on the same one.
void TillCartLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ < 0) return QWidget::mouseReleaseEvent(event);
    const int was = pressed_;
    // Cleared before the callback runs, so the button is already up for whatever the callback
    // does. Pressing plus and releasing over remove calls nothing.
    pressed_ = -1;
    update(placedAt(width()).buttons[was]);
    if (buttonAt(event->position().toPoint()) == was && onPressed_) onPressed_(Button(was));
}

}  // namespace app

/*
 * Measures and paints plain text from kept layouts and hands everything else to QLabel. Size
 * questions and paints alike pass through checkInputs, which compares the label's present
 * properties with a kept snapshot and forgets the hints and heights when they differ. The hints
 * are worked out in measured_, while heights for a width and the painting use shown_, so a hint's
 * trial widths don't disturb the layout on show. The size rules and the paint rules must stay in
 * step with each other and with QLabel's, or text is cut off or shifted.
 */
#include "wrap_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>

namespace app {

// A property added to Inputs must be compared here too, or a change to it leaves old sizes in use.
// The text and the font come last, so a differing number settles the matter before they are looked
// at.
bool WrapLabel::Inputs::operator==(const Inputs& o) const {
    return margin == o.margin && indent == o.indent && frame == o.frame && minWidth == o.minWidth &&
           maxWidth == o.maxWidth && dpiX == o.dpiX && dpiY == o.dpiY && alignment == o.alignment &&
           wordWrap == o.wordWrap && plain == o.plain && direction == o.direction && contents == o.contents &&
           text == o.text && font == o.font;
}

// Empty text counts as not plain and goes to QLabel.
bool WrapLabel::isPlain() const {
    const QString t = text();
    if (t.isEmpty() || !pixmap().isNull() || picture().isNull() == false || movie()) return false;
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
    if (rich || buddy()) return false;
    // Flags for clickable links alone, QLabel's default, don't rule a label out.
    return !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

// Taken from the text itself, not from the widget's layout direction: Arabic text in a
// left-to-right window is still right-to-left.
Qt::LayoutDirection WrapLabel::textDirection() const { return text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight; }

// QLabel's own flags for its text: its alignment as the text's direction
// shows it, tabs expanded, wrapped when it wraps.
int WrapLabel::textFlags() const {
    // visualAlignment mirrors left and right for right-to-left text, so Arabic text with AlignLeft
    // yields AlignRight unless AlignAbsolute is set.
    return int(QStyle::visualAlignment(textDirection(), alignment())) | Qt::TextExpandTabs |
           (wordWrap() ? int(Qt::TextWordWrap) : 0);
}

void WrapLabel::checkInputs() const {
    // The style sheet may set the font or the margins while polishing.
    ensurePolished();
    Inputs now;
    now.text = text();
    now.font = font();
    now.contents = contentsMargins();
    now.margin = margin();
    now.indent = indent();
    now.frame = frameWidth();
    now.minWidth = minimumWidth();
    now.maxWidth = maximumWidth();
    now.dpiX = logicalDpiX();
    now.dpiY = logicalDpiY();
    now.alignment = alignment();
    now.wordWrap = wordWrap();
    now.direction = layoutDirection();
    now.plain = isPlain();
    if (now == inputs_) return;
    // From here on inputs_ holds the values; `now` has been moved from.
    inputs_ = std::move(now);
    hints_ = false;
    // Resetting the counts is enough: old entries stay in heights_ but lie beyond heightCount_.
    // shown_ is not touched, since its users set it themselves before they use it.
    heightCount_ = nextHeight_ = 0;
    if (inputs_.plain) measured_.set(inputs_.text, inputs_.font, textFlags());
}

// A width of -1 asks for the preferred size. A minimum width replaces it, so with a minimum of 100
// the text is laid out at 100 and the trial widths below are skipped.
QSize WrapLabel::sizeForWidth(int w, FormattedText& laid) const {
    // As QLabel sizes a plain text (QLabelPrivate::sizeForWidth).
    if (minimumWidth() > 0) w = std::max(w, minimumWidth());
    const QMargins cm = contentsMargins();
    const QSize contentsMargin(cm.left() + cm.right(), cm.top() + cm.bottom());
    int hextra = 2 * margin(), vextra = hextra;
    const QFontMetrics fm = fontMetrics();
    const int align = textFlags();
    int m = indent();
    // Here a frame's default indent is a whole x less two margins, in paintEvent half an x less
    // one. With an x of 8 and a margin of 1 that is 6 here and 3 there.
    if (m < 0 && frameWidth()) m = fm.horizontalAdvance(u'x') - margin() * 2;
    if (m > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight)) hextra += m;
        if (align & (Qt::AlignTop | Qt::AlignBottom)) vextra += m;
    }
    const bool tryWidth = w < 0 && wordWrap();
    if (tryWidth) w = std::min(fm.averageCharWidth() * 80, maximumSize().width());
    else if (w < 0) w = 2000;
    w -= hextra + contentsMargin.width();
    // Centring is left out of the sizes, as QLabel leaves it out.
    QSize br = laid.size(w);
    // Narrows a short, wide text to a more compact block. At a width of 560, text filling one and
    // a half lines is laid out again at 280; there it needs at least three lines, so the quarter
    // width is not tried.
    if (tryWidth && br.height() < 4 * fm.lineSpacing() && br.width() > w / 2) br = laid.size(w / 2);
    if (tryWidth && br.height() < 2 * fm.lineSpacing() && br.width() > w / 4) br = laid.size(w / 4);
    return (QSize(br.width() + hextra, br.height() + vextra) + contentsMargin).expandedTo(minimumSize());
}

QSize WrapLabel::minimumSizeHint() const {
    checkInputs();
    if (!hints_) {
        if (inputs_.plain) {
            hint_ = sizeForWidth(-1, measured_);
            // As QLabel: one line's height, the widest word's width.
            minimumHint_ = QSize(sizeForWidth(0, measured_).width(), sizeForWidth(QWIDGETSIZE_MAX, measured_).height());
            // Keeps the minimum height from exceeding the preferred one.
            if (hint_.height() < minimumHint_.height()) minimumHint_.setHeight(hint_.height());
        } else {
            minimumHint_ = QLabel::minimumSizeHint();
            hint_ = QLabel::sizeHint();
        }
        hints_ = true;
    }
    return minimumHint_;
}

QSize WrapLabel::sizeHint() const {
    // Called for its side effect: it brings hint_ up to date along with the minimum.
    minimumSizeHint();
    return hint_;
}

int WrapLabel::heightForWidth(int width) const {
    checkInputs();
    for (int i = 0; i < heightCount_; ++i)
        if (heights_[size_t(i)].first == width) return heights_[size_t(i)].second;
    int h = 0;
    if (inputs_.plain) {
        // Laid out where it is shown: the width asked is mostly the one it gets.
        shown_.set(inputs_.text, inputs_.font, textFlags());
        h = sizeForWidth(width, shown_).height();
    } else {
        h = QLabel::heightForWidth(width);
    }
    heights_[size_t(nextHeight_)] = {width, h};
    // The four slots are reused in turn: a fifth width overwrites the first. Finding a width again
    // doesn't make it newer.
    nextHeight_ = (nextHeight_ + 1) % int(heights_.size());
    heightCount_ = std::min(heightCount_ + 1, int(heights_.size()));
    return h;
}

void WrapLabel::paintEvent(QPaintEvent* event) {
    checkInputs();
    // Disabled labels and those with the hover attribute are painted by QLabel, though their sizes
    // still come from the kept layouts.
    if (!inputs_.plain || !isEnabled() || testAttribute(Qt::WA_Hover)) return QLabel::paintEvent(event);
    const int flags = textFlags();
    // As QLabel paints a plain text: its frame, then the text in its
    // contents less margin and indent, in the palette's colour for its role.
    QPainter painter(this);
    drawFrame(&painter);
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int align = flags;
    int m = indent();
    if (m < 0 && frameWidth()) m = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (m > 0) {
        if (align & Qt::AlignLeft) r.setLeft(r.left() + m);
        if (align & Qt::AlignRight) r.setRight(r.right() - m);
        if (align & Qt::AlignTop) r.setTop(r.top() + m);
        if (align & Qt::AlignBottom) r.setBottom(r.bottom() - m);
    }
    QStyleOption opt;
    opt.initFrom(this);
    painter.setPen(QPen(opt.palette.brush(foregroundRole()), painter.pen().widthF()));
    shown_.set(inputs_.text, painter.font(),
               flags | (textDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft));
    shown_.draw(&painter, r);
}

}  // namespace app

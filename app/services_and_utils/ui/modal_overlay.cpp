/*
 * Covers its whole area with a dimmed backdrop and keeps one panel placed on it, sending focus,
 * Enter, Escape and backdrop taps where a dialog would. place() alone sets the panel's geometry; a
 * resize, a new height rule, a slide step and a layout change of a centred panel all end there.
 * Closing runs through finish(), which leaves the removal of the route to the parent PageStack.
 */
#include "modal_overlay.h"

#include "page_stack.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QTextEdit>

namespace app {

namespace {
int& animationSetting() {
    static int ms = 220;
    return ms;
}
}  // namespace

QWidget* ModalOverlay::firstField(QWidget* panel) {
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        // isHidden() rather than !isVisible(): the constructor searches before the panel is shown,
        // when no child is visible yet.
        if (w->isHidden() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        auto* line = qobject_cast<QLineEdit*>(w);
        if ((line && !line->isReadOnly()) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return w;
        if (auto* text = qobject_cast<QTextEdit*>(w); text && !text->isReadOnly()) return w;
    }
    return nullptr;
}

// A negative time becomes 0, which showEvent() takes as "no slide".
void ModalOverlay::setAnimationMs(int ms) { animationSetting() = ms < 0 ? 0 : ms; }
int ModalOverlay::animationMs() { return animationSetting(); }

ModalOverlay::ModalOverlay(QWidget* panel, Placement placement, QWidget* parent)
    : QWidget(parent), panel_(panel), placement_(placement) {
    setObjectName(QStringLiteral("modalOverlay"));
    setProperty("placement", placement == Placement::Bottom ? "bottom" : "center");
    setFocusPolicy(Qt::StrongFocus);
    panel_->setParent(this);
    panel_->installEventFilter(this);
    // Typing (and a wedge scanner) reaches the panel's field at once; Escape
    // comes back up to the overlay. A panel that opens on a field hands its
    // focus to the first one.
    if (!panel_->focusProxy())
        if (QWidget* field = firstField(panel_)) panel_->setFocusProxy(field);
    // Focus passes from overlay to panel to field, so the stack's setFocus() on its top route
    // lands in the field.
    setFocusProxy(panel_);
    heightRule_ = [](int h) { return h; };
}

void ModalOverlay::setHeightRule(HeightRule rule) {
    // An empty rule leaves the current one in place, since place() calls heightRule_ without a
    // test.
    if (rule) heightRule_ = std::move(rule);
    place();
}

// Without a PageStack as parent this does nothing, and the stack refuses to close its only route.
void ModalOverlay::finish(const QVariant& result) {
    if (auto stack = qobject_cast<PageStack*>(parentWidget()))
        stack->close(this, result);
}

void ModalOverlay::setSlide(qreal slide) {
    slide_ = slide;
    place();
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Alpha 138 of 255 is about 54% black, so the page below still shows through.
    p.fillRect(rect(), QColor(0, 0, 0, 138));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    // Presses the panel's widgets ignored bubble up to here too, hence the geometry test.
    if (dismissible_ && !panel_->geometry().contains(event->position().toPoint())) {
        finish();
        return;
    }
    QWidget::mousePressEvent(event);
}

QPushButton* ModalOverlay::defaultButton(QWidget* panel) {
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisibleTo(panel) && b->isEnabled()) return b;
    return nullptr;
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    if (dismissible_ && event->key() == Qt::Key_Escape) {
        finish();
        return;
    }
    // Enter presses the panel's default button, as in a dialog window; a
    // text field that Enter reached first has had its say.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = QApplication::focusWidget();
        const bool inText = qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
                            qobject_cast<QTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
        if (!inText)
            if (QPushButton* b = defaultButton(panel_)) {
                b->click();
                return;
            }
    }
    QWidget::keyPressEvent(event);
}

// A centred panel whose content changed size is placed again.
bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    // A bottom panel is left out: its height comes from the covered area, not from its content.
    if (watched == panel_ && event->type() == QEvent::LayoutRequest && placement_ == Placement::Center) place();
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ModalOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (animated_ || placement_ != Placement::Bottom) return;
    // Set even when the slide time is 0, and only once: the stack hides and shows an overlay again
    // as pages above it come and go, and it must not slide in anew.
    animated_ = true;
    if (animationMs() == 0) return;
    auto anim = new QPropertyAnimation(this, "slide", this);
    anim->setDuration(animationMs());
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    // Puts the panel below the edge at once, so it isn't seen at its final place first.
    slide_ = 0.0;
    place();
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// The panel follows the size of the area it covers, so this is its layout.
void ModalOverlay::place() {
    const QRect area = rect();
    if (placement_ == Placement::Bottom) {
        int h = std::clamp(heightRule_(area.height()), 0, area.height());
        // In an area 800 high with h = 600, slide 0 gives y = 800 (just out of sight), 0.5 gives
        // 500 and 1 gives 200. The + 1 is there because QRect::bottom() is top + height - 1.
        int y = area.bottom() + 1 - int(h * slide_);
        panel_->setGeometry(area.left(), y, area.width(), h);
        return;
    }
    QSize hint = panel_->sizeHint().expandedTo(panel_->minimumSizeHint());
    int w = std::min(hint.width(), area.width() * 9 / 10);
    // Asked after the width is capped, as wrapped text needs more height when narrower: a 500 wide
    // hint in a 400 wide area gets 360.
    int h = panel_->hasHeightForWidth() ? panel_->heightForWidth(w) : hint.height();
    h = std::min(h, area.height() * 9 / 10);
    panel_->setGeometry(QRect(QPoint(0, 0), QSize(w, h)).translated(area.center() - QPoint(w / 2, h / 2)));
}

}  // namespace app

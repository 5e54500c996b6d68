#include "side_sell_button.h"

#include "theming/widget_colors.h"
#include "widgets/card.h"
#include "widgets/shaped_label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

namespace {
// The total changes at every scan, and a wrapping label measures its text
// five times over for its hints. The layout places it by its height at the
// panel's width alone, so the hints need no measuring: one line, and any
// width up to a word's.
class SellLabel : public ShapedLabel {
public:
    using ShapedLabel::ShapedLabel;
    QSize sizeHint() const override { return {fontMetrics().averageCharWidth() * 12, lineHeight()}; }
    QSize minimumSizeHint() const override { return {0, lineHeight()}; }

private:
    int lineHeight() const {
        const QMargins m = contentsMargins();
        return fontMetrics().height() + m.top() + m.bottom() + 2 * margin();
    }
};
}  // namespace

SideSellButton::SideSellButton(const QIcon& icon, QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("sideSellButton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    column->addStretch(1);
    icon_ = new QLabel(this);
    icon_->setPixmap(icon.pixmap(32, 32));
    icon_->setAlignment(Qt::AlignCenter);
    column->addWidget(icon_);
    label_ = new SellLabel(this);
    label_->setObjectName(QStringLiteral("sideSellLabel"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 12pt; background: transparent;"));
    column->addWidget(label_);
    column->addStretch(1);
    // The labels only show; the button takes every click.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SideSellButton::setLabel(const QString& text) {
    label_->setText(text);
    setAccessibleName(text);
}

QString SideSellButton::label() const { return label_->text(); }

void SideSellButton::setRadius(int radius) {
    radius_ = radius;
    update();
}

void SideSellButton::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    CardLook look;
    look.fill = look.border = isEnabled() ? widgets::brandGreen() : widgets::disabledGrey();
    look.radius = radius_;
    look.draw(p, *this, event->region());
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), radius_ - 2, radius_ - 2);
    }
}

QSize SideSellButton::sizeHint() const { return layout()->sizeHint(); }
QSize SideSellButton::minimumSizeHint() const { return layout()->minimumSize(); }

void SideSellButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) icon_->setEnabled(isEnabled());
}

}  // namespace app

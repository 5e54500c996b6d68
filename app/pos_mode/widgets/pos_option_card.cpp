/*
 * Lays out a settings card and emits tapped() when it is clicked while tappable. A new card is not
 * tappable: setTappable() switches arrow, cursor and signal together. Colours come from setIcon(),
 * which the constructor calls too, so first and later icons are styled alike.
 */
#include "pos_mode/widgets/pos_option_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

namespace pos_option_card {
const QColor kBrandGreen(0x00, 0xAD, 0x30);
}

// Adding the trailing widget to the layout makes it a child of the card, which then owns it.
PosOptionCard::PosOptionCard(icons::Glyph icon, const QString& title, const QString& subtitle, QColor tint,
                             QWidget* trailing, QWidget* parent)
    : QFrame(parent), hasTrailing_(trailing != nullptr) {
    setObjectName(QStringLiteral("posOptionCard"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#posOptionCard { border: 1px solid rgba(128,128,128,60); border-radius: 10px; }"));
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(14);
    icon_ = new QLabel(this);
    icon_->setFixedSize(44, 44);
    icon_->setAlignment(Qt::AlignCenter);
    row->addWidget(icon_);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("optionTitle"));
    QFont f = title_->font();
    f.setBold(true);
    title_->setFont(f);
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setObjectName(QStringLiteral("optionSubtitle"));
    subtitle_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    if (trailing) row->addWidget(trailing);
    arrow_ = new QLabel(QStringLiteral("\u203A"), this);
    QFont af = arrow_->font();
    // Scales the arrow from the label's own font: 10 points become 18.
    af.setPointSizeF(af.pointSizeF() * 1.8);
    arrow_->setFont(af);
    arrow_->setVisible(false);
    row->addWidget(arrow_);
    // Has to come after icon_ and subtitle_ exist, as it styles both.
    setIcon(icon, tint);
}

void PosOptionCard::setTitle(const QString& title) { title_->setText(title); }
void PosOptionCard::setSubtitle(const QString& subtitle) { subtitle_->setText(subtitle); }
QString PosOptionCard::subtitle() const { return subtitle_->text(); }

void PosOptionCard::setIcon(icons::Glyph icon, QColor tint) {
    // An invalid colour, which is what the default argument gives, means brand green.
    tint_ = tint.isValid() ? tint : pos_option_card::kBrandGreen;
    QColor wash = tint_;
    wash.setAlpha(36);
    // HexArgb keeps the alpha that plain name() would drop: brand green with alpha 36 becomes
    // #2400ad30, a pale wash behind the full-strength icon.
    icon_->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(wash.name(QColor::HexArgb)));
    icon_->setPixmap(icons::pixmap(icon, tint_, 24));
    subtitle_->setStyleSheet(QString());
}

void PosOptionCard::setTappable(bool on) {
    tappable_ = on;
    // A trailing control takes the arrow's place, but the card itself can still be tapped.
    arrow_->setVisible(on && !hasTrailing_);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Without a parent the caller owns the label until a layout or parent takes it.
QLabel* PosOptionCard::sectionHeader(const QString& text, QWidget* parent) {
    auto label = new QLabel(text.toUpper(), parent);
    label->setObjectName(QStringLiteral("sectionHeader"));
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 9pt; padding-top: 10px;")
                             .arg(pos_option_card::kBrandGreen.name()));
    return label;
}

// A release outside the card cancels the tap. The signal comes last, after the base handler, so
// this method uses nothing of the card once the slots have run.
void PosOptionCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (tappable_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT tapped();
}

}  // namespace app

/*
 * Draws one picture in a rounded box with a remove badge on top. The constructor fixes the size,
 * builds the badge and asks for the picture; when that arrives it is stored and a repaint is
 * scheduled, so painting works with whatever picture_ holds at the time. A click on the badge only
 * calls the owner's callback: taking the thumbnail away is left to the owner.
 */
#include "single_thumbnail.h"

#include "widgets/single_image.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

namespace app {

SingleThumbnail::SingleThumbnail(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("singleThumbnail"));
    setFixedSize(o_.width.value_or(200), o_.height.value_or(200));
    badge_ = new QToolButton(this);
    badge_->setObjectName(QStringLiteral("thumbnailRemoveBadge"));
    badge_->setText(QStringLiteral("\u2715"));
    badge_->setAccessibleName(QStringLiteral("Remove"));
    badge_->setCursor(Qt::PointingHandCursor);
    badge_->setFixedSize(24, 24);
    badge_->setStyleSheet(QStringLiteral("QToolButton{background:white;border-radius:12px;border:none;color:#333;"
                                         "font-weight:bold;}"));
    connect(badge_, &QToolButton::clicked, this, [this] {
        if (o_.onRemove) o_.onRemove();
    });
    if (auto decoration = UIServices::decorationImage(o_.image, false)) {
        // Turns null when the widget is destroyed, so a late picture touches nothing.
        QPointer<SingleThumbnail> self(this);
        decoration->source.fetch(this, [self](const QPixmap& pm) {
            if (!self) return;
            self->picture_ = pm;
            self->update();
        });
    }
}

// Keeps the badge 6 pixels from the top and right edges: 200 - 24 - 6 puts it at x 170.
void SingleThumbnail::resizeEvent(QResizeEvent*) { badge_->move(width() - badge_->width() - 6, 6); }

void SingleThumbnail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), AppTheme::kStandardRadius, AppTheme::kStandardRadius);
    p.setClipPath(box);
    p.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
    SingleImage::paintPicture(p, picture_, rect(), BoxFit::cover, false);
}

}  // namespace app

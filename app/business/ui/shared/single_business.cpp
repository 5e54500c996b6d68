/*
 * Builds the card as one row: the picture, the two texts, then a column with the selection mark
 * and the optional buttons. The constructor moves the options into o_, and all later behaviour
 * reads them there: the callbacks run from it, and the mark, shadow and painted border follow its
 * selected flag. After construction the selection changes through setSelected, which brings those
 * three up to date together by way of refreshMark. The picture functions are static and work
 * without a card.
 */
#include "single_business.h"

#include "business/business.h"
#include "constants/app_constants.h"
#include "images/image_services.h"
#include "widgets/single_image.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/thumbnail.h"
#include "theming/widget_colors.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace single_business_impl {

// The name must be Latin-1 text that ends in a null; as the object name it lets style sheets and
// child lookups find the button. The parent owns the button.
QToolButton* roundButton(icons::Glyph glyph, const char* name, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icons::icon(glyph, widgets::brandGreen(), 24));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Draws at twice the logical size and stores that ratio in the pixmap, so the coordinates stay
// logical: size 28 gives 56 by 56 real pixels. The 2 wide pen lies half outside its 24 wide
// circle, so the ring spans 1 to 27 and is not cut off at the edge.
QPixmap emptyCircle(int size) {
    const qreal dpr = 2.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content, so it must be cleared before the painter opens on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(widgets::disabledGrey(), 2));
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    return pm;
}

QPixmap filledCheck(int size) {
    const qreal dpr = 2.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(widgets::brandGreen());
    // Without a pen the disc itself spans 1 to 27, the same as the empty ring at size 28, so the
    // mark does not seem to jump when the selection changes.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setPen(QPen(Qt::white, size / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The points are fractions of the size, so the tick scales with the disc: at 28 it runs from
    // about (7.8, 14.6) down to (12.3, 19.0) and up to (20.2, 10.1), with a stroke about 3.1 wide.
    p.drawPolyline(QPolygonF({QPointF(size * 0.28, size * 0.52), QPointF(size * 0.44, size * 0.68),
                              QPointF(size * 0.72, size * 0.36)}));
    return pm;
}

}  // namespace single_business_impl

QString SingleBusiness::pictureOf(const Business& business) {
    // An empty path read from the back end comes as the bare storage
    // address, which is no picture.
    const QString bare = ImageServices::getImageStorageLink(QString());
    // Trimming only decides whether there is text; the comparison and the result use the value as
    // stored. A logo of blanks therefore falls through to the provided logo.
    auto usable = [&](const std::optional<QString>& v) { return v && !v->trimmed().isEmpty() && *v != bare; };
    if (usable(business.logo)) return *business.logo;
    if (usable(business.providedLogo)) return *business.providedLogo;
    return {};
}

// Returns one of two widget types under the same object name, so callers should rely on no more
// than QWidget. The parent owns either one.
QWidget* SingleBusiness::businessPicture(const QString& reference, int size, icons::Glyph placeholder, qreal radius,
                                         QWidget* parent) {
    if (reference.isEmpty()) {
        auto tile = new QLabel(parent);
        tile->setObjectName(QStringLiteral("businessPicture"));
        tile->setFixedSize(size, size);
        tile->setPixmap(thumbnailPixmap(QString(), size, placeholder, radius));
        return tile;
    }
    SingleImage::Options o;
    o.image = reference;
    o.width = size;
    o.height = size;
    o.fit = BoxFit::cover;
    o.cornerRadius = radius;
    auto image = new SingleImage(o, parent);
    image->setObjectName(QStringLiteral("businessPicture"));
    return image;
}

// The options are moved from before the body runs, so the body must read o_ and not the parameter.
// A null business is allowed and gives the placeholder icon and texts.
SingleBusiness::SingleBusiness(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
    namespace sbi = single_business_impl;
    setObjectName(QStringLiteral("singleBusiness"));
    setCursor(Qt::PointingHandCursor);
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    const QString reference = o_.business ? pictureOf(*o_.business) : QString();
    // Decided once from the reference alone; a picture that later fails to load does not change
    // it.
    storeIcon_ = reference.isEmpty();
    row->addWidget(businessPicture(reference, 80, icons::Glyph::Business, constants::kStandardBorderRadius, this), 0,
                   Qt::AlignTop);

    auto text = new QVBoxLayout;
    text->setSpacing(4);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("businessName"));
    QFont f = name_->font();
    f.setPointSizeF(16);
    f.setWeight(QFont::DemiBold);
    name_->setFont(f);
    // Plain text keeps a name that contains something like "<b>" from being shown as markup.
    name_->setTextFormat(Qt::PlainText);
    name_->setWordWrap(true);
    const bool named = o_.business && o_.business->name && !o_.business->name->isEmpty();
    name_->setText(named ? *o_.business->name : QStringLiteral("Business Name"));
    text->addWidget(name_);
    const bool described = o_.business && o_.business->description && !o_.business->description->isEmpty();
    auto description = new ElidedLabel(described ? *o_.business->description : QStringLiteral("No description available"), 2, this);
    description->setObjectName(QStringLiteral("businessDescription"));
    QFont small = description->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    description->setFont(small);
    description_ = description;
    text->addWidget(description);
    text->addStretch(1);
    row->addLayout(text, 1);

    auto actions = new QVBoxLayout;
    actions->setSpacing(0);
    mark_ = new QLabel(this);
    mark_->setObjectName(QStringLiteral("selectionMark"));
    mark_->setFixedSize(28, 28);
    actions->addWidget(mark_, 0, Qt::AlignHCenter);
    // The column's own spacing is 0, so gaps are added by hand and only where a button follows: 8
    // below the mark, 4 between two buttons.
    if (o_.showWallet || o_.showSettings) actions->addSpacing(8);
    if (o_.showWallet) {
        wallet_ = sbi::roundButton(icons::Glyph::Wallet, "walletButton", this);
        // Calling an empty std::function throws, so a button shown without a callback has to be
        // checked for on each click.
        connect(wallet_, &QToolButton::clicked, this, [this] { if (o_.onWallet) o_.onWallet(); });
        actions->addWidget(wallet_, 0, Qt::AlignHCenter);
    }
    if (o_.showWallet && o_.showSettings) actions->addSpacing(4);
    if (o_.showSettings) {
        settings_ = sbi::roundButton(icons::Glyph::Settings, "settingsButton", this);
        connect(settings_, &QToolButton::clicked, this, [this] { if (o_.onSettings) o_.onSettings(); });
        actions->addWidget(settings_, 0, Qt::AlignHCenter);
    }
    actions->addStretch(1);
    row->addLayout(actions);

    auto shadow = new QGraphicsDropShadowEffect(this);
    setGraphicsEffect(shadow);
    // Must come after the mark and the shadow exist, since it writes to the one and finds the
    // other through graphicsEffect().
    refreshMark();
}

QString SingleBusiness::nameText() const { return name_->text(); }

// The cast relies on the constructor having stored an ElidedLabel in this plain QWidget pointer;
// another widget type there would break it.
QString SingleBusiness::descriptionText() const { return static_cast<ElidedLabel*>(description_)->text(); }

void SingleBusiness::setSelected(bool selected) {
    if (o_.selected == selected) return;
    o_.selected = selected;
    refreshMark();
}

// Gives the mark and shadow the look of the current flag, then asks for a repaint because the
// border is drawn in paintEvent.
void SingleBusiness::refreshMark() {
    namespace sbi = single_business_impl;
    mark_->setPixmap(o_.selected ? sbi::filledCheck(28) : sbi::emptyCircle(28));
    // The selected card stands higher, with a green glow.
    if (auto shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect())) {
        QColor glow = widgets::brandGreen();
        glow.setAlphaF(0.45);
        shadow->setColor(o_.selected ? glow : QColor(0, 0, 0, 40));
        shadow->setBlurRadius(o_.selected ? 16 : 4);
        shadow->setOffset(0, o_.selected ? 4 : 1);
    }
    update();
}

void SingleBusiness::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal width = o_.selected ? 2 : 1;
    p.setPen(QPen(o_.selected ? widgets::brandGreen() : palette().color(QPalette::Mid), width));
    p.setBrush(palette().color(QPalette::Base));
    // A pen is centred on its path, so the rectangle shrinks by half the pen width, 1 when
    // selected and 0.5 otherwise, to keep the whole border inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 12, 12);
}

// A tap counts when the left button is released inside the card, so dragging off it before release
// cancels. The callback is the last step, and this handler does not touch the card after it.
void SingleBusiness::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && o_.onTap) o_.onTap();
}

}  // namespace app

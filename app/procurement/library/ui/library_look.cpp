#include "procurement/library/ui/library_look.h"

#include "images/network_image_cache.h"
#include "images/picture_decoder.h"
#include "procurement/library/library_item_rules.h"
#include "procurement/models/document_view_rules.h"
#include "procurement/widgets/document_attachments.h"
#include "widgets/details_look.h"
#include "widgets/card.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

namespace library_look {

QColor typeColor(const ProcurementLibraryItem& item) { return DocumentAttachments::fileColor(item); }

icons::Glyph typeGlyph(const ProcurementLibraryItem& item) {
    if (item.isPdf()) return icons::Glyph::Pdf;
    if (item.isDocument()) return icons::Glyph::Document;
    return icons::Glyph::File;
}

icons::Glyph glyphOf(const QString& name) { return DocumentAttachments::glyphOf(name); }

QWidget* typePanel(const ProcurementLibraryItem& item, int iconSize, qreal radius, QWidget* parent) {
    const QColor c = typeColor(item);
    auto panel = look::tintedCard(c, 0.08, 0.0, parent);
    panel->setObjectName(QStringLiteral("typePanel"));
    panel->setRadius(radius);
    auto l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    auto icon = look::iconLabel(typeGlyph(item), c, iconSize, panel);
    icon->setObjectName(QStringLiteral("typeIcon"));
    icon->setProperty("glyph", int(typeGlyph(item)));
    l->addWidget(icon, 0, Qt::AlignCenter);
    return panel;
}

}  // namespace library_look

namespace library_look_cpp {

// The look of `look::text` through the font and palette, without a style
// sheet of its own: a grid builds many of these, and each sheet is parsed and
// polished per label.
QLabel* tileText(const QString& s, int points, int weight, const QColor& color, QWidget* parent) {
    auto l = new QLabel(s, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSize(points);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    l->setPalette(pal);
    return l;
}

}  // namespace library_look_cpp

using namespace library_look_cpp;

LibraryPicture::LibraryPicture(const ProcurementLibraryItem& item, int iconSize, qreal radius, QWidget* parent)
    : QWidget(parent), item_(item), iconSize_(iconSize), radius_(radius) {
    setObjectName(QStringLiteral("libraryPicture"));
    const auto link = library_item::fileLink(item);
    if (!item.isImage() || !link || !library_item::isWebLink(*link)) {
        showPanel();
        return;
    }
    // The panel, and the layout it sits in, are made only if the picture
    // cannot be had: a grid of photos builds fewer objects a tile.
    waiting_ = true;
    QPointer<LibraryPicture> self(this);
    NetworkImageCache::instance().fetch(*link, this, [self](const std::optional<QByteArray>& bytes) {
        if (!self) return;
        if (!bytes) {
            self->waiting_ = false;
            return self->showPanel();
        }
        self->bytes_ = *bytes;
        self->decode();
    });
}

QSize LibraryPicture::box() const { return size() * devicePixelRatioF(); }

// Decoded away from the screen's thread at the size the picture is shown at,
// once it is on screen with its size; a resize while it is under way asks again and the
// older answer is dropped.
void LibraryPicture::decode() {
    if (bytes_.isNull() || !isVisible() || width() <= 16 || height() <= 16) return;
    const int ticket = ++ticket_;
    const QSize box = this->box();
    const qreal dpr = devicePixelRatioF();
    QPointer<LibraryPicture> self(this);
    picture_decoder::decodeToFillLater(bytes_, box, radius_ * dpr, this, [self, ticket, dpr](const QImage& picture) {
        if (!self || ticket != self->ticket_) return;
        self->bytes_ = QByteArray();
        self->waiting_ = false;
        self->image_ = picture;
        self->image_.setDevicePixelRatio(dpr);
        if (self->image_.isNull()) return self->showPanel();
        self->update();
    });
}

void LibraryPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    decode();
}

void LibraryPicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!ticket_) decode();
}

bool LibraryPicture::panelShown() const { return panel_ && !panel_->isHidden(); }

QSize LibraryPicture::sizeHint() const { return layout() ? QWidget::sizeHint() : QSize(0, 0); }

QSize LibraryPicture::minimumSizeHint() const { return layout() ? QWidget::minimumSizeHint() : QSize(0, 0); }

void LibraryPicture::showPanel() {
    image_ = QImage();
    if (!panel_) {
        auto l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        panel_ = library_look::typePanel(item_, iconSize_, radius_, this);
        l->addWidget(panel_);
        updateGeometry();
    }
    panel_->show();
}

void LibraryPicture::paintEvent(QPaintEvent* event) {
    if (image_.isNull()) return;
    QPainter p(this);
    // Made for this very box: a plain copy.
    if (image_.size() == box()) return drawWithin(p, event->region(), image_);
    // The box changed since: scaled to fill it, corners clipped.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, radius_, radius_);
    p.setClipPath(clip);
    const QSizeF shown = image_.deviceIndependentSize().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - shown.width() / 2, box.center().y() - shown.height() / 2, shown.width(),
                        shown.height());
    p.drawImage(target, image_);
}

namespace library_look_cpp {

// The grid tile's column under the picture, as its layout of labels had it.
constexpr int kTileBottom = 8;
constexpr int kTilePictureGap = 4;
constexpr int kTileTextGap = 2;
constexpr int kTileTextInset = 8;
constexpr int kTileNameLines = 2;
constexpr int kDetailFlags = Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs;

}  // namespace library_look_cpp

LibraryItemCard::LibraryItemCard(const ProcurementLibraryItem& item, Kind kind, std::function<void()> onTap,
                                 QWidget* parent)
    : QWidget(parent), kind_(kind), onTap_(std::move(onTap)) {
    setObjectName(kind == Kind::grid ? QStringLiteral("libraryGridCard") : QStringLiteral("libraryListCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    // The tile is its own card (the plain card's look): one widget fewer a tile.
    look_.border = look::withAlpha(look::argb(look::kGrey), 0.4);
    look_.radius = 12;
    QWidget* card = this;
    const QString fallback = kind == Kind::grid ? QStringLiteral("Unnamed") : QStringLiteral("Unnamed file");
    name_ = item.name && !item.name->isEmpty() ? *item.name : fallback;
    detail_ = library_item::detailLine(item);
    if (kind == Kind::grid) {
        // Placed by resizeEvent; the texts are drawn by paintEvent.
        picture_ = new LibraryPicture(item, 40, 12, card);
        setAccessibleName(name_);
        return;
    }
    auto h = new QHBoxLayout(card);
    h->setContentsMargins(8, 8, 12, 8);
    h->setSpacing(12);
    picture_ = new LibraryPicture(item, 32, 8, card);
    picture_->setFixedSize(80, 80);
    h->addWidget(picture_);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto n = new ElidedLabel(name_, 1, card);
    QFont f = n->font();
    f.setPointSize(14);
    f.setWeight(QFont::DemiBold);
    n->setFont(f);
    n->setObjectName(QStringLiteral("libraryItemName"));
    texts->addWidget(n);
    auto detail = tileText(detail_, 12, 400, look::argb(look::kGrey), card);
    detail->setObjectName(QStringLiteral("libraryItemDetail"));
    texts->addWidget(detail);
    if (item.createdAt) {
        auto date = tileText(procurement_view::englishDate(*item.createdAt, QStringLiteral("MMM dd, yyyy")), 11, 400,
                             look::argb(0xFFBDBDBD), card);
        date->setObjectName(QStringLiteral("libraryItemDate"));
        texts->addWidget(date);
    }
    h->addLayout(texts, 1);
    h->addWidget(look::iconLabel(icons::Glyph::Chevron, look::argb(look::kGrey), 20, card));
}

QFont LibraryItemCard::nameFont() const {
    QFont f = font();
    f.setPointSize(12);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont LibraryItemCard::detailFont() const {
    QFont f = font();
    f.setPointSize(10);
    f.setWeight(QFont::Normal);
    return f;
}

// The picture fills what the texts leave: up to two lines of the name cut
// with an ellipsis, then the type line wrapped at words.
void LibraryItemCard::placeGridTexts() {
    const int w = width() - 2 * kTileTextInset;
    bool elided = false;
    nameLines_ = ElidedLabel::layoutLines(name_, nameFont(), w, kTileNameLines, &elided);
    const int nameHeight = int(std::max<qsizetype>(1, nameLines_.size())) * QFontMetrics(nameFont()).lineSpacing();
    const int detailHeight =
        QFontMetrics(detailFont()).boundingRect(0, 0, std::max(0, w), 2000, kDetailFlags, detail_).height();
    const int pictureHeight =
        std::max(0, height() - kTileBottom - kTilePictureGap - nameHeight - kTileTextGap - detailHeight);
    picture_->setGeometry(0, 0, width(), pictureHeight);
    nameRect_ = QRect(kTileTextInset, pictureHeight + kTilePictureGap, w, nameHeight);
    detailRect_ = QRect(kTileTextInset, nameRect_.bottom() + 1 + kTileTextGap, w, detailHeight);
}

void LibraryItemCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (kind_ == Kind::grid) placeGridTexts();
}

void LibraryItemCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (kind_ == Kind::grid && event->type() == QEvent::FontChange) {
        placeGridTexts();
        update();
    }
}

void LibraryItemCard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRegion& region = event->region();
    look_.draw(p, *this, region);
    if (kind_ != Kind::grid) return;
    // As the labels drew them: in their own boxes, in the tile's text colour
    // and the grey of the type line.
    if (!nameLines_.isEmpty() && region.intersects(nameRect_)) {
        const QFont font = nameFont();
        const int lh = QFontMetrics(font).lineSpacing();
        p.setFont(font);
        p.setPen(palette().color(foregroundRole()));
        p.setClipRect(nameRect_);
        int y = nameRect_.top() + (nameRect_.height() - int(nameLines_.size()) * lh) / 2;
        for (const QString& line : nameLines_) {
            p.drawText(QRect(nameRect_.left(), y, nameRect_.width(), lh), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lh;
        }
    }
    if (!detail_.isEmpty() && region.intersects(detailRect_)) {
        p.setFont(detailFont());
        p.setPen(look::argb(look::kGrey));
        p.setClipRect(detailRect_);
        p.drawText(detailRect_, kDetailFlags | Qt::AlignVCenter | Qt::TextForceLeftToRight, detail_);
    }
}

void LibraryItemCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace app

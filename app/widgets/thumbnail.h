#pragma once
// Small square pictures of records (logos, product photos, category images)
// drawn in lists and cards. A file or a built-in picture is drawn at once; a
// network picture comes through the image cache and is drawn once it has
// arrived; until then, and for a record without a picture, a placeholder.

#include "theming/icons.h"

#include <QPixmap>
#include <QString>

class QLabel;
class QPainter;
class QRectF;
class QWidget;

namespace app {

// The picture of a reference when it is at hand, else a null pixmap. A
// network picture not yet at hand is fetched once; `whenLoaded` (when given
// and still there) is repainted when it arrives.
QPixmap loadRecordPicture(const QString& reference, QWidget* whenLoaded = nullptr);

// Paints the picture in a rounded square, else the placeholder glyph on a
// light brand-green square.
void paintThumbnail(QPainter& painter, const QRectF& box, const QString& reference, icons::Glyph placeholder,
                    qreal radius = 8, QWidget* whenLoaded = nullptr);

// The same as a pixmap of the given size (the placeholder while a network
// picture is not at hand).
QPixmap thumbnailPixmap(const QString& reference, int size, icons::Glyph placeholder, qreal radius = 8);

// Shows the thumbnail in a label: the placeholder or the picture at once, a
// network picture once it arrives (dropped when the label has gone).
void showThumbnail(QLabel* label, const QString& reference, int size, icons::Glyph placeholder, qreal radius = 8);

}  // namespace app

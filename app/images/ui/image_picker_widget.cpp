/*
 * Stacks an empty notice and a scrolling row of thumbnails in a band of fixed height, and
 * refresh() rebuilds the row and chooses which of the two shows. The list belongs to the caller
 * and is read and edited through a pointer, so it must outlive the widget, and a change made
 * elsewhere shows only after refresh().
 */
#include "image_picker_widget.h"

#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "single_thumbnail.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

ImagePickerWidget::ImagePickerWidget(QList<ImageValue>* images, std::function<void()> onAddImages, QWidget* parent)
    : QWidget(parent), images_(images), onAddImages_(std::move(onAddImages)) {
    setObjectName(QStringLiteral("imagePickerWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#imagePickerWidget{border:1px solid #D0D0D0;border-radius:8px;}"));
    auto column = new QVBoxLayout(this);
    auto add = new QPushButton(QStringLiteral("\U0001F4F7  ") + translation().addImages(), this);
    add->setObjectName(QStringLiteral("addImagesButton"));
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QPushButton::clicked, this, [this] {
        if (onAddImages_) onAddImages_();
    });
    column->addWidget(add);
    auto bandHost = new QWidget(this);
    bandHost->setFixedHeight(200);
    band_ = new QStackedLayout(bandHost);
    empty_ = new QLabel(translation().noImagesYet(), bandHost);
    empty_->setObjectName(QStringLiteral("noImagesYet"));
    empty_->setAlignment(Qt::AlignCenter);
    // The order of adding matters: refresh() selects the notice as index 0 and the scrolling row
    // as index 1.
    band_->addWidget(empty_);
    auto scroll = new QScrollArea(bandHost);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row_ = new QWidget;
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    rowLayout_->setSpacing(8);
    scroll->setWidget(row_);
    band_->addWidget(scroll);
    column->addWidget(bandHost);
    refresh();
}

// Counts the thumbnail widgets, not the list, so pictures just added count only after refresh().
int ImagePickerWidget::thumbnailCount() const { return int(row_->findChildren<SingleThumbnail*>().size()); }

void ImagePickerWidget::refresh() {
    widgets::clearLayout(rowLayout_);
    // A null list is treated like an empty one.
    if (!images_ || images_->isEmpty()) {
        band_->setCurrentIndex(0);
        return;
    }
    for (const ImageValue& image : *images_) {
        SingleThumbnail::Options o;
        o.image = image;
        o.width = 180;
        o.height = 180;
        // The picture itself is captured, not its index, since each removal shifts the indexes
        // behind it.
        o.onRemove = [this, image] {
            // The first element equal to it goes.
            const auto at = std::find(images_->begin(), images_->end(), image);
            if (at != images_->end()) images_->erase(at);
            // Queued because refresh() clears the thumbnails, including the one whose handler is
            // running now; it runs once control is back in the event loop.
            QMetaObject::invokeMethod(this, &ImagePickerWidget::refresh, Qt::QueuedConnection);
        };
        rowLayout_->addWidget(new SingleThumbnail(o, row_));
    }
    // The stretch takes the spare width, so a few thumbnails stay together at the start of the
    // row.
    rowLayout_->addStretch(1);
    band_->setCurrentIndex(1);
}

}  // namespace app

#pragma once
// The strip that forms collect pictures with: "Add images" above the
// pictures chosen so far, each a removable thumbnail ("No images yet" while
// there are none). Removing edits the caller's list in place.

#include "images/image_value.h"

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QStackedLayout;

namespace app {

class ImagePickerWidget : public QWidget {
    Q_OBJECT
public:
    ImagePickerWidget(QList<ImageValue>* images, std::function<void()> onAddImages, QWidget* parent = nullptr);
    // Draws the list again (after the caller added pictures).
    void refresh();
    int thumbnailCount() const;

private:
    QList<ImageValue>* images_;
    std::function<void()> onAddImages_;
    QStackedLayout* band_;
    QLabel* empty_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
};

}  // namespace app

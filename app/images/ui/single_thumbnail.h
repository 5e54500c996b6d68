#pragma once
// A removable picture of forms: the picture in a rounded box (200 by 200
// unless told), with a small white remove badge in its top right corner.

#include "images/image_value.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace app {

class SingleThumbnail : public QWidget {
    Q_OBJECT
public:
    struct Options {
        ImageValue image;
        std::optional<int> height, width;  // 200 each when not given
        std::function<void()> onRemove;     // the badge does nothing without one
    };
    explicit SingleThumbnail(Options options, QWidget* parent = nullptr);

    QToolButton* removeBadge() const { return badge_; }
    bool pictureShown() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Options o_;
    QPixmap picture_;
    QToolButton* badge_;
};

}  // namespace app

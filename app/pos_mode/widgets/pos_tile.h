#pragma once
// The large tile of the desk grids: an icon over a title in the tile's
// colour, on a light tint of it, with an optional red badge. It draws what
// it is given and runs its action on a tap while it is active (enabled and
// with an action); the grid decides the icon and font sizes.

#include "theming/icons.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace app {

class PosTile : public QWidget {
    Q_OBJECT
public:
    struct Data {
        QString title;
        icons::Glyph icon = icons::Glyph::Info;
        std::optional<QColor> color;  // brand green when none
        std::function<void()> onTap;
        bool enabled = true;
        std::optional<QString> badge;
    };

    explicit PosTile(Data data, QWidget* parent = nullptr);

    const Data& data() const { return data_; }
    QString title() const { return data_.title; }
    QColor color() const;
    bool isActive() const { return data_.enabled && bool(data_.onTap); }
    void setSizes(qreal iconSize, qreal fontSize);
    qreal iconSize() const { return iconSize_; }
    qreal fontSize() const { return fontSize_; }

    QSize minimumSizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Data data_;
    qreal iconSize_ = 48;
    qreal fontSize_ = 16;
    bool pressed_ = false;
};

}  // namespace app

#pragma once
// One tile of the main menu: an icon badge, a bold title, a subtitle and a
// forward arrow; the whole card is one button.

#include "dashboard/models/menu_model.h"

#include <QAbstractButton>

class QLabel;

namespace app {

class MenuTileButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit MenuTileButton(const MenuTile& tile, QWidget* parent = nullptr);
    const MenuTile& tile() const { return tile_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MenuTile tile_;
};

// The small rounded badge with a tile's glyph.
QLabel* menuIconBadge(const QString& iconName, QWidget* parent, const QColor& color = QColor());

}  // namespace app

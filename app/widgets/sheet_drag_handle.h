#pragma once
// The grip at the top of a bottom sheet: dragging it resizes the sheet's
// overlay between half and nearly all of the window's height.

#include <QFrame>

namespace app {

class SheetDragHandle : public QFrame {
    Q_OBJECT
public:
    SheetDragHandle(QWidget* sheet, double openFraction);

    double fraction() const { return fraction_; }
    // Kept between 0.5 and 0.95; applied to the overlay that holds the sheet.
    void setFraction(double fraction);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* sheet_;
    double fraction_;
    int dragStartY_ = 0;
    double dragStartFraction_;
};

}  // namespace app

#pragma once
// The open business at the top of the main menu: logo, name and type, then
// the signed-in member with the role badge. One tap target.

#include "dashboard/models/menu_model.h"

#include <QAbstractButton>

namespace app {

class BusinessHeaderCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit BusinessHeaderCard(const MenuBusinessHeader& header, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app

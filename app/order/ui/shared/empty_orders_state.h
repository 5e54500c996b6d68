#pragma once
// What an empty orders list shows: that there are no orders yet, and help
// with selling (the contact page, WhatsApp, a call or an e-mail).

#include <QWidget>

namespace app {

class EmptyOrdersState : public QWidget {
    Q_OBJECT
public:
    explicit EmptyOrdersState(QWidget* parent = nullptr);
};

}  // namespace app

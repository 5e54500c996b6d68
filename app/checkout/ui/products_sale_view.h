#pragma once
// The dashboard tab that sells: the green-to-blue title bar ("Make a sale",
// search, notifications) over the selling screen.

#include <QWidget>

namespace app {

class MakeASaleView;

class ProductsSaleView : public QWidget {
    Q_OBJECT
public:
    explicit ProductsSaleView(bool showBackButton, QWidget* parent = nullptr);
    MakeASaleView* sale() const { return sale_; }

private:
    MakeASaleView* sale_;
};

}  // namespace app

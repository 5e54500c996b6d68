#pragma once

#include <QWidget>

namespace app {

// The first page the application shows.
class RootPage : public QWidget {
    Q_OBJECT
public:
    explicit RootPage(QWidget* parent = nullptr);
};

}  // namespace app

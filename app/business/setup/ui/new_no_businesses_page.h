#pragma once
// What a signed-in person who belongs to no business sees: the way into the
// setup wizard, their profile, their QR code and the sign-out.

#include <QWidget>

namespace app {

class NewNoBusinessesPage : public QWidget {
    Q_OBJECT
public:
    explicit NewNoBusinessesPage(QWidget* parent = nullptr);
};

}  // namespace app

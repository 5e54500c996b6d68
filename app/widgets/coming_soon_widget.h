#pragma once
// A page that stands in for a feature not there yet: its title bar, the
// logo fading in, the feature's icon growing in a circle, "Coming soon",
// an endless progress bar and a button to contact the maker.

#include "language/retranslatable.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace app {

class ComingSoonWidget : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    ComingSoonWidget(QString title, QIcon icon, std::function<void()> onContactPressed, QWidget* parent = nullptr);
    QPushButton* contactButton() const { return contact_; }
    void retranslate() override;

Q_SIGNALS:
    // The logo of the title bar: the holding page opens its drawer.
    void drawerRequested();

private:
    QLabel* heading_;
    QLabel* text_;
    QPushButton* contact_;
};

}  // namespace app

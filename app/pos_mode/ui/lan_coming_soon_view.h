#pragma once
// The page of the local-network client mode, which is not offered yet.

#include <QWidget>

namespace app {

class LanComingSoonView : public QWidget {
    Q_OBJECT
public:
    explicit LanComingSoonView(QWidget* parent = nullptr);
    // "Choose Different Mode": back to the mode choice through a new gate.
    void chooseDifferentMode();
};

}  // namespace app

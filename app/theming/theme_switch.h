#pragma once
// The light/dark switch: on means light. It shows the brightness of the live
// ThemeBuilder (off when there is none) and stores every change.

#include <QAbstractButton>

namespace app {

class ThemeSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ThemeSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
};

}  // namespace app

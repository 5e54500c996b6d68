#pragma once
// One choice of the desk-mode screen: icon, texts, badge; a green border and
// a check mark while selected.

#include "theming/icons.h"

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;

namespace app {

class ModeOptionCard : public QFrame {
    Q_OBJECT
public:
    struct Options {
        QString title, subtitle, description, badge;
        icons::Glyph icon = icons::Glyph::Desktop;
        bool selected = false;
        std::function<void()> onTap;
    };
    explicit ModeOptionCard(Options options, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return o_.selected; }
    QString title() const { return o_.title; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();
    Options o_;
    QLabel* check_ = nullptr;
};

}  // namespace app

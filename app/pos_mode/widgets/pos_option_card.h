#pragma once
// One entry of the terminal settings lists (more options, kiosk admin): a
// tinted icon, a bold title, a paler subtitle and, on the right, a control
// or a forward arrow while the card can be tapped. The whole card is the
// tap target.

#include "theming/icons.h"

#include <QColor>
#include <QFrame>

class QLabel;

namespace app {

class PosOptionCard : public QFrame {
    Q_OBJECT
public:
    PosOptionCard(icons::Glyph icon, const QString& title, const QString& subtitle, QColor tint = {},
                  QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setIcon(icons::Glyph icon, QColor tint = {});
    QString subtitle() const;
    QColor tint() const { return tint_; }
    // Whether a tap does something (the arrow shows then).
    void setTappable(bool on);
    bool isTappable() const { return tappable_; }

    static QLabel* sectionHeader(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* icon_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* arrow_;
    QColor tint_;
    bool tappable_ = false;
    bool hasTrailing_ = false;
};

}  // namespace app

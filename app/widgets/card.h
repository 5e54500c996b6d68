#pragma once
// A rounded panel that groups a few rows: the theme's base colour and a thin
// border, or a tinted fill with a coloured border for notices.

#include <QColor>
#include <QFrame>

namespace app {

class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    // An invalid colour means the theme's own.
    void setFill(const QColor& fill);
    void setBorder(const QColor& border, qreal width = 1);
    void setRadius(qreal radius);
    QColor fill() const { return fill_; }
    QColor border() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor border_;
    qreal borderWidth_ = 1;
    qreal radius_;
};

}  // namespace app

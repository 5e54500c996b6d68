#pragma once
// The large sell button of the selling screens' side panel: an icon over a
// label that wraps, so "Sell" with a long total stays whole in the panel's
// fixed width. Its green (grey when it cannot sell) rounded panel is drawn
// from a kept picture: the label changes at every scan, and a style sheet
// strokes the whole rounded border again behind it each time.

#include <QPushButton>

class QLabel;

namespace app {

class SideSellButton : public QPushButton {
    Q_OBJECT
public:
    explicit SideSellButton(const QIcon& icon, QWidget* parent = nullptr);
    void setLabel(const QString& text);
    QString label() const;
    // The label widget, for layout checks.
    QLabel* labelWidget() const { return label_; }

    void setRadius(int radius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int radius_ = 6;
    QLabel* icon_ = nullptr;
    QLabel* label_ = nullptr;
};

}  // namespace app

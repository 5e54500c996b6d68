#pragma once
// The pinned top bar of the home pages: a back button or the light logo, the
// title in white, and the search and notifications buttons, on a
// green-to-blue gradient.

#include <QWidget>

class QLabel;
class QToolButton;

namespace app {

class WalletWidgetOnHome : public QWidget {
    Q_OBJECT
public:
    WalletWidgetOnHome(const QString& title, bool showBack, QWidget* parent = nullptr);

    QToolButton* backButton() const { return back_; }
    QLabel* logo() const { return logo_; }
    QLabel* titleLabel() const { return title_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* back_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* title_;
};

}  // namespace app

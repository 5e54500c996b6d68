#pragma once
// The pinned top bar of the home pages: a back button or the light logo, the
// title in white with the name of the open business under it (a manager of
// several businesses sees whose home this is), and the search and
// notifications buttons, on a green-to-blue gradient.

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
    QLabel* businessLabel() const { return business_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* back_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* title_;
    QLabel* business_;
    void showBusiness();
};

}  // namespace app

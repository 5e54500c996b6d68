#pragma once
// The dialog frame for notices and confirmations: a close button, the logo,
// the message with optional dash-led lines, and one action button. Closing
// gives no result; the action button gives true (and its action then runs).
// Shown through DialogService::showMessage.

#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;
class QScrollArea;
class QToolButton;

namespace app {

struct CustomDialogBoxOptions {
    QString text;  // default: the sign-in invitation
    bool showButton = false;
    QString buttonText;
    QStringList points;
    std::function<void()> onPressed;  // run after the dialog closed with true
    QWidget* content = nullptr;       // replaces message, points and button
};

class CustomDialogBox : public QWidget {
    Q_OBJECT
public:
    using Options = CustomDialogBoxOptions;

    explicit CustomDialogBox(const Options& options, QWidget* parent = nullptr);

    static QString defaultText();

    QToolButton* closeButton() const { return close_; }
    QPushButton* actionButton() const { return action_; }
    QString messageText() const { return message_; }

    // As large as the content, so it scrolls only in a window too small.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QToolButton* close_;
    QPushButton* action_ = nullptr;
    QString message_;
};

}  // namespace app

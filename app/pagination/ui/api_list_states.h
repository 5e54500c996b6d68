#pragma once
// The small views a paged list shows around its items: the bottom loader,
// the "Load More" button, the empty text, the separator, the error panel
// with "Try Again", and the first-page loader.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace app {

class CircularSpinner;

class APIBottomLoader : public QWidget {
    Q_OBJECT
public:
    explicit APIBottomLoader(QWidget* parent = nullptr);
};

class APILoadMoreButton : public QWidget {
    Q_OBJECT
public:
    APILoadMoreButton(std::function<void()> onPressed, bool busy, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    QPushButton* button() const { return button_; }

private:
    QPushButton* button_;
    CircularSpinner* spinner_;
    bool busy_ = false;
};

class APINoDataFound : public QWidget {
    Q_OBJECT
public:
    explicit APINoDataFound(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* label_;
};

class APIEmptySeparator : public QWidget {
    Q_OBJECT
public:
    explicit APIEmptySeparator(QWidget* parent = nullptr);
};

class APIErrorDisplay : public QWidget {
    Q_OBJECT
public:
    enum class Kind { noInternet, timedOut, serverUnavailable, notFound, other };
    struct Description {
        Kind kind;
        QString message;
    };
    // The panel's message for a failure's text, tested in a fixed order.
    static Description describe(const QString& error);

    // `compact`: one line and the button, for the end of a list that keeps
    // its items.
    APIErrorDisplay(const QString& error, std::function<void()> retry, bool compact = false, QWidget* parent = nullptr);
    QString message() const { return description_.message; }
    Kind kind() const { return description_.kind; }
    QPushButton* retryButton() const { return retry_; }

private:
    Description description_;
    QPushButton* retry_;
};

class APIInitialLoader : public QWidget {
    Q_OBJECT
public:
    explicit APIInitialLoader(QWidget* parent = nullptr);
};

}  // namespace app

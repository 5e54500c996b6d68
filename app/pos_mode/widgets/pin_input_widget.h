#pragma once
// The PIN pad of the desk screens: a title, one dot per possible digit, an
// optional error line, an on-screen keypad and a submit button. It owns only
// the digits typed so far and never checks a PIN: its owner gets them from
// `submitted`, shows the outcome with setErrorText and keeps it inert with
// setLoading while it works. It also takes digits from the keyboard.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace app {

class CircularSpinner;
class PinDots;

class PinInputWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        int maxLength = 6;
        int minLength = 4;
        QString submitLabel = QStringLiteral("Login");
        QString title = QStringLiteral("Enter PIN");
    };
    explicit PinInputWidget(const Options& options, QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return loading_; }
    // Empty: no error line. The typed digits stay.
    void setErrorText(const QString& text);
    QString errorText() const;
    QString pin() const { return pin_; }
    void clear();
    // Lower keys and button, for a window too short for the full pad.
    void setCompact(bool compact);

Q_SIGNALS:
    // The typed digits, minLength to maxLength of them; never while loading.
    void submitted(const QString& pin);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addDigit(QChar digit);
    void removeDigit();
    void submit();
    void refresh();
    QPushButton* keypadButton(const QString& label, bool isAction);

    Options options_;
    QString pin_;
    bool loading_ = false;
    PinDots* dots_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* submit_ = nullptr;
    CircularSpinner* spinner_ = nullptr;
    QList<QPushButton*> keys_;
};

}  // namespace app

#pragma once
// The full-width primary action button of forms. Busy: a white wave and the
// busy text, and a tap only says to wait. Not enabled: grey, and a tap does
// nothing. The widget itself stays enabled so a busy tap can still answer.

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;

namespace app {

class LoadingWidget;

class ProceedButton : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};  // default "Press here to proceed"
        std::function<void()> onTap{};
        bool enabled = true;
        bool isBusy = false;
        QString busyLabel{};
        bool outlined = false;
        QColor color{};  // default the brand green
        QWidget* child = nullptr;  // replaces the label
    };

    explicit ProceedButton(Options options, QWidget* parent = nullptr);

    void setActionEnabled(bool enabled);
    bool isActionEnabled() const { return o_.enabled; }
    void setBusy(bool busy);
    bool isBusy() const { return o_.isBusy; }
    void setLabel(const QString& label);
    // A new fill (outlined: border and text); invalid: the brand green.
    void setColor(const QColor& color);
    QString label() const;
    // The fill now drawn (transparent when outlined).
    QColor fillColor() const;
    LoadingWidget* spinner() const { return spinner_; }

    static QString defaultLabel();

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tap();
    void refresh();

    Options o_;
    LoadingWidget* spinner_;
    QLabel* busyText_;
    QLabel* label_;
};

}  // namespace app

#pragma once
// The statistic card of the manager dashboard: an icon in a white circle on
// a coloured panel with label and value rows (values with thousands
// separators), an optional outlined button under it, and a tap action.

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QList>

#include <functional>
#include <optional>

class QPushButton;

namespace app {

struct CardThingDataItem {
    QString label;
    QString value;
    static CardThingDataItem fromData(const QString& label, const QString& value) { return {label, value}; }
};

class CardThingie : public QFrame {
    Q_OBJECT
public:
    struct Options {
        QIcon icon;
        std::optional<QColor> color;  // the brand green when absent
        std::function<void()> onTap;
        std::function<void()> onButton;  // required with buttonText
        std::optional<QString> buttonText;
        QList<CardThingDataItem> data;
    };

    explicit CardThingie(Options options, QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }
    QStringList shownValues() const;
    int separatorCount() const { return separators_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Options o_;
    QPushButton* button_ = nullptr;
    int separators_ = 0;
};

}  // namespace app

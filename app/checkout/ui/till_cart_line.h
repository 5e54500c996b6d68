#pragma once
// One line of the barcode till's cart, drawn by itself: the product's name,
// its bundle, the price sum, the unit, the quantity and the minus, plus and
// remove buttons. A scan adds a line at a time, and a line of child labels
// and tool buttons cost most of the scan's frame to polish and paint under
// the application's style sheet; this one paints cached pictures and texts.

#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace app {

class TillCartLine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString priceText READ priceText)
    Q_PROPERTY(int quantity READ quantity)
public:
    enum class Button { Reduce, Increase, Remove };
    struct Content {
        QString name;
        QString bundle;   // empty: not a bundle
        QString price;    // "unit x quantity = total"
        QString perUnit;  // empty: no unit
        int quantity = 0;
        bool operator==(const Content&) const = default;
    };

    TillCartLine(const Content& content, std::function<void(Button)> onPressed, QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return content_; }
    QString name() const { return content_.name; }
    QString priceText() const { return content_.price; }
    int quantity() const { return content_.quantity; }
    // Where a button sits, in the line's own coordinates.
    QRect buttonRect(Button b) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Where everything goes at one width.
    struct Placed {
        int width = -1;
        int height = 0;
        QStringList titleLines;
        QRect title, bundle, price, perUnit, quantity;
        QRect buttons[3];
    };
    const Placed& placedAt(int width) const;
    int heightWith(int titleLines) const;
    int titleLinesAt(int width) const;
    int besideTexts() const;
    QSize buttonSize() const;
    int quantityWidth() const;
    // The texts shaped once per content and font: measured and drawn from
    // the same layout instead of shaping each again at every measure.
    struct Texts {
        QStaticText bundle, price, perUnit, quantity;
        int titleWidth = 0;  // the title on one line
    };
    const Texts& texts() const;
    void contentChanged();
    int buttonAt(const QPoint& pos) const;

    Content content_;
    std::function<void(Button)> onPressed_;
    int pressed_ = -1;
    mutable Placed placed_[3];
    mutable int next_ = 0;
    // Measured once per content: a layout asks for them at every pass.
    mutable QSize hint_, leastHint_, button_;
    mutable int besideTexts_ = -1;
    mutable int titleWidth_ = -1;
    mutable QStringList titleLines_;
    mutable std::optional<Texts> texts_;
};

}  // namespace app

#pragma once
// Text cut with an ellipsis after a number of lines.

#include <QFont>
#include <QStringList>
#include <QWidget>

namespace app {

class ElidedLabel : public QWidget {
    Q_OBJECT
    // Readable by name, as a QLabel's text is, where the class itself is not at hand.
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    ElidedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString& text);
    void setAlignment(Qt::Alignment a) { align_ = a; update(); }
    // True when the last layout had to cut the text.
    bool isElided() const { return elided_; }

    // The lines `text` shows in `font` at `width`, the last one cut with an
    // ellipsis when more would follow: for views that draw such a text
    // themselves.
    static QStringList layoutLines(const QString& text, const QFont& font, int width, int maxLines, bool* elided);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines(int width, bool* elided) const;

    QString text_;
    int maxLines_;
    Qt::Alignment align_ = Qt::AlignLeft | Qt::AlignVCenter;
    mutable bool elided_ = false;
    mutable int cachedWidth_ = -1;
    mutable QFont cachedFont_;
    mutable QStringList cachedLines_;
    mutable bool cachedElided_ = false;
};

}  // namespace app

#pragma once
// The small pieces every feature screen draws with: a status chip, a tinted
// box, a card, a tappable frame, a text label, an icon, an info row, the
// error view with Retry (a page's and a line's), an unreadable row, the empty view, the loading
// band, the lock shown without access, a form's header, a titled form field,
// a line input and the top bar. A feature keeps only its own words and
// colours and passes them in.

#include "theming/icons.h"
#include "widgets/back_bar.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace app {

// How a chip is drawn. `name` is its object name; with `styleByName` the
// chip's style holds only while it keeps that name, so a caller that names
// the chip otherwise gets a plain label (as some lists want for a count).
struct ChipLook {
    int radius = 9;
    int padding = 8;  // left and right
    QString fontSize;  // "9pt", "11px"; empty: the label's own
    QString name = QStringLiteral("chip");
    bool styleByName = false;
};

// A rounded label in `fg` on `bg`, in bold.
QLabel* chip(const QString& text, const QColor& fg, const QColor& bg, QWidget* parent = nullptr,
             const ChipLook& look = {});

class Card;
// The theme's card filled with `color` at `fillAlpha` and bordered with it at `borderAlpha`.
Card* tintedCard(const QColor& color, qreal fillAlpha = 0.1, qreal borderAlpha = 0.5, QWidget* parent = nullptr);
// A rounded box filled with `color` at `alpha`, bordered with it lightly.
QFrame* tintBox(const QColor& color, qreal alpha, QWidget* parent = nullptr);

// A wrapping label; `points` 0 keeps the label's size, an invalid colour the theme's.
QLabel* textLabel(const QString& text, double points, bool bold, const QColor& color = {}, QWidget* parent = nullptr);
// A plain-text wrapping label styled with point size, weight (400, 600, 700)
// and colour (invalid: the theme's).
QLabel* styledText(const QString& text, int points = 11, int weight = 400, const QColor& color = {}, QWidget* parent = nullptr);
QLabel* iconLabel(icons::Glyph glyph, const QColor& color, int size, QWidget* parent = nullptr);

// A rounded card in the theme's base colour with a light grey outline,
// styled under its object name `name`.
QFrame* roundedCard(const QString& name, QWidget* parent = nullptr);

// A frame that runs an action when clicked anywhere inside (no action: not
// tappable, no hand cursor).
class TapFrame : public QFrame {
    Q_OBJECT
public:
    explicit TapFrame(std::function<void()> onTap = {}, QWidget* parent = nullptr);
    void setTap(std::function<void()> onTap);
    bool tappable() const { return bool(onTap_); }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};

// A left click released inside `w`.
bool clickedInside(const QMouseEvent* event, const QWidget* w);
// `Base` (a card, a row) with the hand cursor that runs `tap` on a left
// click inside it.
template <class Base>
class TapTarget : public Base {
public:
    TapTarget(std::function<void()> tap, QWidget* parent) : Base(parent), tap_(std::move(tap)) {
        this->setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (tap_ && clickedInside(e, this)) tap_();
    }

private:
    std::function<void()> tap_;
};

// A white rounded card with a faint border that reports a click anywhere
// on it; under the pointer its border takes `hover`. Styled under its object name.
class HoverCard : public QWidget {
    Q_OBJECT
public:
    HoverCard(const QString& objectName, const QColor& hover, QWidget* parent = nullptr);
    void tap() { Q_EMIT tapped(); }

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A label on the left, its value on the right (the value orange when highlighted).
QWidget* infoRow(const QString& label, const QString& value, bool bold = false, bool highlighted = false,
                 QWidget* parent = nullptr);
// A centred error icon, the text and a Retry button that calls `retry`.
QWidget* errorView(const QString& text, std::function<void()> retry, QWidget* parent = nullptr);
// A list row standing for an element that could not be read: `text` in
// red, why on hover. It keeps its place, so no row is silently left out.
QWidget* unreadableRow(const QString& text, const QString& why, QWidget* parent = nullptr);
// A read of a screen's part that failed, said on one line in red with Retry
// beside it ("<name>Text", "<name>Retry"); hidden until it has something to say.
struct FailedReadLine {
    QWidget* line = nullptr;
    QLabel* text = nullptr;
    QPushButton* retry = nullptr;
    // Shows `error`; an empty one hides the line.
    void say(const QString& error) const;
};
FailedReadLine addFailedReadLine(QWidget* parent, const QString& name, std::function<void()> retry);
// A button with an icon, its text and outline in `color` on no fill.
QPushButton* outlinedButton(const QString& text, icons::Glyph glyph, const QColor& color, QWidget* parent = nullptr);
// The boxed error of a home-page section: network error, check the
// connection, and a Refresh button in `accent`.
class DashboardErrorWidget : public QFrame {
    Q_OBJECT
public:
    DashboardErrorWidget(std::function<void()> retry, const QColor& accent, QWidget* parent = nullptr);
    QPushButton* retryButton() const { return button_; }

private:
    QPushButton* button_;
};
// A rounded grey band with a light sweep across it, while a section loads.
class DashboardShimmerLoading : public QWidget {
    Q_OBJECT
public:
    explicit DashboardShimmerLoading(int height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
    double phase_ = 0;
};
// A centred grey icon over a grey text.
QWidget* emptyView(icons::Glyph glyph, const QString& text, QWidget* parent = nullptr);
// A form's big title over a grey line.
QWidget* formHeader(const QString& title, const QString& line, QWidget* parent = nullptr);

// An input under its bold title, with a red error line under it when told.
class FormField : public QWidget {
    Q_OBJECT
public:
    FormField(const QString& title, QWidget* input, QWidget* parent = nullptr);
    void setError(const std::optional<QString>& message);
    QString errorText() const;
    QWidget* input() const { return input_; }

private:
    QWidget* input_;
    QLabel* error_;
};

QLineEdit* lineInput(const QString& hint, const QString& objectName, QWidget* parent = nullptr);

// A field's title over its input, semi-bold.
QLabel* fieldTitle(const QString& text, QWidget* parent = nullptr);
// A small red line under a field, hidden until shown.
QLabel* fieldErrorLine(const QString& text, const QString& objectName, QWidget* parent = nullptr);
// Shows a field's sentence (a problem with what was typed) and hides it as
// soon as the person changes the field: it spoke of the text before. `field`
// is a QLineEdit, QPlainTextEdit or QTextEdit; an empty sentence hides it.
void showFieldSentence(QWidget* field, QLabel* sentence, const QString& text);
// A framed button that opens a picker (a date, a time): a grey glyph before
// its text. Its style, the text grey while it shows only a placeholder.
QPushButton* pickerButton(icons::Glyph glyph, const QString& objectName, QWidget* parent = nullptr);
QString pickerButtonStyle(bool placeholder = false);

// A page's top bar: back, the title, the global search and the bell.
BackBar* topBar(const QString& title, QWidget* parent = nullptr);
// A page body for someone without the module or its right: a back bar with
// `title`, a lock and the not-permitted line.
QWidget* noAccessBody(const QString& title, QWidget* parent = nullptr);

}  // namespace app

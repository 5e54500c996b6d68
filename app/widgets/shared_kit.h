#pragma once
// The small pieces every feature screen draws with: a status chip, a tinted
// box, a text label, an icon, an info row, the error view with Retry, an
// unreadable row, the empty view, a form's header, a titled form field and a line input. A
// feature keeps only its own words and colours and passes them in.

#include "theming/icons.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;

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

// A rounded box filled with `color` at `alpha`, bordered with it lightly.
QFrame* tintBox(const QColor& color, qreal alpha, QWidget* parent = nullptr);

// A wrapping label; `points` 0 keeps the label's size, an invalid colour the theme's.
QLabel* textLabel(const QString& text, double points, bool bold, const QColor& color = {}, QWidget* parent = nullptr);
QLabel* iconLabel(icons::Glyph glyph, const QColor& color, int size, QWidget* parent = nullptr);

// A label on the left, its value on the right (the value orange when highlighted).
QWidget* infoRow(const QString& label, const QString& value, bool bold = false, bool highlighted = false,
                 QWidget* parent = nullptr);
// A centred error icon, the text and a Retry button that calls `retry`.
QWidget* errorView(const QString& text, std::function<void()> retry, QWidget* parent = nullptr);
// A list row standing for an element that could not be read: `text` in
// red, why on hover. It keeps its place, so no row is silently left out.
QWidget* unreadableRow(const QString& text, const QString& why, QWidget* parent = nullptr);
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

}  // namespace app

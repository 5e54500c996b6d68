#pragma once
// The small pieces the landlord screens share: labels, status chips, row
// cards, label/value rows, the error and empty views, and a form field with
// its message underneath.

#include "real_estate/real_estate_reading.h"
#include "widgets/icons.h"

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace app::real_estate {

QLabel* textLabel(const QString& text, double points, bool bold, const QColor& color = {}, QWidget* parent = nullptr);
// A whole amount labelled with the open business's currency ("KES 1,200,000").
QString shopMoney(const std::optional<double>& amount);
QLabel* statusChip(const QString& text, const QColor& color, QWidget* parent = nullptr);
QLabel* iconLabel(icons::Glyph glyph, const QColor& color, int size, QWidget* parent = nullptr);
// A rounded white card with a border of `color` at 30 %; tapping it runs `onTap`.
class RowCard : public QFrame {
    Q_OBJECT
public:
    RowCard(const QColor& color, std::function<void()> onTap, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
    QVBoxLayout* column_;
};
// Label on the left, value on the right.
QWidget* infoRow(const QString& label, const QString& value, bool bold = false, bool highlighted = false,
                 QWidget* parent = nullptr);
// A red error icon, the text and "Retry".
QWidget* errorView(const QString& text, std::function<void()> retry, QWidget* parent = nullptr);
QWidget* emptyView(icons::Glyph glyph, const QString& text, QWidget* parent = nullptr);
// The box that stands for a list row that could not be read.
QWidget* unreadableRow(const QString& why, QWidget* parent = nullptr);
// A page title block: the large title and one grey line.
QWidget* formHeader(const QString& title, const QString& line, QWidget* parent = nullptr);

// A titled input with its check message under it (hidden until set).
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

}  // namespace app::real_estate

#pragma once
// The landlord screens' own pieces: the status chip in their look, row
// cards and the box for an unreadable row; labels, info rows, the error and
// empty views and form fields come from the shared kit.

#include "real_estate/models/real_estate_reading.h"
#include "theming/icons.h"
#include "widgets/shared_kit.h"

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace app {
class ApiResponse;
}

namespace app::real_estate {

// A whole amount labelled with the open business's currency ("KES 1,200,000").
QString shopMoney(const std::optional<double>& amount);
QLabel* statusChip(const QString& text, const QColor& color, QWidget* parent = nullptr);
// A rounded white card with a border of `color` at 30 %; tapping it runs `onTap`.
class RowCard : public TapFrame {
    Q_OBJECT
public:
    RowCard(const QColor& color, std::function<void()> onTap, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
};
// The box that stands for a list row that could not be read.
QWidget* unreadableRow(const QString& why, QWidget* parent = nullptr);

// A form screen on `view`: the back bar with `title` over a scrolled column
// that `fill` fills (its widgets parented to `inner`); the column ends in a stretch.
void formPage(QWidget* view, const QString& title, const std::function<void(QWidget* inner, QVBoxLayout* form)>& fill);
// A three-line text box.
QPlainTextEdit* noteInput(const QString& hint, const QString& objectName, const QString& text = {});
// The answer to a form's save: accepted, the toast `saved` and the view
// closes with true; otherwise the answer's message, `failed` without one.
void closeWhenSaved(QWidget* view, const ApiResponse& answer, const QString& saved, const QString& failed);

}  // namespace app::real_estate

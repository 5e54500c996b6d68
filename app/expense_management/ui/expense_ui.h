#pragma once
// What the expense screens share: the acting person's rights and the
// current business of the root that shows them, the right to open them,
// their icons and card look, and the clock of the edit window.

#include "services_and_utils/permission_checker.h"
#include "services_and_utils/pos_operator_attribution.h"
#include "widgets/shared_kit.h"

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace app {

class Business;
class CircularSpinner;

namespace expense_ui {

// The colours the expense screens share.
inline const QColor kGreen{0x00, 0xAD, 0x30};
inline const QColor kRed{0xF4, 0x43, 0x36};
inline const QColor kBlue{0x21, 0x96, 0xF3};
inline const QColor kOrange{0xFF, 0x98, 0x00};
inline const QColor kIndigo{0x3F, 0x51, 0xB5};

// A tap card whose border turns green under the pointer.
class TapCard : public HoverCard {
    Q_OBJECT
public:
    explicit TapCard(const QString& objectName, QWidget* parent = nullptr) : HoverCard(objectName, kGreen, parent) {}
};

PermissionChecker rights(const QWidget* context);
std::shared_ptr<const Business> business(const QWidget* context);
std::optional<int64_t> businessId(const QWidget* context);
PosOperatorAttribution attribution(const QWidget* context);

// "can_manage_expenses", or a manager or director acting.
bool mayManageExpenses(const QWidget* context);
QString deniedText();
// The page body shown instead of a screen its viewer may not open.
QWidget* deniedView(QWidget* parent);

// "Now" for the 30-minute window; tests fix it.
QDateTime now();
void setClock(std::function<QDateTime()> clock);

// The icon of a Material name the expense screens use.
QPixmap iconPixmap(const QString& name, const QColor& color, int size);
// The icon in a rounded square tinted with its colour; the icon's name is
// kept in the property "iconName".
QLabel* iconSquare(const QString& name, const QColor& color, int box, int icon, QWidget* parent, bool round = false);
// A white rounded card with a faint border.
QWidget* card(QWidget* parent, const QString& objectName, const QString& background = QStringLiteral("palette(base)"));
QLabel* label(const QString& text, QWidget* parent, bool bold = false, int grow = 0, const QString& style = {});
// A notice box: icon and wrapped text on a faint tint of the colour.
QWidget* notice(const QString& objectName, const QString& iconName, const QColor& color, const QString& text,
                QWidget* parent);

// A form screen on `view`: the back bar with `title`; for one who may not
// manage expenses the denied view under it (and false), else a scrolled body
// that `fill` fills, ended with a stretch.
bool formPage(QWidget* view, const QString& title, const std::function<void(QWidget* body, QVBoxLayout* column)>& fill);
// The tinted card a form opens with: the icon in its square beside the
// title and a grey line.
QWidget* formHeader(const QString& objectName, const QString& icon, const QString& title, const QString& line,
                    QWidget* parent);
// The forms' line input look.
QString fieldStyle();
// A red error line, hidden until it has something to say.
QLabel* errorLabel(QWidget* parent);
// A form's green save button, holding a hidden white spinner for while it saves.
QPushButton* saveButton(const QString& text, const QString& objectName, QWidget* parent, CircularSpinner*& spinner);
// While saving the button is disabled and shows only its spinner; after, `text` again.
void showSaving(QPushButton* button, CircularSpinner* spinner, bool saving, const QString& text);

}  // namespace expense_ui
}  // namespace app

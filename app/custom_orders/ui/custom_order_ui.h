#pragma once
// What the custom order screens share: the business and the acting person
// of the root that shows them, the module's right, the colours and icons,
// the chip and card looks.

#include "services_and_utils/permission_checker.h"
#include "widgets/shared_kit.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QLabel;

namespace app {

class Business;

namespace custom_order_ui {

inline const QColor kCoGreen{0x00, 0xAD, 0x30};
inline const QColor kCoStdGreen{0x4C, 0xAF, 0x50};
inline const QColor kCoRed{0xF4, 0x43, 0x36};
inline const QColor kCoBlue{0x21, 0x96, 0xF3};
inline const QColor kCoOrange{0xFF, 0x98, 0x00};
inline const QColor kCoIndigo{0x3F, 0x51, 0xB5};
inline const QColor kCoGrey{0x9E, 0x9E, 0x9E};

// A tap card whose border turns indigo under the pointer.
class OrderTapCard : public HoverCard {
    Q_OBJECT
public:
    explicit OrderTapCard(const QString& objectName, QWidget* parent = nullptr) : HoverCard(objectName, kCoIndigo, parent) {}
};

PermissionChecker coRights(const QWidget* context);
std::shared_ptr<const Business> coBusiness(const QWidget* context);
std::optional<int64_t> coBusinessId(const QWidget* context);
// The module installed and "can_manage_custom_orders" held by whoever acts.
bool coMayManage(const QWidget* context);
// The page body shown instead of a screen its viewer may not open.
QWidget* coDeniedView(QWidget* parent);

QPixmap coIcon(const QString& name, const QColor& color, int size);
QLabel* coIconLabel(const QString& name, const QColor& color, int size, QWidget* parent);
// The icon on a rounded square tinted with its colour.
QLabel* coIconSquare(const QString& name, const QColor& color, int box, int icon, QWidget* parent);
// A rounded chip: the text in the colour on a tint of it.
QLabel* coChip(const QString& text, const QColor& color, QWidget* parent, int alphaPercent = 10, const QString& objectName = {});
QLabel* coLabel(const QString& text, QWidget* parent, bool bold = false, int grow = 0, const QString& style = {});
// A white rounded card with a faint border.
QWidget* coCard(QWidget* parent, const QString& objectName);
// Centred icon, title and optional text (or a spinner) for a list's states.
QWidget* coCentred(const QString& objectName, const QString& icon, const QString& title, const QString& text, bool spinner,
                 QWidget* parent = nullptr);
QString coRgba(const QColor& c, int alphaPercent);
// A money figure of the summaries in the screen's code; one that did not
// read says so, never a zero.
QString coFigure(const QString& code, std::optional<double> amount);

}  // namespace custom_order_ui
}  // namespace app

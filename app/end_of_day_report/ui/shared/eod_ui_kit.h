#pragma once
// What the end-of-day screens share: the colours that carry meaning, money
// as the reports write it, the business's payment switches with their
// defaults, the order-history check, and a titled card; chips, tinted
// boxes, the tappable frame and the context come from the shared kit.

#include "end_of_day_report/eod_report_model.h"
#include "theming/palette.h"
#include "widgets/card.h"
#include "widgets/screen_context.h"
#include "widgets/shared_kit.h"
#include "theming/icons.h"

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace app {

class Business;

namespace eodui {

QColor green();
QColor green700();
QColor orange();
QColor orange800();
QColor red();
QColor red700();
QColor blue();
QColor teal();
QColor purple();
QColor deepPurple();
QColor indigo();
QColor amber();
QColor amber700();
QColor amber800();
QColor brown400();
QColor grey();
QColor grey300();
QColor grey400();
QColor textGrey();

// 30 % or more green, 15 % or more orange, anything below red: from the
// exact value, not the one shown.
QColor marginColor(double percent);

// "#,###" cut toward zero; with a code: "1,234 UGX".
QString money(std::optional<double> value);
QString money(std::optional<double> value, const QString& code);

// The business's payment methods and its pay-first rule, with the defaults
// for a business that says nothing (or none at all).
struct PaymentSwitches {
    bool cash = true;
    bool mobileMoney = true;
    bool bank = true;
    bool entityWallets = false;
    bool externalPayment = false;
    bool enforcePaymentBeforeService = false;
    static PaymentSwitches of(const Business* business);
};


// Whether the person acting here may open orders; the toast when not.
bool mayViewOrders(const QWidget* context);
inline const char* kNoOrdersRight = "You don't have permission to view orders";
// Checks the right, then makes and opens the page; false (with the toast)
// when refused.
bool openOrdersPage(QWidget* from, const std::function<QWidget*()>& makePage);

// The orders screen in its stand-alone form, with its own top bar.
QWidget* makeOrdersScreen();

// A section card: the theme's card with an accent-tinted edge, its title
// row (icon and bold title) at the top; returns the column to fill.
QVBoxLayout* sectionCard(Card* card, const QString& title, icons::Glyph glyph, const QColor& accent,
                         QWidget* trailing = nullptr);
QLabel* chevron(const QColor& color, QWidget* parent = nullptr);

}  // namespace eodui
}  // namespace app

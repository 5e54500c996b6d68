/*
 * Supplies small building blocks for the check-in screens: currency text, a styled label and the
 * step banner. The money functions hand over to MoneyText, while stepBanner() composes its two
 * lines of text from the label helper.
 */
#include "gaming_session/ui/gaming_ui_kit.h"

#include "services_and_utils/money_text.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "currency/currency_model.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace app::gaming_ui {

QString currencyCode(const Business* business) {
    return MoneyText::currencyOf(business);
}

QString money(const QString& code, double amount) {
    return MoneyText::of(amount, code);
}

// Plain text format makes a name containing markup appear literally instead of being rendered. A
// size of 0 or less keeps the label's default size, and a null name leaves the object name unset.
QLabel* text(const QString& t, QWidget* parent, double points, bool bold, const char* name) {
    auto l = new QLabel(t, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (name) l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    if (points > 0) f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QWidget* stepBanner(int step, const QString& title, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("stepBanner"));
    box->setStyleSheet(QStringLiteral("#stepBanner { border-radius: 12px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }"
                                      " #stepBanner QLabel { color: white; background: transparent; }")
                           .arg(kGreen.name(), kBlue.name()));
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    auto circle = new QLabel(QString::number(step), box);
    circle->setObjectName(QStringLiteral("stepNumber"));
    circle->setAlignment(Qt::AlignCenter);
    circle->setFixedSize(40, 40);
    // The label's own style sheet overrides the banner's white label colour; without it the digit
    // would be white on white. A radius of 20 on a fixed 40 by 40 box gives the circle.
    circle->setStyleSheet(QStringLiteral("QLabel#stepNumber { background: white; color: %1; border-radius: 20px; font-weight: 700; font-size: 14pt; }").arg(kGreen.name()));
    row->addWidget(circle);
    auto column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(text(QStringLiteral("Step %1 of 3").arg(step), box, 9, false, "stepLine"));
    column->addWidget(text(title, box, 15, true, "stepTitle"));
    row->addLayout(column, 1);
    return box;
}

}  // namespace app::gaming_ui

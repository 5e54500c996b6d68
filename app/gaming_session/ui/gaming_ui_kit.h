#pragma once
// What the check-in screens share: who acts and in which business, the money
// and time texts, and the small badges and cards they are drawn with.

#include "services_and_utils/permission_checker.h"
#include "widgets/screen_context.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QWidget;

namespace app {

class Business;
class BusinessUser;

namespace gaming_ui {

inline const QColor kGreen{0x00, 0xAD, 0x30};
inline const QColor kBlue{0x00, 0x66, 0xFF};
inline const QColor kOrange{0xF5, 0x7C, 0x00};
inline const QColor kRed{0xD3, 0x2F, 0x2F};
inline const QColor kPaidGreen{0x2E, 0x7D, 0x32};


// The business's currency code, else empty.
QString currencyCode(const Business* business);
// "UGX 25,000": the code, a blank and the whole amount with thousands commas.
QString money(const QString& code, double amount);
// English whatever the system's locale.
QString englishText(const QDateTime& t, const QString& pattern);

QLabel* badge(const QString& text, const QColor& colour, QWidget* parent, const char* name = nullptr);
// A rounded white card with a light outline.
QFrame* card(QWidget* parent, const char* name);
QLabel* text(const QString& text, QWidget* parent, double points = 0, bool bold = false, const char* name = nullptr);
// "Step n of 3" on the brand gradient with its title.
QWidget* stepBanner(int step, const QString& title, QWidget* parent);
// The page's top bar: back, title, the global search and the bell.
QWidget* topBar(const QString& title, QWidget* parent);

}  // namespace gaming_ui
}  // namespace app

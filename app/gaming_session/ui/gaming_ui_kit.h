#pragma once
// The check-in screens' own pieces: the money text, their label and step
// banner (the time text and badge a session row needs are in ui/shared); the
// card, the top bar and the context come from the shared kit.

#include "gaming_session/ui/shared/gaming_session_look.h"
#include "services_and_utils/permission_checker.h"
#include "theming/palette.h"
#include "widgets/screen_context.h"
#include "widgets/shared_kit.h"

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

inline const QColor& kGreen = palette::kBrandGreen;
inline const QColor kBlue{0x00, 0x66, 0xFF};
inline const QColor& kOrange = palette::kOrange700;
inline const QColor& kRed = palette::kRed700;

// The business's currency code, else empty.
QString currencyCode(const Business* business);
// "UGX 25,000": the code, a blank and the whole amount with thousands commas.
QString money(const QString& code, double amount);
QLabel* text(const QString& text, QWidget* parent, double points = 0, bool bold = false, const char* name = nullptr);
// "Step n of 3" on the brand gradient with its title.
QWidget* stepBanner(int step, const QString& title, QWidget* parent);

}  // namespace gaming_ui
}  // namespace app

#pragma once
// Small pieces the wallet screens share: the acting person's rights, the
// still-open test after a wait, the amount field's filter, coloured labels,
// the telling of an update's outcome.

#include "services_and_utils/permission_checker.h"
#include "theming/palette.h"
#include "widgets/screen_context.h"
#include "theming/icons.h"
#include "wallet/wallet_client.h"

#include <QColor>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace app::wallet_ui {

inline constexpr QColor kGreen = palette::kBrandGreen;
inline const QColor kLightGreen{0xFF00C853};
inline const QColor kRed{0xFFE53935};
inline const QColor kPaleRed{0xFFFFEBEE};
inline const QColor kBlue{0xFF1565C0};
inline const QColor kOrange{0xFFFB8C00};
inline const QColor kDarkRed{0xFFB71C1C};

// Whether the screen is still on the page stack (a closed screen's answers
// change nothing).
bool stillOpen(const QWidget* screen);
QLabel* label(const QString& text, int pointSize, bool bold, const QColor& color, QWidget* parent,
              const QString& objectName = {});
QString css(const QColor& c);
// The screen's coloured top bar: a close button that leaves the screen and the
// mode's icon; the caller adds its titles to the bar's row (`bar->layout()`).
QFrame* topBar(QWidget* screen, const QColor& color, icons::Glyph modeGlyph);
// A section's heading: an icon in the screen's colour before a bold title.
QHBoxLayout* sectionHeading(icons::Glyph glyph, const QColor& color, const QString& title, QWidget* parent);
// Tells the person how a wallet update ended: saved leaves the screen with a
// success toast, unanswered warns (and logs the answer's error after
// `debugPrefix`), refused shows the error.
void tellUpdateOutcome(QWidget* screen, const WalletUpdateOutcome& outcome, const ApiResponse& response,
                       const QString& debugPrefix);

}  // namespace app::wallet_ui

#pragma once
// The colours the screens share, once as ARGB numbers (for the screens that
// keep colours as numbers) and once as colours, and the two helpers that
// tint them and write them into a style sheet.

#include <QColor>
#include <QRgb>
#include <QString>

namespace app::palette {

namespace argb {
inline constexpr QRgb kBrandGreen = 0xFF00AD30;
inline constexpr QRgb kGreen = 0xFF4CAF50;
inline constexpr QRgb kGreen700 = 0xFF388E3C;
inline constexpr QRgb kOrange = 0xFFFF9800;
inline constexpr QRgb kOrange700 = 0xFFF57C00;
inline constexpr QRgb kOrange800 = 0xFFEF6C00;
inline constexpr QRgb kDeepOrange = 0xFFFF5722;
inline constexpr QRgb kRed = 0xFFF44336;
inline constexpr QRgb kRed700 = 0xFFD32F2F;
inline constexpr QRgb kBlue = 0xFF2196F3;
inline constexpr QRgb kTeal = 0xFF009688;
inline constexpr QRgb kPurple = 0xFF9C27B0;
inline constexpr QRgb kDeepPurple = 0xFF673AB7;
inline constexpr QRgb kIndigo = 0xFF3F51B5;
inline constexpr QRgb kAmber = 0xFFFFC107;
inline constexpr QRgb kAmber700 = 0xFFFFA000;
inline constexpr QRgb kAmber800 = 0xFFFF8F00;
inline constexpr QRgb kGrey = 0xFF9E9E9E;
inline constexpr QRgb kBorderGrey = 0xFFE0E0E0;
inline constexpr QRgb kMutedText = 0xFF757575;
inline constexpr QRgb kFaintIcon = 0xFFBDBDBD;
}  // namespace argb

constexpr QColor fromArgb(QRgb v) { return QColor(qRed(v), qGreen(v), qBlue(v), qAlpha(v)); }

inline constexpr QColor kBrandGreen = fromArgb(argb::kBrandGreen);
inline constexpr QColor kGreen = fromArgb(argb::kGreen);
inline constexpr QColor kGreen700 = fromArgb(argb::kGreen700);
inline constexpr QColor kOrange = fromArgb(argb::kOrange);
inline constexpr QColor kOrange700 = fromArgb(argb::kOrange700);
inline constexpr QColor kOrange800 = fromArgb(argb::kOrange800);
inline constexpr QColor kDeepOrange = fromArgb(argb::kDeepOrange);
inline constexpr QColor kRed = fromArgb(argb::kRed);
inline constexpr QColor kRed700 = fromArgb(argb::kRed700);
inline constexpr QColor kBlue = fromArgb(argb::kBlue);
inline constexpr QColor kTeal = fromArgb(argb::kTeal);
inline constexpr QColor kPurple = fromArgb(argb::kPurple);
inline constexpr QColor kDeepPurple = fromArgb(argb::kDeepPurple);
inline constexpr QColor kIndigo = fromArgb(argb::kIndigo);
inline constexpr QColor kAmber = fromArgb(argb::kAmber);
inline constexpr QColor kAmber700 = fromArgb(argb::kAmber700);
inline constexpr QColor kAmber800 = fromArgb(argb::kAmber800);
inline constexpr QColor kGrey = fromArgb(argb::kGrey);
inline constexpr QColor kBorderGrey = fromArgb(argb::kBorderGrey);
inline constexpr QColor kMutedText = fromArgb(argb::kMutedText);
inline constexpr QColor kFaintIcon = fromArgb(argb::kFaintIcon);

inline QColor withAlpha(const QColor& c, qreal alpha) {
    QColor out = c;
    out.setAlphaF(alpha);
    return out;
}

// "rgba(r,g,b,a)", a from 0 to 255.
inline QString css(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The amber box of a word of warning on a screen (not an error), as a
// label's style sheet.
inline QString noticeStyle() {
    return QStringLiteral("background:#FFF8E1;border:1px solid #FFC107;border-radius:8px;color:#8D6E00;padding:8px;");
}

}  // namespace app::palette

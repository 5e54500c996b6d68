#pragma once
// The one rule for personal data in debug lines: names, phone numbers,
// e-mail addresses and bodies that may hold them are written as they are in
// debug builds and never in release builds, whose log a shop may send on.

#include <QString>

namespace app::personal_log {

#if defined(NDEBUG) || defined(QT_NO_DEBUG)
inline constexpr bool kWritten = false;
#else
inline constexpr bool kWritten = true;
#endif

// What a debug line writes in the place of `value`.
inline QString text(const QString& value) { return kWritten ? value : QStringLiteral("(personal data)"); }

}  // namespace app::personal_log

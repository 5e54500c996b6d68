#pragma once
// How the module store shows a module: its accent colour, whether the
// current business has it installed, the rating and install-count texts,
// and the icon of a store category.

#include "theming/icons.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class Business;
class Module;

namespace module_display {

// "#" replaced by "0xff" and read as hexadecimal ARGB; the brand green when
// absent or unreadable.
QColor accentColor(const std::optional<QString>& color);
QColor accentColor(const Module& module);
// The module's id is one of the business's installed modules' ids.
bool isInstalled(const Module& module, const Business* business);
// One decimal; "0.0" for none.
QString ratingText(double rating);
// 1,200,000 → "1.2M", 1,000 → "1.0K", below 1,000 the plain number.
QString formatInstallCount(std::optional<int64_t> count);
// The icon of a category slug, compared in lower case; a puzzle piece for
// any other slug or none.
icons::Glyph categoryGlyph(const std::optional<QString>& slug);
// The slug of the module's first category.
std::optional<QString> firstCategorySlug(const Module& module);
std::optional<QString> firstCategoryName(const Module& module);

}  // namespace module_display
}  // namespace app

#pragma once
// The generated texts: key names sorted, and per language one text per key
// (nullptr where the language has no text of its own). Internal to l10n.

#include "app_localizations_keys.h"

namespace app::l10n_tables {
extern const char* const kKeyNames[kL10nKeyCount];
extern const char* const kArgumentNames[kL10nKeyCount];
extern const char* const* const kTables[5];
}  // namespace app::l10n_tables

/*
 * Keeps one shared set of callbacks and forwards preference reads and writes to it, testing each
 * callback before its call, so a partly filled set works too.
 */
#include "preference_hooks.h"

namespace app {
namespace {
PreferenceHooks& hooks() {
    static PreferenceHooks h;
    return h;
}
}  // namespace

// Replaces the whole set, so a callback left empty in h unwires the earlier one.
void setPreferenceHooks(PreferenceHooks h) { hooks() = std::move(h); }
const PreferenceHooks& preferenceHooks() { return hooks(); }

std::optional<QString> preferenceString(const QString& key) {
    return hooks().getString ? hooks().getString(key) : std::nullopt;
}
void storePreferenceString(const QString& key, const QString& value) {
    if (hooks().setString) hooks().setString(key, value);
}
std::optional<bool> preferenceBool(const QString& key) {
    return hooks().getBool ? hooks().getBool(key) : std::nullopt;
}
void storePreferenceBool(const QString& key, bool value) {
    if (hooks().setBool) hooks().setBool(key, value);
}

}  // namespace app

#pragma once
// How the language and theme code reach the preference store: the root wires
// these once at start (to PrefsService), tests wire them to a map. Unwired,
// reads give nothing and writes are dropped.

#include <QString>

#include <functional>
#include <optional>

namespace app {

struct PreferenceHooks {
    std::function<std::optional<QString>(const QString& key)> getString;
    std::function<void(const QString& key, const QString& value)> setString;
    std::function<std::optional<bool>(const QString& key)> getBool;
    std::function<void(const QString& key, bool value)> setBool;
};

void setPreferenceHooks(PreferenceHooks hooks);
const PreferenceHooks& preferenceHooks();

std::optional<QString> preferenceString(const QString& key);
void storePreferenceString(const QString& key, const QString& value);
std::optional<bool> preferenceBool(const QString& key);
void storePreferenceBool(const QString& key, bool value);

}  // namespace app

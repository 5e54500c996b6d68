#pragma once
// The current language of the interface. The root restores the stored choice
// before its first page; the language page changes it; open pages listen to
// localeChanged and read their texts again.
//
// Only the system's own table follows the choice: no Qt translator is
// installed, so Qt's own component texts (dialog buttons, pickers) stay in
// their built-in English in every language.

#include "l10n/app_localizations.h"

#include <QObject>

#include <memory>

namespace app {

class LocaleController : public QObject {
    Q_OBJECT
public:
    static LocaleController& instance();

    QString currentCode() const { return code_; }
    const AppLocalizations& current() const { return *table_; }

    // Makes the language of `code` current (English for an unsupported code).
    // Choosing the language already in use changes nothing.
    void setLocale(const QString& code);
    // The stored choice ("languageCode"; English when absent or unknown).
    void restoreSavedLocale();

signals:
    void localeChanged(const QString& code);

private:
    LocaleController();
    QString code_;
    std::unique_ptr<AppLocalizations> table_;
};

// The text table of the current language; every screen reads its texts here.
const AppLocalizations& translation();

// The locale of a code: one of the five, else "en".
QString localeForCode(const QString& code);
// Stores the code under "languageCode" and returns its locale.
QString saveLocaleToPrefs(const QString& code);
// The stored "languageCode" ("en" when absent) as a locale.
QString getSavedLocaleFromPrefs();

}  // namespace app

#pragma once
// The system's own text table in one of its five languages. Every key is a
// read-only text; ten keys take one argument. A language without a
// translation of a key answers the English text.

#include "app_localizations_keys.h"  // generated from app/l10n/data

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QVariant;

namespace app {

class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // "en", "ga", "rw", "so" or "sw".
    const QString& localeName() const { return code_; }

    // The text of a key in this language (English where it has none). For a
    // key with an argument this is the text with its "{placeholder}".
    QString text(L10nKey key) const;
    // The same by key name; nullopt for a name that is no key.
    std::optional<QString> textOf(QStringView keyName) const;
    // Whether this language has its own text for the key.
    bool hasOwnText(L10nKey key) const;

    static QString keyName(L10nKey key);
    static std::optional<L10nKey> keyFromName(QStringView keyName);
    static bool takesArgument(L10nKey key);

#include "app_localizations_accessors.inc"

protected:
    AppLocalizations(int table, QString code) : table_(table), code_(std::move(code)) {}

private:
    QString withArgument(L10nKey key, const QString& value) const;
    int table_;
    QString code_;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    AppLocalizationsEn();
};
class AppLocalizationsGa final : public AppLocalizations {
public:
    AppLocalizationsGa();
};
class AppLocalizationsRw final : public AppLocalizations {
public:
    AppLocalizationsRw();
};
class AppLocalizationsSo final : public AppLocalizations {
public:
    AppLocalizationsSo();
};
class AppLocalizationsSw final : public AppLocalizations {
public:
    AppLocalizationsSw();
};

// The supported language codes in their order: "en", "ga", "rw", "so", "sw".
const QStringList& supportedLanguageCodes();
bool isSupportedLanguage(QStringView code);

// A new table for a supported code. Any other code gives nullptr and, when
// asked for, the message of the refusal.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& code, QString* error = nullptr);

}  // namespace app

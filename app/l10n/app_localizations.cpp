#include "app_localizations.h"

#include "l10n_tables.h"

#include <QVariant>

#include <algorithm>
#include <cstring>


namespace app {

using namespace l10n_tables;

namespace {
const char* rawText(int table, L10nKey key) {
    const int i = int(key);
    if (i < 0 || i >= kL10nKeyCount) return "";
    const char* own = kTables[table][i];
    return own ? own : kTables[0][i];
}
}  // namespace

QString AppLocalizations::text(L10nKey key) const { return QString::fromUtf8(rawText(table_, key)); }

bool AppLocalizations::hasOwnText(L10nKey key) const {
    const int i = int(key);
    return i >= 0 && i < kL10nKeyCount && kTables[table_][i] != nullptr;
}

std::optional<QString> AppLocalizations::textOf(QStringView keyName) const {
    auto key = keyFromName(keyName);
    if (!key) return std::nullopt;
    return text(*key);
}

QString AppLocalizations::keyName(L10nKey key) {
    const int i = int(key);
    return i >= 0 && i < kL10nKeyCount ? QString::fromLatin1(kKeyNames[i]) : QString();
}

std::optional<L10nKey> AppLocalizations::keyFromName(QStringView keyName) {
    const QByteArray name = keyName.toLatin1();
    auto end = kKeyNames + kL10nKeyCount;
    auto it = std::lower_bound(kKeyNames, end, name.constData(),
                               [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    if (it == end || std::strcmp(*it, name.constData()) != 0) return std::nullopt;
    return L10nKey(it - kKeyNames);
}

bool AppLocalizations::takesArgument(L10nKey key) {
    const int i = int(key);
    return i >= 0 && i < kL10nKeyCount && kArgumentNames[i] != nullptr;
}

// The argument is inserted by plain text replacement: no plural forms and no
// formatting of its own.
QString AppLocalizations::withArgument(L10nKey key, const QString& value) const {
    QString s = text(key);
    const char* name = kArgumentNames[int(key)];
    if (!name) return s;
    return s.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), value);
}

AppLocalizationsEn::AppLocalizationsEn() : AppLocalizations(0, QStringLiteral("en")) {}
AppLocalizationsGa::AppLocalizationsGa() : AppLocalizations(1, QStringLiteral("ga")) {}
AppLocalizationsRw::AppLocalizationsRw() : AppLocalizations(2, QStringLiteral("rw")) {}
AppLocalizationsSo::AppLocalizationsSo() : AppLocalizations(3, QStringLiteral("so")) {}
AppLocalizationsSw::AppLocalizationsSw() : AppLocalizations(4, QStringLiteral("sw")) {}

const QStringList& supportedLanguageCodes() {
    static const QStringList codes{"en", "ga", "rw", "so", "sw"};
    return codes;
}

bool isSupportedLanguage(QStringView code) {
    for (const auto& c : supportedLanguageCodes())
        if (c == code) return true;
    return false;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& code, QString* error) {
    if (code == u"en") return std::make_unique<AppLocalizationsEn>();
    if (code == u"ga") return std::make_unique<AppLocalizationsGa>();
    if (code == u"rw") return std::make_unique<AppLocalizationsRw>();
    if (code == u"so") return std::make_unique<AppLocalizationsSo>();
    if (code == u"sw") return std::make_unique<AppLocalizationsSw>();
    if (error)
        *error = QStringLiteral(
                     "AppLocalizations.delegate failed to load unsupported locale \"%1\". This is likely an issue "
                     "with the localizations generation tool. Please report it with a sample app that reproduces "
                     "the problem and the configuration of the text tables.")
                     .arg(code);
    return nullptr;
}

}  // namespace app

/*
 * Builds the currency table from static rows on first use and serves it whole, filtered by typed
 * text, or by code. Lookups by code go through a hash of positions in that table, so the table is
 * built first and neither changes afterwards. Flags come from CountryList, worked out from the
 * currency code. The number of decimals is kept apart from the table in its own map, which also
 * knows currencies the table does not list.
 */
#include "currency_info.h"

#include "country/list/country_list.h"

#include <QHash>

namespace app {

namespace currency_info_table {

struct Row {
    const char* code;
    const char* symbol;
    const char* name;
};

// The order of the rows is the order of all() and so of the suggestions. Codes must be upper case,
// since getCurrencyInfo upper-cases what it looks for, and unique, since a repeated code would
// leave only its last row reachable through byCode.
constexpr Row kRows[] = {
    {"UGX", "USh", "Ugandan Shilling"},        {"KES", "KSh", "Kenyan Shilling"},  // rules: allow fixed-currency - the table of currencies
    {"TZS", "TSh", "Tanzanian Shilling"},      {"RWF", "FRw", "Rwandan Franc"},
    {"BIF", "FBu", "Burundian Franc"},         {"ETB", "Br", "Ethiopian Birr"},
    {"SSP", "£", "South Sudanese Pound"},      {"SDG", "ج.س.", "Sudanese Pound"},
    {"SOS", "Sh", "Somali Shilling"},          {"ERN", "Nfk", "Eritrean Nakfa"},
    {"DJF", "Fdj", "Djiboutian Franc"},        {"ZAR", "R", "South African Rand"},
    {"BWP", "P", "Botswana Pula"},             {"MZN", "MT", "Mozambican Metical"},
    {"ZMW", "ZK", "Zambian Kwacha"},           {"MWK", "MK", "Malawian Kwacha"},
    {"NGN", "₦", "Nigerian Naira"},            {"GHS", "GH₵", "Ghanaian Cedi"},
    {"XOF", "CFA", "West African CFA Franc"},  {"XAF", "FCFA", "Central African CFA Franc"},
    {"EGP", "E£", "Egyptian Pound"},           {"MAD", "MAD", "Moroccan Dirham"},
    {"TND", "DT", "Tunisian Dinar"},           {"DZD", "DA", "Algerian Dinar"},
    {"LYD", "LD", "Libyan Dinar"},             {"USD", "$", "US Dollar"},  // rules: allow fixed-currency - the table of currencies
    {"EUR", "€", "Euro"},                      {"GBP", "£", "British Pound"},
    {"JPY", "¥", "Japanese Yen"},              {"CHF", "Fr", "Swiss Franc"},
    {"CAD", "C$", "Canadian Dollar"},          {"AUD", "A$", "Australian Dollar"},
    {"NZD", "NZ$", "New Zealand Dollar"},      {"CNY", "¥", "Chinese Yuan"},
    {"INR", "₹", "Indian Rupee"},              {"SGD", "S$", "Singapore Dollar"},
    {"HKD", "HK$", "Hong Kong Dollar"},        {"KRW", "₩", "South Korean Won"},
    {"THB", "฿", "Thai Baht"},                 {"MYR", "RM", "Malaysian Ringgit"},
    {"IDR", "Rp", "Indonesian Rupiah"},        {"PHP", "₱", "Philippine Peso"},
    {"PKR", "₨", "Pakistani Rupee"},           {"BDT", "৳", "Bangladeshi Taka"},
    {"VND", "₫", "Vietnamese Dong"},           {"TWD", "NT$", "Taiwan Dollar"},
    {"AED", "AED", "UAE Dirham"},              {"SAR", "SAR", "Saudi Riyal"},
    {"QAR", "QR", "Qatari Riyal"},             {"KWD", "KD", "Kuwaiti Dinar"},
    {"BHD", "BD", "Bahraini Dinar"},           {"OMR", "OMR", "Omani Rial"},
    {"ILS", "₪", "Israeli Shekel"},            {"TRY", "₺", "Turkish Lira"},
    {"SEK", "kr", "Swedish Krona"},            {"NOK", "kr", "Norwegian Krone"},
    {"DKK", "kr", "Danish Krone"},             {"BRL", "R$", "Brazilian Real"},
    {"MXN", "MX$", "Mexican Peso"},            {"ARS", "AR$", "Argentine Peso"},
    {"COP", "COL$", "Colombian Peso"},         {"CLP", "CL$", "Chilean Peso"},
    {"PEN", "S/.", "Peruvian Sol"},            {"PLN", "zł", "Polish Zloty"},
    {"CZK", "Kč", "Czech Koruna"},             {"HUF", "Ft", "Hungarian Forint"},
    {"RON", "lei", "Romanian Leu"},            {"RUB", "₽", "Russian Ruble"},
    {"UAH", "₴", "Ukrainian Hryvnia"},
};

// The flag's country: the code's first two letters, but the two CFA francs
// are shown with the flags of Senegal and Cameroon.
QString flagCountry(const QString& code) {
    if (code == u"XOF") return QStringLiteral("SN");
    if (code == u"XAF") return QStringLiteral("CM");
    // "UGX" gives "UG" and "EUR" gives "EU", which has a flag of its own although it is no
    // country.
    return code.left(2);
}

// Maps a code to its position in CurrencyInfo::all(). Positions stay valid because that list is
// const and lives as long as the program.
const QHash<QString, int>& byCode() {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& rows = CurrencyInfo::all();
        for (int i = 0; i < rows.size(); ++i) h.insert(rows[i].code, i);
        return h;
    }();
    return index;
}

}  // namespace currency_info_table

QString CurrencyInfo::searchText() const {
    // The Ugandan shilling becomes "ugx ush ugandan shilling" followed by its flag. The blanks
    // keep the fields apart, and a search may run across them, as "ugx ush" does.
    return (code + u' ' + symbol + u' ' + name + u' ' + flag).toLower();
}

const QList<CurrencyInfo>& CurrencyInfo::all() {
    // A function-local static is built once, on the first call, even when several threads call at
    // the same time; callers may keep the reference.
    static const QList<CurrencyInfo> table = [] {
        QList<CurrencyInfo> list;
        for (const auto& r : currency_info_table::kRows) {
            const QString code = QString::fromUtf8(r.code);
            list.append({code, QString::fromUtf8(r.symbol), QString::fromUtf8(r.name),
                         CountryList::flagEmoji(currency_info_table::flagCountry(code))});
        }
        return list;
    }();
    return table;
}

// Matches anywhere in the search text and keeps the table's order: "shilling" yields UGX, KES, TZS
// and SOS. The search text is built anew for every entry on each call, which is cheap at this
// table's size.
QList<CurrencyInfo> CurrencyInfo::suggestionsFor(const QString& typed) {
    if (typed.isEmpty()) return all();
    const QString needle = typed.toLower();
    QList<CurrencyInfo> out;
    for (const CurrencyInfo& c : all())
        if (c.searchText().contains(needle)) out.append(c);
    return out;
}

std::optional<CurrencyInfo> getCurrencyInfo(const QString& code) {
    const auto& index = currency_info_table::byCode();
    // Case does not matter, but the code must be whole: "ugx" is found, "UG" is not. Blanks are
    // not trimmed here, unlike in currencyDecimals.
    const auto it = index.constFind(code.toUpper());
    if (it == index.constEnd()) return std::nullopt;
    return CurrencyInfo::all().at(*it);
}

int currencyDecimals(const QString& code) {
    // ISO 4217 minor units of the currencies that have no cents, or
    // thousandths; the Ugandan shilling keeps two, as the shops' own records
    // and confirmations write it ("UGX 250.00").
    static const QHash<QString, int> kMinorUnits = {
        {QStringLiteral("BIF"), 0}, {QStringLiteral("CLP"), 0}, {QStringLiteral("DJF"), 0}, {QStringLiteral("GNF"), 0},
        {QStringLiteral("ISK"), 0}, {QStringLiteral("JPY"), 0}, {QStringLiteral("KMF"), 0}, {QStringLiteral("KRW"), 0},
        {QStringLiteral("PYG"), 0}, {QStringLiteral("RWF"), 0}, {QStringLiteral("VND"), 0},
        {QStringLiteral("VUV"), 0}, {QStringLiteral("XAF"), 0}, {QStringLiteral("XOF"), 0}, {QStringLiteral("XPF"), 0},
        {QStringLiteral("BHD"), 3}, {QStringLiteral("IQD"), 3}, {QStringLiteral("JOD"), 3}, {QStringLiteral("KWD"), 3},
        {QStringLiteral("LYD"), 3}, {QStringLiteral("OMR"), 3}, {QStringLiteral("TND"), 3}};
    // An unknown or empty code falls back to 2. " jpy" gives 0 and "kwd" gives 3, while "USD" is
    // not in the map and gets 2.
    return kMinorUnits.value(code.trimmed().toUpper(), 2);
}

}  // namespace app

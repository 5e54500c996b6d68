#pragma once
// The one money text: every amount a screen, PDF, printout or export shows is
// written here, labelled with its record's currency, else its business's,
// and without a code when neither has one. Rounding happens only here, so a
// document's total reads the same on paper as on screen.

#include <QString>

#include <memory>
#include <optional>

namespace app {

class Business;
class CurrencyModel;

class MoneyText {
public:
    struct Format {
        int decimals = 0;
        bool towardZero = false;  // reports cut toward zero instead of rounding
        bool codeAfter = false;   // "1,500 KES" instead of "KES 1,500"
        bool grouped = true;      // false where a screen writes "1500.50" ungrouped
        // The shortest decimal that reads back as the same amount, with at
        // least one decimal and never an exponent ("1,500.0", "2,500.25");
        // `decimals` and `towardZero` do not apply.
        bool shortest = false;
    };
    static constexpr Format whole() { return {}; }
    static constexpr Format cents() { return {2, false, false}; }
    static constexpr Format report() { return {0, true, true}; }
    // The listings' and tills' form: "1,500.0 UGX".
    static constexpr Format listing() { return {0, false, true, true, true}; }
    // Whole amounts without decimals, others with two; ungrouped when asked.
    static Format wholeOrCents(double amount, bool grouped = true);

    // The code an amount is labelled with: the record's, else the business's,
    // else none (empty).
    static QString currency(const QString& recordCode, const QString& businessCode = {});
    static QString currency(const CurrencyModel* record, const Business* business);
    static QString currencyOf(const Business* business);
    static QString currencyOf(const std::shared_ptr<const Business>& business) { return currencyOf(business.get()); }
    // The symbol for the same choice; the code where the chosen currency has
    // no symbol; empty when neither has a currency.
    static QString symbol(const CurrencyModel* record, const Business* business);

    // "1,500" / "1,500.50": the grouped figure alone, no -0.
    static QString figure(double amount, Format format = whole());
    static QString figure(std::optional<double> amount, Format format = whole()) { return figure(amount.value_or(0), format); }
    // The figure labelled with `code` ("KES 1,500", or "1,500 KES" with
    // codeAfter); the figure alone when `code` is empty.
    static QString of(double amount, const QString& code, Format format = whole());
    static QString of(std::optional<double> amount, const QString& code, Format format = whole()) {
        return of(amount.value_or(0), code, format);
    }
    // A column or field title with its currency: "Amount (KES)"; the title
    // alone without a code.
    static QString titled(const QString& title, const QString& code);
};

}  // namespace app

#pragma once
// The rules of a bank card typed at the checkout: the number's Luhn test and
// brand, the expiry and the security code, and the field formatting. Pure
// functions, so the form and its tests share them.

#include <QDateTime>
#include <QString>

namespace app {

enum class CardBrand { visa, mastercard, amex, discover, verve, unknown };

// What the card form reports after every change.
struct CardInputData {
    QString cardNumber;  // digits only
    QString expiryMonth;
    QString expiryYear;
    QString cvv;
    bool saveCard = false;
    bool isValid = false;
};

class CardValidation {
public:
    static constexpr int kMinDigits = 13;
    static constexpr int kMaxDigits = 19;

    // Whitespace and dashes removed.
    static QString clean(const QString& number);
    static bool isValidCardNumber(const QString& number);
    // Valid through the last day of its month, local time (`now` for tests).
    static bool isValidExpiry(const QString& month, const QString& year,
                              const QDateTime& now = QDateTime::currentDateTime());
    static bool isValidCvv(const QString& cvv);
    static CardBrand detectCardBrand(const QString& number);
    static int cvvLength(CardBrand brand) { return brand == CardBrand::amex ? 4 : 3; }

    // The field texts rebuilt from their digits: a space before every
    // fourth digit (at most kMaxDigits digits), "MM/YY" with the "/" only
    // once a third digit is there, and the security code cut to `maxDigits`.
    static QString formatNumber(const QString& text);
    static QString formatExpiry(const QString& text);
    static QString formatCvv(const QString& text, int maxDigits);

    // The checks of the whole form; `errors` gets the three messages (empty
    // where a field is fine).
    struct Errors {
        QString number, expiry, cvv;
    };
    static CardInputData validate(const QString& numberText, const QString& expiryText, const QString& cvvText,
                                  Errors* errors = nullptr, const QDateTime& now = QDateTime::currentDateTime());
};

}  // namespace app

#pragma once
// A reference contact of a person: {"name", "phone_number", "email"}, all
// texts. The phone is "+", the calling code and the local number, or "".

#include "country/list/country_list.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <variant>

namespace app {

class RefereeRecord {
public:
    // The record, or the text of the toast that refuses the phone number
    // (a length other than 9 or 10 after trimming).
    static std::variant<nlohmann::ordered_json, QString> make(const QString& name, const QString& phoneText,
                                                              const Country& country, const QString& email);
    // Splits a stored number into its country and local part: the first
    // country of the list whose "+code" begins the text and is shorter than
    // it; else the whole text with `fallback`.
    static std::pair<Country, QString> splitPhone(const QString& stored, const Country& fallback);
    // "Please enter a name" / "Please enter a valid email", or empty.
    static QString nameError(const QString& name);
    static QString emailError(const QString& email);
};

}  // namespace app

#pragma once
// Lenient values from JSON and opening links in other applications.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace app {

class Utils {
public:
    // true, 1, "true" (any case) and "1" are true; everything else false.
    bool convertBoolean(const nlohmann::ordered_json& value) const;
    // Integers as they are, reals cut toward zero, integer texts parsed;
    // everything else 0.
    int64_t convertInt(const nlohmann::ordered_json& value) const;

    // Hands the link to the link launcher without waiting; its outcome is
    // not reported. false only when the text is no link at all.
    bool launchTheThing(const QString& link) const;
    // The same, and `opened` hears whether an application took the link
    // (false at once without a link launcher; only while `context` lives).
    void launchTheThing(const QString& link, QObject* context, std::function<void(bool opened)> opened) const;
    // "tel:" and the trimmed number percent-encoded (its "+" kept), so a
    // number from a record cannot add parts to the link.
    static QString telLink(const QString& number);
    // The same for a web page from settings or records: only an http(s)
    // link with a host is handed over; false for anything else.
    bool launchWebLink(const QString& link) const;
    // A chat with the number in the messaging application; number and text
    // are percent-encoded so neither can add parts to the link.
    bool openwhatsapp(const QString& phone, const QString& text = QStringLiteral("Hello")) const;
    // The link openwhatsapp hands over.
    static QString whatsappLink(const QString& phone, const QString& text);

    static QString countryCodeToEmoji(const QString& isoCode);
};

}  // namespace app

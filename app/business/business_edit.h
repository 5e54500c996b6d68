#pragma once
// The "business/update" body of the edit form, its checks, the split of a
// stored phone number back into country and local number, and the links the
// profile page opens.

#include "country/list/country_list.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace app {

class Business;

struct EditBusinessInput {
    QString name, description, phone, phone2, email, email2, website;
    QString facebook, instagram, x, linkedin;
    QString documentCode, defaultCustomerNote;
    QString phoneDialCode = QStringLiteral("256");
    QString phone2DialCode = QStringLiteral("256");
    std::optional<QString> uploadedLogo, uploadedPhoto;
};

struct StoredPhone {
    Country country;
    QString text;  // what the field starts with
};

class BusinessEdit {
public:
    static bool isProcurement(const Business& business);
    // What the form starts with: the stored record's values, each phone split
    // for display by its calling code.
    static EditBusinessInput startInput(const Business& business);
    // The three checks before anything is uploaded; the toast of the first
    // that fails. A phone the person did not touch is not checked again.
    static std::optional<QString> check(const Business& business, const EditBusinessInput& in);
    // The body in its order. A field left as it was sends the stored value
    // unchanged (a phone number too, never rebuilt from its parts); a field
    // the person emptied is sent as null. Never "enable_credit_system": the
    // form does not show it, so it must not switch it on.
    static nlohmann::ordered_json updateBody(const Business& business, const EditBusinessInput& in);
    // Whether the input changes anything of the record (a picked image counts).
    static bool changesAnything(const Business& business, const EditBusinessInput& in);
    // The longest matching calling code picks the country; without one the
    // number shows as stored and the country stays Uganda.
    static StoredPhone splitStoredPhone(const std::optional<QString>& stored);
    // Whether the phone field or its country differs from how it started.
    static bool phoneEdited(const std::optional<QString>& stored, const QString& text, const QString& dialCode);
    // An edited number in E.164: nine digits, or ten with the leading 0 of
    // a national number, after the country's calling code.
    static std::optional<QString> formatEditedPhone(const QString& dialCode, const QString& text);

    // An http(s) link for a website or social link of a record: "https://" is
    // put before a text without a scheme; none for another scheme.
    static std::optional<QString> webLink(const QString& text);
    static QString mailtoLink(const QString& email);
    static QString telLink(const QString& phone);
};

}  // namespace app

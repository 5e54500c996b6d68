#pragma once
// What the supplier editor checks and sends, apart from its widgets: the
// field checks, the phone's international form and the save body.

#include "country/list/country_list.h"
#include "suppliers/supplier_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class SupplierForm {
public:
    QString name, contactPerson, phone, email, address, mailingAddress, shippingAddress, taxId, paymentTerms,
        manufacturingDays, shippingDays;
    std::optional<QString> defaultCurrency;
    Country country = CountryList::defaultSelectedCountry();
    // The phone as stored on the supplier being edited; while the phone
    // input keeps what it was filled with, this exact text is sent again.
    std::optional<QString> storedPhone;
    QString phoneAsFilled;
    // The e-mail the record held: kept valid while the person leaves it alone.
    std::optional<QString> storedEmail;
    QString countryAsFilled;  // calling code

    // The inputs of a supplier being edited. A stored phone is split into
    // country and local number only when its leading digits are a known
    // calling code; any other phone fills the input as stored.
    static SupplierForm forSupplier(const SupplierModel& supplier);

    // nullopt when the field passes, else its message.
    std::optional<QString> nameError() const;
    std::optional<QString> phoneError() const;
    std::optional<QString> emailError() const;
    // A day count that does not read as a whole number says why; empty passes.
    std::optional<QString> manufacturingDaysError() const;
    std::optional<QString> shippingDaysError() const;
    bool isValid() const {
        return !nameError() && !phoneError() && !emailError() && !manufacturingDaysError() && !shippingDaysError();
    }
    static bool isValidEmail(const QString& email);

    bool phoneUntouched() const;
    // The phone to send: null for a blank one, the stored text when the
    // input was not changed, else "+" + calling code + number.
    std::optional<QString> phoneToSend() const;

    // The 13 keys, then "id" when an id is given.
    nlohmann::ordered_json body(std::optional<int64_t> businessId, std::optional<int64_t> supplierId) const;
};

}  // namespace app

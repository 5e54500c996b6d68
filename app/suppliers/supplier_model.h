#pragma once
// A supplier of one business: named on inventory batches, chosen in the
// add-stock form and in procurement documents.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class SupplierModel {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId{};
    QString name{};  // empty when missing
    std::optional<QString> contactPerson{};
    std::optional<QString> phone{};
    std::optional<QString> email{};
    std::optional<QString> address{};
    std::optional<QString> mailingAddress{};
    std::optional<QString> shippingAddress{};
    std::optional<QString> taxId{};
    std::optional<QString> defaultCurrency{};
    std::optional<QString> paymentTerms{};
    std::optional<int64_t> usualManufacturingDays{};
    std::optional<int64_t> usualShippingDays{};
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> updatedAt{};

    // nullopt (with the reason) when a text key holds another kind.
    static std::optional<SupplierModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The first seven keys always (absent as null), the rest when set.
    nlohmann::ordered_json toJson() const;
    QString toString() const;
};

}  // namespace app

Q_DECLARE_METATYPE(app::SupplierModel)

#pragma once
// A landlord's property and the units it is divided into, as the back end
// sends them. A text key holding another type fails the whole record; an
// unreadable number is simply absent.

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class PropertyUnitModel {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> propertyId;
    std::optional<QString> name;
    std::optional<double> defaultRent;
    std::optional<QString> status;
    std::optional<QString> description;

    static std::optional<PropertyUnitModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // "Occupied", "Vacant", "Under Maintenance"; another value unchanged.
    QString statusLabel() const;
    static QString statusLabelOf(const std::optional<QString>& status);
    nlohmann::ordered_json toJson() const;
};

class PropertyModel {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> address;
    std::optional<QString> description;
    std::optional<QString> status;
    std::optional<int64_t> propertyUnitsCount;
    std::optional<int64_t> occupiedUnitsCount;
    std::optional<QList<PropertyUnitModel>> propertyUnits;

    static std::optional<PropertyModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    QString typeLabel() const;
    static QString typeLabelOf(const std::optional<QString>& type);
    nlohmann::ordered_json toJson() const;
};

}  // namespace app

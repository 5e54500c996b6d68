#pragma once
// One property with its figures and units: edit it, delete it after a
// warning, add and edit units. Closes with true only after a deletion.

#include "real_estate/property_model.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace app {

class FloatingButtonColumn;

class PropertyDetailView : public QWidget {
    Q_OBJECT
public:
    explicit PropertyDetailView(int64_t propertyId, QWidget* parent = nullptr);

    void _fetchProperty();
    void _navigateToEdit();
    void _navigateToAddUnit();
    void _deleteProperty();

    const std::optional<PropertyModel>& property() const { return property_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& errorText() const { return error_; }

private:
    void rebuild();
    QWidget* _buildPropertyHeader(QWidget* parent);
    QWidget* _buildStat(const QString& icon, int64_t value, const QString& label, QWidget* parent);
    QWidget* _buildUnitsSection(QWidget* parent);
    QWidget* _buildUnitCard(const PropertyUnitModel& unit, QWidget* parent);
    void openUnit(QWidget* screen);

    int64_t id_;
    std::optional<PropertyModel> property_;
    bool loading_ = true;
    std::optional<QString> error_;
    quint64 generation_ = 0;
    bool deleting_ = false;
    QVBoxLayout* column_;
    QWidget* barActions_ = nullptr;
    QWidget* body_ = nullptr;
    FloatingButtonColumn* fabs_ = nullptr;
};

}  // namespace app

#pragma once
// "Add Nutrient": a nutrient type from the 37 offered, its quantity, serving
// size and calories. "Add" hands one Nutrient to the form and closes;
// without a type or a quantity it says so and stays open.

#include "products/nutrient.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;

namespace app {

class AddNutrientDialog : public QWidget {
    Q_OBJECT
public:
    explicit AddNutrientDialog(std::function<void(const Nutrient&)> onAdd, QWidget* parent = nullptr);

    // The localized label of each offered key, in the offered order.
    static QStringList offeredLabels();
    // The nutrient the inputs make, or nullopt (with the toast shown).
    std::optional<Nutrient> read() const;
    void add();

    QComboBox* typeBox() const { return type_; }
    QLineEdit* quantityField() const { return quantity_; }
    QLineEdit* servingField() const { return serving_; }
    QLineEdit* caloriesField() const { return calories_; }

private:
    std::function<void(const Nutrient&)> onAdd_;
    QComboBox* type_;
    QLineEdit* quantity_;
    QLineEdit* serving_;
    QLineEdit* calories_;
};

}  // namespace app

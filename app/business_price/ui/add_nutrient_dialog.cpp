/*
 * Builds a small form for one nutrient and hands the finished value to a callback. The constructor
 * fills the type list and lays out three number fields, and nothing is checked while the user
 * types. Pressing the add button runs add(), which asks read() to check the widgets and build a
 * Nutrient. If read() yields nothing, the form stays open with its input; otherwise the callback
 * gets the value and the form is popped. The type list depends on the label table and
 * Nutrient::nutrientKeys() sharing one order.
 */
#include "business_price/ui/add_nutrient_dialog.h"

#include "services_and_utils/amount_input.h"
#include "business_price/product_price_form.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace add_nutrient_dialog {

// The text keys of the offered nutrients, in the order of Nutrient::nutrientKeys().
const char* const kLabelKeys[] = {
    "proteinG", "carbohydratesG", "fatG", "fiberG", "sugarG", "addedSugarG", "saturatedFatG", "transFatG",
    "monounsaturatedFatG", "polyunsaturatedFatG", "cholesterolMg", "vitaminAMcg", "vitaminB1Mg", "vitaminB2Mg",
    "vitaminB3Mg", "vitaminB6Mg", "vitaminB12Mcg", "vitaminCMg", "vitaminDMcg", "vitaminEMg", "vitaminKMcg",
    "folateMcg", "calciumMg", "ironMg", "potassiumMg", "magnesiumMg", "zincMg", "sodiumMg", "phosphorusMg",
    "manganeseMg", "copperMg", "seleniumMcg", "iodineMcg", "omega3G", "omega6G", "caffeineMg", "alcoholG"};

// Appends a bold label and its input to the layout. The hint on the input only suggests a keyboard
// to input methods and blocks no characters, so read() still has to check the text.
QLineEdit* field(QVBoxLayout* into, const QString& label, const QString& hint, const QString& name, QWidget* parent) {
    auto l = new QLabel(label, parent);
    l->setStyleSheet(QStringLiteral("font-weight: 600;"));
    into->addWidget(l);
    auto e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    into->addWidget(e);
    return e;
}

}  // namespace add_nutrient_dialog

// Labels are matched to keys by index alone, so a key inserted in the middle of one list shifts
// every later label. The table holds 37 entries: index 36 still looks up a translation, while a
// key at index 37 would take its display name, as does a key whose text is not found.
QStringList AddNutrientDialog::offeredLabels() {
    QStringList out;
    const QStringList& keys = Nutrient::nutrientKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const auto text = i < int(std::size(add_nutrient_dialog::kLabelKeys))
                              ? translation().textOf(QString::fromLatin1(add_nutrient_dialog::kLabelKeys[i]))
                              : std::nullopt;
        out << text.value_or(Nutrient::getNutrientDisplayName(keys[i]));
    }
    return out;
}

AddNutrientDialog::AddNutrientDialog(std::function<void(const Nutrient&)> onAdd, QWidget* parent)
    : QWidget(parent), onAdd_(std::move(onAdd)) {
    setObjectName(QStringLiteral("addNutrientDialog"));
    setAutoFillBackground(true);
    setMinimumWidth(380);
    const auto& t = translation();
    auto outer = new QVBoxLayout(this);
    auto title = new QLabel(t.addNutrient(), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    outer->addWidget(title);
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto column = new QVBoxLayout(body);
    auto typeLabel = new QLabel(t.nutrientType(), body);
    typeLabel->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(typeLabel);
    type_ = new QComboBox(body);
    type_->setObjectName(QStringLiteral("nutrientType"));
    const QStringList& keys = Nutrient::nutrientKeys();
    const QStringList labels = offeredLabels();
    // The translated label is only shown; the raw key travels as item data, so the result does not
    // depend on the language.
    for (int i = 0; i < keys.size(); ++i) type_->addItem(labels.value(i), keys[i]);
    // Qt selects the first item added to an empty combo box. Clearing that forces a deliberate
    // choice, which read() detects as an index below 0.
    type_->setCurrentIndex(-1);
    column->addWidget(type_);
    quantity_ = add_nutrient_dialog::field(column, t.quantityG(), QStringLiteral("e.g., 240"), QStringLiteral("nutrientQuantity"), body);
    serving_ = add_nutrient_dialog::field(column, t.servingSizeG(), QStringLiteral("e.g., 100"), QStringLiteral("nutrientServing"), body);
    calories_ = add_nutrient_dialog::field(column, t.caloriesPlaceholder(), QStringLiteral("e.g., 240"), QStringLiteral("nutrientCalories"), body);
    column->addStretch(1);
    scroll->setWidget(body);
    // The stretch gives spare height to the scroll area, keeping the title and buttons outside the
    // scrolled part.
    outer->addWidget(scroll, 1);
    auto actions = new QHBoxLayout;
    actions->addStretch(1);
    auto cancel = new QPushButton(t.cancel(), this);
    cancel->setObjectName(QStringLiteral("nutrientCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    auto add = new QPushButton(t.add(), this);
    add->setObjectName(QStringLiteral("nutrientAdd"));
    add->setStyleSheet(QStringLiteral("background: #00AD30; color: white; padding: 6px 16px;"));
    // The local button is also called add, so this-> is needed to reach the method.
    connect(add, &QPushButton::clicked, this, [this] { this->add(); });
    actions->addWidget(cancel);
    actions->addWidget(add);
    outer->addLayout(actions);
}

// Returns a value only when every check passes; each failure shows one toast and returns nullopt.
std::optional<Nutrient> AddNutrientDialog::read() const {
    // The text is trimmed first, so a quantity of spaces counts as missing.
    if (type_->currentIndex() < 0 || quantity_->text().trimmed().isEmpty()) {
        CommunicationServices::showErrorToast(translation().pleaseSelectNutrientAndQuantity());
        return std::nullopt;
    }
    // A number that does not read is said, never kept as 0.
    const std::pair<const QLineEdit*, AmountRules> numbers[] = {
        {quantity_, AmountRules::quantity(3).named(QStringLiteral("The quantity")).optional()},
        {serving_, AmountRules::quantity(3).named(QStringLiteral("The serving size")).optional()},
        {calories_, AmountRules::count().named(QStringLiteral("The calories")).optional()}};
    // Stops at the first bad field: if both quantity and calories fail, only the quantity's
    // problem is shown.
    for (const auto& [field, rules] : numbers) {
        const AmountReading r = readAmount(field->text(), rules);
        if (!r.ok()) {
            CommunicationServices::showErrorToast(r.problem);
            return std::nullopt;
        }
    }
    Nutrient n;
    n.nutrient = type_->currentData().toString();
    // The texts are parsed again here, and a reader that returns no value leaves 0, so the
    // Nutrient cannot tell a missing number from an entered zero.
    n.nutrientQuantity = ProductPriceForm::readDecimal(quantity_->text()).value_or(0);
    n.servingSize = ProductPriceForm::readDecimal(serving_->text()).value_or(0);
    n.calories = ProductPriceForm::readWhole(calories_->text()).value_or(0);
    return n;
}

void AddNutrientDialog::add() {
    auto n = read();
    if (!n) return;
    // An empty std::function throws when called, hence the test. The callback runs before the pop,
    // while the form is still open.
    if (onAdd_) onAdd_(*n);
    NavigationService::pop(this);
}

}  // namespace app

#pragma once
// The lines of a procurement document being drafted: product lines, section
// headers and notes in display order, with the stepper, the quantity and
// price entries and the texts each card shows. No window: the line editor
// widget (line_item_editor.h) draws it, and every form that drafts
// document lines (call-off, credit note, sales return, RFQ, purchase order,
// GRN, quotation, proforma, sales order, invoice, delivery note) keeps its
// lines here.
//
// How a form uses it:
//   - priced forms (a currency) give product lines "unit_price" and
//     "tax_rate": LineItemsModel(true); quantity-only forms pass false.
//   - pre-fill an edit with setStoredLines(document["items"]): the stored
//     lines are kept key for key (less "id", "tax_amount", "line_total",
//     which the back end owns), so an untouched line goes back as stored.
//   - the body's "items": lines(), in display order with "sort_order"
//     renumbered 0…n−1, so the saved order is the order shown.
//   - changed() tells whether lines() differs from what was pre-filled (or
//     from no lines at all), so an unchanged edit can leave "items" out.
//   - lineChanged / lineInserted / lineRemoved say which card to redraw;
//     countChanged carries the new number of lines for the heading.

#include <nlohmann/json.hpp>
#include "services_and_utils/amount_input.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class BusinessPrice;

class LineItemsModel : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    enum class Kind { product, section, note };

    explicit LineItemsModel(bool priced, QObject* parent = nullptr);

    bool priced() const { return priced_; }
    int count() const { return int(lines_.size()); }
    // The line as held (its working "sort_order" included).
    const Json& line(int index) const { return lines_.at(index); }
    Kind kindOf(int index) const;

    // --- adding, at the end; each returns the new line's index ---
    int addProduct(const BusinessPrice& listing);
    // The same from the listing's parts (unit none: "pcs").
    int addProduct(std::optional<int64_t> businessPriceId, const std::optional<QString>& productName,
                   const std::optional<QString>& unit, double price);
    // Trimmed; an empty text adds nothing (-1).
    int addSection(const QString& text);
    int addNote(const QString& text);

    void remove(int index);
    // Plus: the quantity shown plus 1, no upper bound.
    void increase(int index);
    // Minus above 1 lowers by one (false). At 1 or less nothing changes and
    // the answer is true: the caller asks before removing the line.
    bool decreaseNeedsRemoval(int index);

    // The dialogs' fields: a quantity above 0 ("Invalid quantity" for 0)
    // with up to three decimals; a unit price of 0 or more with up to four.
    static AmountRules quantityRules();
    static AmountRules priceRules();
    // The dialogs' confirm: the field's sentence and no change, or nullopt
    // when the line took the value.
    std::optional<QString> setQuantityText(int index, const QString& text);
    std::optional<QString> setPriceText(int index, const QString& text);

    // --- what a card shows ---
    QString productName(int index) const;  // "Product" without one
    QString unit(int index) const;         // "" without one
    bool hasPrice(int index) const;
    QString quantityText(int index) const;  // "1,000", "2.5"
    QString priceText(int index) const;     // "5,000.0"; "" without a price
    QString subText(int index) const;       // "Sub: 2,503"; "" without a price
    // The dialogs' starting text: the quantity (1 without one), the price (0).
    QString quantityEntry(int index) const;
    QString priceEntry(int index) const;

    // --- the form's side ---
    void setStoredLines(const Json& items);
    // Lines taken over from another document (a request's lines on an
    // order), appended as given; they count as a change.
    void appendLines(const Json& items);
    Json lines() const;
    bool changed() const;

    // A value read under `rules`: an integer when it has no decimals, a
    // real otherwise; the field's sentence when refused.
    static std::optional<Json> readValue(const QString& text, const AmountRules& rules, QString* problem = nullptr);
    // Shortest decimal form with thousands separators: 1000 → "1,000",
    // 2.5 → "2.5", 5000.0 → "5,000.0".
    static QString numberText(const Json& number);
    // quantity × price rounded half away from zero, grouped: "Sub: 2,503".
    static QString subOf(double quantity, double price);

Q_SIGNALS:
    void lineInserted(int index);
    void lineChanged(int index);
    void lineRemoved(int index);
    void countChanged(int count);

private:
    int append(Json line);
    void setQuantity(int index, const Json& value);
    double quantityOf(int index) const;

    bool priced_;
    std::vector<Json> lines_;
    Json start_ = Json::array();
};

}  // namespace app

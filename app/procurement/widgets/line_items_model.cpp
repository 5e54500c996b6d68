/*
 * Holds document lines as ordered JSON objects and announces changes by signal. Mutators change
 * lines_ first and emit afterwards, so a listener can read the new state at once. setStoredLines
 * fills the list and takes the snapshot start_; lines() hands the lines out renumbered, and
 * changed() compares the two. The stepper and the card texts treat a missing quantity as 1, so
 * they agree with each other.
 */
#include "procurement/widgets/line_items_model.h"

#include "services_and_utils/money_text.h"
#include "business_price/business_price.h"
#include "products/product_model.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/text_service.h"

#include <QLocale>

#include <cmath>

namespace app {

namespace line_items_model_cpp {

bool flag(const LineItemsModel::Json& line, const char* key) { return lenient::boolAt(line, key); }

// A number as a card shows it: a whole number plain however it was stored
// (12, 12.0 and "12.00" all read 12, as on the document and its paper),
// any other with the decimals it has.
QString shortest(const LineItemsModel::Json& v) {
    if (v.is_number_integer()) return QString::number(v.get<int64_t>());
    const auto d = lenient::optDouble(v);
    if (!d) return QString();
    // The 'f' format avoids exponents, and the shortest precision gives the fewest digits that
    // read back as the same double: 2.5 reads 2.5 and 12.0 reads 12.
    return QString::number(*d, 'f', QLocale::FloatingPointShortest);
}

}  // namespace line_items_model_cpp

using namespace line_items_model_cpp;

LineItemsModel::LineItemsModel(bool priced, QObject* parent) : QObject(parent), priced_(priced) {}

// The section flag is tested first, so a line carrying both flags is a section; one with neither
// is a product.
LineItemsModel::Kind LineItemsModel::kindOf(int index) const {
    const Json& l = lines_.at(index);
    if (flag(l, "is_section")) return Kind::section;
    if (flag(l, "is_note")) return Kind::note;
    return Kind::product;
}

// Callers set sort_order to count() beforehand, which equals the new line's index only because
// lines are added at the end.
int LineItemsModel::append(Json line) {
    lines_.push_back(std::move(line));
    const int index = count() - 1;
    Q_EMIT lineInserted(index);
    Q_EMIT countChanged(count());
    return index;
}

// A listing without its product leaves name empty, and the overload below falls back to "Product".
int LineItemsModel::addProduct(const BusinessPrice& listing) {
    std::optional<QString> name;
    if (listing.product) name = listing.product->name;
    return addProduct(listing.id, name, listing.unit, listing.price);
}

int LineItemsModel::addProduct(std::optional<int64_t> businessPriceId, const std::optional<QString>& productName,
                               const std::optional<QString>& unit, double price) {
    Json l = Json::object();
    l["business_price_id"] = businessPriceId ? Json(*businessPriceId) : Json(nullptr);
    l["product_name"] = productName.value_or(QStringLiteral("Product")).toStdString();
    l["description"] = "";
    l["quantity"] = 1;
    l["unit"] = unit.value_or(QStringLiteral("pcs")).toStdString();
    if (priced_) {
        l["unit_price"] = price;  // a real, as the listing holds it
        l["tax_rate"] = 0;
    }
    l["sort_order"] = count();
    l["is_section"] = false;
    l["is_note"] = false;
    return append(std::move(l));
}

int LineItemsModel::addSection(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return -1;
    // nlohmann reads a braced list of pairs that start with a string as an object, not an array.
    return append(Json{{"description", t.toStdString()}, {"sort_order", count()}, {"is_section", true}, {"is_note", false}});
}

int LineItemsModel::addNote(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return -1;
    return append(Json{{"description", t.toStdString()}, {"sort_order", count()}, {"is_section", false}, {"is_note", true}});
}

void LineItemsModel::remove(int index) {
    if (index < 0 || index >= count()) return;
    lines_.erase(lines_.begin() + index);
    Q_EMIT lineRemoved(index);
    Q_EMIT countChanged(count());
}

double LineItemsModel::quantityOf(int index) const { return lenient::doubleAt(lines_.at(index), "quantity"); }

// value must not refer into the same line: adding a key can move the entries of an ordered_json
// object.
void LineItemsModel::setQuantity(int index, const Json& value) {
    Json& l = lines_.at(index);
    l["quantity"] = value;
    // A stored sales-return line names its count "quantity_returned": both
    // keys carry the same count so either reading of the line is right.
    if (l.contains("quantity_returned")) l["quantity_returned"] = value;
    Q_EMIT lineChanged(index);
}

void LineItemsModel::increase(int index) {
    if (index < 0 || index >= count()) return;
    const Json& q = lenient::at(lines_.at(index), "quantity");
    // The stored type is kept: 4 becomes the integer 5, while 2.5 becomes the real 3.5.
    if (q.is_number_integer()) return setQuantity(index, q.get<int64_t>() + 1);
    if (q.is_null()) return setQuantity(index, 2);  // shown as 1
    setQuantity(index, quantityOf(index) + 1.0);
}

bool LineItemsModel::decreaseNeedsRemoval(int index) {
    if (index < 0 || index >= count()) return false;
    const Json& q = lenient::at(lines_.at(index), "quantity");
    const double now = q.is_null() ? 1.0 : quantityOf(index);
    if (now <= 1.0) return true;
    if (q.is_number_integer()) setQuantity(index, q.get<int64_t>() - 1);
    else setQuantity(index, now - 1.0);
    return false;
}

AmountRules LineItemsModel::quantityRules() {
    return AmountRules::quantity(3).positive().saying(QStringLiteral("Please enter a quantity"), QStringLiteral("Invalid quantity"));
}

AmountRules LineItemsModel::priceRules() {
    AmountRules r = AmountRules::money().named(QStringLiteral("The unit price")).saying(QStringLiteral("Please enter a price"));
    r.decimals = 4;  // a unit price may carry fractions of a cent
    return r;
}

std::optional<LineItemsModel::Json> LineItemsModel::readValue(const QString& text, const AmountRules& rules, QString* problem) {
    const AmountReading r = readAmount(text, rules);
    if (problem) *problem = r.problem;
    if (!r.value) return std::nullopt;
    // The point in the accepted text picks the type: 3 is stored as an integer, 3.5 as a real.
    if (!r.sent.contains(QLatin1Char('.'))) return Json(int64_t(*r.value));
    return Json(*r.value);
}

// nullopt has two meanings here: the value was taken, or no line has this index.
std::optional<QString> LineItemsModel::setQuantityText(int index, const QString& text) {
    if (index < 0 || index >= count()) return std::nullopt;
    QString problem;
    const auto v = readValue(text, quantityRules(), &problem);
    if (!v) return problem;
    setQuantity(index, *v);
    return std::nullopt;
}

std::optional<QString> LineItemsModel::setPriceText(int index, const QString& text) {
    if (index < 0 || index >= count()) return std::nullopt;
    QString problem;
    const auto v = readValue(text, priceRules(), &problem);
    if (!v) return problem;
    lines_.at(index)["unit_price"] = *v;
    Q_EMIT lineChanged(index);
    return std::nullopt;
}

QString LineItemsModel::productName(int index) const {
    const auto name = lenient::optTextAt(lines_.at(index), "product_name");
    return name ? *name : QStringLiteral("Product");
}

QString LineItemsModel::unit(int index) const { return lenient::textAt(lines_.at(index), "unit"); }

bool LineItemsModel::hasPrice(int index) const {
    const Json& l = lines_.at(index);
    // contains has to come first, because operator[] on a const object is undefined for a missing
    // key. A price of 0 still counts as a price.
    return l.contains("unit_price") && !l["unit_price"].is_null();
}

QString LineItemsModel::numberText(const Json& number) { return TextService().putCommas(shortest(number)); }

QString LineItemsModel::subOf(double quantity, double price) {
    // llround rounds halves away from zero: 2,502.5 reads 2,503.
    return QStringLiteral("Sub: ") + MoneyText::figure(quantity * price);
}

QString LineItemsModel::quantityText(int index) const {
    const Json& q = lenient::at(lines_.at(index), "quantity");
    return numberText(q.is_null() ? Json(1) : q);
}

QString LineItemsModel::priceText(int index) const {
    return hasPrice(index) ? numberText(lines_.at(index)["unit_price"]) : QString();
}

QString LineItemsModel::subText(int index) const {
    if (!hasPrice(index)) return QString();
    const Json& q = lenient::at(lines_.at(index), "quantity");
    // Without a quantity, a price of 250 gives a sub-total of 250, matching the 1 that
    // quantityText shows.
    return subOf(q.is_null() ? 1.0 : quantityOf(index), lenient::doubleAt(lines_.at(index), "unit_price"));
}

QString LineItemsModel::quantityEntry(int index) const {
    const Json& q = lenient::at(lines_.at(index), "quantity");
    return q.is_null() ? QStringLiteral("1") : shortest(q);
}

QString LineItemsModel::priceEntry(int index) const {
    return hasPrice(index) ? shortest(lines_.at(index)["unit_price"]) : QStringLiteral("0");
}

void LineItemsModel::setStoredLines(const Json& items) {
    const int before = count();
    // Going from the end, each emitted index is that of the last card, so no other card has to
    // move.
    for (int i = before - 1; i >= 0; --i) {
        lines_.pop_back();
        Q_EMIT lineRemoved(i);
    }
    if (items.is_array()) {
        for (const Json& stored : items) {
            if (!stored.is_object()) continue;
            Json l = stored;
            // The back end owns these; an update sends the settable keys only.
            for (const char* key : {"id", "tax_amount", "line_total", "created_at", "updated_at"}) l.erase(std::string(key));
            // The rest of the class reads "quantity", so the returned count is copied there. This
            // comes before the snapshot, so the copy does not count as a change.
            if (!l.contains("quantity") && l.contains("quantity_returned")) l["quantity"] = l["quantity_returned"];
            lines_.push_back(std::move(l));
            Q_EMIT lineInserted(count() - 1);
        }
    }
    // Taken through lines(), so the snapshot has the new numbering: stored orders 10 and 20 become
    // 0 and 1 here and in later calls, and do not read as an edit.
    start_ = lines();
    Q_EMIT countChanged(count());
}

void LineItemsModel::appendLines(const Json& items) {
    if (!items.is_array()) return;
    for (const Json& given : items) {
        if (!given.is_object()) continue;
        Json l = given;
        for (const char* key : {"id", "tax_amount", "line_total", "created_at", "updated_at"}) l.erase(std::string(key));
        // append emits countChanged for each line, whereas setStoredLines sends the count once at
        // the end.
        append(std::move(l));
    }
}

LineItemsModel::Json LineItemsModel::lines() const {
    Json out = Json::array();
    int order = 0;
    for (const Json& l : lines_) {
        Json copy = l;
        copy["sort_order"] = order++;
        out.push_back(std::move(copy));
    }
    return out;
}

// Compares values, not history: 5 raised to 6 and lowered again is unchanged, and 12 equals 12.0.
// A line stored without a quantity gains the key when raised and lowered, and so differs.
bool LineItemsModel::changed() const { return lines() != start_; }

}  // namespace app

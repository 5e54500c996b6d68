/*
 * Turns market category JSON into records and back, sends the category calls, and decides what the
 * add and edit form shows and saves. One field table serves both reading and writing. The calls
 * hand the raw answer to their callback, which can pass it to readAll for a list or to saved for a
 * save. The draft keeps the stored record apart from a tapped swatch, and the shown colour, the
 * ringed swatch and the sent colour all follow from which of the two is present.
 */
#include "procurement/models/market_category.h"

#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_fields.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_service.h"

namespace app {

using namespace procurement_fields;

namespace market_category_cpp {

// Built on the first call and shared by reference afterwards, so fromJson and toJson cannot
// disagree about which member a key belongs to.
const Fields<MarketCategory>& categoryFields() {
    static const Fields<MarketCategory> fields{
        {"id", &MarketCategory::id},       {"business_id", &MarketCategory::businessId},
        {"name", &MarketCategory::name},   {"description", &MarketCategory::description},
        {"color", &MarketCategory::color},
    };
    return fields;
}

}  // namespace market_category_cpp

std::optional<QRgb> MarketCategory::parseColor(const QString& text) {
    bool ok = false;
    if (text.startsWith(QLatin1Char('#'))) {
        // "#RGB", "#RRGGBB" (opaque) or "#AARRGGBB".
        QString hex = text.mid(1);
        // Each digit is doubled, so "#0AF" becomes "00AAFF" and then goes through the six-digit
        // path.
        if (hex.size() == 3) hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        const qulonglong value = hex.toULongLong(&ok, 16);
        if (!ok) return std::nullopt;
        // Six digits carry no alpha, so FF is added: "#2196F3" gives 0xFF2196F3. Eight digits keep
        // their own: "#802196F3" gives 0x802196F3.
        return QRgb(hex.size() == 6 ? 0xFF000000u | value : value & 0xFFFFFFFFu);
    }
    qulonglong value = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) value = text.mid(2).toULongLong(&ok, 16);
    else value = text.toULongLong(&ok, 10);
    if (!ok) return std::nullopt;
    // No alpha is added here, unlike the "#" form: the number has to carry it. The decimal text
    // "4280391411" is 0xFF2196F3. Bits above the lowest 32 are dropped.
    return QRgb(value & 0xFFFFFFFFu);
}

// Missing text gives grey whatever `unreadable` is, which is why currentColor tests for a missing
// colour itself before calling this.
QColor MarketCategory::colorOf(const std::optional<QString>& text, QRgb unreadable) {
    if (!text) return QColor::fromRgba(kGrey);
    return QColor::fromRgba(parseColor(*text).value_or(unreadable));
}

QString MarketCategory::colorText(QRgb color) {
    // The mask drops the alpha, and the zero padding keeps six digits: 0xFF009688 gives "#009688",
    // where unpadded it would be "#9688".
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QChar('0')).toUpper();
}

std::optional<MarketCategory> MarketCategory::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    MarketCategory c;
    readFields(r, c, market_category_cpp::categoryFields());
    return finish(r, std::move(c), "MarketCategory", error);
}

Json MarketCategory::toJson() const {
    Json o = Json::object();
    writeFields(o, *this, market_category_cpp::categoryFields(), {"id", "business_id", "name", "description", "color"});
    return o;
}

void MarketCategory::create(const Json& body, ActionKey& key, Done done, QObject* context) {
    ActionKey::post(context, QStringLiteral("market-categories"), body, key, std::move(done));
}

void MarketCategory::update(int64_t id, const Json& body, Done done, QObject* context) {
    ApiService(context).put(QStringLiteral("market-categories/%1").arg(id), body, std::move(done));
}

void MarketCategory::remove(int64_t id, std::function<void(const ApiResponse&)> done, QObject* context) {
    ApiService(context).del(QStringLiteral("market-categories/%1").arg(id), std::move(done));
}

void MarketCategory::all(int64_t businessId, Done done, QObject* context) {
    ApiService(context).post(QStringLiteral("market-categories/all"), Json{{"business_id", businessId}},
                             std::move(done));
}

std::optional<QList<MarketCategory>> MarketCategory::readAll(const ApiResponse& r, QString* error) {
    const Json& body = r.data();
    const Json* list = nullptr;
    // An absent or null "data" points here, so it passes the array check below and gives an empty
    // list instead of an error.
    static const Json kEmpty = Json::array();
    if (r.succeeded() && body.is_array())
        list = &body;
    else if (r.succeeded() && body.is_object()) {
        auto data = body.find("data");
        list = (data == body.end() || data->is_null()) ? &kEmpty : &*data;
    }
    if (!list) {
        if (error) *error = r.messageToShow(QStringLiteral("Failed to load"));
        return std::nullopt;
    }
    // Reached when "data" is present but is something else, such as a number or an object.
    if (!list->is_array()) {
        if (error) *error = QStringLiteral("Failed to load");
        return std::nullopt;
    }
    QList<MarketCategory> out;
    for (const Json& element : *list) {
        QString why;
        auto category = fromJson(element, &why);
        // One unreadable element fails the whole read, and the categories gathered so far are
        // dropped with it.
        if (!category) {
            if (error) *error = why;
            return std::nullopt;
        }
        out.append(std::move(*category));
    }
    return out;
}

bool MarketCategory::saved(const ApiResponse& r) { return r.created(); }

// ------------------------------------------------------------------- the form

MarketCategoryDraft::MarketCategoryDraft(std::optional<MarketCategory> editing) : editing_(std::move(editing)) {
    // The colour is not copied into picked_, because an empty picked_ is how the other methods
    // know that no swatch was tapped.
    if (editing_) {
        name = editing_->name.value_or(QString());
        description = editing_->description.value_or(QString());
    }
}

void MarketCategoryDraft::pickColor(QRgb swatch) { picked_ = swatch; }

QRgb MarketCategoryDraft::currentColor() const {
    if (picked_) return *picked_;
    if (!editing_ || !editing_->color) return MarketCategory::kBlue;
    return MarketCategory::colorOf(editing_->color, MarketCategory::kBlue).rgba();
}

int MarketCategoryDraft::selectedSwatch() const {
    // An unreadable stored colour is shown as blue, which is also the swatch at index 5. Without
    // this test that swatch would be ringed.
    if (!picked_ && editing_ && editing_->color && !MarketCategory::parseColor(*editing_->color)) return -1;
    const QRgb current = currentColor();
    for (int i = 0; i < int(MarketCategory::kSwatches.size()); ++i) {
        // The alpha counts in the comparison, so a stored "#802196F3" rings nothing.
        if (MarketCategory::kSwatches[i] == current) return i;
    }
    return -1;
}

std::optional<QString> MarketCategoryDraft::nameError() const {
    if (name.trimmed().isEmpty()) return QStringLiteral("Required");
    return std::nullopt;
}

Json MarketCategoryDraft::body(int64_t businessId) const {
    Json o{{"business_id", businessId}, {"name", name.trimmed().toStdString()}};
    // An emptied description is sent as null only if the stored one had text. If the stored one
    // was missing or blank too, the key is left out.
    const QString text = description.trimmed();
    if (!text.isEmpty())
        o["description"] = text.toStdString();
    else if (editing_ && editing_->description && !editing_->description->trimmed().isEmpty())
        o["description"] = nullptr;
    // True only for an edit with a stored colour and no tap. A stored "0xFF4CAF50" then goes back
    // exactly so, while tapping that same green sends "#4CAF50". A new category with no tap sends
    // the blue shown, "#2196F3".
    const bool untouched = !picked_ && editing_ && editing_->color;
    o["color"] = untouched ? editing_->color->toStdString() : MarketCategory::colorText(currentColor()).toStdString();
    return o;
}

}  // namespace app

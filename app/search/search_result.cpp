/*
 * Holds one search hit and derives what a result row needs from it: subtitle, image link and
 * duplicate key. The JSON map sits behind a shared pointer, filled either directly or by a loader
 * whose text is decoded on the first raw() call, so copies of a hit share that one decode. The
 * person subtitle and both image cases go through raw() and can trigger it, while the key and the
 * type label use the plain fields alone.
 */
#include "search_result.h"

#include "business/business.h"
#include "images/image_services.h"
#include "offline/offline_service.h"
#include "services_and_utils/lenient_json.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <utility>

namespace app {

namespace search_result_parts {

const nlohmann::ordered_json& emptyObject() {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    return empty;
}

// Addresses the back end made up hold "@" and its placeholder domain's first label.
bool isPlaceholderEmail(const QString& email) {
    const QString domain = placeholderEmailDomain().trimmed();
    // Without this test the search text would be a bare "@", and every address would count as made
    // up.
    if (domain.isEmpty()) return false;
    return email.contains(u'@' + domain.section(u'.', 0, 0), Qt::CaseInsensitive);
}

}  // namespace search_result_parts

// Shared by the copies of a hit; decoded at most once.
struct SearchResult::Raw {
    // Empty until the first raw() call when a loader is set; setRaw() fills it at once.
    std::optional<Json> value;
    std::string text;
    RawTextLoader load = nullptr;
    int64_t id = 0;
};

const SearchResult::Json& SearchResult::raw() const {
    if (!raw_) return search_result_parts::emptyObject();
    if (!raw_->value) {
        // The loader is swapped for null as it is called, so its text is fetched once.
        if (raw_->load) raw_->text = std::exchange(raw_->load, nullptr)(raw_->id);
        // Parsing runs with exceptions off: broken text gives a discarded value, which is no
        // object and so becomes {}.
        Json decoded = Json::parse(raw_->text, nullptr, false);
        raw_->value = decoded.is_object() ? std::move(decoded) : Json::object();
        raw_->text.clear();
    }
    return *raw_->value;
}

void SearchResult::setRaw(Json raw) {
    // A new Raw instead of a change to the shared one, so copies made earlier keep their map.
    raw_ = std::make_shared<Raw>();
    raw_->value = std::move(raw);
}

void SearchResult::setRawLoader(RawTextLoader load, int64_t id) {
    raw_ = std::make_shared<Raw>();
    raw_->load = load;
    raw_->id = id;
}

std::optional<SearchResult> SearchResult::fromJson(const Json& json, QString* error) {
    auto fail = [error](const char* why) -> std::optional<SearchResult> {
        if (error) *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (!json.is_object()) return fail("a hit is not an object");
    const auto id = strict::integer(lenient::at(json, "id"));
    if (!id.value || id.wrongKind) return fail("a hit's \"id\" is not an integer");
    const auto& type = lenient::at(json, "result_type");
    if (!type.is_string()) return fail("a hit has no \"result_type\"");
    SearchResult r;
    r.id = *id.value;
    // A missing name does not reject the hit, unlike a missing id or type.
    r.name = lenient::optTextAt(json, "name").value_or(QStringLiteral("Unnamed"));
    r.description = lenient::optTextAt(json, "description");
    r.resultType = QString::fromStdString(type.get<std::string>());
    r.setRaw(json);
    return r;
}

QString SearchResult::getSubtitle() const {
    if (description && !description->isEmpty()) return *description;
    if (resultType == u"user") {
        QStringList lines;
        if (const auto user = UserModel::fromJson(raw())) {
            if (user->email && !user->email->isEmpty() && !search_result_parts::isPlaceholderEmail(*user->email))
                lines << *user->email;
            if (user->phoneNumber && !user->phoneNumber->trimmed().isEmpty()) lines << user->phoneNumber->trimmed();
        }
        return lines.isEmpty() ? QStringLiteral("N/A") : lines.join(QStringLiteral("\n "));
    }
    return searchTypeLabel(resultType);
}

bool SearchResult::hasAnImage() const { return getImage().has_value(); }

std::optional<QString> SearchResult::getImage() const {
    // A listing's photo is turned into a storage link; a business's logo is returned as stored,
    // with providedLogo as second choice.
    if (resultType == u"business_price") {
        const auto photo = lenient::optTextAt(raw(), "photo");
        if (photo && !photo->isEmpty()) return ImageServices::getImageStorageLink(*photo);
        return std::nullopt;
    }
    if (resultType == u"business") {
        const auto business = Business::fromJson(raw());
        if (!business) return std::nullopt;
        if (business->logo && !business->logo->isEmpty()) return business->logo;
        if (business->providedLogo && !business->providedLogo->isEmpty()) return business->providedLogo;
    }
    return std::nullopt;
}

// The type is part of the key because ids can repeat between types: "order_7" and "payment_7" are
// two hits.
QString SearchResult::key() const { return resultType + u'_' + QString::number(id); }

QString searchTypeLabel(const QString& resultType) { return QString(resultType).replace(u'_', u' ').toUpper(); }

}  // namespace app

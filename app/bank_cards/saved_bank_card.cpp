/*
 * Turns the back end's answer about saved cards into records, and a record into JSON or display
 * text. getAll() hands one response to both readList() and readError(); the first parses each
 * element through fromJson(), the second runs the first again and compares counts to tell an
 * unreadable list from an empty one.
 */
#include "bank_cards/saved_bank_card.h"

#include "services_and_utils/answer_reader.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

std::optional<QString> cardTextForm(const RecordReader& r, const char* key) {
    if (!r.has(key)) return std::nullopt;
    return textForm(r.value(key));
}

// True, 1 and "1" count as set; anything else, such as null, 2 or "true", is false and raises no
// error.
bool cardFlag(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int64_t>() == 1;
    return v.is_string() && v.get<std::string>() == "1";
}

}  // namespace

std::optional<SavedBankCard> SavedBankCard::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    SavedBankCard c;
    c.id = wholeNumber(r.value("id"));
    c.userId = wholeNumber(r.value("user_id"));
    c.cardLastFour = cardTextForm(r, "card_last_four");
    c.cardFirstSix = cardTextForm(r, "card_first_six");
    c.cardBrand = r.text("card_brand");
    c.cardExpMonth = cardTextForm(r, "card_exp_month");
    c.cardExpYear = cardTextForm(r, "card_exp_year");
    c.cardholderName = r.text("cardholder_name");
    c.nickname = r.text("nickname");
    c.isDefault = cardFlag(r.value("is_default"));
    c.isActive = cardFlag(r.value("is_active"));
    if (r.has("created_at")) c.createdAt = isoDateTime(textForm(r.value("created_at")), false);
    // The reader is asked once for all the fields, so this check has to stay after the last read;
    // a failure discards the whole card.
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return c;
}

Json SavedBankCard::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["user_id"] = jsonOf(userId);
    j["card_last_four"] = jsonOf(cardLastFour);
    j["card_first_six"] = jsonOf(cardFirstSix);
    j["card_brand"] = jsonOf(cardBrand);
    j["card_exp_month"] = jsonOf(cardExpMonth);
    j["card_exp_year"] = jsonOf(cardExpYear);
    j["cardholder_name"] = jsonOf(cardholderName);
    j["nickname"] = jsonOf(nickname);
    j["is_default"] = isDefault;
    j["is_active"] = isActive;
    // Without a date the key is still written, as null.
    j["created_at"] = createdAt ? Json(isoText(*createdAt).toStdString()) : Json();
    return j;
}

QString SavedBankCard::displayName() const {
    return cardBrand.value_or(QStringLiteral("Card")) + QStringLiteral(" \u2022\u2022\u2022\u2022 ") +
           cardLastFour.value_or(QStringLiteral("****"));
}

QString SavedBankCard::formattedExpiry() const {
    // "7" becomes "07"; longer text is not cut. The year is shown as stored.
    const QString month = cardExpMonth ? cardExpMonth->rightJustified(2, u'0') : QStringLiteral("--");
    return month + u'/' + cardExpYear.value_or(QStringLiteral("--"));
}

QList<SavedBankCard> SavedBankCard::readList(const ApiResponse& answer) {
    QList<SavedBankCard> out;
    const Json* body = answer.hasData() ? &answer.data() : nullptr;
    if (!answer.succeeded() || !body) return out;
    // The cards may be the body itself or sit in its "data" array. The pointer looks into the
    // answer, so it is good only while the answer lives.
    const Json* list = body->is_array() ? body : nullptr;
    if (!list && body->is_object()) {
        auto it = body->find("data");
        if (it != body->end() && it->is_array()) list = &*it;
    }
    if (!list) return out;
    for (const Json& element : *list) {
        auto c = element.is_object() ? fromJson(element) : std::nullopt;
        // One unreadable card empties the whole result, even after good ones. readError() relies
        // on this: a partial list would be shown as if complete.
        if (!c) return {};
        out.append(std::move(*c));
    }
    return out;
}

QString SavedBankCard::readError(const ApiResponse& answer) {
    const bool bare = answer.hasData() && answer.data().is_array();
    const AnswerReader a = bare ? AnswerReader::list(answer) : AnswerReader::list(answer, "data");
    if (!a.ok()) return a.errorText();
    // With three elements and one unreadable, readList() gives 0 against 3, so there is an error
    // text; an empty array gives 0 against 0 and none. The value is read only after ok() has
    // passed.
    return readList(answer).size() == qsizetype(a.value().size()) ? QString() : AnswerReader::unreadableText();
}

void SavedBankCard::getAll(std::function<void(QList<SavedBankCard>, QString)> done, QObject* context) {
    ApiService(context).skipLanDiversion().get(QStringLiteral("bank-cards"), [done](const ApiResponse& r) {
        if (done) done(readList(r), readError(r));
    });
}

}  // namespace app

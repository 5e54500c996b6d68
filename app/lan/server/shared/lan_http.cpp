/*
 * Turns the raw bytes and JSON of a local-network request into checked values, and builds the JSON
 * answers sent back. The readers return a LanInput: a value, or a fault text that the route can
 * answer with. lanOrderBody is the largest check and leans on lineFault and lanNumberValue,
 * stopping at the first fault it meets. Nothing here keeps state between calls.
 */
#include "lan/server/shared/lan_http.h"

#include "embedding/json_values.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

std::optional<QByteArray> LanHttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

QString LanHttpRequest::peerText() const {
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}

LanHttpResponse LanHttpResponse::json(int status, const nlohmann::ordered_json& body) {
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw here,
    // while an answer is being built. The indent of -1 keeps the text on one line.
    const std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return {status, QByteArray(text.data(), qsizetype(text.size()))};
}

LanHttpResponse LanHttpResponse::error(int status, const QString& text) {
    return json(status, nlohmann::ordered_json{{"error", text.toStdString()}});
}

LanHttpResponse LanHttpResponse::failure(const QString& leadIn, const QString& text) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["success"] = false;
    body["error"] = (leadIn + text).toStdString();
    return json(500, body);
}

LanInput<nlohmann::ordered_json> lanJsonObjectBody(const QByteArray& body, bool emptyIsObject) {
    using R = LanInput<nlohmann::ordered_json>;
    // A body of nothing but whitespace counts as empty too.
    if (body.trimmed().isEmpty()) {
        if (emptyIsObject) return R::of(nlohmann::ordered_json::object());
        return R::bad(QStringLiteral("the body is empty"));
    }
    // The view borrows the bytes of body without copying them, and is used only while body is
    // alive.
    const std::string_view text(body.constData(), size_t(body.size()));
    // Depth is measured on the text, before the parser builds a tree from it.
    if (embedding::jsonNestedDeeperThan(text)) return R::bad(QStringLiteral("the body nests too deeply"));
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value. That is
    // tested first, to keep "not JSON" apart from valid JSON of another kind, such as [1].
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) return R::bad(QStringLiteral("the body is not JSON"));
    if (!json.is_object()) return R::bad(QStringLiteral("the body is not a JSON object"));
    return R::of(std::move(json));
}

LanInput<std::optional<int64_t>> lanIntegerValue(const nlohmann::ordered_json& body, const char* key) {
    using R = LanInput<std::optional<int64_t>>;
    const auto v = strict::integer(lenient::at(body, key));
    if (v.wrongKind) return R::bad(QStringLiteral("%1 must be an integer").arg(QLatin1String(key)));
    return R::of(v.value);
}

LanInput<std::optional<QString>> lanTextValue(const nlohmann::ordered_json& body, const char* key) {
    using R = LanInput<std::optional<QString>>;
    const nlohmann::ordered_json& v = lenient::at(body, key);
    if (v.is_null()) return R::of(std::nullopt);
    if (!v.is_string()) return R::bad(QStringLiteral("%1 must be a text").arg(QLatin1String(key)));
    return R::of(QString::fromStdString(v.get<std::string>()));
}

LanInput<std::optional<double>> lanNumberValue(const nlohmann::ordered_json& body, const char* key) {
    using R = LanInput<std::optional<double>>;
    const nlohmann::ordered_json& v = lenient::at(body, key);
    if (v.is_null()) return R::of(std::nullopt);
    const auto number = lenient::optDouble(v);
    // NaN has to stop here: it compares false with everything, so it would pass the "<= 0" and "<
    // 0" tests that callers make afterwards.
    if (!number || !std::isfinite(*number)) return R::bad(QStringLiteral("%1 must be a number").arg(QLatin1String(key)));
    return R::of(*number);
}

namespace lan_http {

// The fault of one line (or batch) of an order, empty when it reads.
QString lineFault(const nlohmann::ordered_json& line, const char* idKey) {
    if (!line.is_object()) return QStringLiteral("is not an object");
    const auto id = lenient::optIntAt(line, idKey);
    if (!id || *id <= 0) return QStringLiteral("%1 must be a positive integer").arg(QLatin1String(idKey));
    const auto quantity = lanNumberValue(line, "quantity");
    if (!quantity) return quantity.fault;
    // An absent quantity reads without a fault but has no value, so both cases are tested before
    // the number is used.
    if (!quantity.value || *quantity.value <= 0) return QStringLiteral("quantity must be above 0");
    return QString();
}

}  // namespace lan_http

LanInput<nlohmann::ordered_json> lanOrderBody(nlohmann::ordered_json order) {
    using R = LanInput<nlohmann::ordered_json>;
    using lan_http::lineFault;
    if (!order.is_object()) return R::bad(QStringLiteral("the order is not a JSON object"));
    // This refers into order, which is why order is moved only at the return, after the last
    // check.
    const nlohmann::ordered_json& lines = lenient::at(order, "products");
    if (!lines.is_array() || lines.empty()) return R::bad(QStringLiteral("the order has no lines (products)"));
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::ordered_json& line = lines[i];
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        if (QString fault = lineFault(line, "business_price_id"); !fault.isEmpty()) return R::bad(where + fault);
        const auto price = lanNumberValue(line, "price");
        if (!price) return R::bad(where + price.fault);
        // A price of 0 is accepted, unlike a quantity of 0.
        if (!price.value || *price.value < 0) return R::bad(where + QStringLiteral("price must be 0 or more"));
        const nlohmann::ordered_json& batches = lenient::at(line, "batches");
        // Batches are optional, but when present each one must pass the same id and quantity check
        // as a line.
        if (batches.is_null()) continue;
        if (!batches.is_array()) return R::bad(where + QStringLiteral("batches must be a list"));
        for (const auto& batch : batches)
            if (QString fault = lineFault(batch, "inventory_batch_id"); !fault.isEmpty())
                return R::bad(where + QStringLiteral("batch: ") + fault);
    }
    const auto total = lanNumberValue(order, "grand_total");
    if (!total) return R::bad(total.fault);
    if (!total.value) return R::bad(QStringLiteral("the order has no total (grand_total)"));
    if (*total.value < 0) return R::bad(QStringLiteral("grand_total must be 0 or more"));
    // These two may be absent or negative; they only have to read as numbers.
    for (const char* key : {"sub_total", "discount"})
        if (const auto amount = lanNumberValue(order, key); !amount) return R::bad(amount.fault);
    return R::of(std::move(order));
}

nlohmann::ordered_json lanJsonList(const std::vector<nlohmann::ordered_json>& items) {
    // Starting from array() makes an empty list come out as [] and not as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& i : items) out.push_back(i);
    return out;
}

}  // namespace app

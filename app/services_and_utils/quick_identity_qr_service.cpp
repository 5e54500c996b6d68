/*
 * Recognises a quick identity code in scanned text, turning down other text before its fields are
 * read.
 */
#include "quick_identity_qr_service.h"

#include "lenient_json.h"
#include "record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<QuickIdentityCode> QuickIdentityQRService::parseQuickIdentityQR(const QString& text) {
    if (!text.trimmed().startsWith(QLatin1Char('{'))) return std::nullopt;
    // With exceptions off, broken JSON gives a discarded value, which the object test refuses.
    const Json code = Json::parse(text.toStdString(), nullptr, false);
    if (!code.is_object()) return std::nullopt;
    const Json& type = lenient::at(code, "type");
    const Json& id = lenient::at(code, "id");
    const Json& qrcodeId = lenient::at(code, "qrcode_id");
    if (!type.is_string() || type.get<std::string>() != "user" || id.is_null() || qrcodeId.is_null())
        return std::nullopt;
    // An id that is no whole number still yields a code, with id empty.
    return QuickIdentityCode{wholeNumber(id), textForm(qrcodeId)};
}

}  // namespace app

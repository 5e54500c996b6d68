#pragma once
// Quick identity codes: short-lived QR codes {"type":"user","id":..,
// "qrcode_id":..} whose cloud document exists while the code is valid.

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

struct QuickIdentityCode {
    std::optional<int64_t> id;  // the person's user id; none when not a whole number
    QString qrcodeId;           // the id of the code's cloud document
};

class QuickIdentityQRService {
public:
    // The code, when the trimmed text is a JSON object with "type" "user" and
    // non-null "id" and "qrcode_id"; else nullopt. Never fails.
    static std::optional<QuickIdentityCode> parseQuickIdentityQR(const QString& text);
};

}  // namespace app

#pragma once
// Quick identity codes: short-lived QR codes {"type":"user","id":..,
// "qrcode_id":..} whose cloud document exists while the code is valid.
// The document is "quick_identity_qr_codes/<qrcode_id>" with "visible",
// "user_id" and "created_at"; the scanner deletes it, which tells the
// showing screen that its code was read.

#include "services_and_utils/cloud/cloud_reply.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class CloudDocuments;

struct QuickIdentityCode {
    std::optional<int64_t> id;  // the person's user id; none when not a whole number
    QString qrcodeId;           // the id of the code's cloud document
};

class QuickIdentityQRService {
public:
    static constexpr const char* kCollection = "quick_identity_qr_codes";
    static constexpr int kMaxQrCodeIdLength = 128;

    // 32 lower-case hex digits of a random UUID, "_", epoch milliseconds.
    static QString generateQRCodeId();
    // A code id names exactly one document: not empty, at most
    // kMaxQrCodeIdLength characters, no "/", and not "." or "..". Anything
    // else read from a code is never put into a document path.
    static bool isValidQRCodeId(const QString& qrcodeId);

    // The code, when the trimmed text is a JSON object with "type" "user" and
    // non-null "id" and "qrcode_id"; else nullopt. Never fails.
    static std::optional<QuickIdentityCode> parseQuickIdentityQR(const QString& text);
    // Whether a code's document (its data; nullptr when there is none) vouches
    // for that person: it exists, is visible and names the same user id.
    static bool entryVouchesFor(const nlohmann::ordered_json* document, int64_t userId);

    // `documents` defaults to the application's cloud store.

    // Writes the document of a new code and then answers the code's text;
    // a failed write answers nullopt and the failure.
    static void createQuickIdentityQR(int64_t userId,
                                      std::function<void(std::optional<QString> code, const CloudReply& reply)> done,
                                      CloudDocuments* documents = nullptr);
    // The document's data, or nullptr when it does not exist; `failure` is
    // non-empty when the store could not be asked (or the id is unusable).
    static void readQRCodeEntry(const QString& qrcodeId,
                                std::function<void(std::shared_ptr<const nlohmann::ordered_json> document,
                                                   const QString& failure)> done,
                                CloudDocuments* documents = nullptr);
    // `failure` empty once the document is gone.
    static void deleteQRCodeEntry(const QString& qrcodeId, std::function<void(const QString& failure)> done = {},
                                  CloudDocuments* documents = nullptr);
    // Whether the document exists: first its present state, then at each
    // change. Failed polls are not reported. `intervalMs` 0 takes the
    // configured interval. An unusable id yields nothing.
    [[nodiscard]] static std::unique_ptr<CloudSubscription> listenForDeletion(
        const QString& qrcodeId, std::function<void(bool exists)> onChange, CloudDocuments* documents = nullptr,
        int intervalMs = 0);
};

}  // namespace app

/*
 * Issues, reads, deletes and watches the cloud documents that make a quick identity code valid.
 * createQuickIdentityQR writes the document and then hands out the JSON text; a scanner parses
 * that text, reads the document by its id, checks it with entryVouchesFor and deletes it, while
 * listenForDeletion lets the showing screen notice. Ids arriving from outside pass isValidQRCodeId
 * before entryPath joins them into a path. The class keeps no state of its own, so a code's
 * validity rests on its document.
 */
#include "services_and_utils/scanning/quick_identity_qr_service.h"

#include "services_and_utils/cloud/cloud_documents.h"
#include "embedding/json_values.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <QUuid>

namespace app {
namespace {

CloudDocuments* store(CloudDocuments* documents) { return documents ? documents : CloudDocuments::instance(); }

QString entryPath(const QString& qrcodeId) {
    return QLatin1String(QuickIdentityQRService::kCollection) + QLatin1Char('/') + qrcodeId;
}

const QString kUnusableId = QStringLiteral("The identity code's id is not usable");

// An empty failure text means success to the callers of read and delete, so the error code stands
// in when the reply has no message.
QString failureText(const CloudReply& reply) {
    return reply.errorMessage().isEmpty() ? reply.errorCode() : reply.errorMessage();
}

// Refusals answer on the event loop, like the store does.
void later(std::function<void()> f) { QTimer::singleShot(0, QCoreApplication::instance(), std::move(f)); }

}  // namespace

QString QuickIdentityQRService::generateQRCodeId() {
    // Id128 gives the digits without braces or hyphens, so with a 13-digit clock value the id has
    // 32 + 1 + 13 = 46 characters and passes isValidQRCodeId.
    return QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('_') +
           QString::number(QDateTime::currentMSecsSinceEpoch());
}

bool QuickIdentityQRService::isValidQRCodeId(const QString& qrcodeId) {
    return !qrcodeId.isEmpty() && qrcodeId.size() <= kMaxQrCodeIdLength && !qrcodeId.contains(QLatin1Char('/')) &&
           qrcodeId != QLatin1String(".") && qrcodeId != QLatin1String("..");
}

std::optional<QuickIdentityCode> QuickIdentityQRService::parseQuickIdentityQR(const QString& text) {
    if (!text.trimmed().startsWith(QLatin1Char('{'))) return std::nullopt;
    const std::string utf8 = text.toStdString();
    // The depth is checked before parsing. The parse itself is told not to throw: a broken text
    // comes back discarded and fails the object test below.
    if (embedding::jsonNestedDeeperThan(utf8)) return std::nullopt;
    const Json code = Json::parse(utf8, nullptr, false);
    if (!code.is_object()) return std::nullopt;
    const Json& type = lenient::at(code, "type");
    const Json& id = lenient::at(code, "id");
    const Json& qrcodeId = lenient::at(code, "qrcode_id");
    if (!type.is_string() || type.get<std::string>() != "user" || id.is_null() || qrcodeId.is_null())
        return std::nullopt;
    return QuickIdentityCode{wholeNumber(id), textForm(qrcodeId)};
}

bool QuickIdentityQRService::entryVouchesFor(const Json* document, int64_t userId) {
    // The ids are compared as optionals, so a document whose user_id yields no whole number
    // matches no person, not even user 0.
    return document && lenient::boolAt(*document, "visible") &&
           wholeNumber(lenient::at(*document, "user_id")) == std::optional<int64_t>(userId);
}

void QuickIdentityQRService::createQuickIdentityQR(
    int64_t userId, std::function<void(std::optional<QString>, const CloudReply&)> done, CloudDocuments* documents) {
    const QString qrcodeId = generateQRCodeId();
    const Json data = {{"visible", true}, {"user_id", userId}, {"created_at", CloudDocuments::serverTimestamp()}};
    // The code's text is released only after the write has succeeded, since a scanner would find
    // no document for a code shown earlier.
    store(documents)->set(entryPath(qrcodeId), data, false, [done, userId, qrcodeId](const CloudReply& reply) {
        if (!done) return;
        if (!reply.ok()) return done(std::nullopt, reply);
        const Json code = {{"type", "user"}, {"id", userId}, {"qrcode_id", qrcodeId.toStdString()}};
        done(QString::fromStdString(code.dump()), reply);
    });
}

void QuickIdentityQRService::readQRCodeEntry(
    const QString& qrcodeId, std::function<void(std::shared_ptr<const Json>, const QString&)> done,
    CloudDocuments* documents) {
    if (!done) return;
    if (!isValidQRCodeId(qrcodeId)) return later([done] { done(nullptr, kUnusableId); });
    store(documents)->get(entryPath(qrcodeId), [done](const CloudReply& reply) {
        if (!reply.ok()) return done(nullptr, failureText(reply));
        const Json& document = reply.value();
        // A missing document is an answer, not a failure: null data with an empty text.
        if (!lenient::boolAt(document, "exists")) return done(nullptr, QString());
        const Json& data = lenient::at(document, "data");
        done(std::make_shared<const Json>(data.is_object() ? data : Json::object()), QString());
    });
}

void QuickIdentityQRService::deleteQRCodeEntry(const QString& qrcodeId, std::function<void(const QString&)> done,
                                               CloudDocuments* documents) {
    if (!isValidQRCodeId(qrcodeId)) {
        if (done) later([done] { done(kUnusableId); });
        return;
    }
    store(documents)->remove(entryPath(qrcodeId), [done](const CloudReply& reply) {
        if (done) done(reply.ok() ? QString() : failureText(reply));
    });
}

std::unique_ptr<CloudSubscription> QuickIdentityQRService::listenForDeletion(
    const QString& qrcodeId, std::function<void(bool)> onChange, CloudDocuments* documents, int intervalMs) {
    if (!isValidQRCodeId(qrcodeId) || !onChange) return std::make_unique<CloudSubscription>([] {});
    return store(documents)->watchDocument(
        entryPath(qrcodeId),
        [onChange](const CloudReply& reply) {
            // A failed poll is dropped, because reporting it as false would look like the code
            // having been scanned.
            if (reply.ok()) onChange(lenient::boolAt(reply.value(), "exists"));
        },
        intervalMs);
}

}  // namespace app

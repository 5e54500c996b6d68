#pragma once
// One file of a procurement business's document library: an uploaded file
// with a name, optionally linked to one procurement document.

#include "services_and_utils/answer_reader.h"
#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QObject;

namespace app {

class ProcurementLibraryItem {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> file;
    std::optional<QString> providedFile;
    std::optional<QString> fileType;
    std::optional<QString> fileExtension;
    std::optional<QString> mimeType;
    std::optional<int64_t> fileSize;
    std::optional<int64_t> uploadedBy;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    // Links, in the order linkedDocument looks at them.
    std::optional<int64_t> purchaseOrderId;
    std::optional<int64_t> rfqId;
    std::optional<int64_t> invoiceId;
    std::optional<int64_t> proformaInvoiceId;
    std::optional<int64_t> deliveryNoteId;
    std::optional<int64_t> salesOrderId;
    std::optional<int64_t> quotationId;
    std::optional<int64_t> callOffId;
    std::optional<int64_t> creditNoteId;
    std::optional<int64_t> salesReturnId;
    std::optional<int64_t> grnId;
    // The linked documents and the uploader as the back end embeds them.
    std::shared_ptr<const nlohmann::ordered_json> purchaseOrder, rfq, quotation, proformaInvoice, salesOrder, invoice,
        deliveryNote, callOff, creditNote, salesReturn, uploadedByUser;

    // The file type compared in lower case; no type matches nothing.
    bool isPdf() const;
    bool isImage() const;
    bool isDocument() const;
    // "512B", "1.5KB", "2.0MB"; empty without a size.
    QString fileSizeDisplay() const;
    // (link key, id) of the first link set, in the fixed order.
    std::optional<std::pair<QString, int64_t>> linkedDocument() const;

    // nullopt (with the reason) when a text key holds another kind.
    static std::optional<ProcurementLibraryItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The set fields from "id" to "grn_id" without the dates; no embedded objects.
    nlohmann::ordered_json toJson() const;

    // GET "library-items/<id>": the body itself read on 200 with an object, else nullopt.
    static void getById(int64_t id, std::function<void(std::optional<ProcurementLibraryItem>)> done,
                        QObject* context = nullptr);
    // The same, with the error to show when there is no item.
    static void fetch(int64_t id, std::function<void(const ReadRecord<ProcurementLibraryItem>&)> done,
                      QObject* context = nullptr);
    // DELETE "library-items/<id>": true on 200 or 204.
    // The answer as it came: done when ApiResponse::deleted().
    static void remove(int64_t id, std::function<void(const ApiResponse&)> done, QObject* context = nullptr);
};

}  // namespace app

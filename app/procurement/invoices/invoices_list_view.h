#pragma once
// The business's invoices on the shared document list ("Invoices"): each
// card shows the reference, status, customer, grand total and invoice date
// and opens the invoice; "Create" opens an empty invoice form. And the
// sales-order sheet of the invoice form.

#include "procurement/models/procurement_sales_order.h"
#include "procurement/widgets/procurement_document_list.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace app {

class InvoicesListView : public ProcurementDocumentList {
    Q_OBJECT
public:
    // `customerId` / `businessPriceId`: only those invoices (embedded lists).
    explicit InvoicesListView(bool embedded = false, std::optional<int64_t> customerId = std::nullopt,
                              std::optional<int64_t> businessPriceId = std::nullopt, QWidget* parent = nullptr);

    // A card of one list row (a row that cannot be read shows nothing).
    static QWidget* card(const nlohmann::ordered_json& row);

private:
    InvoicesListView(bool embedded, std::optional<int64_t> customerId, std::optional<int64_t> businessPriceId,
                     std::shared_ptr<QPointer<QWidget>> self, QWidget* parent);
};

// The invoice form's sales-order sheet: the business's first 50 sales
// orders, of every status and customer, one plain row each (reference and
// customer); a row closes the sheet with {"id", "label"} (a QVariantMap):
// the order's id and its reference ("SO #<id>" without one).
class SelectSalesOrderView : public QWidget {
    Q_OBJECT
public:
    explicit SelectSalesOrderView(const QList<ProcurementSalesOrder>& orders, QWidget* parent = nullptr);
    static QString labelOf(const ProcurementSalesOrder& order);
    // Loads the orders, then opens the sheet over `context`; `chosen` gets
    // the order's id and label. A load that fails opens no sheet and says why.
    static void pick(QWidget* context, std::function<void(int64_t id, const QString& label)> chosen);
};

}  // namespace app

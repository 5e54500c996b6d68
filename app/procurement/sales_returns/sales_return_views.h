#pragma once
// The sales return's form and detail screen: the generic form and detail set
// up for the kind (return date, reason, lines without prices or currency;
// "Mark Completed"; the returned lines with their condition).

#include "procurement/widgets/generic_procurement_detail_view.h"
#include "procurement/widgets/generic_procurement_form_view.h"

namespace app {

class ProcurementSalesReturn;
class SalesReturnItem;

class SalesReturnFormView : public GenericProcurementFormView {
    Q_OBJECT
public:
    // With a document id: edit that document.
    explicit SalesReturnFormView(std::optional<int64_t> documentId = std::nullopt, QWidget* parent = nullptr,
                             std::function<QDate()> today = {});
};

class SalesReturnDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit SalesReturnDetailView(int64_t documentId, QWidget* parent = nullptr);
    static Config configFor(int64_t documentId);
    static QWidget* overviewOf(const ProcurementSalesReturn& c);
    // "Returned: 2 pcs  •  Condition: N/A", then the reason on a new line.
    static QString returnedText(const SalesReturnItem& item);
    static QWidget* returnedLines(const ProcurementSalesReturn& r);
};

}  // namespace app

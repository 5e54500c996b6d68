#pragma once
// The call-off's form and detail screen: the generic form and detail set up
// for the kind (release date, deadline, contract reference, call-off number,
// priced lines; "Mark Fulfilled").

#include "procurement/widgets/generic_procurement_detail_view.h"
#include "procurement/widgets/generic_procurement_form_view.h"

namespace app {

class ProcurementCallOff;

class CallOffFormView : public GenericProcurementFormView {
    Q_OBJECT
public:
    // With a document id: edit that document.
    explicit CallOffFormView(std::optional<int64_t> documentId = std::nullopt, QWidget* parent = nullptr,
                             std::function<QDate()> today = {});
};

class CallOffDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit CallOffDetailView(int64_t documentId, QWidget* parent = nullptr);
    static Config configFor(int64_t documentId);
    static QWidget* overviewOf(const ProcurementCallOff& c);
};

}  // namespace app

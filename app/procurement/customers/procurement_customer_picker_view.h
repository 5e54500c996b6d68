#pragma once
// The paged, searchable list from which every sales-side procurement form
// picks its customer, with "Add New" for a customer not yet on file. It
// closes with the chosen ProcurementCustomer as its list row carries it, or
// with nothing when the person leaves.
//
// Opening it from a form (the page "ProcurementCustomerPickerView" with
// "businessId", or directly; the forms below the customers' screens call
// pickProcurementCustomer of procurement/widgets/customer_pick.h, which
// opens it by that name):
//   ProcurementCustomerPickerView::pick(this, [this](const ProcurementCustomer& c) {
//       customerId_ = c.id; customerName_ = c.name.value_or(QString());
//   });
// The callback runs only for a customer, only while `this` exists; leaving
// the picker keeps the form's earlier choice. A completion of one's own can
// read the result with chosen(result).

#include "procurement/models/procurement_customer.h"

#include <QMetaType>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class ProcurementCustomerPickerView : public QWidget {
    Q_OBJECT
public:
    explicit ProcurementCustomerPickerView(int64_t businessId, QWidget* parent = nullptr);

    // Opens the picker for the current business (0 without one) above the
    // context's page and hands on a chosen customer.
    static void pick(QWidget* context, std::function<void(const ProcurementCustomer&)> chosen);
    // The customer in a picker's result; nullopt for any other result.
    static std::optional<ProcurementCustomer> chosen(const QVariant& result);

    int64_t businessId() const { return businessId_; }
    const QString& searchText() const { return search_; }
    QLineEdit* searchField() const { return field_; }
    PaginateLaravel* list() const { return list_; }
    // The next list request's body (without the page keys).
    nlohmann::ordered_json requestBody() const;

    // Submitting the field: the search becomes its text, trimmed, and the
    // list starts again from its first page.
    void search(const QString& text);
    void addNew();
    void choose(const ProcurementCustomer& customer);

    // A row's parts: the avatar's letter ("?" without a name), the title
    // ("Unnamed") and the subtitle (contact person, else phone, else "").
    static QString initialOf(const ProcurementCustomer& c);
    static QString titleOf(const ProcurementCustomer& c);
    static QString subtitleOf(const ProcurementCustomer& c);

private:
    int64_t businessId_;
    QString search_;
    QLineEdit* field_;
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_;
};

}  // namespace app

#pragma once
// Picking a procurement customer from a form: the picker opens by its page
// name, since it sits with the customers' screens, which build on these
// forms' parts.

#include "procurement/models/procurement_customer.h"

#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace app {

// Opens the picker for the current business (0 without one) above the
// context's page and hands on a chosen customer, only while the context
// exists; leaving the picker hands on nothing.
void pickProcurementCustomer(QWidget* context, std::function<void(const ProcurementCustomer&)> chosen);
// The customer in a picker's result; nullopt for any other result.
std::optional<ProcurementCustomer> chosenProcurementCustomer(const QVariant& result);

}  // namespace app

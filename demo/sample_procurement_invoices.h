#pragma once
// Sample Supplies Ltd's invoices with their payments and its delivery notes
// (sample_procurement_invoices.cpp), added to the document store.

#include <nlohmann/json.hpp>

#include <QList>

namespace demo {

// Adds to the store's invoices (kind 6) and delivery notes (kind 7): a sent
// invoice with two payments, a paid one, a delivered note with a section and
// lot numbers, and a draft note waiting to go out.
void seedInvoicesAndDeliveryNotes(QList<nlohmann::ordered_json>* documents, int* nextId, int businessId);

}  // namespace demo

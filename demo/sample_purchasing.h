#pragma once
// Sample Supplies Ltd's purchasing: its suppliers, and the requests, orders
// and received notes the document store starts with.

#include <nlohmann/json.hpp>

#include <QList>

namespace demo {

using PurchasingJson = nlohmann::ordered_json;

// The suppliers of the procurement business.
QList<PurchasingJson> purchasingSuppliers(int businessId);

// Fills the store's first three kinds (requests, orders, received notes)
// and their next ids.
void seedPurchasingDocuments(QList<PurchasingJson>* documents, int* nextId, int businessId);

// After a create or an edit of one of the three kinds (0, 1, 2): the nested
// supplier, request and order follow the ids the document now holds, lines
// get ids and an order's totals are worked out again.
void completePurchasingDocument(int kind, PurchasingJson& document, const QList<PurchasingJson>* documents, int businessId);

// An approved received note against a purchase order: the order's lines
// count what was received, and an order received in full is completed
// (true then).
bool receiveIntoPurchaseOrder(QList<PurchasingJson>* documents, const PurchasingJson& note);

// An order's market category as the categories list names it.
void nameMarketCategory(PurchasingJson& order, const QList<PurchasingJson>& categories);

// A list request's extra filters for the three kinds: a comma list of
// statuses and the "rfq_id", "purchase_order_id" and "supplier_id" links.
bool purchasingRowMatches(const PurchasingJson& document, const PurchasingJson& request);

}  // namespace demo

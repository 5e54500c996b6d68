#pragma once
// Opens the details of an order (by its page name) when the acting person may
// see order history; says why not otherwise. For the order lists of every
// feature.

#include <cstdint>

class QWidget;

namespace app {

void openOrderDetails(QWidget* context, int64_t orderId);

}  // namespace app

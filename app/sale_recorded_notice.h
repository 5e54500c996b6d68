#pragma once
// Says a sale the back end recorded while no checkout waited for its answer
// (a late answer, the upload of its queued row at start or later, its
// payment found made by a look again from another screen): the cart that
// still holds the sale is emptied, and the cashier sees its order number
// with Print.

namespace app {

void installSaleRecordedNotice();

}  // namespace app

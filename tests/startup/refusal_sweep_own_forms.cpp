// The forms of their own outside procurement, for the refusal sweep.

#include "refusal_sweep_forms.h"

namespace refusal_sweep {

QList<WriteRow> ownFormRows() { return {}; }

void ownFormNotDriven(NotDriven& out) {
    listNotDriven(out, "not yet driven by the sweep: a form of its own",
                  QStringList{
                      "PUT /api/v1/user/profile",
                      "PUT /api/v1/business-users/{id}/update-customer",
                  } + postRoutes({
                          "bundles/create",
                          "bundles/update",
                          "business_users/create",
                          "categories/create",
                          "categories/add_this_business_price",
                          "products/create",
                          "inventory_batches/create",
                          "custom_receipts/create",
                          "custom_receipts/update",
                          "custom_order_files/create",
                          "expenses/update",
                          "reminders/update",
                          "users/update_my_profile",
                      }));
}

}  // namespace refusal_sweep

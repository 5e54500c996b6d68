#pragma once
// The page names of the two purchasing pickers, which the purchase order and
// goods received note forms open by name.

namespace app::pages {

inline constexpr const char* kSelectPurchaseOrderView = "SelectPurchaseOrderView";
inline constexpr const char* kSelectRfqView = "SelectRfqView";

}  // namespace app::pages

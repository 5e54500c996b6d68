#pragma once
// A member's annual subscription for the current year, paid in full or in
// part. Closes with true only by Close on its success screen, the sign for
// the check-in that opened it to try again.

#include "business_user/ui/payment_flow_page.h"

namespace app {

class AddSubscriptionPaymentFlow : public PaymentFlowPage {
    Q_OBJECT
public:
    AddSubscriptionPaymentFlow(int64_t businessUserId, QString memberName, std::optional<QString> memberImage,
                               QWidget* parent = nullptr);
};

}  // namespace app

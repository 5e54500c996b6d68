#pragma once
// The membership-fee payment of one person, known or new: fee, full or part
// payment, cash, mobile money, bank card or an outside payment. Closes with
// true only by Close on its success screen.

#include "business_user/ui/payment_flow_page.h"

namespace app {

class AddMemberPaymentFlow : public PaymentFlowPage {
    Q_OBJECT
public:
    explicit AddMemberPaymentFlow(MemberPaymentPerson person, QWidget* parent = nullptr);
};

}  // namespace app

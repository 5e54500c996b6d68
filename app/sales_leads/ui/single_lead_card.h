#pragma once
// One lead in a list: the state-coloured avatar, name, phone and potential
// value, and at the right its state chip, engagement count and a "New
// Engagement" button.

#include "sales_leads/models/sales_lead.h"
#include "sales_leads/ui/leads_ui_kit.h"

#include <functional>

class QPushButton;

namespace app {

class SingleLeadCard : public TapFrame {
    Q_OBJECT
public:
    SingleLeadCard(const SalesLead& lead, std::function<void()> onTap, std::function<void()> onNewEngagement,
                   QWidget* parent = nullptr);
    const SalesLead& lead() const { return lead_; }
    QPushButton* newEngagementButton() const { return newEngagement_; }

private:
    SalesLead lead_;
    QPushButton* newEngagement_;
};

}  // namespace app

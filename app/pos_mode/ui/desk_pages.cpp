#include "desk_pages.h"

#include "pos_mode/ui/add_edit_operator_view.h"
#include "pos_mode/ui/kiosk_admin_panel_view.h"
#include "pos_mode/ui/kiosk_ordering_view.h"
#include "pos_mode/ui/manager_setup_view.h"
#include "pos_mode/ui/mode_selection_view.h"
#include "pos_mode/ui/operator_login_view.h"
#include "pos_mode/ui/operator_management_view.h"
#include "pos_mode/ui/pos_main_grid_view.h"
#include "pos_mode/ui/pos_more_options_view.h"
#include "pos_mode/ui/share_app_view.h"
#include "pos_mode/ui/sports_pos_grid_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerDeskPages() {
    PageFactory::registerPage(pages::kModeSelectionView, [](const PageArgs&) { return new ModeSelectionView; });
    PageFactory::registerPage(pages::kOperatorLoginView, [](const PageArgs& a) {
        return new OperatorLoginView(a.value("businessId").toLongLong(), a.value("showBackButton").toBool());
    });
    PageFactory::registerPage(pages::kOperatorManagementView, [](const PageArgs& a) {
        return new OperatorManagementView(a.value("businessId").toLongLong());
    });
    PageFactory::registerPage(pages::kAddEditOperatorView, [](const PageArgs& a) {
        std::optional<PosOperator> op;
        if (a.value("operator").canConvert<PosOperator>()) op = a.value("operator").value<PosOperator>();
        return new AddEditOperatorView(a.value("businessId").toLongLong(), op);
    });
    PageFactory::registerPage(pages::kPosMainGridView, [](const PageArgs& a) {
        return new PosMainGridView(a.value("businessId").toLongLong(), a.value("operator").value<PosOperator>());
    });
    PageFactory::registerPage(pages::kSportsPosGridView, [](const PageArgs& a) {
        return new SportsPosGridView(a.value("businessId").toLongLong(), a.value("operator").value<PosOperator>());
    });
    PageFactory::registerPage(pages::kManagerSetupView, [](const PageArgs& a) {
        return new ManagerSetupView(a.value("membership").value<std::shared_ptr<const BusinessUser>>(),
                                    a.value("backToSelection").toBool(), a.value("kiosk").toBool());
    });
    PageFactory::registerPage(pages::kKioskOrderingView, [](const PageArgs& a) {
        return new KioskOrderingView(a.value("businessId").toLongLong());
    });
    PageFactory::registerPage(pages::kKioskAdminPanelView, [](const PageArgs& a) {
        return new KioskAdminPanelView(a.value("businessId").toLongLong());
    });
    PageFactory::registerPage(pages::kPosMoreOptionsView, [](const PageArgs& a) {
        return new PosMoreOptionsView(a.value("businessId").toLongLong(), a.value("operator").value<PosOperator>());
    });
    PageFactory::registerPage(pages::kShareAppView, [](const PageArgs&) { return new ShareAppView; });
}

}  // namespace app

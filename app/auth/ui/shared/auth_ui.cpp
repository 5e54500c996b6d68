#include "auth/ui/shared/auth_ui.h"

#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"

namespace app {

EntityManagement* entitiesOf(const QWidget* context) {
    MyApp* root = MyApp::of(context);
    return root ? root->holder<EntityManagement>() : nullptr;
}

}  // namespace app

/*
 * Finds the holder of the current business by walking up the QObject tree and passes reads and
 * replacements on to it. Without a holder, reads give nothing and setBusiness does nothing.
 */
#include "business_service.h"

#include "business/entity_management.h"

#include <QObject>

namespace app {

// The search starts at the context itself and stops at the first object with a holder among its
// direct children, so the nearest one wins.
BusinessService BusinessService::of(const QObject* context) {
    // The root owns its holders as direct children; a screen sits below it.
    for (const QObject* o = context; o; o = o->parent())
        if (auto* e = o->findChild<EntityManagement*>(QString(), Qt::FindDirectChildrenOnly)) return BusinessService(e);
    return BusinessService(nullptr);
}

std::shared_ptr<const Business> BusinessService::getBusiness() const {
    return root_ ? root_->getCurrentBusiness() : nullptr;
}

std::optional<int64_t> BusinessService::getBusinessId() const {
    return root_ ? root_->getCurrentBusinessID() : std::nullopt;
}

std::shared_ptr<const BusinessUser> BusinessService::getBusinessUser() const {
    return root_ ? root_->getCurrentBusinessUser() : nullptr;
}

void BusinessService::setBusiness(std::shared_ptr<const Business> business) const {
    if (root_) root_->editBusinessModel(std::move(business), true);
}

}  // namespace app

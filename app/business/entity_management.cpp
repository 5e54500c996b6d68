#include "entity_management.h"

#include "business/business.h"

namespace app {

EntityManagement::EntityManagement(QObject* parent) : QObject(parent) {}
EntityManagement::~EntityManagement() = default;

void EntityManagement::editBusinessModel(std::shared_ptr<const Business> business, bool notify) {
    business_ = std::move(business);
    if (notify) Q_EMIT changed();
}

void EntityManagement::editBusinessUserModel(std::shared_ptr<const BusinessUser> member, bool notify) {
    member_ = std::move(member);
    if (notify) Q_EMIT changed();
}

std::optional<int64_t> EntityManagement::getCurrentBusinessID() const {
    return business_ ? business_->id : std::nullopt;
}

void EntityManagement::clear() {
    business_.reset();
    member_.reset();
    Q_EMIT changed();
}

}  // namespace app

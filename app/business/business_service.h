#pragma once
// A snapshot accessor of the current business, created where it is needed
// over the root context (which may be missing: then everything is none).
// Screens that must follow changes connect to EntityManagement::changed.

#include <cstdint>
#include <memory>
#include <optional>

class QObject;

namespace app {

class Business;
class BusinessUser;
class EntityManagement;

class BusinessService {
public:
    explicit BusinessService(EntityManagement* root) : root_(root) {}
    // Over the root that holds `context` (its nearest ancestor owning the
    // current-business holder); none without one.
    static BusinessService of(const QObject* context);
    static std::shared_ptr<const Business> getBusiness(const QObject* context) { return of(context).getBusiness(); }

    std::shared_ptr<const Business> getBusiness() const;
    std::optional<int64_t> getBusinessId() const;
    std::shared_ptr<const BusinessUser> getBusinessUser() const;
    // Replaces the business and tells the listeners (a saved setting).
    void setBusiness(std::shared_ptr<const Business> business) const;

private:
    EntityManagement* root_;
};

}  // namespace app

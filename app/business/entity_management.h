#pragma once
// The current-business context of the whole interface: the open business
// and the signed-in user's membership in it. One instance lives at the root.

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class Business;
class BusinessUser;

class EntityManagement : public QObject {
    Q_OBJECT
public:
    explicit EntityManagement(QObject* parent = nullptr);
    ~EntityManagement() override;

    // Stores the business (none removes it); listeners are told only when
    // `notify` is true.
    void editBusinessModel(std::shared_ptr<const Business> business, bool notify);
    void editBusinessUserModel(std::shared_ptr<const BusinessUser> member, bool notify);

    std::shared_ptr<const Business> getCurrentBusiness() const { return business_; }
    // None when no business is open or it has no id.
    std::optional<int64_t> getCurrentBusinessID() const;
    std::shared_ptr<const BusinessUser> getCurrentBusinessUser() const { return member_; }

    // Removes both and tells the listeners.
    void clear();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<const Business> business_;
    std::shared_ptr<const BusinessUser> member_;
};

}  // namespace app

#pragma once
// The card of one member: who the person is and how to reach them.

#include <QFrame>

#include <functional>
#include <memory>

namespace app {

class BusinessUser;

class SingleBusinessUser : public QFrame {
    Q_OBJECT
public:
    // `onTap` replaces the card's own opening of the member's page.
    SingleBusinessUser(std::shared_ptr<const BusinessUser> member, bool showActions,
                       std::function<void()> onTap = {}, QWidget* parent = nullptr);

    bool showsActions() const { return showActions_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const BusinessUser> member_;
    bool showActions_;
    std::function<void()> onTap_;
};

}  // namespace app

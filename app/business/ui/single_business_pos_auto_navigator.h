#pragma once
// On a point-of-sale or kiosk desk whose user has one business: shows the
// list for its first frame, then opens that business by itself and goes on
// to the operator login, kiosk ordering or the manager's PIN set-up.

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace app {

class BusinessUser;

class SingleBusinessPosAutoNavigator : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the list.
    SingleBusinessPosAutoNavigator(std::shared_ptr<const BusinessUser> membership, QWidget* list,
                                   QWidget* parent = nullptr);

    bool isNavigating() const { return navigating_; }
    QWidget* list() const { return list_; }
    // Runs the opening once; later calls do nothing while it navigates.
    void navigate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setNavigating(bool navigating);
    std::shared_ptr<const BusinessUser> membership_;
    QStackedLayout* stack_;
    QWidget* list_;
    QWidget* loading_;
    bool navigating_ = false;
    bool scheduled_ = false;
};

}  // namespace app

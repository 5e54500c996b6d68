#pragma once
// A self-service till: the business from the local store, an in-memory
// "Kiosk" membership as the acting member, an empty cart and the selling
// screen in kiosk form, which never goes back to the page beneath. A kiosk
// whose business is not stored here says so and can look again.

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace app {

class Business;
class BusinessUser;
class DeviceDisconnectionHandler;

class KioskOrderingView : public QWidget {
    Q_OBJECT
public:
    explicit KioskOrderingView(int64_t businessId, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isMissing() const { return missing_; }
    // The membership a kiosk acts as: role "kiosk", selling only.
    static std::shared_ptr<const BusinessUser> kioskMembership(int64_t businessId,
                                                              std::shared_ptr<const Business> business);

    void _loadBusinessAndSetContext();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int64_t businessId_;
    bool loading_ = true;
    bool missing_ = false;
    QStackedLayout* stack_;
    QWidget* loadingPage_;
    QWidget* missingPage_;
    QWidget* sale_ = nullptr;
    DeviceDisconnectionHandler* disconnection_;
};

}  // namespace app

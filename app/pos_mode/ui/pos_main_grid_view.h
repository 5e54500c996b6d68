#pragma once
// The home screen of a point-of-sale terminal once an operator signed in: a
// header with the business and a clock, one large tile for each thing the
// operator may do, and a status bar with the operator and the auto-lock
// countdown. Presses on the screen keep it awake; when the quiet time runs
// out (or the lock button is used) the lock screen covers whatever page is
// on top. The sports grid is the same screen with its own header and tiles.

#include "business/business.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/widgets/pos_tile.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/permission_checker.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>

class QGridLayout;
class QLabel;
class QTimer;

namespace app {

class BusinessUser;
class PosSessionProvider;

class PosMainGridView : public QWidget {
    Q_OBJECT
public:
    PosMainGridView(int64_t businessId, PosOperator op, QWidget* parent = nullptr);
    ~PosMainGridView() override;

    // The countdown's step; tests shorten it.
    static void setTickInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds tickInterval();

    static int columnsForWidth(int width);
    // The operator as a member of the business, for the screens it opens.
    static std::shared_ptr<BusinessUser> membershipOf(const PosOperator& op, int64_t businessId);

    int remainingSeconds() const { return remaining_; }
    bool warningShown() const { return warning_; }
    int columns() const { return columns_; }
    int rows() const;
    QList<PosTile*> tiles() const { return tiles_; }
    QWidget* lockScreen() const { return lockScreen_; }

    void lockNow();

Q_SIGNALS:
    // After every step of the countdown, with the seconds left.
    void ticked(int remaining);

protected:
    PosMainGridView(int64_t businessId, PosOperator op, bool sports, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildStatusBar();
    QList<PosTile::Data> tileData();
    QList<PosTile::Data> sportsTileData();
    void layoutTiles();
    void loadBusinessData();
    void refreshClock();
    void refreshCountdown();
    void startActivityMonitoring();
    void resetActivityTimer();
    void tick();
    void logout();
    void setEntityContext();
    void setEntityContextSafely();
    bool businessLoaded() const;
    PermissionChecker checker() const;
    bool canMakeSale() const;
    void open(const char* page, PageArgs args, const QString& title);
    void scan();
    void checkIn();
    PosSessionProvider* session() const;

    int64_t businessId_;
    PosOperator operator_;
    bool sports_;
    std::shared_ptr<const Business> business_;
    std::shared_ptr<const BusinessUser> membership_;
    int remaining_ = 600;
    bool warning_ = false;
    int columns_ = 0;
    QTimer* countdown_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QPointer<QWidget> lockScreen_;
    const QEvent* lastPress_ = nullptr;
    quint64 lastPressTime_ = 0;

    QLabel* name_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* banner_ = nullptr;
    QLabel* countdownLabel_ = nullptr;
    QWidget* gridArea_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QList<PosTile*> tiles_;
};

}  // namespace app

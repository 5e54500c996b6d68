#pragma once
// "Manage Operators": the till operators of one business from the local
// store, refreshed from the back end on opening, with who is signed in here,
// who is inactive and who has not reached the back end; deactivation,
// reactivation, deletion and the upload of pending operators.

#include "pos_mode/models/pos_operator.h"

#include <QList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace app {

class OperatorManagementView : public QWidget {
    Q_OBJECT
public:
    explicit OperatorManagementView(int64_t businessId, QWidget* parent = nullptr);

    const std::optional<QList<PosOperator>>& operators() const { return operators_; }
    int pendingCount() const { return pendingCount_; }
    bool isSyncing() const { return syncing_; }

    void loadOperators(bool forceServerFetch = false);
    void toggleShowInactive();
    void syncPendingOperators();
    void toggleOperatorStatus(const PosOperator& op);
    void deleteOperator(const PosOperator& op);

private:
    void readLocal();
    void rebuild();
    QWidget* card(const PosOperator& op);
    void openWizard(const std::optional<PosOperator>& op);

    int64_t businessId_;
    std::optional<int64_t> loggedInId_;
    std::optional<QList<PosOperator>> operators_;
    bool loading_ = false;
    bool showInactive_ = false;
    bool syncing_ = false;
    int pendingCount_ = 0;

    QToolButton* syncButton_ = nullptr;
    QLabel* syncBadge_ = nullptr;
    QToolButton* inactiveButton_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
};

}  // namespace app

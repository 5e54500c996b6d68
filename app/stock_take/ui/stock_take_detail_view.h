#pragma once
// One stock take and its workflow: start, counting, completion, review and
// finalizing, or cancelling. Reloads the record on opening and after each
// action; the Items, Adjustments and Participants tabs open by page name.

#include "stock_take/stock_take_model.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace app {

class CircularSpinner;

class StockTakeDetailView : public QWidget {
    Q_OBJECT
public:
    explicit StockTakeDetailView(StockTake stockTake, QWidget* parent = nullptr);

    const StockTake& stockTake() const { return stockTake_; }
    bool isLoading() const { return loading_; }
    bool isBusy() const { return !running_.isEmpty(); }
    // The action buttons shown now, by text.
    QStringList actionButtons() const;
    QString bannerTitle() const;
    QStringList floatingButtons() const;
    QTabBar* tabBar() const { return tabBar_; }

    void loadDetails();
    // The same read without the loading look: the shown tab stays on screen
    // and the record's figures change under it.
    void reloadQuietly();
    void startStockTake();
    void completeStockTake();
    void cancelStockTake();
    void applyAdjustments();
    void addParticipant();
    void navigateToCountingScreen();
    void navigateToReport();

private:
    void rebuild();
    QWidget* buildOverview();
    void runAction(const QString& name, const std::function<void(std::function<void(bool ok, QString error)>)>& call,
                   const QString& successToast, const QString& errorToast, bool reloadAfter, bool closeAfter);
    void updateBusy();

    StockTake stockTake_;
    bool loading_ = true;
    QSet<QString> running_;  // actions waiting for their answer
    // one person added, its resends under one key
    ActionKey participantKey_;  // rules: allow form-key-made - a link of two records, not a creation
    int generation_ = 0;
    QLabel* title_;
    QToolButton* refresh_;
    CircularSpinner* busy_;
    QTabBar* tabBar_;
    // The Items, Adjustments and Participants pages, each made the first time
    // its tab is chosen and kept, with its rows, scroll position and chip.
    std::array<QPointer<QWidget>, 4> tabPages_;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_;
    QWidget* floating_ = nullptr;
    QList<QPushButton*> actionButtons_;
    QString banner_;
    QStringList floatingTexts_;
};

}  // namespace app

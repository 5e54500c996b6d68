#pragma once
// The Offline Center: whether this computer reaches the internet, which
// work made without a network still waits for upload, how much of the
// business is cached, and the actions Sync Now (upload, then a fresh
// download), Sync of one order and Delete of one order. The screen only
// reads and triggers; the queue, uploads and downloads belong to the
// offline services.

#include "offline/sync_service.h"

#include <nlohmann/json_fwd.hpp>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace app {

class Card;
class ElidedLabel;
struct DownloadStats;

class OfflineCenterView : public QWidget {
    Q_OBJECT
public:
    explicit OfflineCenterView(QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isSyncing() const { return syncing_; }
    bool showsOnline() const { return online_; }
    const std::optional<SyncStatus>& syncStatus() const { return status_; }

    // Reads the queue, the unsynced receipts and the cached counts again.
    void loadData(std::function<void()> done = {});
    // Sync Now: upload everything, then download the business again.
    void handleSync();
    void handleSyncSingleOrder(int64_t localId);
    void handleDeletePendingOrder(int64_t localId);

    // "--" without a total, else the total with thousands separators and
    // `currency` after it (whole stays whole, decimals are kept); a total
    // that is no number says it could not be read.
    static QString amountText(const nlohmann::ordered_json& row, const QString& currency = {},
                              const char* key = "grand_total");
    // The fraction times 100, cut to a whole number, with "%".
    static QString percentText(double fraction);
    // A queued row's total in the business's currency.
    QString queuedAmountText(const nlohmann::ordered_json& row) const;
    static QString phaseLabel(const QString& phase);
    // The relative time of a stored time text; an unreadable text unchanged.
    static QString formatDateTime(const QString& text);
    // The notice about work queued under another account.
    static QString otherAccountsText(int64_t orders, int64_t heldReceipts);
    // The notice of a serving till: how its shop-floor sales go up.
    static QString shopFloorText(int64_t waiting);

private:
    void rebuild();
    void setOnline(bool online);
    void finishSync();
    void showProgress(const QString& phase, double progress, const QString& message);
    QWidget* connectionCard();
    QWidget* statusCard();
    QWidget* otherAccountsNotice();
    QWidget* shopFloorNotice();
    QWidget* statsCard();
    QWidget* syncButton();
    QWidget* progressCard();
    QWidget* pendingOrderCard(const nlohmann::ordered_json& order);
    QWidget* receiptCard(const nlohmann::ordered_json& receipt);
    QWidget* sectionHeader(const QString& title, int count);

    bool loading_ = true;
    bool syncing_ = false;
    bool online_ = true;
    std::optional<SyncStatus> status_;
    std::vector<nlohmann::ordered_json> orders_;
    std::vector<nlohmann::ordered_json> receipts_;
    std::optional<std::pair<int64_t, int64_t>> stats_;  // prices, catalogs
    std::pair<int64_t, int64_t> otherAccounts_{0, 0};     // orders, held receipts
    // The open business when this till serves it on the shop floor, with
    // the number of its shop-floor items still waiting.
    std::optional<std::pair<int64_t, int64_t>> servedFloor_;
    QString phase_, message_;
    double progress_ = 0;
    int loadGeneration_ = 0;

    QToolButton* refresh_;
    QStackedLayout* body_;
    QWidget* spinner_;
    QWidget* contentHost_;
    QVBoxLayout* content_;
    QPointer<Card> connection_;
    QPointer<QLabel> connectionIcon_, connectionTitle_, connectionLine_;
    QPointer<QLabel> progressLabel_, progressPercent_;
    QPointer<ElidedLabel> progressMessage_;
    QPointer<QProgressBar> progressBar_;
};

}  // namespace app

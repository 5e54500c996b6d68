#pragma once
// The local-network settings of one business: its role on this till, the
// server this till runs (addresses, pairing code, connected tills) or the
// server it uses, and the business's cloud sync. Stores settings and drives
// the server manager; routing follows at the next business opening.

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace app {

struct LanConfig;
class CloudSyncService;

class LanSettingsView : public QWidget {
    Q_OBJECT
public:
    LanSettingsView(int64_t businessId, QString businessName, QWidget* parent = nullptr);
    ~LanSettingsView() override;

    // "Just now", "5m ago", "3h ago", "2d ago".
    static QString formatDateTime(const QDateTime& moment, const QDateTime& now = QDateTime::currentDateTime());
    // Seen less than five whole minutes ago.
    static bool isClientActive(const std::optional<QDateTime>& lastSeen,
                               const QDateTime& now = QDateTime::currentDateTime());

    // Draws the screen again from the loaded configuration.
    void redraw();
    void loadConfig();

private:
    void setRole();
    void navigateToServerSetup();
    void navigateToClientSetup();
    void startServer();
    void stopServer();
    void testClientConnection();
    void syncNow();

    QWidget* buildInfoCard();
    QWidget* buildModeSelector();
    QWidget* buildServerSection();
    QWidget* buildConnectedClientsList();
    QWidget* buildClientSection();
    QWidget* buildSyncSection();

    int64_t businessId_;
    QString businessName_;
    std::unique_ptr<LanConfig> config_;
    bool loading_ = true;
    bool busy_ = false;  // an action waits: its buttons are inert
    CloudSyncService* sync_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QPointer<QWidget> content_;
};

}  // namespace app

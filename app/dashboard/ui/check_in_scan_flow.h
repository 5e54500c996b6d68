#pragma once
// The check-in scan of the sports dashboards: a member's card link or a
// gaming session code, checked against the back end, with the verdict on a
// full-screen result page. The front desk and the starter show a result for
// a card; the club manager opens the person or offers to enrol them.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <nlohmann/json_fwd.hpp>

#include <functional>

namespace app {

class ScanProgress;

class CheckInScanFlow : public QObject {
    Q_OBJECT
public:
    enum class Desk { frontDesk, clubManager };
    // The result page's kinds, in order.
    enum class ResultType { memberSuccess, sessionValid, sessionInvalid, error };

    CheckInScanFlow(QWidget* dashboard, Desk desk);
    ~CheckInScanFlow() override;

    void handleScan();
    void processScannedCode(const QString& text);
    bool isScanning() const { return scanning_; }
    static QString resultTitle(ResultType type);

Q_SIGNALS:
    void scanningChanged(bool scanning);

private:
    void handleMemberCard(const QString& text);
    void handleSessionQR(const QString& text);
    void fetchMemberByUsername(const QString& userName);
    void showAddMemberBottomSheet(const nlohmann::ordered_json& record);
    void openResult(ResultType type, const QString& message, const nlohmann::ordered_json* member = nullptr,
                    const nlohmann::ordered_json* session = nullptr, bool isToday = false);
    void finish();
    void setScanning(bool on);

    QPointer<QWidget> dashboard_;
    Desk desk_;
    bool scanning_ = false;
    ScanProgress* progress_;
};

}  // namespace app

#pragma once
// The full-screen verdict after a member card or a session code was scanned
// at a sports business: green or red, who or which session it is, a warning
// for a session of an earlier day, and the ways on. It asks nothing itself.

#include "gaming_session/models/gaming_session_model.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace app {

class BusinessUser;

enum class ScanResultType { memberSuccess, sessionValid, sessionInvalid, error };

class ScanResultPage : public QWidget {
    Q_OBJECT
public:
    ScanResultPage(ScanResultType resultType, std::shared_ptr<const BusinessUser> member,
                   std::shared_ptr<const GamingSessionModel> session, bool isToday, std::optional<QString> message,
                   std::function<void()> onScanAgain, QWidget* parent = nullptr);
    ~ScanResultPage() override;

    static bool _isSuccess(ScanResultType type) {
        return type == ScanResultType::memberSuccess || type == ScanResultType::sessionValid;
    }
    static QString _getTitle(ScanResultType type);
    static QString _getMessage(ScanResultType type, const BusinessUser* member, const std::optional<QString>& message);
    // Whole local calendar days from the session's day to `now`'s day; 0
    // without a readable date.
    static int _getDaysAgo(const GamingSessionModel* session, const QDateTime& now);
    // "" below one day, "1 DAY AGO", "3 DAYS AGO".
    static QString daysAgoText(int days);
    // The sound plays unless "play_scan_sound" is false.
    static bool soundOn();
    // Today's clock, for the tests.
    static void setClock(std::function<QDateTime()> now);

    ScanResultType resultType() const { return type_; }
    bool animationRunning() const;
    int animationDuration() const;

    void _navigateToDetails();
    void _scanAnother();
    void _goToDashboard();

private:
    QWidget* memberCard(QWidget* parent);
    QWidget* sessionCard(QWidget* parent);

    ScanResultType type_;
    std::shared_ptr<const BusinessUser> member_;
    std::shared_ptr<const GamingSessionModel> session_;
    bool isToday_;
    std::optional<QString> message_;
    std::function<void()> onScanAgain_;
    QVariantAnimation* animation_;
    QLabel* disc_ = nullptr;
};

}  // namespace app

#pragma once
// One check-in: whether its fees are paid, who played and who recorded it,
// the amounts, and its code to show or print. Opened with the record the
// caller holds, it asks nothing; a reload fetches it by id.

#include "gaming_session/models/gaming_session_model.h"

#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;
class QStackedLayout;

namespace app {

class GamingSessionDetailsPage : public QWidget {
    Q_OBJECT
public:
    GamingSessionDetailsPage(int64_t sessionId, std::shared_ptr<const GamingSessionModel> session,
                             QWidget* parent = nullptr);

    enum class State { loading, content, error };
    State state() const { return state_; }
    QString errorText() const { return error_.value_or(QString()); }
    const GamingSessionModel* session() const { return session_.get(); }

    void _fetchSession();
    void _showQRCode();
    void _printQRCode();

private:
    void show(State state);
    QWidget* _buildContent();
    QWidget* _buildHeaderCard(QWidget* parent);
    QWidget* _buildMemberCard(QWidget* parent);
    QWidget* _buildCreatedByCard(QWidget* parent);
    QWidget* _buildFeeStatusCard(QWidget* parent);
    QWidget* _buildPaymentCard(QWidget* parent);
    QWidget* _buildActionButtons(QWidget* parent);
    QWidget* _buildErrorState();

    int64_t sessionId_;
    std::shared_ptr<const GamingSessionModel> session_;
    std::optional<QString> error_;
    State state_ = State::loading;
    int generation_ = 0;
    bool printing_ = false;
    QString currency_;
    QStackedLayout* body_ = nullptr;
    QWidget* shown_ = nullptr;
    QPushButton* print_ = nullptr;
};

}  // namespace app

#pragma once
// The members counting a stock take, each with the items counted, the
// share of the whole and a medal for the three leaders; a member who may
// manage stock takes adds and removes them while the count is open.

#include "stock_take/stock_take_model.h"

#include <QWidget>

class QVBoxLayout;

namespace app {

class BusinessUser;

class StockTakeParticipantsTab : public QWidget {
    Q_OBJECT
public:
    explicit StockTakeParticipantsTab(StockTake stockTake, QWidget* parent = nullptr);

    const QList<StockTakeParticipant>& participants() const { return participants_; }
    bool isLoading() const { return loading_; }
    QString errorText() const { return error_; }
    QString topPerformer() const;
    // Share of a participant, 0 below one item in all.
    double shareOf(const StockTakeParticipant& p) const;
    // 0 gold, 1 silver, 2 bronze, -1 none.
    int medalOf(int index) const;

    void loadParticipants();
    void addParticipant();
    // The member chosen in the picker.
    void addPicked(const std::shared_ptr<const BusinessUser>& member);
    void removeParticipant(const StockTakeParticipant& p);

    // "Last sync: " in local time.
    static QString lastSyncText(const QDateTime& at);

private:
    bool mayManage() const;
    void rebuild();
    QWidget* buildCard(int index, bool canRemove, QWidget* parent);
    int64_t totalItems() const;

    StockTake stockTake_;
    QList<StockTakeParticipant> participants_;
    bool loading_ = true;
    QString error_;
    int generation_ = 0;
    bool sending_ = false;
    // one person added, its resends under one key
    ActionKey addKey_;  // rules: allow form-key-made - a link of two records, not a creation
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
};

}  // namespace app

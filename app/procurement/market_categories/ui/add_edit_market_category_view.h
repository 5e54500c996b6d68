#pragma once
// Adding, editing or deleting one market category. Closes with true after a
// save or a delete; stays open with a message when the back end refuses.

#include "procurement/models/market_category.h"
#include "services_and_utils/support/action_key.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class ProceedButton;

class AddEditMarketCategoryView : public QWidget {
    Q_OBJECT
public:
    AddEditMarketCategoryView(int64_t businessId, std::optional<MarketCategory> editing = std::nullopt,
                              QWidget* parent = nullptr);

    const MarketCategoryDraft& draft() const { return draft_; }
    bool isBusy() const { return busy_; }
    void setName(const QString& name);
    void setDescription(const QString& description);
    void pickSwatch(int index);
    void save();
    void askDelete();

private:
    void syncDraft();
    void showSwatches();

    int64_t businessId_;
    MarketCategoryDraft draft_;
    bool busy_ = false;
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    QLineEdit* name_;
    QLabel* nameError_;
    QPlainTextEdit* description_;
    QList<QPushButton*> swatches_;
    ProceedButton* save_;
};

}  // namespace app

#pragma once
// Checkout's batch picker for one cart line: the listing's usable batches,
// the choice pre-filled first expiry first out, and "Confirm Selection",
// which closes the page with the chosen entries (JSON text).

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace app {

class BatchSelection;
class BusinessPrice;
class InventoryBatchModel;

class SelectBatchesView : public QWidget {
    Q_OBJECT
public:
    SelectBatchesView(std::shared_ptr<const BusinessPrice> listing, int lineQuantity,
                      const nlohmann::ordered_json& previous, QWidget* parent = nullptr);
    BatchSelection* selection() const { return selection_; }
    void confirmSelection();

private:
    void rebuild();
    void onScrolled(int value);
    void loadOnWhileShort();
    QWidget* batchCard(const InventoryBatchModel& batch);

    std::shared_ptr<const BusinessPrice> listing_;
    BatchSelection* selection_;
    QLabel* summary_;
    QScrollArea* scroll_;
    QVBoxLayout* list_;
    QWidget* confirm_;
    QWidget* addStock_ = nullptr;
};

}  // namespace app

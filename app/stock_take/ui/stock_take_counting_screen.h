#pragma once
// Counting one stock take: find a product by its code or by searching the
// downloaded list, enter the counted quantity, save and go on. Counts are kept
// on this computer first; the top bar shows how many wait for upload.

#include "widgets/amount_field.h"
#include "stock_take/counting_session_provider.h"
#include "stock_take/stock_take_model.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace app {

class CircularSpinner;

class StockTakeCountingScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockTakeCountingScreen(StockTake stockTake, QWidget* parent = nullptr);
    ~StockTakeCountingScreen() override;

    // The pause before the quantity field takes the focus (tests shorten it).
    static void setFocusDelay(std::chrono::milliseconds delay);

    CountingSessionProvider* session() const { return session_; }
    bool isLoading() const { return loading_; }
    bool isSearching() const { return searching_; }
    bool isSaving() const { return saving_; }
    const std::optional<StockTakeProduct>& selected() const { return selected_; }
    QLineEdit* searchField() const { return search_; }
    QLineEdit* quantityField() const { return quantity_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QLabel* varianceLabel() const { return variance_; }
    QToolButton* uploadButton() const { return upload_; }
    QWidget* resultsList() const { return results_; }

    void scanBarcode();
    void handleBarcodeScanned(const QString& code);
    void searchProducts(const QString& query);
    void selectProduct(const StockTakeProduct& product);
    void saveCount(std::function<void(bool)> done = {});
    void saveAndScan();
    void clearSelection();
    void syncPendingItems();
    void showSessionInfo();

private:
    void initializeSession();
    void handleUnknownProduct(const QString& code);
    void refreshSession();
    void refreshVariance();
    void showResults(const QList<StockTakeProduct>& products);
    void stepQuantity(int delta);

    StockTake stockTake_;
    CountingSessionProvider* session_ = nullptr;
    std::optional<StockTakeProduct> selected_;
    std::optional<QString> lastScanned_;
    bool loading_ = false;
    bool searching_ = false;
    bool saving_ = false;
    int searchGeneration_ = 0;

    QToolButton* upload_;
    QLabel* uploadBadge_;
    CircularSpinner* uploadSpinner_;
    QStackedWidget* pages_;  // 0 loading, 1 counting
    QLabel* sessionCount_;
    QWidget* offlineBox_;
    QLabel* offlineCount_;
    QStackedWidget* modes_;  // 0 scan or search, 1 quantity entry
    QLineEdit* search_;
    CircularSpinner* searchSpinner_;
    QToolButton* clearSearch_;
    QWidget* results_;
    QVBoxLayout* resultsLayout_;
    QWidget* photoSlot_;
    QLabel* productName_;
    QLabel* productBarcode_;
    QLabel* systemChip_;
    AmountField* quantity_;
    QLabel* variance_;
    QPlainTextEdit* notes_;
    QPushButton* save_;
    QPushButton* saveAndScan_;
    QPushButton* scanFab_;
    QWidget* recentBar_;
    QVBoxLayout* recentRow_;
};

}  // namespace app

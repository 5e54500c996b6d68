#pragma once
// The cashier layout of the selling screen: action rows, chosen customers,
// the category column beside the product pages (built once each, when first
// shown), the cart strip, and the sell button in a side panel (wide windows)
// or a bottom bar. A cart change redraws the strip, totals and sell buttons
// only; the pages keep their rows and mark the cart themselves.

#include "categories/category.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace app {

class CartRows;
struct CartLine;
class CashierActionButtons;
class ProceedButton;
class SideSellButton;
class SingleSelectProductsPage;

class ActualMakeASaleView : public QWidget {
    Q_OBJECT
public:
    ActualMakeASaleView(QList<Category> categories, bool openedAsPage, bool kiosk, QWidget* parent = nullptr);
    ~ActualMakeASaleView() override;

    // Category column and chips.
    void selectTile(const QString& key);
    void selectChip(const QString& key, bool isAllOption);
    int currentPage() const;
    int pageCount() const;
    SingleSelectProductsPage* builtPage(int index) const;
    QString selectedTileKey() const { return selectedTile_; }
    QStringList chipLabels() const;
    QString selectedChipLabel() const;

    void setGridView(bool grid);
    void setGridColumns(int columns);
    bool useGridView() const { return grid_; }
    int gridColumns() const { return columns_; }

    // The sell button.
    void sell();
    QString sellLabel() const;
    bool sellEnabled() const;
    double runningTotal() const { return total_; }
    QString grandTotalText() const;
    bool wide() const;
    QList<QWidget*> cartCards() const;
    QList<QWidget*> customerCards() const;
    CashierActionButtons* actionButtons() const { return actions_; }
    void openHeldReceipts();

    void goPickCustomer();
    void searchProduct();
    void proceedWithWalkinCustomer();
    void proceedWithSystem();

protected:
    // Sent by the page stack as the screen closes.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildCategoryColumn();
    QWidget* buildViewToggleBar();
    void showPage(int index);
    void rebuildChips();
    void refreshTiles();
    void refreshCart();
    void refreshCustomers();
    void refreshToggleBar();
    void applyWidth();
    QWidget* cartCard(const CartLine& line);
    static void refreshCartCard(QWidget* card, const CartLine& line);
    void minus(const QString& cartKey);
    void showNoPaymentMethodsDialog();
    void showSelectCustomerFirstDialog();
    bool offlineByBothLinks() const;

    QList<Category> categories_;
    bool openedAsPage_;
    bool kiosk_;
    bool grid_ = true;
    int columns_ = 3;
    QString selectedTile_ = QStringLiteral("all");
    std::optional<Category> openCategory_;
    std::optional<QString> selectedSub_;
    double total_ = 0;

    CashierActionButtons* actions_ = nullptr;
    QWidget* customerStrip_ = nullptr;
    QHBoxLayout* customerRow_ = nullptr;
    QWidget* tileColumn_ = nullptr;
    QList<QPushButton*> tiles_;
    QWidget* chipBar_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    QList<QPushButton*> chips_;
    QToolButton* listButton_ = nullptr;
    QToolButton* gridButton_ = nullptr;
    QWidget* columnButtons_ = nullptr;
    QList<QToolButton*> columnButtonList_;
    QStackedWidget* pages_ = nullptr;
    QList<QPointer<SingleSelectProductsPage>> built_;
    QWidget* cartStrip_ = nullptr;
    QHBoxLayout* cartRow_ = nullptr;
    std::unique_ptr<CartRows> cartRows_;
    QLabel* grandTotal_ = nullptr;
    QWidget* sidePanel_ = nullptr;
    SideSellButton* sideSell_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    ProceedButton* bottomSell_ = nullptr;
};

}  // namespace app

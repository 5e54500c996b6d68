#pragma once
// The stock report of the current business: summary tiles, then the low
// stock, expiring, out-of-stock and all-stock sections, each listing a card
// with its chip, value, details, expiry and batches, a tap opening the
// product. Cards are built only as they scroll near, so a catalogue of
// thousands stays light. The export bar writes the PDF or prints the
// report whenever a result is held. Only the latest load's answer is used.

#include "reports/products_report.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QStackedLayout;
class QStandardItemModel;

namespace app {

class LazyCellView;

class StockReportView : public QWidget {
    Q_OBJECT
public:
    enum class Showing { loading, error, empty, report };
    enum class Section { lowStock, expiring, outOfStock, allStock };

    explicit StockReportView(QWidget* parent = nullptr);
    ~StockReportView() override;

    void loadReport();
    void exportToPdf();
    void printReport();

    Showing showing() const { return showing_; }
    std::shared_ptr<const ProductsReportResult> result() const { return result_; }
    QString errorText() const { return error_; }
    LazyCellView* list() const { return list_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* printButton() const { return printButton_; }
    QWidget* exportBar() const { return exportBar_; }
    bool isExporting() const { return exporting_; }
    bool isPrinting() const { return printing_; }
    // The sections shown, in order, and the rows of the list.
    QList<Section> sections() const;
    int rowCount() const { return int(rows_.size()); }
    // The card of a row, building it when needed (tests).
    QWidget* cardAt(int row);
    // The first row of a section's cards, or -1.
    int firstCardRow(Section section) const;

    // The money form of the screen: whole units with separators.
    static QString wholeMoney(double value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        bool header = false;
        Section section = Section::allStock;
        int item = -1;
    };
    void show(Showing what);
    void rebuild();
    void refreshExportBar();
    QWidget* buildSummary();
    QWidget* buildRow(int row);
    QWidget* buildCard(const ProductReportItem& item, bool highlightExpiry, bool showBatches);
    void navigateToProduct(const ProductReportItem& item);
    QString currency() const;
    QString businessName() const;

    Showing showing_ = Showing::loading;
    QString error_;
    std::shared_ptr<const ProductsReportResult> result_;
    std::vector<Row> rows_;
    int generation_ = 0;
    bool exporting_ = false;
    bool printing_ = false;
    bool admitted_ = false;

    QStackedLayout* pages_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QWidget* reportPage_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    LazyCellView* list_ = nullptr;
    QWidget* exportBar_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
};

}  // namespace app

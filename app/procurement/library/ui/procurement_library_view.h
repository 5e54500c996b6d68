#pragma once
// The document library of the current business: its files as a grid of
// tiles (2 to 8 columns) or a list of rows, 20 a page, with "Add Item" for
// members who may add. Changing the mode or the column count starts the
// list again from its first page.

#include <QList>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class ProcurementLibraryView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { grid, list };
    explicit ProcurementLibraryView(QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    int columns() const { return columns_; }
    PaginateLaravel* list() const { return list_; }
    QToolButton* listButton() const { return listButton_; }
    QToolButton* gridButton() const { return gridButton_; }
    QToolButton* columnButton(int columns) const;
    QPushButton* addButton() const { return add_; }
    // How many times the list was built (a new identity) and reloaded.
    int builds() const { return builds_; }
    int reloads() const { return reloads_; }

    void setMode(Mode mode);
    void setColumns(int columns);
    void addItem();
    void openItem(int64_t id);
    void reload();

private:
    void rebuild();
    void showToggles();

    Mode mode_ = Mode::grid;
    int columns_ = 4;
    int builds_ = 0;
    int reloads_ = 0;
    APIPaginateRefreshChangeListener* refresh_;
    QWidget* area_ = nullptr;
    QWidget* listHolder_ = nullptr;
    PaginateLaravel* list_ = nullptr;
    QToolButton* listButton_ = nullptr;
    QToolButton* gridButton_ = nullptr;
    QWidget* divider_ = nullptr;
    QList<QToolButton*> columnButtons_;
    QPushButton* add_ = nullptr;
};

}  // namespace app

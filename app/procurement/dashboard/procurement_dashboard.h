#pragma once
// The home of a procurement business: a green header with the business and
// the member, and a grid of large tiles that fills the window without
// scrolling (create a document, the document lists, the library, the
// approval tasks with their pending count, search, inventory, expenses,
// reports, settings and the menu).

#include "procurement/widgets/form_states.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace app {

class ElidedLabel;
class PosTile;

class ProcurementDashboard : public QWidget {
    Q_OBJECT
public:
    explicit ProcurementDashboard(bool showBackButton, QWidget* parent = nullptr);

    // Grid rules: columns by the width inside the margin (6 above 1400, 5
    // above 1100, 4 above 800, 3 above 500, else 2), icon and title sizes by
    // the tile height.
    static int columnsFor(int width);
    static qreal iconSizeFor(qreal tileHeight);
    static qreal fontSizeFor(qreal tileHeight);

    QList<PosTile*> tiles() const { return tiles_; }
    int columns() const { return columns_; }
    int pendingCount() const { return pending_; }
    QLabel* titleLabel() const { return title_; }
    ElidedLabel* memberLabel() const { return member_; }
    // Says why the pending count could not be read, with Retry.
    const FailedReadLine& countFailed() const { return countFailed_; }

    // The "Create" tile: the sheet of the eleven forms, or the dialog that
    // asks for the business's document code first.
    void openCreateChoice();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTiles();
    void layoutTiles();
    void open(const QString& page, const QString& title);
    void readPendingCount();

    bool showBack_;
    int pending_ = 0;
    int columns_ = 0;
    QWidget* gridArea_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QList<PosTile*> tiles_;
    FailedReadLine countFailed_;
    QLabel* title_ = nullptr;
    ElidedLabel* member_ = nullptr;
};

}  // namespace app

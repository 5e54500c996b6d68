#pragma once
// The point-of-sale home of a sports business: the grid of the till with a
// header of its own (logo, "Sports POS", English short date) and tiles built
// around member check-in and gaming sessions.

#include "pos_mode/ui/pos_main_grid_view.h"

namespace app {

class SportsPosGridView : public PosMainGridView {
    Q_OBJECT
public:
    SportsPosGridView(int64_t businessId, PosOperator op, QWidget* parent = nullptr);

    // "Mon, 14 Dec" in every interface language.
    static QString dateText(const QDate& date);
};

}  // namespace app

#pragma once
// What each staff member sold that day, and with customer wallets on what
// they moved through them. A row with a user id opens the person's page.

#include "end_of_day_report/eod_report_model.h"
#include "widgets/card.h"
#include "theming/icons.h"

namespace app {

class EODTopStaffCard : public Card {
    Q_OBJECT
public:
    EODTopStaffCard(const QList<EODTopStaff>& staff, const QString& currency, QWidget* parent = nullptr);

private:
    QWidget* _buildStaffItem(const EODTopStaff& entry, bool wallets);
    QWidget* _buildStatChip(const QColor& color, icons::Glyph icon, const QString& label, const QString& value, QWidget* parent);

    QString currency_;
};

}  // namespace app

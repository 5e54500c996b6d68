#pragma once
// The sales-leads module's dashboard card: a heading with "View All" and a
// tile, both opening the leads. It makes no request. Someone who may not
// manage leads in a business with the module gets an empty box (and the
// page factory no card at all).

#include <QWidget>

namespace app {

class SalesLeadsDashboardWidget : public QWidget {
    Q_OBJECT
public:
    explicit SalesLeadsDashboardWidget(QWidget* parent = nullptr);
    bool isShown() const { return shown_; }
    void openLeads();

    // Whether the card has anything to show for whoever acts now.
    static bool allowedNow(const QWidget* context);

private:
    bool shown_ = false;
};

}  // namespace app

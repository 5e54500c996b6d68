#pragma once
// One procurement customer, loaded by id, in three tabs: its details (each
// section only when it has something to show), and the proforma invoices and
// quotations addressed to it. The pencil opens the form; a save reloads.

#include "procurement/models/procurement_customer.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QStackedLayout;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace app {

class BackBar;

class ProcurementCustomerDetailView : public QWidget {
    Q_OBJECT
public:
    explicit ProcurementCustomerDetailView(int64_t customerId, QWidget* parent = nullptr);

    enum class Showing { loading, notFound, failed, customer };
    Showing showing() const { return showing_; }
    const std::optional<ProcurementCustomer>& customer() const { return customer_; }
    QTabBar* tabs() const { return tabs_; }
    QWidget* detailsTab() const { return details_; }
    QWidget* editButton() const { return edit_; }
    QString titleText() const;

    // The details tab's sections, as (title, [label: value, ...]), in order.
    using Section = QPair<QString, QList<QPair<QString, QString>>>;
    static QList<Section> sectionsOf(const ProcurementCustomer& c, const QString& placeholderDomain);

    void load();
    void edit();
    void selectTab(int index);

private:
    void show(const std::optional<ProcurementCustomer>& c, const QString& error = QString());

    int64_t id_;
    std::optional<ProcurementCustomer> customer_;
    Showing showing_ = Showing::loading;
    QLabel* failedText_ = nullptr;
    QStackedLayout* states_;
    QWidget* loaded_ = nullptr;
    BackBar* bar_ = nullptr;
    QWidget* edit_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* details_ = nullptr;
    QWidget* proformas_ = nullptr;
    QWidget* quotations_ = nullptr;
};

}  // namespace app

#pragma once
// The landlord's working screen: properties, tenancies and rent invoices in
// three tabs, each a paged list of the business's records; the floating
// button adds a property or a tenancy, and a row opens its details.

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <array>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace app {

class APIPaginateRefreshChangeListener;
class FloatingButtonColumn;
class PaginateLaravel;

namespace icons { enum class Glyph; }

// One tab's paged list; the tab loads its first page when it is first shown.
class RealEstateListTab : public QWidget {
    Q_OBJECT
public:
    enum class Kind { properties, tenancies, invoices };
    explicit RealEstateListTab(Kind kind, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }
    // Page 1 again.
    void _refresh();
    PaginateLaravel* list() const { return list_; }
    // Builds the list now (the first showing does it otherwise).
    void ensureList();
    static QString pathOf(Kind kind);
    static QString emptyTextOf(Kind kind);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildRow(const class PagedItems& items, int index);
    QWidget* propertyCard(const nlohmann::ordered_json& item, QWidget* parent);
    QWidget* tenancyCard(const nlohmann::ordered_json& item, QWidget* parent);
    QWidget* invoiceCard(const nlohmann::ordered_json& item, QWidget* parent);
    void open(QWidget* screen);

    Kind kind_;
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_ = nullptr;
};

class AllPropertiesTab : public RealEstateListTab {
    Q_OBJECT
public:
    explicit AllPropertiesTab(QWidget* parent = nullptr) : RealEstateListTab(Kind::properties, parent) {}
};
class AllTenanciesTab : public RealEstateListTab {
    Q_OBJECT
public:
    explicit AllTenanciesTab(QWidget* parent = nullptr) : RealEstateListTab(Kind::tenancies, parent) {}
};
class AllInvoicesTab : public RealEstateListTab {
    Q_OBJECT
public:
    explicit AllInvoicesTab(QWidget* parent = nullptr) : RealEstateListTab(Kind::invoices, parent) {}
};

class RealEstateManagementView : public QWidget {
    Q_OBJECT
public:
    explicit RealEstateManagementView(QWidget* parent = nullptr);

    QTabBar* tabBar() const { return tabBar_; }
    RealEstateListTab* tab(int index) const { return tabs_[index]; }
    void selectTab(int index);
    int selectedTab() const { return selected_; }

    QString _getFABLabel() const;
    icons::Glyph _getFABIcon() const;
    bool _shouldShowFAB() const;
    void _handleFABTap();
    QPushButton* fab() const { return fab_; }

private:
    void updateFab();

    QTabBar* tabBar_;
    QStackedWidget* pages_;
    std::array<RealEstateListTab*, 3> tabs_{};
    int selected_ = 0;
    FloatingButtonColumn* fabs_ = nullptr;
    QPushButton* fab_ = nullptr;
};

}  // namespace app

#pragma once
// The orders screen: one tab per status filter and a row of order-source
// chips over the current business's orders. Only the tab on screen loads;
// a tab keeps its list while another is shown, and a new source gives every
// tab a fresh list.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace app {

class Business;
class SingleOrdersListPage;

class OrdersView : public QWidget {
    Q_OBJECT
public:
    struct SourceChip {
        QString label;
        std::optional<QString> value;
    };

    // `embedded`: a tab of the home shell, with its bar; else a page of its
    // own with the "Orders" bar.
    explicit OrdersView(bool embedded = false, bool backControl = false, QWidget* parent = nullptr);

    static QStringList buildModes(const Business* business);
    static QString tabLabel(const QString& mode);
    static QList<SourceChip> sourceChips(const Business* business);

    const QStringList& modes() const { return modes_; }
    QTabBar* tabBar() const { return tabs_; }
    std::optional<QString> selectedSource() const { return source_; }
    void selectSource(const std::optional<QString>& source);
    void selectTab(int index);
    // The list of a tab, when it has been shown.
    SingleOrdersListPage* listOf(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initialise();
    void showTab(int index);
    void rebuildChips();

    bool embedded_;
    bool backControl_;
    bool initialised_ = false;
    std::shared_ptr<const Business> business_;
    QStringList modes_;
    std::optional<QString> source_;
    QVBoxLayout* column_;
    QTabBar* tabs_ = nullptr;
    QWidget* chipBar_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    QList<QPushButton*> chipButtons_;
    QStackedWidget* pages_ = nullptr;
    QList<QPointer<SingleOrdersListPage>> lists_;
};

}  // namespace app

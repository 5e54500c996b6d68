#pragma once
// The one paged list of procurement documents of one kind for the current
// business: search on Enter, a status menu, cards built by the caller, and a
// "Create" button for members who may create. Embedded in another screen it
// is only the search row and the list.

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;
class QPushButton;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class ProcurementDocumentList : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    struct Options {
        QString title;
        QString resource;  // "purchase-orders"
        std::function<QWidget*(const Json& row)> rowBuilder;
        std::function<void()> createAction;
        bool showCreateButton = false;
        Json extraFilters = Json::object();
        bool embedded = false;
        QString emptyText;  // "No documents found" when empty
        // A picker's list: no status menu, and its own words when empty.
        bool statusMenu = true;
        std::function<QWidget*()> emptyView;
        int perPage = 20;
    };

    explicit ProcurementDocumentList(Options options, QWidget* parent = nullptr);

    // The body of the next list request (without the page keys).
    Json requestBody() const;
    const std::optional<QString>& statusFilter() const { return status_; }
    const QString& searchText() const { return search_; }
    PaginateLaravel* list() const { return list_; }
    QLineEdit* searchField() const { return field_; }
    QToolButton* statusButton() const { return statusButton_; }
    QPushButton* createButton() const { return create_; }

    // The status menu's entries, as (label, wire string or none).
    static QList<QPair<QString, std::optional<QString>>> statusEntries();
    void chooseStatus(const std::optional<QString>& status);
    void search(const QString& text);

private:
    void refilter();
    void refresh();

    Options o_;
    std::optional<QString> status_;
    QString search_;
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_ = nullptr;
    QLineEdit* field_ = nullptr;
    QToolButton* statusButton_ = nullptr;
    QPushButton* create_ = nullptr;
};

}  // namespace app

#pragma once
// The picker of one purchasing kind: a search by reference, the business's
// documents of that kind 20 a page under fixed filters, and "Add New". A tap
// closes the picker with the row's JSON (the caller reads its record).

#include <nlohmann/json.hpp>

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class PurchasingPicker : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    struct Options {
        QString title;
        QString resource;            // "purchase-orders"
        Json filters = Json::object();  // sent with every page
        QString emptyText;
        QString emptyHint;
        std::function<QWidget*(const Json& row, std::function<void()> choose)> rowBuilder;
        QString addPage;             // the blank form "Add New" opens
        std::function<QVariant(const Json& row)> result;  // what a tap closes with
    };
    explicit PurchasingPicker(Options options, QWidget* parent = nullptr);

    Json requestBody() const;
    const QString& searchText() const { return search_; }
    void search(const QString& text);
    QLineEdit* searchField() const { return field_; }
    PaginateLaravel* list() const { return list_; }
    QPushButton* addButton() const { return add_; }

private:
    void addNew();

    Options o_;
    QString search_;
    QLineEdit* field_ = nullptr;
    PaginateLaravel* list_ = nullptr;
    APIPaginateRefreshChangeListener* refresh_ = nullptr;
    QPushButton* add_ = nullptr;
};

}  // namespace app

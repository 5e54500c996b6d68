#pragma once
// The recent searches under the search field while nothing is searched:
// "Recent Searches" with Clear over the live list of the user's terms,
// newest first. Signed out, or with no terms, it only says "Enter a word or
// phrase to search for".

#include "language/retranslatable.h"
#include "search/search_history_service.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace app {

class PaginateFirestore;
class PaginateRefreshedChangeListener;

class SearchHistoryArea : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    // `onSearch` runs with a tapped term. `watchIntervalMs` 0 takes the
    // store's configured interval.
    SearchHistoryArea(SearchHistoryService service, std::function<void(const QString&)> onSearch,
                      QWidget* parent = nullptr, int watchIntervalMs = 0);
    ~SearchHistoryArea() override;

    // Reads the list again from its first window (after a delete or Clear).
    void refresh();
    // The terms loaded so far, in list order.
    QStringList shownTerms() const;
    QPushButton* clearButton() const { return clear_; }
    PaginateFirestore* list() const { return list_; }
    void retranslate() override;

private:
    QLabel* makeEmptyLabel(QWidget* parent);
    QWidget* buildRow(const nlohmann::ordered_json& document);

    SearchHistoryService service_;
    std::function<void(const QString&)> onSearch_;
    PaginateRefreshedChangeListener* refresh_ = nullptr;
    PaginateFirestore* list_ = nullptr;
    QLabel* signedOut_ = nullptr;
    QPointer<QLabel> empty_;
    QLabel* title_ = nullptr;
    QPushButton* clear_ = nullptr;
};

}  // namespace app

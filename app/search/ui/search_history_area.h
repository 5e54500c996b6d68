#pragma once
// The recent searches under the search field while nothing is searched:
// "Recent Searches" with Clear, then the user's terms, newest first, live
// from the document store. Signed out, or with no terms, it only says
// "Enter a word or phrase to search for".

#include "language/retranslatable.h"
#include "search/search_history_service.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace app {

class CloudSubscription;

class SearchHistoryArea : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    // `onSearch` runs with a tapped term.
    SearchHistoryArea(SearchHistoryService service, std::function<void(const QString&)> onSearch,
                      QWidget* parent = nullptr);
    ~SearchHistoryArea() override;

    // Reads the list again from its start (after a delete or Clear).
    void refresh();
    QStringList shownTerms() const;
    QPushButton* clearButton() const { return clear_; }
    void retranslate() override;

private:
    void show(const nlohmann::ordered_json& documents);

    SearchHistoryService service_;
    std::function<void(const QString&)> onSearch_;
    std::unique_ptr<CloudSubscription> watch_;
    QStackedLayout* stack_;
    QLabel* empty_;
    QLabel* title_ = nullptr;
    QPushButton* clear_ = nullptr;
    QWidget* listPage_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* loading_ = nullptr;
    QStringList terms_;
};

}  // namespace app

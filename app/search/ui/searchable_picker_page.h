#pragma once
// The frame of the country and currency pickers: a top bar with the search
// button, a grey search box that opens the global search in select mode
// for the picker's kind, and the back end's paged list under a refresh bar.
// A tapped row, or a hit brought back from the search, closes the page with
// the record the subclass makes of it.

#include "search/search_result.h"

#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;

namespace app {

class APIPaginateRefreshChangeListener;
class APIPaginateResetChangeListener;
class PaginateLaravel;

class SearchablePickerPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString searchType;   // "country"
        QString searchTitle;  // title of the search page
        QString listPath;     // "countries/list"
        // The row of one list item, given the action that picks it.
        std::function<QWidget*(const nlohmann::ordered_json& item, std::function<void(QVariant)> pick)> row;
        // The record a search hit stands for; invalid when it cannot be read.
        std::function<QVariant(const SearchResult& hit)> fromHit;
    };

    explicit SearchablePickerPage(Options options, QWidget* parent = nullptr);

    PaginateLaravel* list() const { return list_; }
    QWidget* searchBox() const { return searchBox_; }
    void openSearch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Options o_;
    APIPaginateRefreshChangeListener* refresh_;
    APIPaginateResetChangeListener* reset_;
    PaginateLaravel* list_ = nullptr;
    QWidget* searchBox_ = nullptr;
};

}  // namespace app

#pragma once
// The global search screen: a query field with its Search button, the kinds
// being searched as chips, and the results area (the recent searches while
// nothing is searched, a spinner, the hits grouped by kind, or the
// no-results panel). In navigate mode a tapped hit opens its record's
// screen; in select mode the page closes with the hit as its result.

#include "language/retranslatable.h"
#include "search/search_result.h"
#include "search/search_session.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;

namespace app {

class LazyCellView;
class SearchHistoryArea;
class SearchHistoryService;

class SearchPage : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    SearchPage(SearchMode mode, QStringList permittedTypes, QString title, QWidget* parent = nullptr);
    // With its own session dependencies and history service (tests).
    SearchPage(SearchMode mode, QStringList permittedTypes, QString title, SearchSession::Deps deps,
               SearchHistoryService history, QWidget* parent = nullptr);

    SearchMode mode() const { return mode_; }
    SearchSession* session() const { return session_; }
    QLineEdit* queryField() const { return query_; }
    QPushButton* searchButton() const { return searchButton_; }
    QToolButton* floatingButton() const { return floating_; }
    QStringList chipLabels() const;
    SearchSession::Showing showing() const;
    SearchHistoryArea* historyArea() const { return history_; }
    LazyCellView* resultsView() const { return list_; }
    // The widget shown in the results area.
    QWidget* shownPanel() const;

    // What a tap on a hit does.
    void handleResultTap(const SearchResult& hit);
    void retranslate() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(SearchSession::Deps deps, SearchHistoryService history);
    void startSearch();
    void refreshResults();
    QWidget* buildRow(int row);

    SearchMode mode_;
    QStringList permittedTypes_;
    QString title_;
    SearchSession* session_ = nullptr;
    QLineEdit* query_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QToolButton* floating_ = nullptr;
    QLabel* searchingLabel_ = nullptr;
    QWidget* chips_ = nullptr;
    QStackedWidget* area_ = nullptr;
    QWidget* spinner_ = nullptr;
    LazyCellView* list_ = nullptr;
    QStandardItemModel* rows_ = nullptr;
    SearchHistoryArea* history_ = nullptr;
    QWidget* noProduct_ = nullptr;
    QWidget* failure_ = nullptr;
    QLabel* failureText_ = nullptr;
    QLabel* noProductTitle_ = nullptr;
    QLabel* noProductText_ = nullptr;
    QWidget* noResults_ = nullptr;
    QList<SearchSession::Group> groups_;
};

}  // namespace app

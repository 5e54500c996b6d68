#pragma once
// One row of the recent searches: a clock, the term and a cross that
// forgets it, over a thin grey rule. A tap elsewhere searches the term again.

#include "search/search_history.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace app {

class SingleSearchHistory : public QWidget {
    Q_OBJECT
public:
    SingleSearchHistory(SearchHistory history, std::function<void()> onTap, std::function<void()> onDelete,
                        QWidget* parent = nullptr);
    const SearchHistory& history() const { return history_; }
    QToolButton* deleteButton() const { return delete_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SearchHistory history_;
    std::function<void()> onTap_;
    QToolButton* delete_;
};

}  // namespace app

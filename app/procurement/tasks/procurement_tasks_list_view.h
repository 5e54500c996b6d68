#pragma once
// The pending approval tasks of the current business, as cards that open
// the document each task is about.

#include "procurement/tasks/procurement_task.h"

#include <QWidget>

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class ProcurementTasksListView : public QWidget {
    Q_OBJECT
public:
    explicit ProcurementTasksListView(QWidget* parent = nullptr);
    PaginateLaravel* list() const { return list_; }
    // Opens the task's document by its kind; nothing without one.
    static void navigateToDocument(QWidget* context, const ProcurementTask& task);

private:
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_;
};

// The card of one task: priority, type and age, the title and description.
class TaskCard : public QWidget {
    Q_OBJECT
public:
    TaskCard(ProcurementTask task, std::function<void()> onTap, QWidget* parent = nullptr);
    const ProcurementTask& task() const { return task_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ProcurementTask task_;
    std::function<void()> onTap_;
};

}  // namespace app

#pragma once
// The states every procurement form shows under its bar: loading (0), "Could
// not load the document" with Retry (1), and the form itself (2), a scrolling
// body with the forms' margins and room for a foot under it.

#include "widgets/shared_kit.h"

#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class QString;
class QWidget;

namespace app {

class ProceedButton;

struct ProcurementFormStates {
    QStackedLayout* states = nullptr;
    QLabel* failedText = nullptr;
    QWidget* page = nullptr;
    QVBoxLayout* pageColumn = nullptr;  // the scrolling body, then the foot
    QWidget* body = nullptr;
    QVBoxLayout* fields = nullptr;
};

// Added to `column` of `owner`; `retry` is the failed state's button.
ProcurementFormStates addProcurementFormStates(QWidget* owner, QVBoxLayout* column, std::function<void()> retry);

// A detail screen's load that failed for any reason but a 404: its bar
// with `title`, the reason in `text` ("loadError") and Retry ("loadRetry").
QWidget* loadFailedPage(QWidget* parent, const QString& title, QLabel** text, std::function<void()> retry);

// The save button at the foot of the form's page.
ProceedButton* addSaveFoot(const ProcurementFormStates& s, bool editing, std::function<void()> save);

}  // namespace app

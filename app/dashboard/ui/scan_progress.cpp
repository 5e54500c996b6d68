/*
 * Puts a spinner box in a dialog and keeps a guarded pointer to it, which tells open() and close()
 * whether there is anything to do.
 */
#include "scan_progress.h"

#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/circular_spinner.h"

#include <QVBoxLayout>

namespace app {

void ScanProgress::open(QWidget* context) {
    if (dialog_ || !context) return;
    auto box = new QWidget;
    box->setObjectName(QStringLiteral("scanProgress"));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(new CircularSpinner(40, 3, QColor(), box), 0, Qt::AlignCenter);
    dialog_ = box;
    // If the dialog cannot be shown, the box is deleted here and a later open() may try again.
    if (!DialogService::showDialog(context, box, {}, false)) {
        delete box;
        dialog_.clear();
    }
}

void ScanProgress::close() {
    if (!dialog_) return;
    QWidget* d = dialog_;
    dialog_.clear();
    NavigationService::pop(d);
}

}  // namespace app

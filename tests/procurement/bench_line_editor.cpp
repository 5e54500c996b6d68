// Timing of the document line editor. Not a test; run it by hand:
// bench_line_editor
//
// stepper  a plus press on a card of a 300-line document (100 sections,
//          100 products, 100 notes) in the generic form: the time from the
//          press to that card rebuilt and drawn (p50/p99/max beside the
//          16.7 ms of a frame);
// label    beside it, a bare QLabel::setText on the same card, drawn.

#include "business/entity_management.h"
#include "my_app.h"
#include "procurement/call_offs/call_off_views.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_stack.h"
#include "support/bench_figures.h"
#include "support/sample_records.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(1280, 900);
    root.show();
    auto form = new app::CallOffFormView;
    app::NavigationService::push(root.pageStack()->at(0), form);
    app::LineItemEditor* lines = form->lines();
    QElapsedTimer fill;
    fill.start();
    for (int i = 0; i < 100; ++i) {
        lines->model()->addSection(QStringLiteral("Section %1").arg(i + 1));
        lines->model()->addProduct(300 + i, QStringLiteral("Product %1").arg(i + 1), QStringLiteral("pcs"), 1500.0 + i);
        lines->model()->addNote(QStringLiteral("Note %1").arg(i + 1));
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    std::printf("fill: 300 lines added and laid out in %.1f ms\n", fill.nsecsElapsed() / 1e6);

    const int index = 151;  // a product card in the middle
    if (!testsupport::measured(lines->model()->count() == 300 && lines->card(index), "the 300 lines were not shown"))
        return 1;
    for (QWidget* p = lines->card(index); p; p = p->parentWidget())
        if (auto area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(lines->card(index));
            break;
        }
    QCoreApplication::processEvents();
    std::vector<double> stepper, label;
    for (int run = 0; run < 200; ++run) {
        QElapsedTimer t;
        t.start();
        lines->model()->increase(index);
        QWidget* card = lines->card(index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        card->repaint();
        stepper.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();  // the old card goes
    }
    QLabel* sub = lines->card(index)->findChild<QLabel*>(QStringLiteral("lineSub"));
    if (!testsupport::measured(sub != nullptr, "the product card has no sub line")) return 1;
    for (int run = 0; run < 200; ++run) {
        QElapsedTimer t;
        t.start();
        sub->setText(QStringLiteral("Sub: %1").arg(run));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        lines->card(index)->repaint();
        label.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    testsupport::reportFrameTimes("stepper: plus on a card of 300 lines, card rebuilt and drawn", stepper);
    testsupport::reportFrameTimes("label: QLabel::setText on the same card, drawn", label);
    std::printf("memory: peak %.0f MB\n", testsupport::processMegabytes());
    return 0;
}

// Timing of the goods received note form. Not a test; run it by hand:
// bench_grn_form
//
// keystroke  a digit typed into the rejected quantity of a line in the
//            middle of a 200-line note: the time from the key to that
//            line's card updated (its reason block shown) and drawn
//            (p50/p99/max beside the 16.7 ms of a frame);
// received   a digit typed into a received quantity, which shows or hides
//            nothing: the key to the card drawn;
// bare       beside it, the same key into a bare QLineEdit in the same
//            window, drawn.

#include <nlohmann/json.hpp>

#include "business/entity_management.h"
#include "my_app.h"
#include "procurement/grns/grn_form_view.h"
#include "procurement/models/procurement_purchase_order.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_stack.h"
#include "support/bench_figures.h"
#include "support/sample_records.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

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
    nlohmann::ordered_json order{{"id", 2}, {"reference_number", "PO-2"}, {"status", "sent"}, {"supplier_id", 11},
                                 {"supplier", {{"id", 11}, {"name", "Jinja Mills"}}}, {"items", nlohmann::ordered_json::array()}};
    for (int i = 0; i < 200; ++i)
        order["items"].push_back({{"id", i + 1}, {"business_price_id", 300 + i}, {"product_name", "Product " + std::to_string(i + 1)},
                                  {"quantity", 50}, {"unit", "pcs"}, {"unit_price", 1500}, {"sort_order", i},
                                  {"is_section", false}, {"is_note", false}});
    auto po = app::ProcurementPurchaseOrder::fromJson(order);
    if (!testsupport::measured(po.has_value(), "the purchase order did not read")) return 1;
    QElapsedTimer fill;
    fill.start();
    app::GrnFormView::Inputs in;
    in.order = std::make_shared<const app::ProcurementPurchaseOrder>(*po);
    auto form = new app::GrnFormView(std::move(in));
    app::NavigationService::push(root.pageStack()->at(0), form);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    std::printf("fill: 200 lines built and laid out in %.1f ms\n", fill.nsecsElapsed() / 1e6);

    const int index = 100;
    auto c = form->controls(index);
    if (!testsupport::measured(c.card && c.rejected && c.received, "the note's line has no card")) return 1;
    for (QWidget* p = c.card; p; p = p->parentWidget())
        if (auto area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(c.card);
            break;
        }
    QCoreApplication::processEvents();
    auto bare = new QLineEdit(form);
    bare->setGeometry(10, 10, 200, 36);
    bare->show();
    QCoreApplication::processEvents();
    const int redrawsBefore = form->cardRedraws();
    std::vector<double> keystroke, plain;
    for (int run = 0; run < 200; ++run) {
        c.rejected->setFocus();
        c.rejected->selectAll();
        QTest::keyClick(c.rejected, Qt::Key_Backspace);  // nothing rejected: the reason block goes
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(c.rejected, Qt::Key_3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        c.card->repaint();
        keystroke.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::vector<double> received;
    for (int run = 0; run < 200; ++run) {
        c.received->setFocus();
        c.received->selectAll();
        QTest::keyClick(c.received, Qt::Key_4);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(c.received, Qt::Key_2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        c.card->repaint();
        received.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    const int redraws = form->cardRedraws() - redrawsBefore;
    for (int run = 0; run < 200; ++run) {
        bare->setFocus();
        bare->selectAll();
        QTest::keyClick(bare, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(bare, Qt::Key_3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bare->repaint();
        plain.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    testsupport::reportFrameTimes("keystroke: a digit in a line of a 200-line note, its card updated and drawn", keystroke);
    testsupport::reportFrameTimes("received: a digit in a received quantity (nothing shown or hidden), card drawn", received);
    testsupport::reportFrameTimes("bare: the same digit in a QLineEdit of the same window, drawn", plain);
    std::printf("card updates: %d for 800 keys (one card each)\n", redraws);
    std::printf("memory: peak %.0f MB\n", testsupport::processMegabytes());
    return 0;
}

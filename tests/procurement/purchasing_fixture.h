#pragma once
// The purchasing screens' test fixtures: Sample Supplies Ltd on a window
// with a chosen viewer, documents as the back end sends them, pages that
// close with a value or record how they were opened.

#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/fake_backend.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"

#include <nlohmann/json.hpp>

#include "support/qtest_kit.h"

#include <QPushButton>
#include <QTimer>

namespace purchasingtest {

using Json = nlohmann::ordered_json;

inline std::shared_ptr<const app::Business> supplies() {
    Json j{{"id", 5}, {"name", "Sample Supplies Ltd"}, {"is_product", true}, {"document_code", "SMPL"},
           {"main_business_type", {{"id", 7}, {"name", "Procurement"}, {"slug", "procurement"}}}};
    auto b = app::Business::fromJson(j);
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// "manager", "director", "buyer", or "cashier-desk": a cashier operator on
// a manager's terminal.
struct Screen {
    app::MyApp root;
    testsupport::ToastRecorder toasts;
    explicit Screen(const QString& viewer = "manager") {
        // "cashier-desk" signs the member in as manager and logs an operator in with the role
        // before the first hyphen, "cashier", so a role slug with a hyphen of its own would be cut
        // short.
        const bool desk = viewer.endsWith("-desk");
        root.holder<app::EntityManagement>()->editBusinessModel(supplies(), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(desk ? "manager" : viewer, {}), false);
        if (desk) {
            app::PosOperator op;
            op.operatorName = "Till Operator";
            op.roleSlug = viewer.section('-', 0, 0);
            root.holder<app::PosSessionProvider>()->loginWithOperator(op);
        }
        root.resize(1280, 860);
        root.show();
    }
    template <class T = QWidget>
    T* open(const char* page, const app::PageArgs& args) {
        // The cast below gives null when the page is of another class than T. Pending events are
        // processed once here; anything that answers later has to be waited for by the test.
        QWidget* w = app::PageFactory::create(QLatin1String(page), args);
        app::NavigationService::push(root.pageStack()->at(0), w);
        QCoreApplication::processEvents();
        return qobject_cast<T*>(w);
    }
    QWidget* top() { return root.pageStack()->top(); }
    void shoot(const QString& name) {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

inline Json supplier(int id = 11, const char* name = "Jinja Mills") { return {{"id", id}, {"name", name}}; }

inline Json poLine(int id, const char* name, double qty, double price, std::optional<double> received = std::nullopt) {
    Json l{{"id", id}, {"business_price_id", 300 + id}, {"product_name", name}, {"quantity", qty}, {"unit", "bags"},
           {"unit_price", price}, {"tax_rate", 0}, {"sort_order", id}, {"is_section", false}, {"is_note", false}};
    // A line without received has no qty_received key at all, which is a different input from a
    // received quantity of 0.
    if (received) l["qty_received"] = *received;
    return l;
}

inline Json order(const std::string& status) {
    return {{"id", 2}, {"business_id", 5}, {"reference_number", "SMPL-PO-2026-0002"}, {"status", status},
            {"supplier_id", 11}, {"supplier", supplier()}, {"currency", "UGX"}, {"grand_total", 150000},
            {"subtotal", 150000}, {"order_date", "2026-12-10"}, {"incoterm", "DAP"},
            {"items", Json::array({poLine(1, "Maize flour", 100, 1500)})}, {"library_items", Json::array()}};
}
inline Json rfq(const std::string& status) {
    return {{"id", 1}, {"business_id", 5}, {"reference_number", "SMPL-RFQ-2026-0001"}, {"status", status},
            {"supplier_id", 11}, {"supplier", supplier()}, {"currency", "UGX"}, {"request_date", "2026-12-01"},
            {"items", Json::array({{{"product_name", "Maize flour"}, {"quantity", 100}, {"unit", "bags"},
                                    {"is_section", false}, {"is_note", false}}})},
            {"library_items", Json::array()}};
}
inline Json grn(const std::string& status, bool linked = true) {
    Json g{{"id", 1}, {"business_id", 5}, {"reference_number", "SMPL-GRN-2026-0001"}, {"status", status},
           {"supplier_id", 11}, {"supplier", supplier()}, {"received_date", "2026-12-15"},
           {"items", Json::array({{{"id", 7}, {"purchase_order_item_id", 1}, {"product_name", "Maize flour"},
                                   {"ordered_quantity", 100}, {"received_quantity", 96}, {"rejected_quantity", 4},
                                   {"rejection_reason", "Damaged"}, {"batch_number", "B-1"}, {"storage_location", "A1"},
                                   {"sort_order", 0}, {"is_section", false}, {"is_note", false}}})}};
    if (linked) {
        g["purchase_order_id"] = 2;
        g["purchase_order"] = {{"id", 2}, {"reference_number", "SMPL-PO-2026-0002"}, {"status", "sent"}};
    }
    return g;
}

// A page that closes itself at once with a value, as a picker does when
// someone taps a row.
class Closer : public QWidget {
public:
    explicit Closer(QVariant value) {
        // The pop waits for the event loop because the page is not yet on the stack during its
        // constructor; with this as context it is dropped if the page is destroyed first.
        QTimer::singleShot(0, this, [this, value] { app::NavigationService::pop(this, value); });
    }
};

struct Opened {
    QString page;
    app::PageArgs args;
};
inline QList<Opened>& opened() {
    static QList<Opened> o;
    return o;
}
// A page that records how it was opened and stays.
inline void recordPage(const char* name) {
    // An owned copy, as the registered lambda runs after this call and must not depend on the
    // caller's pointer.
    const QString n = QLatin1String(name);
    app::PageFactory::registerPage(n, [n](const app::PageArgs& args) {
        opened().append({n, args});
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("recorded:") + n);
        return w;
    });
}

inline QPushButton* buttonNamed(QWidget* root, const char* name) {
    // isVisibleTo asks about visibility within root, so this works on a root not yet shown; hidden
    // buttons of the same name are passed over.
    for (auto b : root->findChildren<QPushButton*>(QLatin1String(name)))
        if (b->isVisibleTo(root)) return b;
    return nullptr;
}

}  // namespace purchasingtest

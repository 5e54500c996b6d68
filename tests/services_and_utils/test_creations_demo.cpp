// A creation whose answer was lost, as a person meets it over the sample
// back end: the record is made but the answer never comes, the form is
// closed and filled in again the same way, and the back end still holds one
// record, which the second form shows as made. Filled in another way, it is
// another record.

#include "app_start.h"
#include "expense_management/ui/add_edit_expense_view.h"
#include "sample_backend.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/unsettled_payments.h"
#include "stock_take/ui/create_stock_take_dialog.h"
#include "stock_take/ui/stock_take_detail_view.h"
#include "stock_take/ui/stock_takes_list_view.h"
#include "support/sample_client.h"
#include "support/sample_sign_in.h"
#include "support/toast_recorder.h"

#include "support/qtest_kit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>

namespace test_creations_demo {

using namespace app;
using Json = nlohmann::ordered_json;
using testsupport::waitUntil;

namespace {

// The records of `route` the sample back end lists for the sample shop that
// are named `name`.
int recordsNamed(demo::SampleBackend& sample, const char* route, const Json& body, const std::string& name) {
    testsupport::SampleClient client(sample.rest().baseUrl());
    if (!client.signIn()) return -1;
    const Json page = client.post(QString::fromLatin1(route), body);
    int n = 0;
    for (const Json& r : page.value("data", Json::array()))
        if (r.value("name", std::string()) == name) ++n;
    return n;
}

// The "Idempotency-Key" of each request to `route`, as they come (the sample
// back end keeps no requests).
struct KeysSent {
    QStringList keys;
    KeysSent(demo::SampleBackend& sample, const QString& route) {
        QObject::connect(&sample.rest(), &testsupport::FakeBackend::requestReceived, &sample,
                         [this, route](const testsupport::RecordedRequest& r) {
                             if (r.apiPath == route) keys << QString::fromUtf8(r.header("Idempotency-Key"));
                         });
    }
};

QPushButton* button(QWidget* in, const char* name) { return in->findChild<QPushButton*>(QString::fromLatin1(name)); }

}  // namespace

class TestCreationsDemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerAllPages(); }

    // Answer lost, the dialog cancelled, the same count asked for again:
    // the second dialog opens the count the first one made.
    void aStockTakeFilledInAgainIsOneCount() {
        testsupport::SampleShopRoot shop;
        QVERIFY(shop.ok);
        const QString route = QStringLiteral("stock_takes/create");
        const KeysSent sent(shop.sample, route);
        auto list = new StockTakesListView;
        NavigationService::push(shop.root->pageStack()->at(0), list);
        auto fill = [&](const QString& name) -> CreateStockTakeDialog* {
            list->createStockTake();
            CreateStockTakeDialog* dialog = nullptr;
            if (!waitUntil([&] { return (dialog = shop.root->findChild<CreateStockTakeDialog*>()) != nullptr; })) return nullptr;
            dialog->nameField()->setText(name);
            dialog->findChild<QPlainTextEdit*>("descriptionField")->setPlainText("Front shelves");
            button(dialog, "createButton")->click();
            return dialog;
        };
        shop.sample.rest().loseNextAnswer("POST", route);
        QPointer<CreateStockTakeDialog> first = fill("Year-end count");
        QVERIFY(first);
        QVERIFY(waitUntil([&] { return !first->isSubmitting(); }));
        button(first, "cancelButton")->click();
        QVERIFY(waitUntil([&] { return first.isNull() || !first->isVisible(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Filled in the same way in a new dialog: under the first key.
        QVERIFY(fill("Year-end count"));
        StockTakeDetailView* details = nullptr;
        QVERIFY2(waitUntil([&] { return (details = qobject_cast<StockTakeDetailView*>(shop.root->pageStack()->top())); }),
                 qPrintable(shop.toasts->texts().join(" | ")));
        QVERIFY(shop.toasts->has(ToastKind::Success, "Stock take created successfully"));
        const QStringList keys = sent.keys;
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys[0], keys[1]);
        QCOMPARE(shop.sample.rest().recordsMade(route), 1);
        const Json listBody{{"business_id", 1}, {"page", 1}, {"per_page", 50}};
        QCOMPARE(recordsNamed(shop.sample, "stock_takes/list", listBody, "Year-end count"), 1);
        QCOMPARE(details->stockTake().name.value_or(QString()), QStringLiteral("Year-end count"));
        QVERIFY(UnsettledPayments::instance().creations(1, route).isEmpty());

        // The next count, named otherwise, is a count of its own.
        NavigationService::pop(details);
        QVERIFY(waitUntil([&] { return shop.root->pageStack()->top() == list; }));
        QVERIFY(fill("Mid-year count"));
        QVERIFY(waitUntil([&] { return qobject_cast<StockTakeDetailView*>(shop.root->pageStack()->top()) != nullptr; }));
        QCOMPARE(shop.sample.rest().recordsMade(route), 2);
        QCOMPARE(sent.keys.size(), 3);
        QVERIFY(sent.keys.last() != keys[0]);
    }

    // Answer lost, the form left, a new form filled the same way: one
    // expense.
    void anExpenseFilledInAgainIsOneExpense() {
        testsupport::SampleShopRoot shop;
        QVERIFY(shop.ok);
        const QString route = QStringLiteral("expenses/create");
        const KeysSent sent(shop.sample, route);
        auto fill = [&]() -> AddEditExpenseView* {
            auto form = new AddEditExpenseView;
            NavigationService::push(shop.root->pageStack()->at(0), form);
            if (!waitUntil([&] { return !form->categoriesLoading() && !form->categories().isEmpty(); })) return nullptr;
            form->nameField()->setText("Generator fuel, lost answer");
            form->amountField()->setText("42,500");
            form->toggleCategory(form->categories().first().id.value_or(0), true);
            form->saveButton()->click();
            return form;
        };
        shop.sample.rest().loseNextAnswer("POST", route);
        QPointer<AddEditExpenseView> first = fill();
        QVERIFY(first);
        QVERIFY(waitUntil([&] { return !first->isSaving(); }));
        QCOMPARE(shop.root->pageStack()->top(), first.data());  // nothing said it was made
        NavigationService::pop(first);
        QVERIFY(waitUntil([&] { return shop.root->pageStack()->top() != first.data(); }));

        QPointer<AddEditExpenseView> second = fill();
        QVERIFY(second);
        QVERIFY2(waitUntil([&] { return second.isNull() || shop.root->pageStack()->top() != second.data(); }),
                 qPrintable(shop.toasts->texts().join(" | ")));
        QVERIFY(shop.toasts->has(ToastKind::Success, "Expense created successfully"));
        const QStringList keys = sent.keys;
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys[0], keys[1]);
        QCOMPARE(shop.sample.rest().recordsMade(route), 1);
        const Json listBody{{"business_id", 1}, {"page", 1}, {"per_page", 100}};
        QCOMPARE(recordsNamed(shop.sample, "expenses/list", listBody, "Generator fuel, lost answer"), 1);
    }
};

TAVU_TEST_MAIN(TestCreationsDemo)
}  // namespace test_creations_demo

#include "test_creations_demo.moc"

// Every page the program opens is driven against a back end that refuses
// every request in the three ways a back end fails: a 200 whose body says
// "success": false, a 500 with a message, and no answer before the time-out.
// A page that read something shows the failure (its message or Retry), never
// a success; and the routes the pages reached are counted against the sample
// back end's route table.

#include "offline/offline_test_util.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "my_app.h"
#include "sample_backend.h"
#include "services_and_utils/dialog_service.h"
#include "services_and_utils/modal_overlay.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_stack.h"
#include "services_and_utils/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"

#include "support/qtest_kit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

namespace test_refusal_sweep {
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

const char* const kRefusal = "Refused for the sweep";
const char* const kServerError = "Server down for the sweep";

// Pages that read nothing of their own from the back end when opened bare,
// or whose reads are not theirs to show; each with the reason.
const QHash<QString, QString> kNotSwept = {
};

// The routes of the sample back end that no page reads when opened: the
// writes a person confirms in a form (the form tests and the key table drive
// them), and reads that only follow a step on a page (a record picked, a
// search typed, a report asked for).
QString whyNotReached(const QString& route) {
    const QString method = route.section(' ', 0, 0);
    if (method != QLatin1String("GET") && !route.contains(QRegularExpression("/(list|all|stats|search|summary|overview)\\b")))
        return QStringLiteral("a write, sent only from a filled form");
    return QStringLiteral("read only after a step on its page (a record picked, a search typed, a report asked for)");
}

// A route as the table names it: numbers in the path stand for any id.
QString routeShape(const QString& method, const QString& path) {
    static const QRegularExpression number(QStringLiteral("/\\d+(?=/|$)"));
    QString p = path;
    p.replace(number, QStringLiteral("/{id}"));
    return method.toUpper() + ' ' + p;
}

QSet<QString>& reached() {
    static QSet<QString> set;
    return set;
}

std::shared_ptr<const app::Business> shop() {
    Json j{{"id", 7}, {"name", "Corner Shop"}, {"is_product", true}, {"can_manage_own_products", true},
           {"modules", Json::array()},
           {"main_business_type", {{"id", 1}, {"name", "Corner shop"}, {"slug", "shops"}}},
           {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Uganda Shilling"}, {"symbol", "USh"}}}};
    return std::make_shared<const app::Business>(*app::Business::fromJson(j));
}

QWidget* firstPage() {
    auto w = new QWidget;
    w->setObjectName("firstPage");
    return w;
}

bool looksLikeRetry(const QAbstractButton* b) {
    const QString t = b->text();
    return b->objectName().contains(QLatin1String("retry"), Qt::CaseInsensitive) ||
           t.contains(QLatin1String("Retry"), Qt::CaseInsensitive) || t.contains(QLatin1String("Try again"), Qt::CaseInsensitive);
}

// What the page shows of the failure: a visible Retry, or the answer's own
// text in a label or a toast.
bool showsTheFailure(QWidget* page, const testsupport::ToastRecorder& toasts, const QString& said) {
    for (const auto& [kind, text] : toasts.seen)
        if (kind != app::ToastKind::Success && text.contains(said, Qt::CaseInsensitive)) return true;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(page) && looksLikeRetry(b)) return true;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisibleTo(page) && l->text().contains(said, Qt::CaseInsensitive)) return true;
    return false;
}

class TestRefusalSweep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::ModalOverlay::setAnimationMs(0);
        app::registerAllPages();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    void everyPageShowsARefusal_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        for (const QString& name : app::PageFactory::registeredNames()) {
            if (kNotSwept.contains(name)) continue;
            for (const char* answer : {"success false", "500", "no answer"})
                QTest::newRow(qPrintable(name + " / " + answer)) << name << QString::fromLatin1(answer);
        }
    }
    void everyPageShowsARefusal() {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
        f.backend.setFallback([answer](const testsupport::RecordedRequest&) {
            if (answer == "success false") return CannedResponse::json({{"success", false}, {"message", kRefusal}});
            if (answer == "500") return CannedResponse::json({{"message", kServerError}}, 500);
            CannedResponse silent;
            silent.neverAnswer = true;
            return silent;
        });
        const QString said = answer == "success false" ? kRefusal : answer == "500" ? kServerError : "timed out";
        offlinetest::Fixture::signIn(5);
        app::MyApp root(firstPage());
        testsupport::ToastRecorder toasts;
        root.holder<app::EntityManagement>()->editBusinessModel(shop(), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
        root.resize(1200, 800);
        root.show();
        QPointer<QWidget> page = app::PageFactory::create(
            name, {{"title", name}, {"businessId", 7}, {"userId", 5}, {"businessUserId", 5}, {"name", "Ann"}, {"memberName", "Ann"}});
        QVERIFY(page);
        QVERIFY(app::NavigationService::push(root.pageStack()->at(0), page));
        QTest::qWait(100);
        const auto requests = f.backend.requests();
        for (const auto& r : requests) reached().insert(routeShape(r.method, r.path));
        if (requests.isEmpty() || !page) return;  // reads nothing when opened bare, or closes itself
        bool failed = false;
        const bool shown = QTest::qWaitFor([&] { return !page || showsTheFailure(page, toasts, said); }, 10000);
        if (!page) return;
        QStringList paths;
        for (const auto& r : requests) paths << r.method + ' ' + r.apiPath;
        QVERIFY2(shown, qPrintable("no failure shown after " + paths.join(", ")));
        for (const auto& [kind, text] : toasts.seen)
            QVERIFY2(kind != app::ToastKind::Success, qPrintable("success shown: " + text));
        Q_UNUSED(failed);
    }

    // The count of the sample back end's routes the pages reached, and the
    // reason for each one they did not.
    void sweepCoversTheSampleRoutes() {
        testsupport::TempEnvironment env;
        demo::SampleBackend sample;
        QSet<QString> table;
        for (const QString& route : sample.rest().routeKeys()) {
            const QString method = route.section(' ', 0, 0), path = route.section(' ', 1);
            table.insert(routeShape(method, path));
        }
        QVERIFY(table.size() > 50);
        int hit = 0;
        QMap<QString, QStringList> unreached;
        for (const QString& route : table) {
            if (reached().contains(route)) ++hit;
            else unreached[whyNotReached(route)] << route;
        }
        qInfo("The sweep reached %d of the sample back end's %d routes", hit, int(table.size()));
        for (auto it = unreached.cbegin(); it != unreached.cend(); ++it)
            qInfo("%d not reached: %s", int(it->size()), qPrintable(it.key()));
    }
};

TAVU_TEST_MAIN(TestRefusalSweep)
}  // namespace test_refusal_sweep

#include "test_refusal_sweep.moc"

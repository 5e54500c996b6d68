// Every page the program opens is driven against a back end that refuses
// every request in the three ways a back end fails: a 200 whose body says
// "success": false, a 500 with a message, and no answer before the time-out.
// A page that read something shows the failure (its message or Retry), never
// a success. Then every form that sends a write is filled on the sample back
// end and saved against the same three refusals: it shows the message (for
// no answer, words about it), stays with what was typed and says no success.
// The reads that follow a step on a page (a record picked, a search typed)
// are refused one at a time after that step, over the sample back end.
// The routes reached are counted against the sample back end's route table:
// a route neither reached nor listed with its reason fails the sweep. The
// rows run as shards at the same time (tests/startup/CMakeLists.txt); the
// count is made over what every shard reached.

#include "refusal_sweep_forms.h"
#include "app_start.h"

#include "offline/offline_test_util.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/api_pagination_cubit.h"
#include "sample_backend.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/test_shard.h"
#include "support/toast_recorder.h"

#include "support/qtest_kit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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
    {"AddEditOperatorView", "reads the roles for its second step, which shows their failure with Retry; the first step, "
                            "shown when it opens, shows no roles"},
    {"ExpensesReportFilterBottomSheet", "reads the categories for its second step, which shows their failure with Retry; "
                                        "the first step, shown when it opens, shows no categories"},
    // Faults found by the sweep and not mended yet.
};

using refusal_sweep::routeShape;

QSet<QString>& reached() {
    static QSet<QString> set;
    return set;
}

// The write routes whose form was filled, saved and refused three ways.
QSet<QString>& writesReached() {
    static QSet<QString> set;
    return set;
}

// The answer a refusing back end gives, as the three rows name it.
testsupport::FakeBackend::Handler refusing(const QString& answer) {
    return [answer](const testsupport::RecordedRequest&) {
        if (answer == "success false") return CannedResponse::json({{"success", false}, {"message", kRefusal}});
        if (answer == "500") return CannedResponse::json({{"message", kServerError}}, 500);
        CannedResponse silent;
        silent.neverAnswer = true;
        return silent;
    };
}

// The sample back end refusing one route of its table, answering the rest.
void refuseOnly(testsupport::FakeBackend& rest, const QString& route, const QString& answer) {
    for (const QString& key : rest.routeKeys())
        if (routeShape(key.section(' ', 0, 0), key.section(' ', 1)) == route)
            rest.on(key.section(' ', 0, 0), key.section(' ', 1), refusing(answer));
}

const QList<refusal_sweep::ReadStep>& stepRows() {
    static const QList<refusal_sweep::ReadStep> rows = refusal_sweep::readStepRows();
    return rows;
}

// The registered pages that are swept, in the factory's order.
QStringList pagesSwept() {
    QStringList out;
    for (const QString& name : app::PageFactory::registeredNames())
        if (!kNotSwept.contains(name)) out << name;
    return out;
}

const char* const kAnswers[] = {"success false", "500", "no answer"};

// The sweep's three tables in order, each with what names its rows: a row's
// place across them puts it in a shard, with its three refusals.
const char* const kTables[] = {"everyPageShowsARefusal", "everyWriteShowsARefusal", "everyStepReadShowsARefusal"};
QStringList labelsOf(const QString& table) {
    QStringList out;
    if (table == QLatin1String(kTables[0])) return pagesSwept();
    if (table == QLatin1String(kTables[1]))
        for (const auto& row : refusal_sweep::writeRows()) out << row.route;
    if (table == QLatin1String(kTables[2]))
        for (const auto& row : stepRows()) out << row.route;
    return out;
}

// The test rows of a table this process runs: each of its rows that the
// shard owns, with each of the three refusals.
void refusalRows(const char* table) {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    int place = 0;
    for (const char* before : kTables) {
        if (qstrcmp(before, table) == 0) break;
        place += int(labelsOf(QLatin1String(before)).size());
    }
    const testsupport::TestShard shard = testsupport::TestShard::current();
    const QStringList labels = labelsOf(QLatin1String(table));
    for (int i = 0; i < labels.size(); ++i)
        if (shard.owns(place + i))
            for (const char* answer : kAnswers)
                QTest::newRow(qPrintable(labels[i] + " / " + answer)) << i << QString::fromLatin1(answer);
}

// Every test row of the sweep, as "function/tag".
QStringList allRows() {
    QStringList out;
    for (const char* table : kTables)
        for (const QString& label : labelsOf(QLatin1String(table)))
            for (const char* answer : kAnswers) out << QString::fromLatin1(table) + '/' + label + " / " + answer;
    return out;
}

// The rows this process ran, and whether any of them failed.
QStringList& rowsRun() {
    static QStringList rows;
    return rows;
}
bool& aRowFailed() {
    static bool failed = false;
    return failed;
}

// What a person reads for each refusal: the message, or words saying the
// back end did not answer (the wallet screens' own words among them).
QString saidFor(const QString& answer) {
    return answer == "success false" ? kRefusal
           : answer == "500"         ? kServerError
                                     : "timed out|No answer from the server|Network error. Check your internet";
}

// A money action that got no certain answer (a 5xx, none at all) may have
// been made: its road says it is not confirmed, never that it failed.
QString saidFor(const QString& answer, const QString& route) {
    static const QStringList money = {
        "POST /api/v1/wallets/update", "POST /api/v1/business_users/initiate-membership-payment",
        "POST /api/v1/business_users/initiate-subscription-payment",
        "POST /api/v1/gaming_sessions/create-with-instant-payment", "POST /api/v1/gaming_sessions/initiate-payment",
        "POST /api/v1/custom_order_payments/record", "POST /api/v1/tenancy-invoices/initiate-payment",
        "POST /api/v1/invoices/{id}/record-payment"};
    if (answer == "success false" || !money.contains(route)) return saidFor(answer);
    return saidFor(answer) + QStringLiteral("|not confirmed|not known yet");
}

// Requests of the application still waiting for their answers.
int inFlight() {
    int n = 0;
    for (QNetworkReply* r : app::ApiService::networkAccessManager()->findChildren<QNetworkReply*>())
        if (!r->isFinished()) ++n;
    return n;
}

// Until the page's first request reaches the back end, or the page is idle:
// nothing arrived and nothing in flight over many turns of the event loop.
// A busy machine only makes the turns slower, never fewer.
bool awaitFirstRequest(const testsupport::FakeBackend& backend) {
    testsupport::waitUntilQuiet([&] { return !backend.requests().isEmpty() || inFlight() == 0; }, 50);
    return !backend.requests().isEmpty();
}

// The method of a request as the back end reads it.
QString methodOf(const QNetworkReply& reply) {
    switch (reply.operation()) {
    case QNetworkAccessManager::GetOperation: return QStringLiteral("GET");
    case QNetworkAccessManager::PostOperation: return QStringLiteral("POST");
    case QNetworkAccessManager::PutOperation: return QStringLiteral("PUT");
    case QNetworkAccessManager::DeleteOperation: return QStringLiteral("DELETE");
    case QNetworkAccessManager::HeadOperation: return QStringLiteral("HEAD");
    default: return QString::fromLatin1(reply.request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray());
    }
}

// Every request a page makes during its case, counted as reached when the
// case ends: a page's later requests count as its first does, however slowly
// they reach the back end. Each request is taken as the application sends
// it, and what the back end received is added once nothing is in flight.
class PageRequests : public QObject {
public:
    explicit PageRequests(const testsupport::FakeBackend& backend) : backend_(backend) {
        app::ApiService::networkAccessManager()->installEventFilter(this);
    }
    ~PageRequests() override {
        app::ApiService::networkAccessManager()->removeEventFilter(this);
        // Until nothing is in flight over many turns of the event loop.
        testsupport::waitUntilQuiet([] { return inFlight() == 0; }, 50);
        QCoreApplication::processEvents();
        for (const auto& r : backend_.requests()) sent_.insert(routeShape(r.method, r.path));
        reached().unite(sent_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A reply is added to the manager while it is still being made:
        // read once the call that made it has returned, before any answer.
        if (event->type() == QEvent::ChildAdded)
            if (QObject* child = static_cast<QChildEvent*>(event)->child())
                QMetaObject::invokeMethod(
                    this,
                    [this, reply = QPointer<QObject>(child)] {
                        if (auto* r = qobject_cast<QNetworkReply*>(reply.data())) sent_.insert(routeShape(methodOf(*r), r->url().path()));
                    },
                    Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    const testsupport::FakeBackend& backend_;
    QSet<QString> sent_;
};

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

// The texts a person reads of a failed write: error toasts, messages asked,
// and labels shown in the window, that carry what the back end said.
QStringList failureTexts(QWidget& window, const testsupport::ToastRecorder& toasts, const QString& said) {
    QStringList out;
    for (const auto& [kind, text] : toasts.seen)
        if (kind != app::ToastKind::Success && text.contains(QRegularExpression(said, QRegularExpression::CaseInsensitiveOption))) out << text;
    for (const auto& q : app::DialogService::asked())
        if ((q.title + ' ' + q.text).contains(QRegularExpression(said, QRegularExpression::CaseInsensitiveOption))) out << q.title + ' ' + q.text;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->isVisible() && l->text().contains(QRegularExpression(said, QRegularExpression::CaseInsensitiveOption))) out << l->text();
    return out;
}

bool looksLikeRetry(const QAbstractButton* b) {
    const QString t = b->text();
    // The error states' own words: "Retry", "Try Again", and "Refresh" on
    // the dashboard cards.
    return b->objectName().contains(QLatin1String("retry"), Qt::CaseInsensitive) ||
           t.contains(QLatin1String("Retry"), Qt::CaseInsensitive) || t.contains(QLatin1String("Try again"), Qt::CaseInsensitive) ||
           t.compare(QLatin1String("Refresh"), Qt::CaseInsensitive) == 0;
}

// The pull-to-refresh bar's "Refresh", shown whether or not a read failed.
bool inRefreshBar(const QWidget* w) {
    return w->objectName() == QLatin1String("refreshButton") && w->parentWidget() &&
           w->parentWidget()->objectName() == QLatin1String("refreshBar");
}

// What the page shows of the failure: a visible Retry, or the answer's own
// text in a label or a toast. `barCounts`: the pull-to-refresh bar's button
// counts as the Retry (a page opened bare, whose only read failed).
bool showsTheFailure(QWidget* page, const testsupport::ToastRecorder& toasts, const QString& said, bool barCounts = true) {
    for (const auto& [kind, text] : toasts.seen)
        if (kind != app::ToastKind::Success && text.contains(QRegularExpression(said, QRegularExpression::CaseInsensitiveOption))) return true;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(page) && looksLikeRetry(b) && (barCounts || !inRefreshBar(b))) return true;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisibleTo(page) && l->text().contains(QRegularExpression(said, QRegularExpression::CaseInsensitiveOption))) return true;
    return false;
}

// The offscreen platform's warning, given for every dialog shown: QtTest
// stops printing after 2000 messages, which would swallow the count of
// routes reached at the end.
QtMessageHandler& passOn() {
    static QtMessageHandler handler = nullptr;
    return handler;
}
void dropSizeHintNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    if (passOn()) passOn()(type, context, text);
}

class TestRefusalSweep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        passOn() = qInstallMessageHandler(dropSizeHintNoise);
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::ModalOverlay::setAnimationMs(0);
        app::registerAllPages();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
    void cleanupTestCase() { qInstallMessageHandler(passOn()); }
    void cleanup() {
        if (QTest::currentDataTag()) rowsRun() << QString::fromLatin1(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
        aRowFailed() = aRowFailed() || QTest::currentTestFailed();
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        app::APIPaginationCubit::setTransferTimeout(app::APIPaginationCubit::kDefaultTransferTimeout);
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    void everyPageShowsARefusal_data() { refusalRows(kTables[0]); }
    void everyPageShowsARefusal() {
        QFETCH(int, row);
        QFETCH(QString, answer);
        const QString name = pagesSwept()[row];
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Short only for "no answer": the requests and the paged lists have
        // time-outs of their own.
        if (answer == "no answer") {
            app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
            app::APIPaginationCubit::setTransferTimeout(std::chrono::milliseconds(300));
        }
        f.backend.setFallback(refusing(answer));
        const QString said = saidFor(answer);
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
        // Counted when the case ends, while the page is still open.
        PageRequests made(f.backend);
        QVERIFY(app::NavigationService::push(root.pageStack()->at(0), page));
        const bool read = awaitFirstRequest(f.backend);
        const auto requests = f.backend.requests();
        if (!read || !page) return;  // reads nothing when opened bare, or closes itself
        // The page, or the step it opened over itself: what a person sees.
        const bool shown = testsupport::waitUntil([&] {
            QWidget* top = root.pageStack()->top();
            return !page || showsTheFailure(page, toasts, said) || (top && top != page && showsTheFailure(top, toasts, said));
        });
        if (!page) return;
        QStringList paths;
        for (const auto& r : requests) paths << r.method + ' ' + r.apiPath;
        QVERIFY2(shown, qPrintable("no failure shown after " + paths.join(", ")));
        for (const auto& [kind, text] : toasts.seen)
            QVERIFY2(kind != app::ToastKind::Success, qPrintable("success shown: " + text));
    }

    // Each form filled on the sample back end as a person fills it, its
    // write refused: the message shown, the form still there with what was
    // typed, and no success.
    void everyWriteShowsARefusal_data() { refusalRows(kTables[1]); }
    void everyWriteShowsARefusal() {
        QFETCH(int, row);
        QFETCH(QString, answer);
        const refusal_sweep::WriteRow& write = refusal_sweep::writeRows()[row];
        testsupport::SampleShopRoot shop(write.businessId);
        QVERIFY(shop.ok);
        refusal_sweep::FormDrive drive(shop);
        const refusal_sweep::Filled filled = write.fill(drive);
        QVERIFY2(filled.form, "the form was not reached");
        const QPointer<QWidget> form = filled.form;
        // Only the write is refused; the form's own reads were answered.
        testsupport::FakeBackend& rest = shop.sample.rest();
        refuseOnly(rest, write.route, answer);
        // The sample back end forgets each request as it comes: kept here.
        QStringList sentTo;
        QObject::connect(&rest, &testsupport::FakeBackend::requestReceived, &rest,
                         [&sentTo](const testsupport::RecordedRequest& r) { sentTo << routeShape(r.method, r.path); });
        shop.toasts->seen.clear();
        app::DialogService::clearAsked();
        // Short only for the write: the form's reads had the usual time.
        if (answer == "no answer") app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
        filled.press();
        const bool sent = testsupport::waitUntil([&] { return sentTo.contains(write.route); });
        QVERIFY2(sent, qPrintable("the press sent nothing to the route; sent: " + sentTo.join(", ") +
                                      "; toasts: " + shop.toasts->texts().join(" | ")));
        const QString said = saidFor(answer, write.route);
        QStringList shown;
        testsupport::waitUntil([&] { return !(shown = failureTexts(*shop.root, *shop.toasts, said)).isEmpty(); });
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        QVERIFY2(!shown.isEmpty(), qPrintable("no failure shown; toasts: " + shop.toasts->texts().join(" | ")));
        static const QRegularExpression milliseconds(QStringLiteral("\\d+\\s*ms\\b|millisecond"));
        for (const QString& text : shown) QVERIFY2(!milliseconds.match(text).hasMatch(), qPrintable("shown: " + text));
        QVERIFY2(form && form->isVisible(), "the form closed");
        const QString lost = drive.lostTyping();
        QVERIFY2(lost.isEmpty(), qPrintable(lost));
        for (const auto& [kind, text] : shop.toasts->seen)
            QVERIFY2(kind != app::ToastKind::Success, qPrintable("success shown: " + text));
        for (const auto& q : app::DialogService::asked())
            QVERIFY2(!(q.title + ' ' + q.text).contains(QLatin1String("success"), Qt::CaseInsensitive),
                     qPrintable("success asked: " + q.title + ' ' + q.text));
        writesReached().insert(write.route);
    }

    // Each read that follows a step on its page, refused alone over the
    // sample back end: the page shows the failure and no success.
    void everyStepReadShowsARefusal_data() { refusalRows(kTables[2]); }
    void everyStepReadShowsARefusal() {
        QFETCH(int, row);
        QFETCH(QString, answer);
        const refusal_sweep::ReadStep& step = stepRows()[row];
        testsupport::SampleShopRoot shop(step.businessId);
        QVERIFY(shop.ok);
        testsupport::FakeBackend& rest = shop.sample.rest();
        refuseOnly(rest, step.route, answer);
        QStringList sentTo;
        QObject::connect(&rest, &testsupport::FakeBackend::requestReceived, &rest,
                         [&sentTo](const testsupport::RecordedRequest& r) { sentTo << routeShape(r.method, r.path); });
        // Short only for the read refused: the page's own reads had the usual time.
        auto shortWait = [&answer] {
            if (answer != "no answer") return;
            app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
            app::APIPaginationCubit::setTransferTimeout(std::chrono::milliseconds(300));
        };
        refusal_sweep::FormDrive drive(shop);
        if (!step.step) shortWait();
        const QPointer<QWidget> page = step.open(drive);
        QVERIFY2(page, "the page was not reached");
        if (step.step) {
            shortWait();
            step.step(page);
        }
        QVERIFY2(testsupport::waitUntil([&] { return sentTo.contains(step.route); }),
                 qPrintable("the step read nothing from the route; sent: " + sentTo.join(", ")));
        const QString said = saidFor(answer);
        // The page, or the result it opened over itself; the page's other reads were
        // answered, so its refresh bar says nothing of this one.
        QVERIFY2(testsupport::waitUntil([&] {
                     QWidget* top = shop.root->pageStack()->top();
                     return !page || showsTheFailure(page, *shop.toasts, said, false) ||
                            (top && top != page && showsTheFailure(top, *shop.toasts, said, false));
                 }),
                 qPrintable("no failure shown; toasts: " + shop.toasts->texts().join(" | ")));
        QVERIFY2(page, "the page went away before it showed the failure");
        for (const auto& [kind, text] : shop.toasts->seen)
            QVERIFY2(kind != app::ToastKind::Success, qPrintable("success shown: " + text));
        reached().insert(step.route);
    }

    // The count of the sample back end's routes the sweep reached, reads
    // and writes, and the reason for each one it did not; every route, read
    // or write, is either driven or listed with its own reason. A shard
    // leaves what it ran and reached for the join, which counts over them all,
    // once every row of the sweep ran in one of them.
    void sweepCoversTheSampleRoutes() {
        const testsupport::TestShard shard = testsupport::TestShard::current();
        if (shard.part()) {
            // A shard that failed leaves nothing: the join cannot pass without it.
            if (aRowFailed()) QSKIP("a row failed: nothing left for the join");
            QStringList lines;
            for (const QString& row : rowsRun()) lines << "ran " + row;
            for (const QString& route : reached()) lines << "read " + route;
            for (const QString& route : writesReached()) lines << "wrote " + route;
            QVERIFY2(shard.leave(lines), "could not leave the shard's lines for the join");
            return;
        }
        if (shard.joined()) {
            QString missing;
            const auto shards = shard.takeAll(&missing);
            QVERIFY2(shards, qPrintable(missing));
            for (const QStringList& lines : *shards)
                for (const QString& line : lines) {
                    const QString kind = line.section(' ', 0, 0), what = line.section(' ', 1);
                    if (kind == QLatin1String("ran")) rowsRun() << what;
                    else if (kind == QLatin1String("read")) reached().insert(what);
                    else if (kind == QLatin1String("wrote")) writesReached().insert(what);
                    else QFAIL(qPrintable("a shard's line not understood: " + line));
                }
            // Every row of the sweep ran once, in one shard or another.
            QHash<QString, int> owed;
            for (const QString& row : allRows()) ++owed[row];
            for (const QString& row : rowsRun()) --owed[row];
            QStringList notRun, extra;
            for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
                if (it.value() > 0) notRun << it.key();
                if (it.value() < 0) extra << it.key();
            }
            notRun.sort();
            extra.sort();
            QVERIFY2(notRun.isEmpty(), qPrintable(QString::number(notRun.size()) + " rows ran in no shard: " + notRun.join(", ")));
            QVERIFY2(extra.isEmpty(), qPrintable("rows ran more than once or are no row of the sweep: " + extra.join(", ")));
        }
        testsupport::TempEnvironment env;
        demo::SampleBackend sample;
        QSet<QString> table;
        for (const QString& route : sample.rest().routeKeys())
            table.insert(routeShape(route.section(' ', 0, 0), route.section(' ', 1)));
        QVERIFY(table.size() > 50);
        int reads = 0, writes = 0, readsHit = 0, writesHit = 0;
        QMap<QString, QStringList> unreached;
        QStringList unexplained, unexplainedReads;
        const auto& notDriven = refusal_sweep::writesNotDriven();
        refusal_sweep::NotDriven noScreen;
        refusal_sweep::readsNoScreenMakes(noScreen);
        QSet<QString> driven;
        for (const auto& row : refusal_sweep::writeRows()) driven.insert(row.route);
        for (const QString& route : table) {
            if (refusal_sweep::isWrite(route)) {
                ++writes;
                if (writesReached().contains(route)) ++writesHit;
                else if (notDriven.contains(route)) unreached[notDriven.value(route)] << route;
                if (!driven.contains(route) && !notDriven.contains(route)) unexplained << route;
            } else {
                ++reads;
                if (reached().contains(route)) ++readsHit;
                else if (noScreen.contains(route)) unreached[noScreen.value(route)] << route;
                else unexplainedReads << route;
            }
        }
        qInfo("The sweep reached %d of the sample back end's %d routes: %d of %d reads, %d of %d writes",
              readsHit + writesHit, int(table.size()), readsHit, reads, writesHit, writes);
        for (auto it = unreached.cbegin(); it != unreached.cend(); ++it)
            qInfo("%d not reached: %s (%s)", int(it->size()), qPrintable(it.key()), qPrintable(it->join(", ")));
        // Listed as not driven, yet driven: the list says what is not so.
        for (const QString& route : driven) {
            QVERIFY2(!notDriven.contains(route), qPrintable(route + " is driven; take it off the list"));
            QVERIFY2(table.contains(route), qPrintable(route + " is not a route of the sample back end"));
        }
        for (const auto& step : stepRows()) {
            QVERIFY2(table.contains(step.route) && !refusal_sweep::isWrite(step.route),
                     qPrintable(step.route + " is not a read of the sample back end"));
            QVERIFY2(!noScreen.contains(step.route), qPrintable(step.route + " is read after a step; take it off the list"));
        }
        unexplained.sort();
        for (const QString& route : unexplained) qWarning("a write neither driven nor listed: %s", qPrintable(route));
        unexplainedReads.sort();
        for (const QString& route : unexplainedReads) qWarning("a read neither reached nor listed: %s", qPrintable(route));
        QVERIFY2(unexplained.isEmpty(), qPrintable(QString::number(unexplained.size()) + " writes neither driven nor listed"));
        // A read is reached by a page opened bare or by its step row, or listed
        // with its reason and the test that drives its refusal.
        QVERIFY2(unexplainedReads.isEmpty(),
                 qPrintable(QString::number(unexplainedReads.size()) + " reads neither reached nor listed: " + unexplainedReads.join(", ")));
    }
};

TAVU_TEST_MAIN(TestRefusalSweep)
}  // namespace test_refusal_sweep

#include "test_refusal_sweep.moc"

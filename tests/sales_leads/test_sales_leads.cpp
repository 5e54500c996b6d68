// The sales-lead records and the leads screens as a sales rep meets them,
// against a fake back end that keeps the leads and their engagements.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "sales_leads/models/sales_lead.h"
#include "sales_leads/ui/add_edit_lead_view.h"
#include "sales_leads/ui/add_engagement_view.h"
#include "sales_leads/ui/lead_details_view.h"
#include "sales_leads/ui/sales_leads_dashboard_widget.h"
#include "sales_leads/ui/sales_leads_view.h"
#include "sales_leads/ui/single_lead_card.h"
#include "reminders/ui/reminder_pages.h"
#include "sales_leads/ui/sales_leads_pages.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/toast_host.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>

namespace test_sales_leads {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::ToastRecorder;
using testsupport::waitUntil;

namespace {

// A row that fails to parse comes back as a default lead with the reason in the log, so the
// mismatch shows up in the caller's comparison and not as a crash here.
SalesLead lead(const Json& j) {
    QString why;
    auto l = SalesLead::fromJson(j, &why);
    if (!l) qWarning().noquote() << why;
    return l.value_or(SalesLead{});
}

// Exactly one state flag is set when mode is "pending", "closed" or "failed". The engagement count
// comes from the id: lead 1 gets 1, lead 2 gets 2, lead 3 gets 0, and the leads screen test counts
// on the 1.
Json sampleLead(int id, const char* name, const char* mode) {
    Json l{{"id", id}, {"name", name}, {"phone_number", "+256771234567"}, {"business_id", 7},
           {"is_pending", std::string(mode) == "pending"}, {"is_closed", std::string(mode) == "closed"},
           {"is_failed", std::string(mode) == "failed"}, {"potential_money", 1500000}, {"engagements_count", id % 3},
           {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
           {"creator", {{"id", 42}, {"name", "Ann Nakato"}}}, {"created_at", "2026-11-30T08:00:00Z"}};
    return l;
}

// The back end's leads and engagements.
struct Fake {
    // The handlers capture this and read the members when a request arrives, so a test can change
    // leads, status or delay after construction. For the same reason the object must stay where it
    // was built while the back end can call it.
    explicit Fake(testsupport::FakeBackend& b) {
        // Serves one tab of the leads screen: leads whose state equals the request's mode, all on
        // a single page. A request without a mode matches nothing.
        b.on("POST", "leads/list", [this](const RecordedRequest& r) {
            Json data = Json::array();
            for (const Json& l : leads) {
                const std::string mode = r.json.value("mode", "");
                // Both keys are read without a check, so any lead a test adds to the list must
                // carry them as booleans.
                const bool closed = l["is_closed"].get<bool>(), failed = l["is_failed"].get<bool>();
                // Closed wins over failed, and anything else counts as pending, the same ranking
                // that stateOfALead expects of the model.
                const std::string state = closed ? "closed" : failed ? "failed" : "pending";
                if (state == mode) data.push_back(l);
            }
            return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}});
        });
        // The request is ignored: whichever lead is asked about, the same two engagements come
        // back.
        b.on("POST", "lead_engagements/list", [this](const RecordedRequest&) {
            return CannedResponse::json({{"data", engagements}, {"meta", {{"current_page", 1}, {"last_page", 1}}}});
        });
        // The four writing paths share one answer. With status 200 it stands for success; with 422
        // or 500 the same "Done" is the reason the error toast is expected to show.
        for (const char* path : {"leads/create", "leads/update", "leads/delete", "lead_engagements/create"})
            b.on("POST", path, [this](const RecordedRequest&) {
                CannedResponse c = CannedResponse::json({{"message", "Done"}, {"data", {{"id", 99}}}}, status);
                c.delayMs = delay;
                return c;
            });
        // Tests pick these by position: index 0 is a pending lead and index 2 the closed one, so
        // new leads belong at the end.
        leads = {sampleLead(1, "Okello Traders", "pending"), sampleLead(2, "Kampala Hardware", "pending"),
                 sampleLead(3, "Jinja Mills", "closed")};
        // The two engagements differ on purpose: the first has a rating, a follow-up and an
        // author, the second has none of these but is a closing one. The card test needs both
        // kinds.
        engagements = Json::array({{{"id", 5}, {"lead_id", 1}, {"rating", 2}, {"notes", "Asked for a quote"},
                                    {"next_followup_date", "2026-12-20T09:00:00.000"}, {"was_closing_engagement", false},
                                    {"creator", {{"id", 42}, {"name", "Ann Nakato"}}}, {"created_at", "2026-12-10T10:00:00Z"}},
                                   {{"id", 6}, {"lead_id", 1}, {"notes", "Called back"}, {"was_closing_engagement", true}}});
    }
    std::vector<Json> leads;
    Json engagements;
    // Applies to the writing paths only; the list handlers do not look at it.
    int status = 200;
    // Milliseconds before a write is answered. Tests raise it to keep a request in flight while
    // they press again.
    int delay = 0;
};

// A signed-in business with the app window open. The member order matters: fake is built from
// world.backend, so world must come first, and the window is destroyed before the back end it
// talks to.
struct Screen {
    AuthWorld world;
    Fake fake{world.backend};
    MyApp root;
    ToastRecorder toasts;
    // The defaults describe a user who may see leads: a manager in a business with the leads
    // module. Tests about rights pass their own role, permissions and modules.
    explicit Screen(const QString& role = "manager", const QStringList& perms = {},
                    const QStringList& modules = {"sales_and_leads_tracking"}) {
        registerSalesLeadsPages();
        registerReminderPages();
        testsupport::FakeConnectivity::instance().set(true, false);
        // The business and the user are set before any page is pushed, so each screen finds its
        // rights and business id in place when it is built.
        root.holder<EntityManagement>()->editBusinessModel(testsupport::business("shops", true, modules), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
        root.resize(900, 1100);
        root.show();
    }
    QWidget* top() const { return root.pageStack()->top(); }
    // Pushes from the bottom page of the stack and waits until the new page is visible, so callers
    // can click and grab at once. The result of the wait is not checked here; a page that never
    // shows is left to the caller's own checks.
    template <typename T>
    T* push(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    QList<RecordedRequest> sent(const char* path) const { return world.backend.requestsTo(path); }
};

}  // namespace

// Each test that opens a screen builds its own Screen, so leads, requests and toasts do not carry
// over from one test or data row to the next. What is static, such as the dialog answers, is reset
// in init.
class TestSalesLeads : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before every test function and every data row. Without it an answer left unused
    // by one test would reply to the next test's dialog, and the count of asked dialogs would
    // include earlier ones.
    void init() {
        DialogService::clearAnswers();
        DialogService::clearAsked();
    }
    void stateOfALead_data();
    void stateOfALead();
    void readingRules();
    void potentialValueText_data();
    void potentialValueText();
    void bodies();
    void storedPhonesSplitByTheirOwnCode_data();
    void storedPhonesSplitByTheirOwnCode();

    void phoneTable_data();
    void phoneTable();
    void editFormStartsFromTheLead();
    void refusalToldWith200KeepsTheForm();
    void aRefusalToastLeavesSaveLeadFree();
    void detailsStateChangesAndDelete();
    void engagementsShowStars();
    void engagementForm();
    void leadsScreenTabsAndAdd();
    void rightsOfCardsAndScreen_data();
    void rightsOfCardsAndScreen();
};

// The rows fix the ranking of the flags: closed beats failed, failed beats pending, and a lead
// with no flag at all still reads as "Pending".
void TestSalesLeads::stateOfALead_data() {
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<uint>("colour");
    QTest::newRow("closed and failed") << false << true << true << "Closed" << 0xFF4CAF50u;
    QTest::newRow("failed") << true << false << true << "Failed" << 0xFFF44336u;
    QTest::newRow("none set") << false << false << false << "Pending" << 0xFFFF9800u;
    QTest::newRow("pending") << true << false << false << "Pending" << 0xFFFF9800u;
}

void TestSalesLeads::stateOfALead() {
    QFETCH(bool, pending);
    QFETCH(bool, closed);
    QFETCH(bool, failed);
    QFETCH(QString, label);
    QFETCH(uint, colour);
    const SalesLead l = lead({{"id", 1}, {"is_pending", pending}, {"is_closed", closed}, {"is_failed", failed}});
    QCOMPARE(l.getStatusLabel(), label);
    QCOMPARE(l.getStatusColor(), colour);
}

void TestSalesLeads::readingRules() {
    // A flag may come as a boolean, the number 1, or text, with "TRUE" accepted in capitals.
    for (const Json& v : {Json(true), Json(1), Json("1"), Json("TRUE")}) QVERIFY(lead({{"is_pending", v}}).isPending);
    // Other values are not taken as true: 2 is not 1, and "yes" is not a known word.
    for (const Json& v : {Json(2), Json("yes"), Json(nullptr), Json(false)}) QVERIFY(!lead({{"is_pending", v}}).isPending);
    QVERIFY(!lead(Json::object()).isPending);
    QCOMPARE(lead({{"id", "17"}}).id, std::optional<int64_t>(17));
    // Whole numbers in text are accepted as ids, but a floating-point number is not, even when it
    // has no fraction: "17" gives 17 while 17.0 gives no id.
    QCOMPARE(lead({{"id", 17.0}}).id, std::nullopt);
    QCOMPARE(lead({{"engagements_count", "3"}}).engagementsCount, std::optional<int64_t>(3));
    // A text key holding a number makes the row unreadable, not a wrong lead.
    QVERIFY(!SalesLead::fromJson({{"id", 1}, {"name", 12}}));
    // A nested record of the wrong kind also fails the whole row. The reminders of an engagement
    // are more lenient: further down, text in their place just gives an empty list.
    QVERIFY(!SalesLead::fromJson({{"id", 1}, {"creator", "Ann"}}));
    // A zoned stamp is an instant, shown in local time.
    const SalesLead z = lead({{"created_at", "2026-12-16T21:30:00Z"}});
    // Comparing milliseconds since the epoch makes the check hold in whatever time zone the
    // machine runs; the next line checks separately that the value is expressed in local time.
    QCOMPARE(z.createdAt->toMSecsSinceEpoch(), QDateTime(QDate(2026, 12, 16), QTime(21, 30), Qt::UTC).toMSecsSinceEpoch());
    QCOMPARE(z.createdAt->timeSpec(), Qt::LocalTime);

    QString why;
    auto e = LeadEngagement::fromJson({{"id", 5}, {"rating", "4"}, {"reminders", "none"}}, &why);
    QVERIFY2(e, qPrintable(why));
    QVERIFY(e->reminders.isEmpty());
    QCOMPARE(e->rating, std::optional<int64_t>(4));
    // The extra braces make a list holding one reminder object. Its engagement sits under the
    // camel-case key "leadEngagement", unlike the snake-case keys elsewhere in these rows.
    e = LeadEngagement::fromJson({{"id", 5}, {"reminders", {{{"id", 8}, {"lead", {{"id", 1}}}, {"leadEngagement", {{"id", 5}}}}}}});
    QVERIFY(e);
    QCOMPARE(e->reminders.size(), 1);
    QCOMPARE(e->reminders[0].leadEngagement->id, std::optional<int64_t>(5));
}

// The amount is cut toward zero, not rounded: 2500.75 gives 2,500 and -1500.9 gives -1,500, where
// rounding would give 2,501 and -1,501. The prefix is the symbol, else the code, else nothing, and
// a lead without an amount shows "-" even when it has a currency.
void TestSalesLeads::potentialValueText_data() {
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("text");
    QTest::newRow("text value") << R"({"potential_money":"2500.75","currency":{"id":1,"name":"Shilling","code":"UGX","symbol":"USh"}})"
                                << "USh 2,500";
    QTest::newRow("no value") << R"({"currency":{"id":1,"symbol":"USh"}})" << "-";
    QTest::newRow("no currency") << R"({"potential_money":1234567.99})" << "1,234,567";  // no made-up symbol
    QTest::newRow("currency without symbol") << R"({"potential_money":900,"currency":{"id":2,"code":"KES"}})" << "KES 900";
    QTest::newRow("other symbol") << R"({"potential_money":-1500.9,"currency":{"id":2,"name":"Shilling","code":"KES","symbol":"KSh"}})"
                                  << "KSh -1,500";
}

void TestSalesLeads::potentialValueText() {
    QFETCH(QString, lead);
    QFETCH(QString, text);
    // QFETCH declares a local variable called lead, which hides the helper function of that name,
    // so the helper has to be called by its qualified name.
    QCOMPARE(test_sales_leads::lead(Json::parse(lead.toStdString())).getFormattedPotentialMoney(), text);
}

void TestSalesLeads::bodies() {
    // The bodies are compared as text, so the order of keys counts as well as their values.
    // Optional fields without a value are left out, while the three flags are always written.
    QCOMPARE(SalesLead().toJson().dump(), std::string(R"({"is_pending":false,"is_closed":false,"is_failed":false})"));
    // A state-only update: the ids and the three flags, nothing else.
    QCOMPARE(SalesLead::updateBody(7, 12, SalesLead::stateFields(SalesLead::State::failed)).dump(),
             std::string(R"({"id":12,"business_id":7,"is_pending":false,"is_closed":false,"is_failed":true})"));
    // Fields that stay unset, here the email and the notes, must not appear in the body at all.
    SalesLead::Fields f;
    f.phoneNumber = QString("+256771234567");
    f.potentialMoney = 2500.5;
    f.currencyId = 1;
    QCOMPARE(SalesLead::createBody(7, "Okello", f).dump(),
             std::string(R"({"business_id":7,"name":"Okello","phone_number":"+256771234567","potential_money":2500.5,"currency_id":1})"));
    const QDateTime at(QDate(2025, 3, 5), QTime(9, 0), Qt::LocalTime);
    // Again the business comes before the lead: 7 and 1 become business_id 7 and lead_id 1. The
    // follow-up is written as local wall-clock time with milliseconds and no zone, and a missing
    // note or date drops its key.
    QCOMPARE(LeadEngagement::createBody(7, 1, 3, false, std::nullopt, at).dump(),
             std::string(R"({"lead_id":1,"business_id":7,"rating":3,"was_closing_engagement":false,"next_followup_date":"2025-03-05T09:00:00.000"})"));
    QCOMPARE(LeadEngagement::createBody(7, 1, 5, true, QString("Signed"), std::nullopt).dump(),
             std::string(R"({"lead_id":1,"business_id":7,"rating":5,"notes":"Signed","was_closing_engagement":true})"));
}

// The country is found from the number's own dialling code, not from a default country. An empty
// iso column means that no split is possible, as for a number stored without a plus.
void TestSalesLeads::storedPhonesSplitByTheirOwnCode_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("local");
    QTest::newRow("United Kingdom") << "+447700900123" << "GB" << "7700900123";
    QTest::newRow("Uganda") << "+256771234567" << "UG" << "771234567";
    QTest::newRow("United States") << "+12025550123" << "US" << "2025550123";
    QTest::newRow("Kenya") << "+254712345678" << "KE" << "712345678";
    QTest::newRow("no plus") << "0771234567" << "" << "";
}

void TestSalesLeads::storedPhonesSplitByTheirOwnCode() {
    QFETCH(QString, stored);
    QFETCH(QString, iso);
    QFETCH(QString, local);
    const auto parts = splitLeadPhone(stored);
    // Checks both directions: a number with an expected country must split, and one without must
    // not. Only a split number has parts to compare.
    QCOMPARE(parts.has_value(), !iso.isEmpty());
    if (!parts) return;
    QCOMPARE(parts->isoCode, iso);
    QCOMPARE(parts->localNumber, local);
}

// The sent column has three meanings: a number is the exact value expected in the request, empty
// means refused, and "none" means the lead is saved without a phone key. A leading 0 is dropped
// from ten digits, so 0771234567 becomes +256771234567, while ten digits without it are kept whole
// behind +256. Eight and eleven digits are refused, and blanks count as no phone.
void TestSalesLeads::phoneTable_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");  // empty: refused
    QTest::newRow("ten with 0") << "0771234567" << "+256771234567";
    QTest::newRow("nine") << "771234567" << "+256771234567";
    QTest::newRow("ten without 0") << "7712345678" << "+2567712345678";
    QTest::newRow("eight") << "77123456" << "";
    QTest::newRow("eleven") << "07712345678" << "";
    QTest::newRow("blank") << "   " << "none";
}

void TestSalesLeads::phoneTable() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    Screen s;
    auto form = s.push(new AddEditLeadView(std::nullopt));
    // A new lead has no number to take a country from, so the form starts on +256, the code the
    // table's expected numbers are built with.
    QCOMPARE(form->countryButton()->text(), form->country().flagEmoji + " +256");
    form->nameField()->setText("  Okello Traders ");
    form->phoneField()->setText(typed);
    form->saveButton()->click();
    if (sent.isEmpty()) {
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Please enter a valid phone number"); }));
        // Nothing signals that a request was not sent, so the test waits a little; checking at
        // once could pass before a wrongly sent request arrived.
        QTest::qWait(50);
        QVERIFY(s.sent("leads/create").isEmpty());
        QVERIFY(form->saveButton()->isEnabled());
        return;
    }
    QVERIFY(s.world.backend.waitForRequests(1));
    const auto req = s.sent("leads/create");
    QCOMPARE(req.size(), 1);
    // The name was typed with blanks at both ends and must arrive trimmed.
    QCOMPARE(req[0].json["name"], Json("Okello Traders"));
    if (sent == "none") QVERIFY(!req[0].json.contains("phone_number"));
    else QCOMPARE(req[0].json["phone_number"], Json(sent.toStdString()));
    // On a new lead, untouched fields leave their keys out. That differs from an update, where an
    // emptied email is sent as null to clear the stored one.
    QVERIFY(!req[0].json.contains("email"));
    QVERIFY(!req[0].json.contains("currency_id"));
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Lead created successfully"); }));
}

// "success": false is a refusal whatever the status: its message, the form
// kept, no "created" toast.
void TestSalesLeads::refusalToldWith200KeepsTheForm() {
    Screen s;
    // Takes the place of the answer Fake registered for this path. It carries status 200 and even
    // a record with an id, so only the success flag tells the form that it was refused.
    s.world.backend.on("POST", "leads/create",
                       CannedResponse::json({{"success", false}, {"message", "Leads are closed today"}, {"data", {{"id", 99}}}}));
    auto form = s.push(new AddEditLeadView(std::nullopt));
    form->nameField()->setText("Okello Traders");
    form->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Leads are closed today"); }));
    QVERIFY(!s.toasts.has(ToastKind::Success, "Lead created successfully"));
    QCOMPARE(s.top(), form);
    // The button may come back slightly after the toast, hence the wait in place of a direct
    // check.
    QVERIFY(waitUntil([&] { return form->saveButton()->isEnabled(); }));
}

// The refusal's red toast stands above "Save Lead": the press after the
// number is mended reaches the button, not the toast.
void TestSalesLeads::aRefusalToastLeavesSaveLeadFree() {
    Screen s;
    ToastHost* host = s.root.toastHost();
    // The toast must still be on screen when its place is measured and the button pressed, so it
    // may not expire during the test.
    host->setLifetime(std::chrono::minutes(1));
    // Setting a presenter returns the previous one, here the recorder. The replacement does both
    // jobs: it notes the toast for the checks and shows it in the real host.
    const auto recorder = CommunicationServices::setPresenter([&](ToastKind k, const QString& t) {
        s.toasts.seen.append({k, t});
        host->showToast(k, t);
    });
    // The lambda refers to locals of this test, so the old presenter must be back before they go.
    // The guard is declared after the Screen and therefore runs before the Screen is destroyed,
    // also when a check fails and returns early.
    const auto restore = qScopeGuard([&] { CommunicationServices::setPresenter(recorder); });
    auto form = s.push(new AddEditLeadView(std::nullopt));
    form->nameField()->setText("Okello Traders");
    form->phoneField()->setText("0771234");
    form->saveButton()->click();
    QVERIFY(waitUntil([&] { return !host->toasts().isEmpty(); }));
    QCOMPARE(host->toasts().first()->text(), QString("Please enter a valid phone number"));
    // Lets pending layout and show events run, so that the toast has its final place and size when
    // they are read.
    QCoreApplication::processEvents();
    Toast* toast = host->toasts().first();
    // Both rectangles are mapped to the main window, since widgets in different parents cannot be
    // compared in their own coordinates.
    const QRect shown(toast->mapTo(&s.root, QPoint()), toast->size());
    const QRect save(form->saveButton()->mapTo(&s.root, QPoint()), form->saveButton()->size());
    QVERIFY(!shown.intersects(save));
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("sales_leads_form_refused_phone")));
    // Asks the window which widget lies under the middle of the button, as a real press would. The
    // answer may be the button or a child inside it. Clicking the button directly would reach it
    // even under a toast and prove nothing.
    QWidget* hit = s.root.childAt(save.center());
    QVERIFY(hit == form->saveButton() || form->saveButton()->isAncestorOf(hit));
    form->phoneField()->setText("0771234567");
    QTest::mouseClick(hit, Qt::LeftButton);
    QVERIFY(s.world.backend.waitForRequests(1));
    // The earlier press was refused in the form, so the mended one is the only request.
    QCOMPARE(s.sent("leads/create").size(), 1);
}

void TestSalesLeads::editFormStartsFromTheLead() {
    Screen s;
    // A name of blanks is refused before any request.
    {
        auto form = s.push(new AddEditLeadView(std::nullopt));
        form->nameField()->setText("   ");
        form->saveButton()->click();
        QVERIFY(form->findChild<QLabel*>("nameError")->isVisibleTo(form));
        QCOMPARE(form->findChild<QLabel*>("nameError")->text(), QString("Please provide a name"));
        NavigationService::pop(form);
    }
    // Chosen so that a careless save would show: a foreign number, an amount with a fraction the
    // field does not display, and a state flag an edit must leave alone.
    const SalesLead stored = lead({{"id", 12}, {"name", "Thames Imports"}, {"phone_number", "+447700900123"},
                                   {"email", "buy@thames.example"}, {"notes", "Met at the fair"}, {"potential_money", 2500.6},
                                   {"is_pending", true}});
    auto form = s.push(new AddEditLeadView(stored));
    QVERIFY(form->grab().save(testsupport::screenshotPath("sales_leads_form")));
    QCOMPARE(form->country().countryCode, QString("GB"));
    QCOMPARE(form->phoneField()->text(), QString("7700900123"));
    // The field rounds to whole units, so 2500.6 is shown as 2501. The display text of a lead cuts
    // the fraction off instead.
    QCOMPARE(form->valueField()->text(), QString("2501"));
    QCOMPARE(form->emailField()->text(), QString("buy@thames.example"));
    form->emailField()->clear();
    // A double press sends one request.
    s.fake.delay = 200;
    // The second press calls saveLead directly and so gets past a disabled button. The method
    // itself must refuse to run again while the first request, held back by the delay, is still
    // open.
    form->saveButton()->click();
    form->saveLead();
    QVERIFY(s.world.backend.waitForRequests(1));
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Lead updated successfully"); }));
    const auto req = s.sent("leads/update");
    QCOMPARE(req.size(), 1);
    const Json& b = req[0].json;
    QCOMPARE(b["id"], Json(12));
    QCOMPARE(b["business_id"], Json(7));
    QCOMPARE(b["name"], Json("Thames Imports"));
    QCOMPARE(b["phone_number"], Json("+447700900123"));  // sent back as stored
    QVERIFY(b.contains("email") && b["email"].is_null());   // emptied: cleared
    QCOMPARE(b["notes"], Json("Met at the fair"));
    // Because the field was not touched, the stored 2500.6 goes back and not the rounded 2501 on
    // display; otherwise every edit of another field would alter the amount.
    QCOMPARE(b["potential_money"], Json(2500.6));           // left alone: kept
    // An edit does not send the state at all, even though the stored lead is pending. State
    // changes go through the details screen with a body of their own.
    for (const char* flag : {"is_pending", "is_closed", "is_failed", "currency_id"}) QVERIFY(!b.contains(flag));

    // A failed save keeps what was typed and names the back end's reason.
    s.fake.delay = 0;
    s.fake.status = 422;
    auto again = s.push(new AddEditLeadView(stored));
    again->valueField()->setText("3000");
    again->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Done"); }));
    // The last request is read because the successful update from the first form is also on
    // record.
    QCOMPARE(s.sent("leads/update").last().json["potential_money"], Json(3000.0));
    QCOMPARE(again->valueField()->text(), QString("3000"));
    QVERIFY(again->saveButton()->isEnabled());

    // A save that changes nothing sends nothing and closes the form.
    const auto sentBefore = s.sent("leads/update").size();
    // The form closes itself while the wait below still looks at it. QPointer turns null if the
    // page is deleted, where a plain pointer would dangle.
    QPointer<AddEditLeadView> unchanged = s.push(new AddEditLeadView(stored));
    unchanged->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.top() != unchanged; }));
    QCOMPARE(s.sent("leads/update").size(), sentBefore);
}

void TestSalesLeads::detailsStateChangesAndDelete() {
    Screen s;
    const SalesLead pending = lead(s.fake.leads[0]);
    auto view = s.push(new LeadDetailsView(pending));
    // The menu leaves out the state the lead is already in; "-" is the separator before the delete
    // entry.
    QCOMPARE(view->menuEntries(), QStringList({"Mark as Closed", "Mark as Failed", "-", "Delete"}));
    // The entries follow the flags and not the label: a lead with no flag is labelled "Pending"
    // but can still be marked as pending, so all three are offered.
    QCOMPARE(LeadDetailsView(lead({{"id", 1}})).menuEntries(),
             QStringList({"Mark as Closed", "Mark as Failed", "Mark as Pending", "-", "Delete"}));
    QCOMPARE(LeadDetailsView(lead(s.fake.leads[2])).menuEntries(), QStringList({"Mark as Failed", "Mark as Pending", "-", "Delete"}));

    // A cancelled delete sends nothing.
    DialogService::setNextAnswer(false);
    view->deleteLead();
    QTest::qWait(50);
    QCOMPARE(DialogService::asked().size(), 1);
    QCOMPARE(DialogService::asked()[0].text, QString("Are you sure you want to delete this lead? This action cannot be undone."));
    QVERIFY(s.sent("leads/delete").isEmpty());

    // A double press on a state change sends one request.
    s.fake.delay = 250;
    bool closedWithTrue = false;
    auto again = new LeadDetailsView(pending);
    // Pushed by hand because the helper takes no callback. The page must close with the result
    // true, which tells the screen below that the lead has changed.
    NavigationService::push(s.root.pageStack()->at(0), again, [&](const QVariant& r) { closedWithTrue = r.toBool(); });
    waitUntil([&] { return again->isVisible(); });
    // The page must be busy as soon as the call returns, before any answer. The two further calls
    // go past the disabled menu button, so the methods themselves have to turn them away, even for
    // a different state.
    again->markAsFailed();
    QVERIFY(again->isBusy());
    QVERIFY(!again->menuButton()->isEnabled());
    again->markAsFailed();
    again->markAsClosed();
    QVERIFY(waitUntil([&] { return closedWithTrue; }));
    const auto req = s.sent("leads/update");
    QCOMPARE(req.size(), 1);
    // The body proves that the first call won: the lead is failed, not closed, and only the ids
    // and flags are sent.
    QCOMPARE(req[0].json.dump(), std::string(R"({"id":1,"business_id":7,"is_pending":false,"is_closed":false,"is_failed":true})"));
    QVERIFY(s.toasts.has(ToastKind::Success, "Status updated successfully"));

    // A refused change keeps the screen, with the back end's words.
    s.fake.delay = 0;
    s.fake.status = 500;
    auto third = s.push(new LeadDetailsView(pending));
    DialogService::setNextAnswer(true);
    third->deleteLead();
    QVERIFY(waitUntil([&] { return s.sent("leads/delete").size() == 1; }));
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Done"); }));
    QCOMPARE(s.top(), third);
    QVERIFY(!third->isBusy());
}

void TestSalesLeads::engagementsShowStars() {
    Screen s;
    auto view = s.push(new LeadDetailsView(lead(s.fake.leads[0])));
    view->tabBar()->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return view->engagementsList()->showing() == PaginateLaravel::Showing::items; }));
    const auto req = s.sent("lead_engagements/list");
    // List requests carry ids and page sizes as text, "1" and not 1, whereas the create and update
    // bodies carry numbers. The back end's two kinds of request must not be unified by accident.
    QCOMPARE(req[0].json["lead_id"], Json("1"));
    QCOMPARE(req[0].json["business_id"], Json("7"));
    QCOMPARE(req[0].json["per_page"], Json("10"));
    // The cards may be built a little after the list reports its items, so their number is waited
    // for separately.
    QVERIFY(waitUntil([&] { return view->findChildren<QWidget*>("engagementCard").size() == 2; }));
    auto cards = view->findChildren<QWidget*>("engagementCard");
    QWidget* rated = nullptr;
    QWidget* unrated = nullptr;
    // The cards are told apart by their notes, so the test does not depend on the order in which
    // they are found.
    for (QWidget* c : cards)
        (c->findChild<QLabel*>("engagementNotes")->text() == "Asked for a quote" ? rated : unrated) = c;
    // A rating of 2 gives two filled and three outlined stars, five in all. A missing rating shows
    // no stars, which keeps it distinct from a very low one.
    QCOMPARE(rated->findChildren<QLabel*>("starFilled").size(), 2);
    QCOMPARE(rated->findChildren<QLabel*>("starOutlined").size(), 3);
    QCOMPARE(rated->findChild<QLabel*>("followUp")->text(), QString("Follow up on: Dec 20, 2026"));
    QCOMPARE(rated->findChild<QLabel*>("engagementAuthor")->text(), QString("By Ann Nakato"));
    QCOMPARE(unrated->findChildren<QLabel*>("starFilled").size() + unrated->findChildren<QLabel*>("starOutlined").size(), 0);
    QVERIFY(unrated->findChild<QLabel*>("closingChip"));
    QVERIFY(view->grab().save(testsupport::screenshotPath("sales_leads_details_engagements")));
    view->tabBar()->setCurrentIndex(0);
    QTest::qWait(20);
    QVERIFY(view->grab().save(testsupport::screenshotPath("sales_leads_details")));
    QStringList labels;
    for (QWidget* row : view->detailsTab()->findChildren<QWidget*>("detailRow")) labels << row->property("label").toString();
    // Rows exist only for details the lead has, in this order. The sample has no email and no
    // notes, so neither gets an empty row.
    QCOMPARE(labels, QStringList({"Phone Number", "Created By", "Created At"}));
    // Without any of them: the heading over an empty card.
    LeadDetailsView bare(lead({{"id", 4}}));
    QVERIFY(bare.detailsTab()->findChildren<QWidget*>("detailRow").isEmpty());
}

void TestSalesLeads::engagementForm() {
    Screen s;
    const SalesLead l = lead(s.fake.leads[0]);
    auto form = s.push(new AddEngagementView(l));
    QCOMPARE(form->rating(), 3);
    QCOMPARE(form->findChild<QLabel*>("ratingWord")->text(), QString("Average"));
    // A time means nothing without a day, so its box stays hidden until a date is chosen.
    QVERIFY(!form->timeBox()->isVisibleTo(form));
    // Notes of blanks are refused.
    form->notesField()->setPlainText("   ");
    form->saveButton()->click();
    QVERIFY(form->notesError()->isVisibleTo(form));
    QTest::qWait(30);
    QVERIFY(s.sent("lead_engagements/create").isEmpty());
    // Untouched stars send 3; no date sends no key.
    form->notesField()->setPlainText(" Wants 20 bags of cement ");
    form->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.sent("lead_engagements/create").size() == 1; }));
    Json b = s.sent("lead_engagements/create")[0].json;
    QCOMPARE(b["rating"], Json(3));
    QCOMPARE(b["notes"], Json("Wants 20 bags of cement"));
    QCOMPARE(b["was_closing_engagement"], Json(false));
    QVERIFY(!b.contains("next_followup_date"));
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Engagement added successfully"); }));

    // A date without a time is 09:00 local; a time chosen later counts.
    auto second = s.push(new AddEngagementView(l));
    second->setRating(5);
    QCOMPARE(second->findChild<QLabel*>("ratingWord")->text(), QString("Excellent"));
    // Counted from today so that the day stays inside the accepted range whenever the test runs.
    const QDate day = QDate::currentDate().addDays(10);
    DialogService::setNextAnswer(day);
    second->selectFollowupDate();
    QVERIFY(waitUntil([&] { return second->followupDate().has_value(); }));
    // Day, month and year without leading zeros: 5 March 2025 would read 5/3/2025. The request
    // uses the padded ISO form instead.
    QCOMPARE(second->dateBox()->text(), QString("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year()));
    QVERIFY(second->timeBox()->isVisibleTo(second));
    QCOMPARE(*second->followup(), QDateTime(day, QTime(9, 0), Qt::LocalTime));
    DialogService::setNextAnswer(QTime(14, 30));
    second->selectFollowupTime();
    QVERIFY(waitUntil([&] { return second->followupTime().has_value(); }));
    QCOMPARE(second->followup()->time(), QTime(14, 30));
    // Dropping the time keeps the date and falls back to 09:00; it does not remove the follow-up.
    second->clearTime();
    QCOMPARE(second->followup()->time(), QTime(9, 0));
    // A time is chosen again so that clearing the date below has one to take with it.
    DialogService::setNextAnswer(QTime(14, 30));
    second->selectFollowupTime();
    QVERIFY(waitUntil([&] { return second->followupTime().has_value(); }));
    // Clearing the date takes the time with it.
    second->clearDate();
    QVERIFY(!second->followupTime() && !second->followup());
    // A day outside today..+365 is not taken.
    DialogService::setNextAnswer(QDate::currentDate().addDays(-1));
    second->selectFollowupDate();
    // A rejected day gives no signal to wait for, so the dialog's answer gets a moment to arrive
    // before the check.
    QTest::qWait(30);
    QVERIFY(!second->followupDate());
    DialogService::setNextAnswer(day);
    second->selectFollowupDate();
    QVERIFY(waitUntil([&] { return second->followupDate().has_value(); }));
    second->closingBox()->setChecked(true);
    second->notesField()->setPlainText("Deal signed");
    QVERIFY(second->grab().save(testsupport::screenshotPath("sales_leads_engagement_form")));
    second->saveButton()->click();
    // The first form's request is counted too, so the second form's is number two, at index 1.
    QVERIFY(waitUntil([&] { return s.sent("lead_engagements/create").size() == 2; }));
    b = s.sent("lead_engagements/create")[1].json;
    QCOMPARE(b["rating"], Json(5));
    QCOMPARE(b["was_closing_engagement"], Json(true));
    // The time is 09:00 and not the 14:30 chosen earlier: choosing a new date must not bring back
    // a time that was cleared with the old one.
    QCOMPARE(b["next_followup_date"], Json(day.toString("yyyy-MM-dd").toStdString() + "T09:00:00.000"));
}

void TestSalesLeads::leadsScreenTabsAndAdd() {
    Screen s;
    // Added before the screen opens so that the first load includes it. It has an empty name and
    // no engagement count, and spells out all flags because the fake back end reads them to sort
    // leads into tabs.
    s.fake.leads.push_back({{"id", 9}, {"name", ""}, {"business_id", 7}, {"is_pending", true}, {"is_closed", false}, {"is_failed", false}});
    auto view = s.push(new SalesLeadsView);
    QVERIFY(view->isAllowed());
    QCOMPARE(view->tabBar()->count(), 3);
    QCOMPARE(view->tabBar()->tabText(0), QString("Pending"));
    QVERIFY(waitUntil([&] { return view->page("pending")->list()->showing() == PaginateLaravel::Showing::items; }));
    // Leads 1, 2 and 9 are pending; the closed lead 3 must not appear here.
    QVERIFY(waitUntil([&] { return view->page("pending")->findChildren<SingleLeadCard*>().size() == 3; }));
    for (auto* card : view->page("pending")->findChildren<SingleLeadCard*>()) {
        if (card->lead().id == 9) {
            // With no name there is no first letter, so the avatar shows a question mark; a
            // missing count hides its label and does not show 0.
            QCOMPARE(card->findChild<QLabel*>("leadAvatar")->property("initial").toString(), QString("?"));
            QVERIFY(!card->findChild<QLabel*>("engagementCount"));
        }
        if (card->lead().id == 1) QCOMPARE(card->findChild<QLabel*>("engagementCount")->text(), QString("1"));
    }
    const auto first = s.sent("leads/list");
    QCOMPARE(first[0].json["mode"], Json("pending"));
    QCOMPARE(first[0].json["business_id"], Json("7"));
    QCOMPARE(first[0].json["per_page"], Json("15"));
    QVERIFY(view->grab().save(testsupport::screenshotPath("sales_leads_list")));

    view->showTab("closed");
    QVERIFY(waitUntil([&] { return s.sent("leads/list").size() == 3 || view->page("closed")->list()->showing() == PaginateLaravel::Showing::items; }));
    QVERIFY(waitUntil([&] { return view->page("closed")->list()->showing() == PaginateLaravel::Showing::items; }));
    // Forgets the loads made so far, so that the count below covers only what adding a lead
    // causes.
    s.world.backend.clearRequests();
    // A lead added while "Closed" is on show reloads only that tab.
    view->addLead();
    QVERIFY(waitUntil([&] { return qobject_cast<AddEditLeadView*>(s.top()) != nullptr; }));
    auto form = qobject_cast<AddEditLeadView*>(s.top());
    form->nameField()->setText("Gulu Farmers");
    form->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.top() == view; }));
    QVERIFY(waitUntil([&] { return !s.sent("leads/list").isEmpty(); }));
    // Gives a reload of another tab time to arrive; without the pause the count of one could be
    // taken too early.
    QTest::qWait(100);
    const auto reloads = s.sent("leads/list");
    QCOMPARE(reloads.size(), 1);
    QCOMPARE(reloads[0].json["mode"], Json("closed"));

    // "New Engagement" on a card opens the form for that lead.
    view->showTab("pending");
    auto card = view->page("pending")->findChildren<SingleLeadCard*>().first();
    card->newEngagementButton()->click();
    QVERIFY(waitUntil([&] { return qobject_cast<AddEngagementView*>(s.top()) != nullptr; }));
}

// Access needs the module, whatever the role. With it, managers and directors get in, in any
// spelling of case shown here, and others need the leads permission. An operator signed in at the
// till replaces the user's rights with their own, so a cashier on a manager's desk is kept out.
void TestSalesLeads::rightsOfCardsAndScreen_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("perms");
    QTest::addColumn<bool>("module");
    QTest::addColumn<bool>("cashierOperator");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("no module") << "manager" << QStringList() << false << false << false;
    QTest::newRow("manager") << "manager" << QStringList() << true << false << true;
    QTest::newRow("MANAGER in capitals") << "MANAGER" << QStringList() << true << false << true;
    QTest::newRow("director") << "director" << QStringList() << true << false << true;
    QTest::newRow("sales rep with the right") << "sales" << QStringList{"can_manage_sales_leads"} << true << false << true;
    QTest::newRow("cashier without it") << "cashier" << QStringList{"can_make_sale"} << true << false << false;
    QTest::newRow("cashier operator on a manager's desk") << "manager" << QStringList() << true << true << false;
}

void TestSalesLeads::rightsOfCardsAndScreen() {
    QFETCH(QString, role);
    QFETCH(QStringList, perms);
    QFETCH(bool, module);
    QFETCH(bool, cashierOperator);
    QFETCH(bool, allowed);
    Screen s(role, perms, module ? QStringList{"sales_and_leads_tracking"} : QStringList{});
    auto* session = s.root.holder<PosSessionProvider>();
    if (cashierOperator) {
        PosOperator op;
        op.operatorName = "Till";
        op.serverId = 44;
        op.roleSlug = "cashier";
        op.permissions = {"can_make_sale"};
        session->loginWithOperator(op);
    }
    // A failed check returns from the test early, so signing out is left to a guard. It is
    // declared after the Screen and runs first, while the session object still exists.
    const auto guard = qScopeGuard([session] { session->logout(); });
    // The registry's card: nothing at all without the right.
    QWidget* card = PageFactory::createOptional("SalesLeadsDashboardWidget");
    QCOMPARE(card != nullptr, allowed);
    // The card was created without a parent to own it, so the test frees it; deleting null is
    // allowed and does nothing.
    delete card;
    SalesLeadsDashboardWidget widget;
    QCOMPARE(widget.isShown(), allowed);
    auto view = s.push(new SalesLeadsView);
    QCOMPARE(view->isAllowed(), allowed);
    // The screen can still be opened without the right, but then it holds a "noAccess" widget and
    // must not ask the back end for leads.
    QCOMPARE(view->findChild<QWidget*>("noAccess") != nullptr, !allowed);
    if (allowed) {
        QVERIFY(waitUntil([&] { return !s.sent("leads/list").isEmpty(); }));
    } else {
        QTest::qWait(50);
        QVERIFY(s.sent("leads/list").isEmpty());
    }
    // The comparison is exact, so of the allowed rows only the one with the lower-case role gets
    // here; one picture and one trip through the button are enough.
    if (allowed && role == "manager") {
        auto shown = s.push(new SalesLeadsDashboardWidget);
        QVERIFY(shown->grab().save(testsupport::screenshotPath("sales_leads_card")));
        shown->findChild<QPushButton*>("viewAllButton")->click();
        QVERIFY(waitUntil([&] { return qobject_cast<SalesLeadsView*>(s.top()) != nullptr; }));
    }
}

TAVU_TEST_MAIN(TestSalesLeads)
}  // namespace test_sales_leads

#include "test_sales_leads.moc"

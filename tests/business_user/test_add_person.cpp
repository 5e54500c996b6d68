// The add-person wizard against the fake back end, storage and cloud store:
// the step list, the QR road with its identity codes, the contact look-ups,
// the duplicate sheet, the creation body, uploads and the member hand-over,
// referees, the store-link code and the share links, and screenshots.

#include "business_user/members_world.h"

#include "business_user/services/add_user_wizard.h"
#include "business_user/referee_record.h"
#include "business_user/ui/add_member_payment_flow.h"
#include "business_user/ui/add_new_business_user_view.h"
#include "business_user/ui/add_user_steps.h"
#include "business_user/ui/existing_users_sheet.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "qr/barcode_decoder.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/support/platform_channels.h"
#include "support/fake_channels.h"
#include "support/fake_cloud_options.h"
#include "support/fake_storage.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QUrlQuery>

namespace test_add_person {

using Json = nlohmann::ordered_json;
using app::AddUserStep;
using app::AddUserWizard;
using testsupport::RecordedRequest;
using testsupport::CannedResponse;
using testsupport::MembersWorld;

const QString kCreate = QStringLiteral("business_users/create");
const QString kSearch = QStringLiteral("users/search_by_contact");
const QString kLookup = QStringLiteral("users/quick_identity_lookup");

app::BusinessUserPermission perm(int id, const char* slug) {
    app::BusinessUserPermission p;
    p.id = id;
    p.slug = QString::fromLatin1(slug);
    p.name = QString::fromLatin1(slug);
    return p;
}

// The name is the slug in capitals: roleWith(4, "sales") is named SALES. A non-empty permission
// list is what adds the permissions page to the wizard.
app::UserRole roleWith(int id, const char* slug, QList<app::BusinessUserPermission> perms = {}) {
    return app::UserRole(id, QString::fromLatin1(slug).toUpper(), QString::fromLatin1(slug), true, perms);
}

// A world with a signed-in cloud store and file storage.
struct World : MembersWorld {
    // Declared before storage, which takes its address, and before the harness, so that the
    // harness is destroyed while both servers still exist.
    testsupport::FakeCloud cloud;
    testsupport::FakeStorage storage{&cloud};
    std::unique_ptr<testsupport::CloudHarness> harness;
    QList<QString> scans;  // answers of the code-entry dialog, in order
    QList<std::optional<int64_t>> sheetAnswers;
    int sheetShown = 0;

    World() {
        cloud.start();
        storage.start();
        cloud.addCustomToken("good-token", "uid-7");
        harness = std::make_unique<testsupport::CloudHarness>();
        harness->initialize(testsupport::fakeOptions(cloud, storage, 50));
        harness->signIn("good-token");
        open(shop(), person({{"id", 1}, {"user_id", 1}, {"name", "Boss"}, {"role", {{"id", 1}, {"slug", "manager"}}}}));
        // Both delays are static settings, so they outlast this world. Zero keeps the tests from
        // waiting on the pause after a gender choice and on the page slide.
        AddUserWizard::setGenderAdvanceDelayMs(0);
        app::AddNewBusinessUserView::setMoveDurationMs(0);
    }
    // The collaborators the wizard gets from outside. The scanner answers synchronously from
    // scans. With withSheet false the sheet hook stays empty, and the wizard then opens the real
    // ExistingUsersSheet, which duplicateSheet() looks for in the widget tree.
    AddUserWizard::Hooks hooks(bool withSheet = true) {
        AddUserWizard::Hooks h;
        h.openScanner = [this](const QString&, auto done) {
            done(scans.isEmpty() ? std::nullopt : std::optional<QString>(scans.takeFirst()));
        };
        if (withSheet)
            h.showExistingUsers = [this](const QList<app::UserModel>&, auto done) {
                ++sheetShown;
                done(sheetAnswers.isEmpty() ? std::nullopt : sheetAnswers.takeFirst());
            };
        h.documents = harness->documents();
        h.storage = harness->storage();
        return h;
    }
    app::AddNewBusinessUserView* view(AddUserWizard::Inputs in = {}, bool withSheet = true) {
        return push(new app::AddNewBusinessUserView(in, hooks(withSheet)));
    }
    QString image(const QString& name) {
        const QString path = env.root() + "/" + name;
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(path, "PNG");
        return path;
    }
    // The text a person's identity code holds. Here the user id is a number, while the look-up
    // request sends it as the string "42".
    static Json code(int user, const std::string& id) { return {{"type", "user"}, {"id", user}, {"qrcode_id", id}}; }
    void storeCode(const std::string& id, bool visible, int user) {
        // The document is written in the store's typed form, where an integer travels as a string:
        // user 42 becomes {"integerValue": "42"}.
        cloud.putDocument(QStringLiteral("quick_identity_qr_codes/") + QString::fromStdString(id),
                          {{"visible", {{"booleanValue", visible}}}, {"user_id", {{"integerValue", std::to_string(user)}}}});
    }
};

// A manual road filled up to the summary with a typed name and gender.
void manualUpTo(AddUserWizard* w) {
    // The answer comes first because it sets up the manual step list; the fields are then written
    // straight to the wizard, past the pages. Phone and e-mail stay empty, so a submission from
    // here makes no duplicate search unless a test adds one of them.
    w->answerHasApp(false);
    w->name = "Ann Kato";
    w->gender = "female";
}

// Tests that drive the wizard build their own World, so requests, toasts and uploads do not carry
// over. Expected events are awaited with waitUntil(), while a fixed qWait() before a count gives
// an unwanted extra request time to turn up.
class TestAddPerson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The counter is the one-based page over the number of active steps. Answering yes or no
    // already moves one page on, hence 2/6 and 2/9, while a known person starts at 1/5 or 1/4 on a
    // shorter road.
    void stepCounter_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("steps");
        QTest::newRow("nothing yet") << "start" << "1/1" << 1;
        QTest::newRow("has the app") << "yes" << "2/6" << 6;
        QTest::newRow("enters details") << "no" << "2/9" << 9;
        QTest::newRow("role with permissions") << "yes+perm" << "2/7" << 7;
        QTest::newRow("known person without gender") << "known" << "1/5" << 5;
        QTest::newRow("known person with gender") << "known+gender" << "1/4" << 4;
    }
    void stepCounter() {
        QFETCH(QString, situation);
        QFETCH(QString, counter);
        QFETCH(int, steps);
        World w;
        AddUserWizard::Inputs in;
        // The situation text steers the setup by prefix and suffix: "known+gender" sets the id,
        // the name and the gender, "known" leaves the gender out, and "yes+perm" answers yes and
        // then sets a role with one permission.
        if (situation.startsWith("known")) {
            in.userId = 55;
            in.name = "Ann";
            if (situation.endsWith("gender")) in.gender = "female";
        }
        auto v = w.view(in);
        auto* wz = v->wizard();
        if (situation.startsWith("yes")) wz->answerHasApp(true);
        if (situation == "no") wz->answerHasApp(false);
        if (situation == "yes+perm") wz->setRole(roleWith(4, "sales", {perm(1, "can_make_sale")}));
        QCOMPARE(v->counterText(), counter);
        QCOMPARE(int(wz->activeSteps().size()), steps);
        QCOMPARE(v->pages()->count(), steps);
        if (situation == "yes+perm") QCOMPARE(wz->activeSteps().indexOf(AddUserStep::permissions), 3);
        if (situation == "known") {
            // The gender page follows the role page and makes the person submittable.
            QCOMPARE(wz->activeSteps()[1], AddUserStep::gender);
            wz->goToNextStep();
            wz->selectGender("male");
            // The move after a choice is timed, so it is awaited. Images at index 2 shows that the
            // gender page keeps its place at index 1 once answered; dropping it would shift the
            // later pages under the user.
            QVERIFY(testsupport::waitUntil([&] { return wz->currentStep() == 2; }));
            QCOMPARE(wz->activeSteps()[2], AddUserStep::images);
            w.backend.on("POST", kCreate, CannedResponse::json({{"message", "ok"}}, 201));
            wz->submit();
            QVERIFY(w.backend.waitForRequests(1));
            QCOMPARE(w.backend.requestsTo(kCreate).size(), 1);
            QCOMPARE(w.backend.requestsTo(kCreate)[0].json["user_id"], Json(55));
            QCOMPARE(w.backend.requestsTo(kCreate)[0].json["gender"], Json("male"));
        }
    }

    // Found, confirmed, not this person: the steps and the fields follow.
    void foundPersonRoads() {
        World w;
        auto v = w.view();
        auto* wz = v->wizard();
        manualUpTo(wz);
        // With no gender here and none in the account's JSON, the check further down shows that
        // confirming settles on "male".
        wz->gender.reset();
        wz->phone = "0712345678";
        // The account's name and phone differ from the typed ones, so the checks can tell which
        // side wins: the name stays Ann Kato, while +254711222333 replaces 0712345678 and is split
        // into country code 254 and local number 711222333.
        auto ann = *app::UserModel::fromJson(Json{{"id", 9}, {"name", "Ann K"}, {"email", "ann@x.io"},
                                                 {"phone_number", "+254711222333"}});
        wz->goToNextStep();
        wz->goToNextStep();
        wz->handleUserFound(ann);
        QCOMPARE(wz->activeSteps()[wz->currentStep()], AddUserStep::userConfirmation);
        wz->handleUserConfirmed();
        QCOMPARE(wz->activeSteps()[wz->currentStep()], AddUserStep::roleSelection);
        QCOMPARE(wz->name, QString("Ann Kato"));
        QCOMPARE(wz->country.phoneCode, QString("254"));
        QCOMPARE(wz->phone, QString("711222333"));
        QCOMPARE(*wz->gender, QString("male"));
        QCOMPARE(*wz->userId(), int64_t(9));
        // Rejecting the account drops its id and both contacts and returns to the phone page. A
        // leftover number would send the next look-up after the same account.
        wz->handleNotThisPerson();
        QCOMPARE(wz->activeSteps()[wz->currentStep()], AddUserStep::phone);
        QVERIFY(wz->phone.isEmpty() && wz->email.isEmpty());
        QVERIFY(!wz->userId());
        QVERIFY(wz->activeSteps().contains(AddUserStep::email));
    }

    void quickIdentity_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("storedUser");
        QTest::addColumn<bool>("looksUp");
        // The scanned code names user 42 in each row. The look-up goes out only when the stored
        // document exists, is visible and belongs to that same user; the other three rows break
        // one condition each.
        QTest::newRow("valid") << true << true << 42 << true;
        QTest::newRow("missing") << false << true << 42 << false;
        QTest::newRow("hidden") << true << false << 42 << false;
        QTest::newRow("other user") << true << true << 43 << false;
    }
    void quickIdentity() {
        QFETCH(bool, stored);
        QFETCH(bool, visible);
        QFETCH(int, storedUser);
        QFETCH(bool, looksUp);
        World w;
        if (stored) w.storeCode("abc_1", visible, storedUser);
        w.backend.on("POST", kLookup, CannedResponse::json({{"is_employee", true}, {"user", {{"id", 42}, {"name", "Ann"}}}}));
        auto v = w.view();
        auto* wz = v->wizard();
        wz->answerHasApp(true);
        wz->name = "kept";
        w.scans << QString::fromStdString(World::code(42, "abc_1").dump());
        wz->scanQRCode();
        QVERIFY(testsupport::waitUntil([&] { return !wz->isLoading(); }));
        // Loading has ended by now; the pause lets a look-up that should not have been sent reach
        // the back end before the count.
        QTest::qWait(50);
        QCOMPARE(w.backend.requestsTo(kLookup).size(), looksUp ? 1 : 0);
        if (looksUp) {
            QCOMPARE(w.backend.requestsTo(kLookup)[0].json, (Json{{"user_id", "42"}, {"business_id", "7"}}));
            // A used code is gone from the store, so scanning it again would end like the
            // "missing" row.
            QVERIFY(!w.cloud.documentFields("quick_identity_qr_codes/abc_1"));
            QVERIFY(w.toastTexts(app::ToastKind::Error).contains("This person is already your employee"));
            QCOMPARE(wz->name, QString("kept"));
            QVERIFY(!wz->userId());
        } else {
            QVERIFY(!w.toastTexts(app::ToastKind::Error).isEmpty());
        }
    }

    // A known account fills the form and lands on the role page; a late
    // answer after switching to manual entry changes nothing.
    void qrLookupFillsOrIsIgnored() {
        World w;
        w.storeCode("abc_2", true, 42);
        w.backend.on("POST", kLookup, CannedResponse::json({{"is_employee", false},
                                                            {"user", {{"id", 42}, {"name", "Ann Q"}, {"gender", "female"}}}}));
        auto v = w.view();
        auto* wz = v->wizard();
        wz->answerHasApp(true);
        w.scans << QString::fromStdString(World::code(42, "abc_2").dump());
        wz->scanQRCode();
        QVERIFY(testsupport::waitUntil([&] { return wz->userId().has_value(); }));
        QCOMPARE(wz->name, QString("Ann Q"));
        QCOMPARE(wz->currentStep(), 2);
        QVERIFY(w.toastTexts(app::ToastKind::Success).contains("Successfully found Ann Q"));

        // A second world while the first still stands: the base address, the database and the
        // toast presenter are shared by the process and now point here, so no more requests may be
        // made through w. Being the later local, this world is destroyed first and hands the
        // presenter back to the first one.
        World late;
        late.storeCode("abc_3", true, 42);
        auto slow = CannedResponse::json({{"user", {{"id", 42}, {"name", "Late"}}}});
        // Long enough for enterManually() to run between the arrival of the request and its
        // answer. The 500 ms wait below outlasts the 300 ms delay, so the late answer is due
        // before the checks.
        slow.delayMs = 300;
        late.backend.on("POST", kLookup, slow);
        auto v2 = late.view();
        auto* wz2 = v2->wizard();
        wz2->answerHasApp(true);
        late.scans << QString::fromStdString(World::code(42, "abc_3").dump());
        wz2->scanQRCode();
        QVERIFY(late.backend.waitForRequests(1, 8000));
        wz2->enterManually();
        QTest::qWait(500);
        QVERIFY(!wz2->userId());
        QVERIFY(wz2->name.isEmpty());
        QCOMPARE(wz2->currentStep(), 0);
        QVERIFY(!wz2->isLoading());
    }

    void creationBody() {
        World w;
        w.backend.on("POST", kSearch, CannedResponse::json({{"users", Json::array()}}));
        w.backend.on("POST", kCreate, CannedResponse::json({{"message", "done"}}));
        auto v = w.view();
        auto* wz = v->wizard();
        manualUpTo(wz);
        wz->setRole(roleWith(5, "sales", {perm(1, "a"), perm(2, "b")}));
        // Permissions are sent in the order they were switched on, not by id: 2, then 1, while 3
        // is switched on and off again, which leaves [2, 1].
        wz->togglePermission(perm(2, "b"));
        wz->togglePermission(perm(1, "a"));
        wz->togglePermission(perm(3, "c"));
        wz->togglePermission(perm(3, "c"));
        QVariant closed;
        QObject::connect(wz, &AddUserWizard::closeRequested, [&](const QVariant& r) { closed = r; });
        wz->submit();
        wz->submit();  // a second press while the first runs
        QVERIFY(testsupport::waitUntil([&] { return closed.isValid(); }));
        QTest::qWait(50);
        const auto created = w.backend.requestsTo(kCreate);
        QCOMPARE(created.size(), 1);
        QCOMPARE(w.backend.requestsTo(kSearch).size(), 0);  // neither e-mail nor phone
        const Json& b = created[0].json;
        // No user_id, as no account is attached, and no phone field for an empty phone, whereas an
        // empty e-mail is sent as null. The comparison is ordered, so moving a field in the body
        // breaks it too.
        QCOMPARE(MembersWorld::keys(b), (QStringList{"business_id", "role_id", "email", "name", "gender", "provided_profile_image",
                                                     "provided_image", "permissions", "referees"}));
        QCOMPARE(b["business_id"], Json(7));
        QCOMPARE(b["role_id"], Json("5"));
        QVERIFY(b["email"].is_null() && b["provided_profile_image"].is_null());
        QCOMPARE(b["permissions"], Json::array({2, 1}));
        QVERIFY(w.toastTexts(app::ToastKind::Success).contains("User added successfully"));
    }

    // An account of the check that cannot be read may be this person: the
    // submission stops with why instead of adding them a second time.
    void unreadableExistingUserStopsTheSubmission() {
        World w;
        // The name is an array where text belongs, which makes account 31 unreadable as a person.
        w.backend.on("POST", kSearch, CannedResponse::json({{"users", {{{"id", 31}, {"name", Json::array({1})}}}}}));
        w.backend.on("POST", kCreate, CannedResponse::json({{"message", "done"}}));
        auto v = w.view({}, false);
        auto* wz = v->wizard();
        manualUpTo(wz);
        // Without a contact the wizard skips the duplicate check, and the unreadable answer would
        // never be asked for.
        wz->phone = "0712345678";
        wz->submit();
        QVERIFY(testsupport::waitUntil([&] {
            return w.toastTexts(app::ToastKind::Error).contains(
                "Error checking for existing users: The server's answer could not be read");
        }));
        QVERIFY(!w.root->findChild<app::ExistingUsersSheet*>());
        QVERIFY(w.backend.requestsTo(kCreate).empty());
    }

    void duplicateSheet_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("creations");
        QTest::addColumn<QString>("userId");
        // An empty userId column means that the creation body must have no user_id at all.
        // Cancelling creates nobody, "none of these" creates a new person, and picking account 31
        // creates once with that id.
        QTest::newRow("cancel") << "existingUsersCancel" << 0 << "";
        QTest::newRow("none of these") << "existingUsersNone" << 1 << "";
        QTest::newRow("an account") << "attachUser_31" << 1 << "31";
    }
    void duplicateSheet() {
        QFETCH(QString, button);
        QFETCH(int, creations);
        QFETCH(QString, userId);
        World w;
        w.backend.on("POST", kSearch, CannedResponse::json({{"users", {{{"id", 31}, {"name", "Ann One"}, {"email", "ann@x.io"}},
                                                                      {{"id", 32}, {"name", "Ann Two"}, {"phone_number", "+256712345678"}}}}}));
        w.backend.on("POST", kCreate, CannedResponse::json({{"message", "done"}}));
        auto v = w.view({}, false);
        auto* wz = v->wizard();
        manualUpTo(wz);
        wz->email = "  ann@x.io ";
        wz->phone = "0712345678";
        wz->submit();
        app::ExistingUsersSheet* sheet = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (sheet = w.root->findChild<app::ExistingUsersSheet*>()) != nullptr; }));
        QCOMPARE(w.backend.requestsTo(kSearch)[0].json, (Json{{"email", "ann@x.io"}, {"phone", "+256712345678"}}));
        QCOMPARE(sheet->heightFraction(), 0.7);
        sheet->setHeightFraction(0.2);
        // Heights below one half are raised to it: asking for 0.2 gives 0.5. The starting height
        // is then set again so that the screenshot and the clicks see the usual layout.
        QCOMPARE(sheet->heightFraction(), 0.5);
        sheet->setHeightFraction(0.7);
        if (button == "existingUsersCancel") {
            QTest::qWait(400);  // the sheet has slid in
            w.shoot("add_person_duplicate_sheet");
            // A tap beside the sheet neither closes it nor creates anyone.
            QWidget* overlay = sheet->parentWidget();
            while (overlay && !qobject_cast<app::ModalOverlay*>(overlay)) overlay = overlay->parentWidget();
            QVERIFY(overlay);
            // The click goes to the enclosing overlay, because a tap outside the sheet would land
            // there; the point near its corner lies away from the sheet.
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::qWait(50);
            QVERIFY(w.root->findChild<app::ExistingUsersSheet*>());
            QVERIFY(w.backend.requestsTo(kCreate).empty());
        }
        QWidget* b = sheet->findChild<QWidget*>(button);
        QVERIFY(b);
        if (auto pb = qobject_cast<QPushButton*>(b)) pb->click();
        else QTest::mouseClick(b, Qt::LeftButton);
        if (creations) QVERIFY(testsupport::waitUntil([&] { return int(w.backend.requestsTo(kCreate).size()) >= creations; }));
        else QTest::qWait(150);  // nothing is to come: a moment for a fault to show
        const auto created = w.backend.requestsTo(kCreate);
        QCOMPARE(int(created.size()), creations);
        if (creations) QCOMPARE(created[0].json.contains("user_id"), !userId.isEmpty());
        if (!userId.isEmpty()) QCOMPARE(created[0].json["user_id"], Json(userId.toInt()));
        if (!creations) {
            QVERIFY(!wz->isLoading());
            QCOMPARE(wz->activeSteps().size(), 9);
        }
    }

    // The fake storage refuses the first upload: the toast, the form kept
    // and no creation; the next submission creates once.
    void uploadFailureStopsTheSubmission() {
        World w;
        w.storage.setUploadFailure([](int n, const QString&) { return n == 1; });
        w.backend.on("POST", kCreate, CannedResponse::json({{"message", "done"}}));
        auto v = w.view();
        auto* wz = v->wizard();
        manualUpTo(wz);
        wz->addProfileImages({app::LocalFile{w.image("face.png")}});
        wz->submit();
        QVERIFY(testsupport::waitUntil([&] { return w.toastTexts(app::ToastKind::Error).contains("Error uploading user data. Please try again"); }));
        // A submission pressed while the first still runs would be dropped, so the retry below has
        // to wait for loading to end.
        QVERIFY(testsupport::waitUntil([&] { return !wz->isLoading(); }));
        QTest::qWait(100);
        QCOMPARE(w.backend.requestsTo(kCreate).size(), 0);
        // The picture stays in the form, so the second submission can upload it without the user
        // choosing it again.
        QCOMPARE(wz->profileImages.size(), 1);
        QCOMPARE(wz->name, QString("Ann Kato"));
        wz->submit();
        wz->submit();
        wz->submit();
        QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo(kCreate).size() == 1; }));
        QTest::qWait(150);
        QCOMPARE(w.backend.requestsTo(kCreate).size(), 1);
        const Json b = w.backend.requestsTo(kCreate)[0].json;
        QVERIFY(b["provided_profile_image"].is_string());
        QVERIFY(w.storage.objectNames().first().startsWith("user_data_profile_images/"));
    }

    // The first answer lost: the resend uploads the picture again under a
    // new link and still goes under the same key, so one person is made.
    void resendAfterALostAnswerMakesOnePerson() {
        World w;
        int calls = 0;
        w.backend.on("POST", kCreate, [&](const RecordedRequest&) {
            auto r = CannedResponse::json({{"message", "User added"}, {"data", {{"id", 81}}}}, 201);
            // The increment comes before the comparison, so the connection is dropped on the first
            // run of this handler and on no later one.
            r.dropConnection = ++calls == 1;  // made, but its answer never comes back
            return r;
        });
        auto v = w.view();
        auto* wz = v->wizard();
        manualUpTo(wz);
        wz->addProfileImages({app::LocalFile{w.image("face.png")}});
        wz->submit();
        // Waiting for the request alone is not enough: pressing again before loading ends would
        // count as a second press during the first run and be ignored.
        QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo(kCreate).size() == 1 && !wz->isLoading(); }));
        wz->submit();
        QVERIFY(testsupport::waitUntil([&] { return w.toastTexts(app::ToastKind::Success).contains("User added successfully"); }));
        const auto sent = w.backend.requestsTo(kCreate);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(w.storage.uploadCount(), 2);
        // The bodies differ in the picture link, so a key computed from the body would change too;
        // it has to stay with the form across both submissions.
        QVERIFY(sent[0].json["provided_profile_image"] != sent[1].json["provided_profile_image"]);
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        // Two requests came in but the handler ran once: the fake back end recognises the repeated
        // key and does not make a second record.
        QCOMPARE(calls, 1);
        QCOMPARE(w.backend.recordsMade(kCreate), 1);
    }

    void memberHandOver() {
        World w;
        auto v = w.view();
        auto* wz = v->wizard();
        manualUpTo(wz);
        // The slug "member" changes the road: submitting opens the payment flow, where the other
        // roles in these tests lead to a creation request.
        wz->setRole(roleWith(9, "member"));
        wz->addProfileImages({app::LocalFile{w.image("m.png")}});
        wz->referees.push_back(Json{{"name", "Ref"}, {"phone_number", ""}, {"email", ""}});
        wz->submit();
        QVERIFY(testsupport::waitUntil([&] { return w.root->findChild<app::AddMemberPaymentFlow*>() != nullptr; }));
        // The picture is uploaded before the hand-over, yet the wizard has sent neither a creation
        // nor a duplicate search by then; there is no contact to search for.
        QCOMPARE(w.storage.uploadCount(), 1);
        QCOMPARE(w.backend.requestsTo(kCreate).size(), 0);
        QCOMPARE(w.backend.requestsTo(kSearch).size(), 0);
    }

    void contactLookups_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("users");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("found");
        // Both spellings of the number must reach the back end alike: 0712345678 loses its leading
        // zero, 712345678 is taken as it is, and each gets the prefix +256.
        QTest::newRow("ten digits") << "phone" << "0712345678" << 200 << "[]" << R"({"phone":"+256712345678"})" << "";
        QTest::newRow("nine digits") << "phone" << "712345678" << 200 << "[]" << R"({"phone":"+256712345678"})" << "";
        // Only a 200 is an answer to the look-up.
        QTest::newRow("created") << "phone" << "712345678" << 201 << R"([{"id":1,"name":"A"}])" << R"({"phone":"+256712345678"})" << "";
        QTest::newRow("server error") << "phone" << "712345678" << 500 << R"([{"id":1,"name":"A"}])" << R"({"phone":"+256712345678"})" << "";
        QTest::newRow("two matches") << "phone" << "712345678" << 200 << R"([{"id":1,"name":"First"},{"id":2,"name":"Second"}])"
                                     << R"({"phone":"+256712345678"})" << "First";
        // Outer spaces are cut, but the capitals are sent as typed.
        QTest::newRow("e-mail") << "email" << " Ann.K@Mail.io  " << 200 << "[]" << R"({"email":"Ann.K@Mail.io"})" << "";
    }
    void contactLookups() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QString, users);
        QFETCH(QString, sent);
        QFETCH(QString, found);
        World w;
        w.backend.on("POST", kSearch, CannedResponse::json({{"users", Json::parse(users.toStdString())}}, status));
        auto v = w.view();
        auto* wz = v->wizard();
        wz->answerHasApp(false);
        wz->name = "Ann";
        wz->goToNextStep();
        if (kind == "email") {
            wz->goToNextStep();
        }
        auto* page = qobject_cast<app::StepContactLookup*>(v->currentPage());
        QVERIFY(page);
        // The page blocks until a choice is made, so a contact cannot be skipped by accident;
        // choose(true) below makes that choice before the text is entered.
        QVERIFY(!page->canProceed());
        page->choose(true);
        page->field()->setText(typed);
        const int before = wz->currentStep();
        page->handleNext();
        QVERIFY(w.backend.waitForRequests(1));
        // The 201 and 500 rows both carry a match in their body, so accepting a user from either
        // would show up in foundUser(). They return early, which is why their sent column goes
        // unchecked.
        if (status != 200) {
            // A look-up that failed says so and stays: going on could add the person twice.
            QVERIFY(testsupport::waitUntil([&] { return !w.toasts.isEmpty(); }));
            QCOMPARE(wz->currentStep(), before);
            QVERIFY(!wz->foundUser());
            return;
        }
        QVERIFY(testsupport::waitUntil([&] { return wz->currentStep() != before; }));
        QCOMPARE(w.backend.requestsTo(kSearch)[0].json, Json::parse(sent.toStdString()));
        if (found.isEmpty()) {
            QVERIFY(!wz->foundUser());
        } else {
            QCOMPARE(wz->foundUser()->name, found);
            QCOMPARE(wz->activeSteps()[wz->currentStep()], AddUserStep::userConfirmation);
        }
        // A look-up that finds nobody is a normal outcome and raises no toast.
        QVERIFY(w.toasts.isEmpty());
    }

    void referees_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        // Nine digits are accepted, or ten when the first is a zero; eight and eleven are refused.
        // An empty phone passes too, as a referee needs no number.
        QTest::newRow("eight") << "71234567" << "" << true;
        QTest::newRow("eleven") << "07123456789" << "" << true;
        QTest::newRow("zero and nine") << "0712345678" << "+256712345678" << false;
        QTest::newRow("nine") << "712345678" << "+256712345678" << false;
        QTest::newRow("none") << "" << "" << false;
    }
    void referees() {
        QFETCH(QString, phone);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        const auto made = app::RefereeRecord::make("Rita ", phone, app::CountryList::defaultSelectedCountry(), "");
        if (refused) {
            // make() returns either the error text or the record; std::get throws when the other
            // one is held, so a wrong outcome cannot pass unnoticed.
            QCOMPARE(std::get<QString>(made), QString("Please enter a valid phone number"));
            return;
        }
        const Json& r = std::get<Json>(made);
        QCOMPARE(MembersWorld::keys(r), (QStringList{"name", "phone_number", "email"}));
        QCOMPARE(r["name"], Json("Rita "));
        QCOMPARE(QString::fromStdString(r["phone_number"].get<std::string>()), stored);
        if (!stored.isEmpty()) {
            // The way back: +256712345678 splits into country UG and local number 712345678,
            // without the zero that may have been typed.
            const auto [c, local] = app::RefereeRecord::splitPhone(stored, app::CountryList::defaultSelectedCountry());
            QCOMPARE(c.countryCode, QString("UG"));
            QCOMPARE(local, QString("712345678"));
        }
    }

    // "+256" alone opens whole; removing the first of three renumbers.
    void refereeListAndSplit() {
        // A bare prefix has no local part to split off, so the whole text comes back as the local
        // number, with UG as the country.
        const auto [c, local] = app::RefereeRecord::splitPhone("+256", app::CountryList::defaultSelectedCountry());
        QCOMPARE(local, QString("+256"));
        QCOMPARE(c.countryCode, QString("UG"));
        World w;
        auto v = w.view();
        auto* wz = v->wizard();
        manualUpTo(wz);
        for (const char* n : {"A", "B", "C"}) wz->addReferee(Json{{"name", n}, {"phone_number", ""}, {"email", ""}});
        while (wz->activeSteps()[wz->currentStep()] != AddUserStep::referees) wz->goToNextStep();
        // Removed while the referees page is showing, so the headings read below must come from a
        // redrawn page: B and C become Referee 1 and Referee 2.
        wz->removeReferee(0);
        QCOMPARE(wz->referees[0]["name"], Json("B"));
        QStringList heads;
        for (auto* l : v->currentPage()->findChildren<QLabel*>("refereeHeading")) heads << l->text();
        QCOMPARE(heads, (QStringList{"Referee 1", "Referee 2"}));
    }

    // The store-link code decodes back to the link; the chat link carries
    // the whole text as one value.
    void storeCodeAndShareLinks() {
        World w;
        // The World constructor has already loaded the settings, so these addresses take effect
        // only through the reload below.
        w.env.set("TAVU_CUSTOMER_APP_STORE_URL", "https://play.example/store?id=korvo.customers");
        w.env.set("TAVU_CUSTOMER_APP_DOWNLOAD_URL", "https://korvo.example/get?a=1&b=2");
        w.env.set("TAVU_WHATSAPP_SHARE_URL", "https://chat.example");
        app::AppSettings::reload();
        // The hub has to outlive the use of its app end as the platform messenger, so the
        // messenger is cleared at the end of the test, before the hub goes out of scope.
        embedding::MessengerHub hub;
        app::setPlatformMessenger(hub.appEnd());
        testsupport::FakeChannel links(hub.nativeEnd(), embedding::channels::kLinkLauncher);
        links.on("canLaunch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
        links.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
        auto v = w.view();
        auto* start = qobject_cast<app::StepHasKorvoApp*>(v->currentPage());
        QVERIFY(start);
        start->toggleGetApp();
        QTest::qWait(30);
        auto qr = start->findChild<QLabel*>("storeQrCode");
        QVERIFY(qr && qr->isVisible());
        // The code is read back from the label's drawn pixels, so a picture too small or too
        // blurred to scan would fail here as well as a wrong address.
        const auto codes = app::BarcodeDecoder::decodeImage(qr->grab().toImage(), true);
        QVERIFY(!codes.isEmpty() && codes[0].rawValue);
        QCOMPARE(*codes[0].rawValue, QString("https://play.example/store?id=korvo.customers"));
        w.shoot("add_person_start_open");
        QTest::mouseClick(start->findChild<QWidget*>("whatsappTile"), Qt::LeftButton);
        QVERIFY(testsupport::waitUntil([&] { return links.callCount("launch") == 1; }));
        const QUrl sent(QString::fromStdString(*links.calls().back().arguments.getIf<std::string>()));
        QCOMPARE(sent.host(), QString("chat.example"));
        const QUrlQuery q(sent);
        // One item proves the escaping: an unescaped & in the shared link would end the text at
        // a=1 and make b=2 an item of its own.
        QCOMPARE(q.queryItems().size(), 1);
        QCOMPARE(q.queryItemValue("text", QUrl::FullyDecoded),
                 QString("Download the Korvo app to get started: https://korvo.example/get?a=1&b=2"));
        app::setPlatformMessenger(nullptr);
    }

    // Every page of the manual road as the front desk sees it.
    void screenshotsOfTheManualRoad() {
        World w;
        auto v = w.view();
        auto* wz = v->wizard();
        w.shoot("add_person_01_start");
        wz->answerHasApp(false);
        wz->name = "Ann Kato";
        // The role brings permissions so that the permissions page is among the screenshots.
        wz->setRole(roleWith(5, "Sales", {perm(1, "can_make_sale"), perm(2, "can_view_reports")}));
        wz->togglePermission(perm(1, "can_make_sale"));
        wz->addReferee(Json{{"name", "Rita"}, {"phone_number", "+256712345678"}, {"email", "rita@x.io"}});
        // Copied after the role is set, since setting it changes the list; the copy also fixes the
        // number of rounds.
        const QList<AddUserStep> steps = wz->activeSteps();
        for (int i = 1; i < steps.size(); ++i) {
            wz->goToNextStep();
            if (steps[i] == AddUserStep::gender) {
                wz->gender = "female";
                // The gender is written straight to the field, which signals nothing, so changed()
                // is emitted by hand to have the page redraw.
                emit wz->changed();
            }
            // Numbers are padded to two digits and go on from the start picture: i = 1 gives
            // add_person_02_step, so the files sort in order.
            w.shoot(QStringLiteral("add_person_%1_step").arg(i + 1, 2, 10, QChar('0')));
        }
        QCOMPARE(wz->activeSteps()[wz->currentStep()], AddUserStep::confirmation);
        auto labels = v->currentPage()->findChildren<QLabel*>();
        bool warned = false;
        for (auto* l : labels) warned |= l->text() == "No two people can have the same email or phone number in the system.";
        QVERIFY(warned);
    }
};

// Q_OBJECT sits in a source file here, so the moc output has to be included at its end; without
// that include the class's meta-object would be missing at link time.
TAVU_TEST_MAIN(TestAddPerson)

}  // namespace test_add_person

#include "test_add_person.moc"

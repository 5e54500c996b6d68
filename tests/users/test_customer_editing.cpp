// Correcting a customer as staff do it, against the fake back end: the edit
// form's starting values and checks, the update and its answers, merge
// conflicts answered through the dialog seam, referees, the app download
// link, and the role and permission editor.

#include "business_user/members_world.h"

#include "business_user/ui/shared/single_business_user.h"
#include "business_user/ui/business_user_pages.h"
#include "business_user/ui/shared/business_permission_selector.h"
#include "business_user/ui/user_role_selection_view.h"
#include "country/list/country_list.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_storage.h"
#include "users/rules/customer_edit_rules.h"
#include "users/ui/edit_customer_view.h"
#include "users/ui/edit_user_role_view.h"
#include "users/ui/new_user_details_page.h"
#include "users/ui/non_member_user_view.h"
#include "users/ui/user_pages.h"
#include "users/user_role.h"
#include "widgets/proceed_button.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace test_customer_editing {

using Json = nlohmann::ordered_json;
using app::EditCustomerView;
using app::EditUserRoleView;
using testsupport::CannedResponse;
using testsupport::MembersWorld;
namespace ce = app::customer_edit;

// The 17 in both paths is the id that customer() gives its member. A fixture with another id would
// send its requests past the canned answers and past puts().
const QString kUpdate = QStringLiteral("business-users/17/update-customer");
const QString kLink = QStringLiteral("business-users/17/send-download-link");

// One word serves as the role's name and slug, and each right as a permission's name and slug,
// with ids counted from 1. staff("cashier", {"can_edit_customers"}) thus holds one permission with
// id 1; the manager fixtures carry none and are still let into the pages.
Json staff(const char* role, const QStringList& rights = {}) {
    Json perms = Json::array();
    int n = 1;
    for (const QString& r : rights) perms.push_back({{"id", n++}, {"slug", r.toStdString()}, {"name", r.toStdString()}});
    return {{"id", 41}, {"user_id", 500}, {"name", "Desk Staff"}, {"role", {{"id", 9}, {"name", role}, {"slug", role}}}, {"permissions", perms}};
}

// Starts from a complete member and lays `extra` over it. The two referees differ: the first has a
// "relation", a key beyond the three the referee dialog writes, the second has no "email", and
// later tests depend on both.
Json customer(Json extra = Json::object()) {
    Json j{{"id", 17}, {"user_id", 800}, {"name", "Grace Auma"}, {"phone_number", "+256 772-123 456"},
           {"email", "grace@example.com"}, {"gender", "female"},
           {"referees", Json::array({{{"name", "Okello Daniel"}, {"phone_number", "+256772555111"}, {"email", "daniel@example.com"}, {"relation", "uncle"}},
                                     {{"name", "Achen Ruth"}, {"phone_number", "+256701555222"}}})},
           {"role", {{"id", 7}, {"name", "Customer"}, {"slug", "customer"}}},
           {"user", {{"id", 800}, {"name", "Grace Auma"}, {"phone_number", "+256772123456"}}}};
    // The overlay is shallow: a key given here replaces the whole value. A new "phone_number"
    // leaves the number inside "user" as it was, so tests for which that matters change "user" as
    // well.
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

Json shop() {
    Json j = MembersWorld::shop();
    j["main_business_type"] = {{"id", 2}, {"name", "Shops"}, {"slug", "shops"}};
    return j;
}

// The answer has two levels: `businessUser` holds facts about the member, such as
// "user_has_signed_in", while `extra` adds keys beside it, such as "merge_performed".
Json saved(Json businessUser = Json::object(), Json extra = Json::object()) {
    Json j{{"message", "ok"}, {"business_user", businessUser}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

// The stack shows the form and calls `done` with the form's result once it has been left. Storage
// stays null for tests that upload no picture.
EditCustomerView* openForm(MembersWorld& w, const Json& member = customer(), app::PageStack::Completion done = {},
                           app::CloudStorage* storage = nullptr) {
    return w.push(new EditCustomerView(MembersWorld::person(member), storage), std::move(done));
}

// Bodies in the order of the requests, including those answered with an error, so item 0 is the
// first attempt and the size counts all attempts.
QList<Json> puts(const MembersWorld& w) {
    QList<Json> out;
    for (const auto& r : w.backend.requestsTo(kUpdate)) out << r.json;
    return out;
}

// isVisibleTo ignores whether `root` itself is on screen, so the labels of a form covered by
// another page still count. A null name matches every label.
QStringList labels(QWidget* root, const QString& name) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>(name))
        if (l->isVisibleTo(root)) out << l->text();
    return out;
}

// Returns the first child that is truly on screen. Covered pages, and closed ones awaiting
// deletion, can remain children of the root, where a plain findChild might return them instead.
template <class T>
T* shownChild(QWidget* root, const QString& name = {}) {
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

// Tests that open a form each have a MembersWorld of their own: the first answers are set, then
// the shop is opened as a staff member, then the page is pushed. The dialog service's queue and
// log are static and outlive a test, so cleanup() empties them.
class TestCustomerEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pages open one another by name, so the names must be registered before the first test;
    // reachability() checks that none of the editing pages turns out to be a PlaceholderPage.
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::registerUserPages();
        app::registerBusinessUserPages();
    }
    // Runs after every test and every data row, also a failed one. Answers form a queue shared by
    // the whole process: one left unused would answer the next test's first dialog, and an old
    // entry in asked() would spoil checks on its size or first item.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // ---- the rules without a window
    void callingCodes() {
        // Shared codes open as their main region; the longest code wins.
        QCOMPARE(app::CountryList::byPhoneCode("1")->countryCode, QStringLiteral("US"));
        QCOMPARE(app::CountryList::byPhoneCode("7")->countryCode, QStringLiteral("RU"));
        QCOMPARE(app::CountryList::byPhoneCode("44")->countryCode, QStringLiteral("GB"));
        // The digits split into the code 257 and the local number 791234. A code with nothing
        // after it, like the "1" below, gives no result at all.
        QCOMPARE(app::CountryList::splitPhoneDigits("257791234")->country.countryCode, QStringLiteral("BI"));
        QCOMPARE(app::CountryList::splitPhoneDigits("257791234")->localNumber, QStringLiteral("791234"));
        QVERIFY(!app::CountryList::splitPhoneDigits("1"));
    }

    // Each row goes from a stored number to the form's country and field, then through an optional
    // edit to the number in the request.
    void phoneTable_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");      // "" leaves the field alone
        QTest::addColumn<QString>("sent");       // "null" for null, "refused" for the toast
        // Separators fall away first: 256772123456 splits into the code 256 and the field
        // 772123456, and the code is put back in front on saving.
        QTest::newRow("Uganda with separators") << "+256 772-123 456" << "UG" << "772123456" << "" << "+256772123456";
        QTest::newRow("United States") << "+1 415 555 0134" << "US" << "4155550134" << "" << "+14155550134";
        QTest::newRow("United Kingdom") << "+44 20 7946 0958" << "GB" << "2079460958" << "" << "+442079460958";
        // Six digits pass here though the eight of a later row are refused: a number left
        // untouched is not held to the length of a typed one.
        QTest::newRow("Burundi untouched") << "+257791234" << "BI" << "791234" << "" << "+257791234";
        // A stored number without a code keeps its leading 0 in the field and counts as Ugandan;
        // the 0 gives way to +256 when it is sent.
        QTest::newRow("local number unchanged") << "0772123456" << "UG" << "0772123456" << "" << "+256772123456";
        QTest::newRow("typed with leading 0") << "" << "UG" << "" << "0772123456" << "+256772123456";
        QTest::newRow("typed nine digits") << "" << "UG" << "" << "772123456" << "+256772123456";
        // Ten digits with no leading 0 lose nothing: +256 goes in front of all ten.
        QTest::newRow("ten without 0") << "" << "UG" << "" << "7721234567" << "+2567721234567";
        // A typed plus sign brings its own code, so the country the form opened with, Burundi, has
        // no say.
        QTest::newRow("typed international") << "+257791234" << "BI" << "791234" << "+254 712 345678" << "+254712345678";
        // Together with the rows above, this row and the next fix the accepted length of a typed
        // local number: nine and ten characters pass, eight and eleven do not.
        QTest::newRow("eight characters") << "" << "UG" << "" << "77212345" << "refused";
        QTest::newRow("eleven characters") << "" << "UG" << "" << "07721234567" << "refused";
        // The edit is a single space because an empty string in this column means no edit. Blank
        // text sends null, which clears the number instead of keeping the stored one.
        QTest::newRow("emptied") << "+256772123456" << "UG" << "772123456" << " " << "null";
        QTest::newRow("none") << "" << "UG" << "" << "" << "null";
    }
    void phoneTable() {
        QFETCH(QString, stored);
        QFETCH(QString, country);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Json m = customer({{"phone_number", stored.toStdString()}});
        // The account nested in the member has a number too; without it the row's stored number is
        // the only one the form can start from.
        m["user"].erase("phone_number");
        const auto member = MembersWorld::person(m);
        const ce::FormStart start = ce::startFrom(*member);
        QCOMPARE(start.values.country.countryCode, country);
        QCOMPARE(start.values.phoneField, field);
        ce::FormValues now = start.values;
        // A changed name makes the form differ from its start even in rows that leave the phone
        // alone.
        now.name = "Grace A.";
        if (!typed.isEmpty()) now.phoneField = typed;
        // phoneError takes the starting values too, which lets it tell an untouched number from a
        // typed one. Refused rows end here, before a body is built.
        if (sent == "refused") {
            QCOMPARE(ce::phoneError(start, now).value_or(QString()), QStringLiteral("Please enter a valid phone number"));
            return;
        }
        QVERIFY(!ce::phoneError(start, now));
        const Json body = ce::updateBody(start, now, std::nullopt);
        QCOMPARE(body["phone_number"], sent == "null" ? Json() : Json(sent.toStdString()));
    }

    void nameAndEmailTable() {
        // The limit lies exactly between these two: 255 characters pass, 256 do not.
        QVERIFY(!ce::nameError(QString(255, 'a')));
        QCOMPARE(ce::nameError(QString(256, 'a')).value_or(QString()), QStringLiteral("Name must be 255 characters or less"));
        QCOMPARE(ce::nameError("   ").value_or(QString()), QStringLiteral("Please enter a name"));
        const QList<QPair<QString, bool>> emails{{"a@b.co", true}, {"  a@b.co ", true}, {"a@b", false}, {"a@@b.co", false},
                                                {"a b@c.co", false}, {"a@b.", false}, {"@b.co", false}, {"", true}};
        // emailError returns a message only for a bad address, hence the inequality: has_value()
        // has to be the opposite of `ok`. Surrounding spaces are forgiven, inner ones are not, and
        // an empty address passes because the field is optional.
        for (const auto& [email, ok] : emails)
            QVERIFY2(ce::emailError(email).has_value() != ok, qPrintable(email));
        QCOMPARE(ce::emailError("x@y").value_or(QString()), QStringLiteral("Enter a valid email address"));
        // The back end's stand-in address opens empty and is never sent as typed text.
        MembersWorld w;
        // The settings are read again after the variable changes and before the form's values are
        // worked out; otherwise the address would still count as an ordinary one.
        w.env.set("TAVU_PLACEHOLDER_EMAIL_DOMAIN", "noemail.korvo.example");
        app::AppSettings::reload();
        const auto member = MembersWorld::person(customer({{"email", "u800@noemail.korvo.example"}}));
        const ce::FormStart start = ce::startFrom(*member);
        QVERIFY(start.values.email.isEmpty());
        // Hiding the address must not look like an edit: with its email shown empty, the form
        // still counts as unchanged.
        QVERIFY(ce::unchanged(start, start.values));
        ce::FormValues now = start.values;
        now.name = "Grace A.";
        // Saving some other change leaves the "email" key out altogether, whereas an address typed
        // by hand is trimmed and sent.
        QVERIFY(!ce::updateBody(start, now, std::nullopt).contains("email"));
        now.email = " grace@mail.example ";
        QCOMPARE(ce::updateBody(start, now, std::nullopt)["email"], Json("grace@mail.example"));
        // The placeholder address counts as no email for the member either, and the download
        // link's channels depend on this answer.
        QVERIFY(!ce::memberHasEmail(*member));
    }

    void formatDates() {
        // A stamp without a zone keeps its written day, and text that is no date comes back as it
        // is.
        QCOMPARE(ce::formatDate("2026-12-21T10:00:00"), QStringLiteral("Dec 21, 2026"));
        QCOMPARE(ce::formatDate("2026-03-05"), QStringLiteral("Mar 5, 2026"));
        QCOMPARE(ce::formatDate("soon"), QStringLiteral("soon"));
        // A stamp with a zone is shown on the local day.
        const QDateTime utc(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC);
        // The expected day is computed in the machine's own zone, so the check holds anywhere:
        // 23:30 UTC on 31 December is already 1 January 2027 in a zone three hours ahead.
        QCOMPARE(ce::formatDate("2026-12-31T23:30:00Z"),
                 QLocale(QLocale::English).toString(utc.toLocalTime().date(), QStringLiteral("MMM d, yyyy")));
    }

    // ---- the form against the back end
    void openingAndUntouchedSave() {
        MembersWorld w;
        w.backend.on("PUT", kUpdate, CannedResponse::json(saved()));
        w.open(shop(), MembersWorld::person(staff("cashier", {"can_edit_customers"})));
        // A form left without saving finishes with an invalid QVariant, which is also what a fresh
        // variable would hold; the text "unset" tells "not finished yet" from "finished with
        // nothing".
        QVariant result = QStringLiteral("unset");
        auto form = openForm(w, customer(), [&](const QVariant& r) { result = r; });
        // The cashier gets in through the one right in the fixture; roleRefusedToCashier() shows
        // the form refused to a cashier without it.
        QVERIFY(form->isPermitted());
        QCOMPARE(form->nameField()->text(), QStringLiteral("Grace Auma"));
        QCOMPARE(form->selectedCountry().countryCode, QStringLiteral("UG"));
        QCOMPARE(form->phoneField()->text(), QStringLiteral("772123456"));
        QCOMPARE(form->emailField()->text(), QStringLiteral("grace@example.com"));
        QCOMPARE(form->selectedGender(), QStringLiteral("female"));
        QCOMPARE(form->countryButton()->text(), app::CountryList::flagEmoji("UG") + QStringLiteral(" + 256"));
        // Nothing was edited, so saving just closes the page: an invalid result and no request.
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return result != QVariant(QStringLiteral("unset")); }));
        QVERIFY(!result.isValid());
        QVERIFY(puts(w).isEmpty());

        // A member without any gender keeps the placeholder, no box selected.
        Json none = customer();
        none.erase("gender");
        auto form2 = openForm(w, none);
        QCOMPARE(form2->selectedGender(), QStringLiteral("No gender"));
        // Burundi, untouched, is sent as stored while the name changes; keys in order.
        auto form3 = openForm(w, customer({{"phone_number", "+257791234"}}));
        QCOMPARE(form3->selectedCountry().countryCode, QStringLiteral("BI"));
        QCOMPARE(form3->phoneField()->text(), QStringLiteral("791234"));
        // The outer spaces are there to be trimmed: the body below holds the bare name.
        form3->nameField()->setText("  Grace Auma K  ");
        form3->handleSubmit();
        QVERIFY(w.backend.waitForRequests(1));
        const Json body = puts(w).first();
        // ordered_json keeps the order of insertion, so this checks the order of the keys as well
        // as their presence.
        QCOMPARE(MembersWorld::keys(body), (QStringList{"name", "gender", "referees", "provided_profile_image", "phone_number", "email"}));
        QCOMPARE(body["name"], Json("Grace Auma K"));
        QCOMPARE(body["phone_number"], Json("+257791234"));
        QCOMPARE(body["gender"], Json("female"));
        // There was no picture and none was added; the key is still sent, as null.
        QCOMPARE(body["provided_profile_image"], Json());
        QCOMPARE(body["referees"], customer()["referees"]);  // extra keys kept
    }

    void checksSendNothing() {
        MembersWorld w;
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto form = openForm(w);
        form->nameField()->setText(QString(256, 'a'));
        // Two fields are wrong at once, and both messages must be there after one submit: the
        // checks do not stop at the first failure.
        form->emailField()->setText("grace@example");
        form->handleSubmit();
        QCOMPARE(form->nameError(), QStringLiteral("Name must be 255 characters or less"));
        QCOMPARE(form->emailError(), QStringLiteral("Enter a valid email address"));
        form->nameField()->setText(QString(255, 'a'));
        form->emailField()->clear();
        // Eight characters, one short of the minimum. This refusal comes as a toast, unlike the
        // name and email messages, which the form keeps; the old name message has to be gone after
        // the second submit.
        form->phoneField()->setText("77212345");
        form->handleSubmit();
        QVERIFY(form->nameError().isEmpty());
        QVERIFY(w.toastTexts(app::ToastKind::Error).contains("Please enter a valid phone number"));
        QVERIFY(!form->isSaving());
        // Nothing can be awaited when the point is that nothing happens, so the loop runs for a
        // moment to let a wrongly sent request arrive.
        QTest::qWait(50);
        QVERIFY(puts(w).isEmpty());
    }

    // Pairs a status and a raw body with the toast to expect. `success` also decides whether the
    // form takes its values as saved.
    void answers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("success");
        QTest::newRow("200 merged") << 200 << QByteArray(R"({"merge_performed":true,"business_user":{"user_has_signed_in":true,"phone_matches_user":false}})")
                                    << "Customer updated. Existing account records have been linked." << true;
        QTest::newRow("200 plain") << 200 << QByteArray(R"({"message":"ok","business_user":{"user_has_signed_in":false}})")
                                   << "Customer updated successfully" << true;
        // A 200 needs a body to count as saved: a list without any of the expected keys passes,
        // while the empty body of the next row fails.
        QTest::newRow("200 list") << 200 << QByteArray("[1]") << "Customer updated successfully" << true;
        QTest::newRow("200 no body") << 200 << QByteArray() << "Error updating customer" << false;
        // The body overrules the status: "success": false turns a 200 into a failure with the
        // body's own message.
        QTest::newRow("200 success false") << 200 << QByteArray(R"({"success":false,"message":"Refused"})") << "Refused" << false;
        // A 409 without "conflict" is handled as an ordinary failure. It shows the body's message
        // or, when there is none, a fixed text.
        QTest::newRow("409 no conflict") << 409 << QByteArray(R"({"message":"Taken"})") << "Taken" << false;
        QTest::newRow("409 bare") << 409 << QByteArray(R"({"x":1})") << "Conflict occurred" << false;
        // Field errors win over the general message: the toast is not "Invalid" but the three
        // texts, one per line, in the order of the body.
        QTest::newRow("422 joined") << 422 << QByteArray(R"({"message":"Invalid","errors":{"name":["Too long"],"email":["Bad","Taken"]}})")
                                    << "Too long\nBad\nTaken" << false;
        QTest::newRow("403") << 403 << QByteArray(R"({"x":1})") << "You don't have permission to do this" << false;
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server down"})") << "Server down" << false;
        QTest::newRow("500 bare") << 500 << QByteArray() << "Error updating customer" << false;
    }
    void answers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        QFETCH(bool, success);
        MembersWorld w;
        w.backend.on("PUT", kUpdate, CannedResponse::raw(body, status, "application/json"));
        w.open(shop(), MembersWorld::person(staff("manager")));
        QVariant result = QStringLiteral("unset");
        auto form = openForm(w, customer(), [&](const QVariant& r) { result = r; });
        form->nameField()->setText("Grace A.");
        form->handleSubmit();
        // Saving must be on before the loop takes a turn; the wait below would otherwise end at
        // once, before the answer is in.
        QVERIFY(form->isSaving());
        QVERIFY(testsupport::waitUntil([&] { return !form->isSaving(); }));
        const auto kind = success ? app::ToastKind::Success : app::ToastKind::Error;
        QVERIFY2(w.toastTexts(kind).contains(toast), qPrintable(w.toastTexts(kind).join(" | ")));
        // The page stays open either way, with what was typed.
        QCOMPARE(form->nameField()->text(), QStringLiteral("Grace A."));
        QCOMPARE(form->hasSaved(), success);
        // The link section belongs to a saved form, so a failed save keeps it hidden.
        QCOMPARE(form->downloadLinkSection()->isVisibleTo(form), success);
        if (QTest::currentDataTag() == QLatin1String("200 merged")) {
            QTest::qWait(20);  // the section's new rows show on the next turn
            // The row's answer has "user_has_signed_in" true and "phone_matches_user" false, hence
            // the badge and the phone note. It says nothing about the email, and silence does not
            // count as a mismatch.
            QVERIFY(form->hasAppBadge()->isVisibleTo(form));
            QVERIFY(form->phoneMismatchNote()->isVisibleTo(form));
            QVERIFY(!form->emailMismatchNote()->isVisibleTo(form));
            QVERIFY(labels(form, {}).contains("This customer already has the app"));
            w.shoot("edit_customer_after_merge");
        }
        // Saved and unchanged since: a second press sends nothing.
        if (success) {
            // The values just saved are the new starting point, so this submit closes the form
            // instead of sending. The result true tells the opener that something was saved.
            form->handleSubmit();
            QVERIFY(testsupport::waitUntil([&] { return result != QVariant(QStringLiteral("unset")); }));
            QCOMPARE(puts(w).size(), 1);
            QCOMPARE(result, QVariant(true));
        } else {
            // Left after a failure, the form reports no value, even though its text was edited.
            form->leave();
            QVERIFY(testsupport::waitUntil([&] { return result != QVariant(QStringLiteral("unset")); }));
            QVERIFY(!result.isValid());
        }
    }

    void uploadFailureAndOnePut() {
        MembersWorld w;
        // The storage is built on the cloud and the options on both, so the order below matters:
        // start the two fakes, add the token, initialise with the options, then sign in.
        testsupport::FakeCloud cloud;
        testsupport::FakeStorage storage{&cloud};
        cloud.start();
        storage.start();
        cloud.addCustomToken("good-token", "uid-7");
        testsupport::CloudHarness harness;
        harness.initialize(testsupport::fakeOptions(cloud, storage, 50));
        harness.signIn("good-token");
        CannedResponse answer = CannedResponse::json(saved());
        // The late answer keeps the first save open while the further presses below come in.
        answer.delayMs = 200;
        w.backend.on("PUT", kUpdate, answer);
        w.open(shop(), MembersWorld::person(staff("manager")));
        const QString old = QStringLiteral("https://korvo.example/storage/old.jpg");
        auto form = openForm(w, customer({{"profile_image", old.toStdString()}}), {}, harness.storage());
        // A stored picture is held as its address, in contrast to the LocalFile set below, which
        // needs an upload.
        QCOMPARE(form->photos(), (QList<app::ImageValue>{app::ImageValue(old)}));
        const QString png = w.env.root() + "/face.png";
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(png, "PNG"));
        // Fails every upload. The save must then stop before the PUT, since the request names the
        // uploaded picture, and the old one must not be replaced by nothing.
        storage.setUploadFailure([](int, const QString&) { return true; });
        form->setPhotos({app::ImageValue(app::LocalFile{png})});
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return !form->isSaving(); }));
        QVERIFY(w.toastTexts(app::ToastKind::Error).contains("Error uploading profile picture. Please try again"));
        QTest::qWait(100);
        QVERIFY(puts(w).isEmpty());
        QVERIFY(storage.objectNames().isEmpty());

        // Three quick presses: one upload keeping ".png", one PUT.
        storage.setUploadFailure({});
        // Only the first press may start work; the two that follow find the form already saving.
        // Without that guard one edit could lead to several uploads and several PUTs.
        form->handleSubmit();
        form->handleSubmit();
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(testsupport::waitUntil([&] { return form->hasSaved(); }));
        QTest::qWait(100);
        // The failed attempt sent no PUT and stored no object, so these counts belong to the
        // second attempt alone.
        QCOMPARE(puts(w).size(), 1);
        QCOMPARE(storage.objectNames().size(), 1);
        QVERIFY(storage.objectNames().first().startsWith("user_data_profile_images/"));
        QVERIFY(storage.objectNames().first().endsWith(".png"));
        QVERIFY(puts(w).first()["provided_profile_image"].is_string());
        QVERIFY(w.toastTexts(app::ToastKind::Info).contains("Processing. Please wait.."));

        // A removed photo sends null.
        auto again = openForm(w, customer({{"profile_image", old.toStdString()}}));
        // This form has no storage and needs none, as there is nothing to upload. The count of 2
        // awaited below includes the PUT of the first form.
        again->setPhotos({});
        again->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return puts(w).size() == 2; }));
        QCOMPARE(puts(w).last()["provided_profile_image"], Json());
    }

    // ---- conflicts
    void conflictChains() {
        MembersWorld w;
        int n = 0;
        // The answer depends on what the body confirms, not on the number of calls: no
        // confirmation gives the phone conflict, a confirmed merge the wallet conflict, both
        // together success. "business_user_only" is looked at first and succeeds at once.
        w.backend.on("PUT", kUpdate, [&](const testsupport::RecordedRequest& r) {
            ++n;
            if (r.json.contains("business_user_only")) return CannedResponse::json(saved());
            if (!r.json.contains("confirm_merge_with_user_id"))
                return CannedResponse::json({{"conflict", true}, {"conflict_type", "phone_exists"},
                                             {"existing_user", {{"id", 42}, {"name", "Grace Auma"}, {"has_signed_in", true}}}}, 409);
            // This conflict is sent without the 409 and carries the id as text under another key,
            // "existing_user_id"; the form has to recognise it by the body alone.
            if (!r.json.contains("confirm_wallet_merge"))
                return CannedResponse::json({{"conflict", true}, {"conflict_type", "wallet_balance"}, {"existing_user_id", "42"},
                                             {"wallet_conflict", {{"balance", 1500.5}, {"business_name", "Corner Shop"}}}});
            return CannedResponse::json(saved(Json::object(), {{"merge_performed", true}}));
        });
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto form = openForm(w, customer({{"name", "Moses Okello"}, {"phone_number", "+256772000111"}}));
        form->phoneField()->setText("0772123456");
        // Answers are taken in the order they are queued: "yes" for the account question, then
        // true for the wallet question. Both must be in the queue before the submit.
        app::DialogService::setNextAnswer(QStringLiteral("yes"));
        app::DialogService::setNextAnswer(true);
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return form->hasSaved(); }));
        const QList<Json> sent = puts(w);
        // The three requests are the plain one, the one with the merge id and the one with both
        // confirmations. The last still holds the id: a later step keeps what was confirmed
        // before.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[1]["confirm_merge_with_user_id"], Json(42));
        QVERIFY(!sent[1].contains("confirm_wallet_merge"));
        QCOMPARE(sent[2]["confirm_merge_with_user_id"], Json(42));
        QCOMPARE(sent[2]["confirm_wallet_merge"], Json(true));
        QVERIFY(!sent[2].contains("business_user_only"));
        // With the two confirmations taken out, the last body must equal the first: a retry adds
        // keys and changes nothing else.
        Json first = sent[2];
        first.erase("confirm_merge_with_user_id");
        first.erase("confirm_wallet_merge");
        QCOMPARE(first, sent[0]);
        const auto asked = app::DialogService::asked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].title, QStringLiteral("This phone number is linked to an existing account"));
        QCOMPARE(asked[0].text, QStringLiteral("Grace Auma already has an account with this phone number and has signed into the app."));
        QCOMPARE(asked[1].title, QStringLiteral("Wallet balance will be merged"));
        QVERIFY(w.toastTexts(app::ToastKind::Success).contains("Customer updated. Existing account records have been linked."));

        // "No, different person" sends the copy with "business_user_only" only.
        app::DialogService::clearAsked();
        auto other = openForm(w, customer({{"phone_number", "+256772000111"}}));
        other->phoneField()->setText("772123456");
        app::DialogService::setNextAnswer(QStringLiteral("no"));
        other->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return other->hasSaved(); }));
        // Three requests came from the first form, and this one adds its conflict and its retry: 3
        // + 2 = 5.
        QCOMPARE(puts(w).size(), 5);
        QCOMPARE(puts(w).last()["business_user_only"], Json(true));
        QVERIFY(!puts(w).last().contains("confirm_merge_with_user_id"));
        // Cancel leaves the page idle with what was typed.
        auto third = openForm(w, customer({{"phone_number", "+256772000111"}}));
        third->phoneField()->setText("772123457");
        app::DialogService::setNextAnswer(QStringLiteral("cancel"));
        third->handleSubmit();
        // An empty queue shows that the dialog has taken the "cancel"; only then does an idle form
        // mean that the chain is over.
        QVERIFY(testsupport::waitUntil([&] { return app::DialogService::pendingAnswers() == 0 && !third->isSaving(); }));
        QTest::qWait(100);
        // The attempt that met the conflict makes 5 + 1 = 6, and cancelling adds none.
        QCOMPARE(puts(w).size(), 6);
        QCOMPARE(third->phoneField()->text(), QStringLiteral("772123457"));
    }

    // `requests` is the total number of PUTs: 1 means that the conflict ended the save, 2 that the
    // answer led to one retry.
    void conflictIds_data() {
        QTest::addColumn<QByteArray>("conflict");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("mergeId");  // "none": no key
        QTest::newRow("id as text") << QByteArray(R"({"conflict":true,"conflict_type":"email_exists","existing_user":{"id":"42","name":"Ann"}})")
                                    << "yes" << 2 << "42";
        // An id that does not read as a number still allows the retry, but the key is left out and
        // nothing is sent in its place.
        QTest::newRow("id not a number") << QByteArray(R"({"conflict":true,"conflict_type":"email_exists","existing_user":{"id":"x","name":"Ann"}})")
                                         << "yes" << 2 << "none";
        // Without an existing user there is nobody to merge with, so even a queued "yes" leads to
        // no retry.
        QTest::newRow("no existing user") << QByteArray(R"({"conflict":true,"conflict_type":"phone_exists"})") << "yes" << 1 << "none";
        QTest::newRow("conflict in a 200") << QByteArray(R"({"conflict":true,"conflict_type":"phone_exists","existing_user":{"id":9}})")
                                           << "yes" << 2 << "9";
        // A type the form does not know opens no dialog, hence no answer for the queue.
        QTest::newRow("unknown type") << QByteArray(R"({"conflict":true,"conflict_type":"odd"})") << "" << 1 << "none";
        // The answer is true, yet with no id anywhere in the body there is no second request.
        QTest::newRow("wallet without id") << QByteArray(R"({"conflict":true,"conflict_type":"wallet_balance"})") << "true" << 1 << "none";
    }
    void conflictIds() {
        QFETCH(QByteArray, conflict);
        QFETCH(QString, answer);
        QFETCH(int, requests);
        QFETCH(QString, mergeId);
        MembersWorld w;
        // The row's tag chooses the status here and the extra checks further down, so renaming a
        // row in the data means changing these comparisons too.
        const int status = QTest::currentDataTag() == QLatin1String("conflict in a 200") ? 200 : 409;
        int calls = 0;
        w.backend.on("PUT", kUpdate, [&](const testsupport::RecordedRequest&) {
            // Every request after the first succeeds, so a retry ends the chain and its body is
            // the last one recorded.
            if (++calls > 1) return CannedResponse::json(saved());
            return CannedResponse::raw(conflict, status, "application/json");
        });
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto form = openForm(w);
        form->emailField()->setText("ann@example.com");
        // The wallet question is answered with a bool, the account questions with text, so the
        // column's "true" is queued as a real bool.
        if (answer == "true")
            app::DialogService::setNextAnswer(true);
        else if (!answer.isEmpty())
            app::DialogService::setNextAnswer(answer);
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return puts(w).size() == requests && !form->isSaving(); }));
        // The wait above ends as soon as the count fits; this pause lets a request too many show
        // up in the next check.
        QTest::qWait(150);
        QCOMPARE(puts(w).size(), requests);
        if (requests > 1) {
            const Json last = puts(w).last();
            // The id is compared as a number: the "42" of the first row must leave as 42, not as
            // text.
            if (mergeId == "none")
                QVERIFY(!last.contains("confirm_merge_with_user_id"));
            else
                QCOMPARE(last["confirm_merge_with_user_id"], Json(mergeId.toLongLong()));
        }
        if (QTest::currentDataTag() == QLatin1String("no existing user")) {
            QCOMPARE(app::DialogService::asked().first().title, QStringLiteral("This phone number is already in use"));
            QCOMPARE(app::DialogService::asked().first().text, QStringLiteral("another user is already registered with this phone number."));
        }
        if (QTest::currentDataTag() == QLatin1String("unknown type")) QVERIFY(app::DialogService::asked().isEmpty());
    }

    // Opens the form from the person page and checks when that page loads again: not after a
    // conflict that ended unsaved, but after a save.
    void adminConflictAndPersonPage() {
        MembersWorld w;
        w.backend.on("POST", "business_users/get_this_user", CannedResponse::json({{"business_user", customer()}}));
        w.backend.on("PUT", kUpdate, CannedResponse::json({{"conflict", true}, {"conflict_type", "both_signed_in"}}, 409));
        w.open(shop(), MembersWorld::person(staff("cashier", {"can_edit_customers"})));
        auto page = w.push(new app::NewUserDetailsPage(800));
        QVERIFY(testsupport::waitUntil([&] { return page->memberView() && page->memberView()->editButton(); }));
        // Later checks compare with this count, so they hold however many loads the opening of the
        // page took.
        const int loads = int(w.backend.requestsTo("business_users/get_this_user").size());
        QTest::mouseClick(page->memberView()->editButton(), Qt::LeftButton);
        EditCustomerView* form = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (form = w.root->findChild<EditCustomerView*>()) != nullptr; }));
        QCOMPARE(form->nameField()->text(), QStringLiteral("Grace Auma"));
        // The form closes after the dialog and may be deleted with it. The QPointer then turns
        // null instead of dangling, which is why the wait below asks isNull() first.
        QPointer<EditCustomerView> guard(form);
        form->nameField()->setText("Grace B.");
        app::DialogService::setNextAnswer(true);
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return guard.isNull() || !guard->isVisible(); }));
        QCOMPARE(app::DialogService::asked().last().title, QStringLiteral("Cannot Proceed"));
        QCOMPARE(app::DialogService::asked().last().text,
                 QStringLiteral("This operation cannot be completed automatically. Admins have been notified."));
        // A reload that must not happen cannot be awaited; the pause gives it the chance to show
        // in the count.
        QTest::qWait(200);
        QCOMPARE(int(w.backend.requestsTo("business_users/get_this_user").size()), loads);

        // A saved form reloads the person page when it is left.
        w.backend.on("PUT", kUpdate, CannedResponse::json(saved()));
        QTest::mouseClick(page->memberView()->editButton(), Qt::LeftButton);
        // shownChild rather than findChild: the form closed before may still be a child of the
        // root until it is deleted.
        QVERIFY(testsupport::waitUntil([&] { return (form = shownChild<EditCustomerView>(w.root.get())) != nullptr; }));
        form->nameField()->setText("Grace B.");
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return form->hasSaved(); }));
        form->leave();
        QVERIFY(testsupport::waitUntil([&] { return int(w.backend.requestsTo("business_users/get_this_user").size()) > loads; }));
    }

    // No answers are queued, so the dialogs really open and are answered by clicks, each click
    // leading to the next question.
    void mergeDialogsShown() {
        // The dialogs as the person fixing a duplicate sees them, answered by hand.
        MembersWorld w;
        int n = 0;
        w.backend.on("PUT", kUpdate, [&](const testsupport::RecordedRequest& r) {
            ++n;
            // The stage is told by the confirmations in the body, which the form adds one by one.
            // The last answer, "multiple_users", comes even though both are there, and ends in the
            // notice that closes the form.
            if (!r.json.contains("confirm_merge_with_user_id"))
                return CannedResponse::json({{"conflict", true}, {"conflict_type", "phone_exists"},
                                             {"existing_user", {{"id", 800}, {"name", "Grace Auma"}, {"has_signed_in", false}}}}, 409);
            if (!r.json.contains("confirm_wallet_merge"))
                return CannedResponse::json({{"conflict", true}, {"conflict_type", "wallet_balance"}, {"existing_user", {{"id", 800}}},
                                             {"wallet_conflict", {{"balance", "12,500.00 UGX"}, {"business_name", "Kampala Corner Shop"}}}}, 409);
            return CannedResponse::json({{"conflict", true}, {"conflict_type", "multiple_users"}}, 409);
        });
        w.open(shop(), MembersWorld::person(staff("manager")));
        // The last dialog closes the form, which may then be deleted, so only a QPointer can be
        // asked about it afterwards.
        QPointer<EditCustomerView> form = openForm(w, customer({{"name", "Moses Okello"}, {"phone_number", "+256772000111"}}));
        form->phoneField()->setText("772000110");
        form->handleSubmit();
        QPushButton* yes = nullptr;
        // The assignment inside the condition keeps the button found by the pass that ends the
        // wait, so no second search is needed.
        QVERIFY(testsupport::waitUntil([&] { return (yes = shownChild<QPushButton>(w.root.get(), "conflictYes")) != nullptr; }));
        QVERIFY(shownChild<QPushButton>(w.root.get(), "viewExistingProfile"));
        QCOMPARE(shownChild<QPushButton>(w.root.get(), "viewExistingProfile")->text(), QStringLiteral("View Grace Auma's profile"));
        w.shoot("edit_customer_merge_question");
        QTest::mouseClick(yes, Qt::LeftButton);
        QPushButton* confirm = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (confirm = shownChild<QPushButton>(w.root.get(), "walletConfirm")) != nullptr; }));
        // This balance came as text, not as a number, and must appear as written, with its
        // separators and currency.
        QVERIFY(labels(w.root.get(), "walletConflictBox").first().contains("12,500.00 UGX"));
        w.shoot("edit_customer_wallet_merge");
        QTest::mouseClick(confirm, Qt::LeftButton);
        QPushButton* ok = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (ok = shownChild<QPushButton>(w.root.get(), "adminConflictOk")) != nullptr; }));
        w.shoot("edit_customer_cannot_proceed");
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(testsupport::waitUntil([&] { return form.isNull() || !form->isVisible(); }));
        // One plain request, one with the merge, one with the wallet: dismissing the notice sends
        // nothing more.
        QCOMPARE(n, 3);
    }

    // Choosing to view the existing profile opens the person page and leaves the save where it
    // was: no retry, and the typed address stays in the form.
    void viewProfileLink() {
        MembersWorld w;
        w.backend.on("POST", "business_users/get_this_user", CannedResponse::json({{"business_user", customer()}}));
        w.backend.on("PUT", kUpdate, CannedResponse::json({{"conflict", true}, {"conflict_type", "email_exists"},
                                                           {"existing_user", {{"id", "800"}, {"name", "Grace Auma"}}}}, 409));
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto form = openForm(w);
        form->emailField()->setText("other@example.com");
        app::DialogService::setNextAnswer(QStringLiteral("view"));
        form->handleSubmit();
        app::NewUserDetailsPage* page = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (page = w.root->findChild<app::NewUserDetailsPage*>()) != nullptr; }));
        QVERIFY(testsupport::waitUntil([&] { return !w.backend.requestsTo("business_users/get_this_user").isEmpty(); }));
        const Json asked = w.backend.requestsTo("business_users/get_this_user").first().json["user_id"];
        // The conflict gave the id as text, so the lookup may pass it on as 800 or as "800"; both
        // are accepted.
        QVERIFY2(asked == Json(800) || asked == Json("800"), asked.dump().c_str());
        QCOMPARE(puts(w).size(), 1);
        QCOMPARE(form->emailField()->text(), QStringLiteral("other@example.com"));
    }

    // ---- referees and the download link
    void referees() {
        MembersWorld w;
        w.backend.on("PUT", kUpdate, CannedResponse::json(saved()));
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto form = openForm(w);
        // Titles come from the position in the list, not from the data, which is why the one left
        // after the deletion below becomes "Referee 1".
        QCOMPARE(labels(form, "refereeTitle"), (QStringList{"Referee 1", "Referee 2"}));
        // The second referee has no "email" key; the form shows N/A for it without writing that
        // into the data.
        QVERIFY(labels(form, "refereeInfoRow").contains("Email: N/A"));
        // Deleting the first renumbers the other.
        app::DialogService::setNextAnswer(true);
        // Deletion asks first, so the answer has to be in the queue before the call.
        form->deleteReferee(0);
        QVERIFY(testsupport::waitUntil([&] { return form->referees().size() == 1; }));
        QCOMPARE(app::DialogService::asked().last().text, QStringLiteral("Are you sure you want to remove this referee?"));
        QCOMPARE(form->referees()[0]["name"], Json("Achen Ruth"));
        // The data can change a turn before the labels do; a short wait lets the rows catch up.
        QTest::qWait(20);
        QCOMPARE(labels(form, "refereeTitle"), (QStringList{"Referee 1"}));
        // The dialog refuses an empty name and an address without "@"; spaces pass, untrimmed.
        Json made;
        // A null referee means a new one. The callback receives the finished entry, and save()
        // tells whether the checks passed.
        app::EditCustomerRefereeDialog dialog(nullptr, [&](const Json& r) { made = r; });
        QVERIFY(!dialog.save());
        QCOMPARE(dialog.nameError(), QStringLiteral("Please enter a name"));
        // Three spaces are enough for a referee's name, whereas the customer's own name is refused
        // when blank.
        dialog.nameField()->setText("   ");
        dialog.emailField()->setText("no-at-sign");
        QVERIFY(!dialog.save());
        QCOMPARE(dialog.emailError(), QStringLiteral("Please enter a valid email"));
        dialog.emailField()->clear();
        QVERIFY(dialog.save());
        QCOMPARE(made, Json({{"name", "   "}, {"phone_number", ""}, {"email", ""}}));
        // Editing one without "email" opens an empty field and writes "".
        const Json ruth = form->referees()[0];
        app::EditCustomerRefereeDialog edit(&ruth, [&](const Json& r) { made = r; });
        QVERIFY(edit.emailField()->text().isEmpty());
        QCOMPARE(edit.nameField()->text(), QStringLiteral("Achen Ruth"));
        // Added through the page (answered by the seam), then saved whole.
        app::DialogService::setNextAnswer(QVariantMap{{"name", "Opio Sam"}, {"phone_number", "0701555333"}, {"email", ""}});
        form->addReferee();
        QVERIFY(testsupport::waitUntil([&] { return form->referees().size() == 2; }));
        form->handleSubmit();
        QVERIFY(w.backend.waitForRequests(1));
        // Only the entry that came through the dialog has "email": "". The one left alone goes
        // back as it came, without the key.
        QCOMPARE(puts(w).first()["referees"],
                 Json::array({customer()["referees"][1], {{"name", "Opio Sam"}, {"phone_number", "0701555333"}, {"email", ""}}}));
        // An empty list says so.
        auto bare = openForm(w, customer({{"referees", Json::array()}}));
        QVERIFY(labels(bare, "noReferees").contains("No referees added yet"));
    }

    // `both` is on only when the other two are; with one contact missing, the single channel of
    // the other remains.
    void downloadLinkChannels_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<bool>("sms");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("both");
        QTest::newRow("both") << QByteArray(R"({"phone_number":"+256772123456","email":"a@b.co"})") << true << true << true;
        QTest::newRow("no phone") << QByteArray(R"({"phone_number":null,"email":"a@b.co"})") << false << true << false;
        // The placeholder address is filled in, yet it counts as no email, so SMS is the one
        // channel left.
        QTest::newRow("placeholder email") << QByteArray(R"({"phone_number":"+256772123456","email":"u1@noemail.korvo.example"})") << true << false << false;
        QTest::newRow("neither") << QByteArray(R"({"phone_number":null,"email":null})") << false << false << false;
    }
    void downloadLinkChannels() {
        QFETCH(QByteArray, member);
        QFETCH(bool, sms);
        QFETCH(bool, email);
        QFETCH(bool, both);
        MembersWorld w;
        w.env.set("TAVU_PLACEHOLDER_EMAIL_DOMAIN", "noemail.korvo.example");
        app::AppSettings::reload();
        Json j = customer(Json::parse(member.toStdString()));
        // The nested account is replaced by one without contacts, so that a null phone in the row
        // is not made up for by the account's number.
        j["user"] = {{"id", 800}, {"name", "Grace Auma"}};
        const auto m = MembersWorld::person(j);
        // The sheet is told whether there is a phone and an email, not what they are, so this
        // tests the two rules together with the buttons.
        app::SendDownloadLinkSheet sheet(17, ce::memberHasPhone(*m), ce::memberHasEmail(*m), {});
        QCOMPARE(sheet.channelEnabled("sms"), sms);
        QCOMPARE(sheet.channelEnabled("email"), email);
        QCOMPARE(sheet.channelEnabled("both"), both);
    }

    void downloadLinkSends() {
        MembersWorld w;
        w.backend.on("PUT", kUpdate, CannedResponse::json(saved(Json{{"user_has_signed_in", false}})));
        int sends = 0;
        // Answers go by the order of sending: first a failure, then a success that names the next
        // possible time, and from then on the rate limit.
        w.backend.on("POST", kLink, [&](const testsupport::RecordedRequest&) {
            ++sends;
            if (sends == 1) return CannedResponse::json({{"message", "Boom"}}, 500);
            if (sends == 2) return CannedResponse::json({{"message", "sent"}, {"next_send_available_at", "2026-12-21T10:00:00+03:00"}});
            return CannedResponse::json({{"message", "Wait a minute"}}, 429);
        });
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto form = openForm(w);
        form->nameField()->setText("Grace A.");
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return form->hasSaved(); }));
        QVERIFY(shownChild<QWidget>(form, "sendDownloadLinkCard"));
        w.shoot("edit_customer_link_section");
        form->showSendDownloadLinkSheet();
        app::SendDownloadLinkSheet* sheet = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (sheet = shownChild<app::SendDownloadLinkSheet>(w.root.get())) != nullptr; }));
        // Lets the sheet settle before its picture is taken.
        QTest::qWait(300);
        w.shoot("edit_customer_link_sheet");
        QPointer<app::SendDownloadLinkSheet> guard(sheet);
        sheet->send("sms");
        QVERIFY(sheet->isSending());
        // This call must be dropped; the single recorded request with the channel "sms" shows it
        // below.
        sheet->send("email");  // off while one runs
        QVERIFY(testsupport::waitUntil([&] { return !sheet->isSending(); }));
        QVERIFY(w.toastTexts(app::ToastKind::Error).contains("Boom"));
        // After an ordinary failure the sheet stays open for another try, while success and the
        // rate limit close it.
        QVERIFY(guard && guard->isVisible());
        QCOMPARE(w.backend.requestsTo(kLink).size(), 1);
        QCOMPARE(w.backend.requestsTo(kLink).first().json, Json({{"channel", "sms"}}));
        sheet->send("both");
        QVERIFY(testsupport::waitUntil([&] { return guard.isNull() || !guard->isVisible(); }));
        QVERIFY(w.toastTexts(app::ToastKind::Success).contains("Download link sent!"));
        // The note shows the local day, so the expected text is computed the same way: 10:00 at
        // +03:00 is 07:00 UTC, which is still 20 December at UTC-8.
        const QDateTime at = QDateTime::fromString("2026-12-21T10:00:00+03:00", Qt::ISODate).toLocalTime();
        const QString day = QLocale(QLocale::English).toString(at.date(), QStringLiteral("MMM d, yyyy"));
        QVERIFY(testsupport::waitUntil([&] { return labels(form, "resendNote").contains("Download link sent. Can be resent after " + day + "."); }));
        w.shoot("edit_customer_link_sent");
        // 429 closes the sheet with the back end's message.
        form->showSendDownloadLinkSheet();
        QVERIFY(testsupport::waitUntil([&] { return (sheet = shownChild<app::SendDownloadLinkSheet>(w.root.get())) != nullptr; }));
        // The guard has to follow the new sheet; it would otherwise be null or point to the closed
        // one, and the wait below would end at once.
        guard = sheet;
        sheet->send("email");
        QVERIFY(testsupport::waitUntil([&] { return guard.isNull() || !guard->isVisible(); }));
        QVERIFY(w.toastTexts(app::ToastKind::Error).contains("Wait a minute"));
    }

    void linkSectionStates() {
        // Builds a response from a status and a body, so readSendAnswer can be tested without a
        // back end.
        const auto answerFor = [](int status, const QByteArray& body) {
            return *app::ApiResponse::fromValues(status, std::nullopt, std::make_shared<const Json>(Json::parse(body.toStdString())));
        };
        QVERIFY(!ce::readSendAnswer(answerFor(200, R"({"message":"ok"})")).nextSendAvailableAt);
        // Of the two failures only the 429 closes the sheet; the 500 keeps it open. With no
        // message in the body, each has a fixed text of its own.
        QCOMPARE(ce::readSendAnswer(answerFor(429, R"({"x":1})")).toast, QStringLiteral("Rate limited. Please try again later."));
        QVERIFY(ce::readSendAnswer(answerFor(429, R"({"x":1})")).closeSheet);
        QVERIFY(!ce::readSendAnswer(answerFor(500, R"({"x":1})")).closeSheet);
        QCOMPARE(ce::readSendAnswer(answerFor(500, R"({"x":1})")).toast, QStringLiteral("Failed to send download link"));
        // Out of sync contacts offer nothing to send.
        MembersWorld w;
        // The email differs from the account's, so the section shows the note about the contacts
        // instead of the card that sends the link.
        w.backend.on("PUT", kUpdate, CannedResponse::json(saved(Json{{"user_has_signed_in", false}, {"email_matches_user", false}})));
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto form = openForm(w);
        form->nameField()->setText("Grace A.");
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return form->hasSaved(); }));
        QVERIFY(!shownChild<QWidget>(form, "sendDownloadLinkCard"));
        QVERIFY(shownChild<QWidget>(form, "contactsOutOfSyncNote"));
        QVERIFY(!form->emailMismatchNote()->isVisibleTo(form));  // only for a customer who has the app
    }

    // ---- roles
    void roleEditing() {
        MembersWorld w;
        w.backend.on("POST", "business_users/create", CannedResponse::json({{"message", "User added"}}, 201));
        w.open(shop(), MembersWorld::person(staff("manager")));
        // The member starts with a permission that the new role lacks, which shows below whether
        // picking a role replaces or adds.
        Json member = customer({{"permissions", Json::array({{{"id", 50}, {"name", "Old"}, {"slug", "can_old"}}})}});
        QVariant result;
        auto page = w.push(new EditUserRoleView(MembersWorld::person(member)), [&](const QVariant& r) { result = r; });
        QVERIFY(page->isPermitted());
        QCOMPARE(page->grant().selected.size(), 1);
        const auto role = app::UserRole::fromJson(Json{{"id", 4}, {"name", "Sales"}, {"slug", "sales"},
                                                       {"permissions", Json::array({{{"id", 1}, {"name", "Make a sale"}, {"slug", "can_make_sale"}},
                                                                                    {{"id", 2}, {"name", "Reports"}, {"slug", "can_generate_reports"}},
                                                                                    {{"id", 3}, {"name", "Stock"}, {"slug", "can_manage_stock"}}})}});
        page->setRole(std::make_shared<const app::UserRole>(*role));
        // Three, not four: the role's permissions take the place of the old one.
        QCOMPARE(page->grant().selected.size(), 3);
        // Index 1 is the permission with id 2; switching it off leaves 1 and 3 for the request.
        page->toggle(role->permissions[1]);
        w.shoot("edit_user_role");
        page->handleSubmit();
        QVERIFY(w.backend.waitForRequests(1));
        QCOMPARE(w.backend.requestsTo("business_users/create").first().json,
                 Json({{"business_id", 7}, {"business_user_id", 17}, {"role_id", 4}, {"permissions", {1, 3}}}));
        QVERIFY(testsupport::waitUntil([&] { return result.toBool(); }));
        QVERIFY(w.toastTexts(app::ToastKind::Success).contains("Role updated successfully"));
        // Toggled back on, it goes last.
        app::role_edit::RoleGrant g;
        // Picking the role selects 1, 2, 3. Switching 1 off leaves 2, 3, and switching it on again
        // appends it, so the body lists 2, 3, 1. Without a business the id is sent as null.
        g.pick(std::make_shared<const app::UserRole>(*role));
        g.toggle(role->permissions[0]);
        g.toggle(role->permissions[0]);
        QCOMPARE(g.body(std::nullopt, 17), Json({{"business_id", nullptr}, {"business_user_id", 17}, {"role_id", 4}, {"permissions", {2, 3, 1}}}));
        app::BusinessUserPermission noId;
        // A permission without an id could not be named in the request, so toggling it changes
        // nothing.
        g.toggle(noId);
        QCOMPARE(g.body(7, 17)["permissions"], Json({2, 3, 1}));

        // No role: the toast and no request; "success": false fails.
        w.backend.clearRequests();
        Json roleless = customer();
        roleless.erase("role");
        auto bare = w.push(new EditUserRoleView(MembersWorld::person(roleless)));
        bare->handleSubmit();
        QVERIFY(w.toastTexts(app::ToastKind::Error).contains("Please select a user role"));
        // A "success" of false is a failure on this path as well; the toast puts a fixed beginning
        // before the back end's message.
        w.backend.on("POST", "business_users/create", CannedResponse::json({{"success", false}, {"message", "Not allowed"}}));
        bare->setRole(std::make_shared<const app::UserRole>(*role));
        bare->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return w.toastTexts(app::ToastKind::Error).contains("Error updating role: Not allowed"); }));
        QCOMPARE(w.backend.requestsTo("business_users/create").size(), 1);
    }

    void roleRefusedToCashier() {
        MembersWorld w;
        w.open(shop(), MembersWorld::person(staff("manager")));
        app::PosOperator op;
        op.operatorName = "Till Operator";
        op.roleSlug = "cashier";
        op.permissions = {"can_edit_customers"};
        // The member who opened the shop is a manager, but the operator now at the till is a
        // cashier, and the operator's role and rights are what count.
        w.root->holder<app::PosSessionProvider>()->loginWithOperator(op);
        auto page = w.push(new EditUserRoleView(MembersWorld::person(customer())));
        QVERIFY(!page->isPermitted());
        QVERIFY(shownChild<QLabel>(page, "editRoleRefusal"));
        // The refusal must hold behind the screen too: a submit called directly sends nothing, as
        // the check on "business_users/create" at the end shows.
        page->handleSubmit();
        // The cashier may still edit the customer, but not open the role page from it.
        auto form = openForm(w);
        QVERIFY(form->isPermitted());
        op.permissions = {};
        // Logging in again puts the operator without the right in place; the form opened next is
        // refused, while the one above was permitted.
        w.root->holder<app::PosSessionProvider>()->loginWithOperator(op);
        auto refused = openForm(w);
        QVERIFY(!refused->isPermitted());
        QVERIFY(shownChild<QLabel>(refused, "editCustomerRefusal"));
        refused->handleSubmit();
        // One pause serves both refused submits, the one on the role page and the one just made.
        QTest::qWait(50);
        QVERIFY(w.backend.requestsTo(kUpdate).isEmpty());
        QVERIFY(w.backend.requestsTo("business_users/create").isEmpty());
    }

    // Walks the ways in that staff have: from the member's card to the form, on to the role page
    // and its list, and from the card straight to the role page.
    void reachability() {
        MembersWorld w;
        // One role that does not read keeps its place on the role list.
        w.backend.on("GET", "business_users/get_all_user_roles",
                     testsupport::CannedResponse::json({{"data", Json::array({Json{{"id", 6}, {"name", "Manager"}, {"slug", "manager"}},
                                                                                "not a role"})}}));
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto card = new app::SingleBusinessUser(MembersWorld::person(customer()), app::SingleBusinessUser::Options{{}, {}, {}, true});
        auto holder = new QWidget;
        auto column = new QVBoxLayout(holder);
        column->addWidget(card);
        w.push(holder);
        QVERIFY(card->triggerAction("Edit Customer"));
        EditCustomerView* form = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (form = shownChild<EditCustomerView>(w.root.get())) != nullptr; }));
        QCOMPARE(form->nameField()->text(), QStringLiteral("Grace Auma"));
        // The form's button opens the role page (not a placeholder).
        form->openRoleEditor();
        EditUserRoleView* role = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (role = shownChild<EditUserRoleView>(w.root.get())) != nullptr; }));
        // The role list is the members' own page, by name.
        role->showRoleSelectionScreen();
        app::UserRoleSelectionView* list = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (list = shownChild<app::UserRoleSelectionView>(w.root.get())) != nullptr; }));
        QVERIFY(testsupport::waitUntil([&] { return list->findChildren<QWidget*>("userRoleRow").size() == 1; }));
        QCOMPARE(list->findChildren<QWidget*>("unreadableRow").size(), 1);
        const auto picked = app::UserRole::fromJson(Json{{"id", 6}, {"name", "Manager"}, {"slug", "manager"},
                                                         {"permissions", Json::array({{{"id", 1}, {"name", "Make a sale"}}})}});
        // The list is closed with the value that a choice would return. A QVariant is unpacked by
        // type, so it must hold exactly this shared pointer to a const role.
        app::NavigationService::pop(list, QVariant::fromValue(std::make_shared<const app::UserRole>(*picked)));
        QVERIFY(testsupport::waitUntil([&] { return role->grant().role && role->grant().role->id == 6; }));
        // The role in the list's answer had no permissions and the one handed back has one, so the
        // selection comes from the returned role.
        QCOMPARE(role->grant().selected.size(), 1);
        w.shoot("edit_user_role_picked");
        // The top page goes first, then the one beneath it, before the card is used for its second
        // action.
        app::NavigationService::pop(role);
        app::NavigationService::pop(form);
        QVERIFY(card->triggerAction("Change Role"));
        QVERIFY(testsupport::waitUntil([&] { return shownChild<EditUserRoleView>(w.root.get()) != nullptr; }));
        // Placeholders for other pages are tolerated; only these three have to be the real ones.
        for (auto* p : w.root->findChildren<app::PlaceholderPage*>())
            QVERIFY2(!QStringList({"EditCustomerView", "EditUserRoleView", "UserRoleSelectionView"}).contains(p->pageName()),
                     qPrintable(p->pageName()));
    }

    // Takes pictures of the form before and after a save. The answer says that the customer has
    // not signed in, so the second picture includes the offer to send a link.
    void formScreenshot() {
        MembersWorld w;
        w.backend.on("PUT", kUpdate, CannedResponse::json(saved(Json{{"user_has_signed_in", false}})));
        w.open(shop(), MembersWorld::person(staff("manager")));
        auto form = openForm(w);
        w.shoot("edit_customer_form");
        form->nameField()->setText("Grace Auma Nakato");
        form->handleSubmit();
        QVERIFY(testsupport::waitUntil([&] { return form->hasSaved(); }));
        // Gives the section that appears after the save time to be laid out before the picture.
        QTest::qWait(100);
        w.shoot("edit_customer_saved");
    }
};

TAVU_TEST_MAIN(TestCustomerEditing)
}  // namespace test_customer_editing

#include "test_customer_editing.moc"

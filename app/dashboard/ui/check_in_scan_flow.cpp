/*
 * Takes one check-in from the scanner to its outcome: it reads a code, sorts it into member card
 * or session code, asks the server and shows the answer. handleScan raises scanning_ and refuses
 * another scan until finish lowers it, so each path has to reach finish, directly or through
 * openResult. At a club manager's desk a card opens the member's details or an offer to add the
 * person; at other desks it leads to a result page. Answers come later, when the flow may be gone,
 * so the callbacks hold a QPointer and test it first.
 */
#include "check_in_scan_flow.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "dashboard/models/check_in_codes.h"
#include "dashboard/ui/dashboard_kit.h"
#include "dashboard/ui/scan_progress.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "users/user_model.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "widgets/avatar.h"
#include "widgets/desktop_barcode_scanner_dialog.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {
namespace check_in_scan_flow_impl {

using Json = nlohmann::ordered_json;

// Gives null when no MyApp is found for the widget. Callers treat that like having no business
// open.
EntityManagement* entitiesOf(QWidget* w) {
    MyApp* root = MyApp::of(w);
    return root ? root->holder<EntityManagement>() : nullptr;
}

// The reason a request failed, for the person at the desk.
QString reasonOf(const ApiResponse& r) {
    return r.messageToShow(QStringLiteral("the server answered with status ") + QString::number(r.statusCode()));
}

}  // namespace check_in_scan_flow_impl

using namespace check_in_scan_flow_impl;

// The dashboard is the QObject parent and so deletes the flow along with itself.
CheckInScanFlow::CheckInScanFlow(QWidget* dashboard, Desk desk)
    : QObject(dashboard), dashboard_(dashboard), desk_(desk), progress_(new ScanProgress) {}

CheckInScanFlow::~CheckInScanFlow() {
    // The flow owns progress_ and deletes it by hand. A request may still be under way at this
    // point, hence the close before the delete.
    progress_->close();
    delete progress_;
}

QString CheckInScanFlow::resultTitle(ResultType type) {
    switch (type) {
    case ResultType::memberSuccess: return QStringLiteral("Valid Member");
    case ResultType::sessionValid: return QStringLiteral("Session Approved");
    case ResultType::sessionInvalid: return QStringLiteral("Session Invalid");
    case ResultType::error: return QStringLiteral("Error");
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler can
    // point out a new ResultType that has no title yet.
    return {};
}

void CheckInScanFlow::setScanning(bool on) {
    // Signals real changes only, so calling finish a second time has no effect.
    if (scanning_ == on) return;
    scanning_ = on;
    Q_EMIT scanningChanged(on);
}

void CheckInScanFlow::finish() { setScanning(false); }

void CheckInScanFlow::handleScan() {
    // A scan counts as running until its answer is handled, not just while the scanner dialog is
    // open.
    if (scanning_ || !dashboard_) return;
    setScanning(true);
    QPointer<CheckInScanFlow> self(this);
    DesktopBarcodeScannerDialog::show(dashboard_, QStringLiteral("Scan QR Code"), [self](const std::optional<QString>& code) {
        if (!self) return;
        // No code, or a blank one, ends the scan without a result page. finish is still needed, or
        // scanning_ would stay set and handleScan would refuse the next scan.
        if (!code || code->trimmed().isEmpty()) return self->finish();
        self->processScannedCode(code->trimmed());
    });
}

void CheckInScanFlow::processScannedCode(const QString& text) {
    // The back end's web address takes part in the sorting. A code of neither kind goes to the
    // error page without a request.
    switch (CheckInCodes::classify(text, BackendWebHost::address())) {
    case CheckInCodeKind::sessionCode: return handleSessionQR(text);
    case CheckInCodeKind::memberCard: return handleMemberCard(text);
    case CheckInCodeKind::unknown:
        return openResult(ResultType::error,
                          QStringLiteral("Unknown QR code format. Please scan a valid member card or session QR."));
    }
}

void CheckInScanFlow::handleMemberCard(const QString& text) {
    // When no user name can be read out of the card text, the whole text is tried as the name.
    const QString userName = CheckInCodes::memberUserName(text, BackendWebHost::address()).value_or(text);
    // "", "." and ".." name nobody: asked as a path they would reach another route.
    if (!TextService::usableInPath(userName))
        return openResult(ResultType::error, QStringLiteral("Failed to verify member: the card names no user"));
    // This desk takes its own route, which shows toasts, a details page or a sheet and does not
    // use progress_ or the result page.
    if (desk_ == Desk::clubManager) return fetchMemberByUsername(userName);
    EntityManagement* entities = entitiesOf(dashboard_);
    const auto businessId = entities ? entities->getCurrentBusinessID() : std::nullopt;
    if (!businessId) return openResult(ResultType::error, QStringLiteral("Failed to verify member: no business is open"));
    // Opened after the checks above, so none of the early returns has to close it.
    progress_->open(dashboard_);
    ApiService::GetOptions options;
    options.queryParams = ApiService::QueryParams{{QStringLiteral("business_id"), QString::number(*businessId)}};
    QPointer<CheckInScanFlow> self(this);
    ApiService(this).get(*CheckInCodes::memberPath(userName), [self](const ApiResponse& r) {
        if (!self) return;
        // Closed ahead of the branches, so it is gone whatever the answer says.
        self->progress_->close();
        const AnswerReader answer = AnswerReader::record(r);
        // Only the back end's "not found" says the person is no member here.
        if (answer.notFound())
            return self->openResult(ResultType::sessionInvalid, QStringLiteral("This person is not a member of this business"));
        if (!answer.ok())
            return self->openResult(ResultType::error, QStringLiteral("Failed to verify member: ") +
                                                           answer.errorTextOr(reasonOf(r)));
        QString why;
        // Parsed here only to tell whether the record is readable and, if not, why. openResult
        // receives the JSON and parses it again for the page.
        if (!BusinessUser::fromJson(answer.value(), &why))
            return self->openResult(ResultType::error, QStringLiteral("Failed to verify member: ") +
                                                           (why.isEmpty() ? QStringLiteral("unreadable member") : why));
        // The pointer refers to a value that lives only as long as this callback; openResult turns
        // it into a record of its own before returning.
        self->openResult(ResultType::memberSuccess, {}, &answer.value());
    }, options);
}

void CheckInScanFlow::fetchMemberByUsername(const QString& userName) {
    // Tested here as well because this method builds paths from the name itself and does not rely
    // on its caller.
    if (!TextService::usableInPath(userName))
        return openResult(ResultType::error, QStringLiteral("Failed to verify member: the card names no user"));
    MusicController::playInfo();
    EntityManagement* entities = entitiesOf(dashboard_);
    const auto businessId = entities ? entities->getCurrentBusinessID() : std::nullopt;
    ApiService::GetOptions options;
    // Unlike handleMemberCard, this look-up does not stop when no business is open: business_id is
    // then sent empty.
    options.queryParams =
        ApiService::QueryParams{{QStringLiteral("business_id"), businessId ? QString::number(*businessId) : QString()}};
    QPointer<CheckInScanFlow> self(this);
    ApiService(this).get(*CheckInCodes::memberPath(userName), [self, userName](const ApiResponse& r) {
        if (!self) return;
        // Only a 404 says the holder is no member; any other failure as it is.
        const ReadRecord<BusinessUser> read = readRecord<BusinessUser>(r);
        // Three ways on from here: a failure is shown and ends the scan, a record opens the
        // details page, and "not found" falls through to a second look-up of the person.
        if (!read.ok() && !read.notFound()) {
            CommunicationServices::showErrorToast(QStringLiteral("Error: ") + read.error);
            return self->finish();
        }
        if (read.ok()) {
            const BusinessUser& member = *read.record;
            // The details page is opened by user id, so a member record without one cannot be
            // shown.
            if (!member.userId) {
                CommunicationServices::showErrorToast(translation().userIdNotFound());
                return self->finish();
            }
            // This route does not pass through openResult, so it lowers the flag itself before the
            // page opens.
            self->finish();
            if (self->dashboard_)
                NavigationService::push(self->dashboard_, PageFactory::create(pages::kNewUserDetailsPage,
                                                                              {{"userId", qlonglong(*member.userId)},
                                                                               {"title", member.user ? member.user->name : QString()}}));
            return;
        }
        // Reached only when the person is no member here, to learn whether they have an account at
        // all. scanning_ stays set across both requests, so no new scan can start between them.
        ApiService(self).get(*CheckInCodes::userPath(userName), [self](const ApiResponse& u) {
            if (!self) return;
            // Ends the scan before the sheet or toast appears, so the sheet does not block the
            // next scan.
            self->finish();
            const AnswerReader person = AnswerReader::record(u);
            if (person.ok()) return self->showAddMemberBottomSheet(person.value());
            // Only an answer that found no one says so; a failed look-up says why.
            CommunicationServices::showErrorToast(person.notFound() ? translation().userNotFoundInSystem()
                                                                    : person.errorText());
        });
    }, options);
}

void CheckInScanFlow::showAddMemberBottomSheet(const Json& record) {
    if (!dashboard_) return;
    using namespace dashboard_colors;
    // "Unknown" stands in for a name that cannot be read. An empty name stays empty, which is why
    // the avatar's initial below tests for it.
    const QString name = lenient::optTextAt(record, "name").value_or(QStringLiteral("Unknown"));
    const QString userName = lenient::textAt(record, "username");
    const QString picture = lenient::textAt(record, "profile_image");
    // The id must be a whole number: anything else names nobody.
    const Json& idValue = lenient::at(record, "id");
    // Accepts a whole number or text holding one: 42 and "42" both give 42, while 4.5 and "4x"
    // leave the id unset. The sheet is shown even without an id; the add button then reports it.
    std::optional<int64_t> userId;
    if (idValue.is_number_integer()) {
        userId = idValue.get<int64_t>();
    } else if (idValue.is_string()) {
        bool ok = false;
        const qlonglong v = QString::fromStdString(idValue.get<std::string>()).toLongLong(&ok);
        if (ok) userId = v;
    }
    EntityManagement* entities = entitiesOf(dashboard_);
    const auto business = entities ? entities->getCurrentBusiness() : nullptr;
    const auto member = entities ? entities->getCurrentBusinessUser() : nullptr;
    // Read once as the sheet is built. It decides between the add button and the notice, and the
    // wording of the last button.
    const bool mayAdd = mayAddPeople(dashboard_);

    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("addMemberSheet"));
    auto column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(10);
    auto picLabel = new QLabel(sheet);
    picLabel->setObjectName(QStringLiteral("addMemberPicture"));
    picLabel->setFixedSize(100, 100);
    // Stays empty without a picture, so the avatar has just the initial to go by.
    std::vector<ImageSource> pictures;
    if (!picture.isEmpty()) pictures.push_back(UIServices::getImageProvider(ImageValue(picture)));
    showAvatar(picLabel, pictures, name.isEmpty() ? QString() : name.left(1).toUpper(), 100);
    column->addWidget(picLabel, 0, Qt::AlignHCenter);
    auto nameLabel = new QLabel(name, sheet);
    nameLabel->setObjectName(QStringLiteral("addMemberName"));
    QFont f = nameLabel->font();
    f.setPointSizeF(18);
    f.setBold(true);
    nameLabel->setFont(f);
    column->addWidget(nameLabel, 0, Qt::AlignHCenter);
    if (!userName.isEmpty()) {
        auto handle = new QLabel(QStringLiteral("@") + userName, sheet);
        handle->setObjectName(QStringLiteral("addMemberHandle"));
        handle->setStyleSheet(QStringLiteral("color:#757575;"));
        column->addWidget(handle, 0, Qt::AlignHCenter);
    }
    auto note = new QLabel(translation().notAMemberYet(), sheet);
    note->setObjectName(QStringLiteral("notAMemberYet"));
    note->setStyleSheet(QStringLiteral("background:rgba(255,152,0,0.12);color:#E65100;border-radius:8px;padding:8px;"));
    column->addWidget(note);
    // The click comes later, when the dashboard may be gone. The handler therefore keeps this
    // guarded pointer and copies of the values, and does not touch the flow or the JSON record.
    QPointer<QWidget> where(dashboard_);
    if (mayAdd) {
        auto add = new QPushButton(translation().addMemberTo(business && business->name ? *business->name : QString()), sheet);
        add->setObjectName(QStringLiteral("addMemberButton"));
        add->setStyleSheet(QStringLiteral("QPushButton{background:#00AD30;color:white;border:none;border-radius:8px;padding:10px;}"));
        QObject::connect(add, &QPushButton::clicked, sheet, [sheet, where, userId, name, userName, picture] {
            // The sheet goes first, so that the payment page opens from the dashboard and not on
            // top of the sheet.
            NavigationService::pop(sheet);
            if (!where) return;
            if (!userId) {
                CommunicationServices::showErrorToast(translation().userNotFoundInSystem());
                return;
            }
            NavigationService::push(where, PageFactory::create(pages::kAddMemberPaymentFlow,
                                                               {{"userId", qlonglong(*userId)}, {"name", name},
                                                                {"userName", userName}, {"profileImage", picture},
                                                                {"title", QStringLiteral("Add Member")}}));
        });
        column->addWidget(add);
    } else {
        auto locked = new QLabel(translation().notPermittedToAddMembers(), sheet);
        locked->setObjectName(QStringLiteral("notPermittedToAddMembers"));
        locked->setStyleSheet(QStringLiteral("background:rgba(244,67,54,0.12);color:#C62828;border-radius:8px;padding:8px;"));
        column->addWidget(locked);
    }
    auto close = new QPushButton(mayAdd ? translation().cancel() : translation().close(), sheet);
    close->setObjectName(QStringLiteral("addMemberClose"));
    close->setFlat(true);
    QObject::connect(close, &QPushButton::clicked, sheet, [sheet] { NavigationService::pop(sheet); });
    column->addWidget(close);
    UIServices::showFittedSheet(sheet, dashboard_);
}

void CheckInScanFlow::handleSessionQR(const QString& text) {
    const CodeId read = CheckInCodes::sessionId(text);
    // Two kinds of unusable code: one where reading it gave a reason, which is passed on, and one
    // that just holds no id, which gets the general message.
    if (!read.failure.isEmpty()) return openResult(ResultType::error, QStringLiteral("Failed to validate session: ") + read.failure);
    if (!read.id) return openResult(ResultType::error, QStringLiteral("Invalid session QR code format"));
    EntityManagement* entities = entitiesOf(dashboard_);
    const auto businessId = entities ? entities->getCurrentBusinessID() : std::nullopt;
    if (!businessId) return openResult(ResultType::error, QStringLiteral("Failed to validate session: no business is open"));
    // As with a member card, opened only once nothing can return early; the callback closes it
    // before looking at the outcome.
    progress_->open(dashboard_);
    const ScanEnvironment env = UnifiedScanService::serviceEnvironment(entities, nullptr, this);
    QPointer<CheckInScanFlow> self(this);
    env.validateSession(*read.id, *businessId, [self](const Json& result, const QString& failure) {
        if (!self) return;
        self->progress_->close();
        // A failure text means the check itself did not go through. That is an error page, not a
        // verdict on the session.
        if (!failure.isEmpty()) return self->openResult(ResultType::error, QStringLiteral("Failed to validate session: ") + failure);
        const std::optional<QString> message = lenient::optTextAt(result, "message");
        // Only a real boolean true approves the session: a missing field, the text "true" or the
        // number 1 all count as not valid. The type test has to come first, since result.at throws
        // on a missing key and get<bool> on another type.
        if (lenient::at(result, "valid").is_boolean() && result.at("valid").get<bool>()) {
            const Json& session = lenient::at(result, "session");
            // Read as strictly as "valid": a missing or non-boolean value means not today.
            const bool today = lenient::at(result, "is_today").is_boolean() && result.at("is_today").get<bool>();
            // A session that is not an object is passed as null, and the page opens without it.
            // The pointer reaches into result, which openResult copies from before it returns.
            return self->openResult(ResultType::sessionValid, message.value_or(QString()), nullptr,
                                    session.is_object() ? &session : nullptr, today);
        }
        // A refused session is a normal answer, so it gets its own result type together with the
        // server's message, if there is one.
        self->openResult(ResultType::sessionInvalid, message.value_or(QString()));
    });
}

void CheckInScanFlow::openResult(ResultType type, const QString& message, const Json* member, const Json* session,
                                 bool isToday) {
    // Comes before the dashboard test, so the flag is lowered even when there is nowhere left to
    // show a page.
    finish();
    if (!dashboard_) return;
    QPointer<CheckInScanFlow> self(this);
    PageArgs args{{"title", resultTitle(type)},
                  {"resultType", int(type)},
                  {"isToday", isToday},
                  {"onScanAgain", QVariant::fromValue(PageAction([self] {
                       // The result page may outlive the flow, hence the test. A new scan can
                       // start from here because finish has already lowered scanning_.
                       if (self) self->handleScan();
                   }))}};
    // Without a message the key is left out, not set to empty text.
    if (!message.isEmpty()) args.insert(QStringLiteral("message"), message);
    if (member) {
        // The page gets a shared record of its own, as the JSON ends with the caller's callback.
        // If it cannot be parsed, the page opens without a member.
        if (auto m = BusinessUser::fromJson(*member)) args.insert(QStringLiteral("member"), QVariant::fromValue(std::make_shared<const BusinessUser>(*m)));
    }
    // Handed over as JSON text for the same reason: no pointer into the server's answer may stay
    // behind in the arguments.
    if (session) args.insert(QStringLiteral("session"), QString::fromStdString(session->dump()));
    NavigationService::push(dashboard_, PageFactory::create(pages::kScanResultPage, args));
}

}  // namespace app

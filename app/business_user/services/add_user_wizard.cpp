/*
 * Drives a form of several steps that adds a person to a business, from the first question to the
 * creation request. The person comes from prefetched data, a known user id, a scanned code or
 * manual entry, and these decide which steps activeSteps() returns. The current position is an
 * index into that computed list, so a method that changes the road sets its state first and looks
 * up the index afterwards. Network answers arrive later: they check that the wizard still exists,
 * and those of a scan also check its generation. submit() then runs the duplicate check, the
 * uploads and the creation in that order.
 */
#include "business_user/services/add_user_wizard.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/services/payment_flow_machine.h"
#include "images/image_services.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/scanning/quick_identity_qr_service.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "services_and_utils/cloud/cloud_documents.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace app {

namespace add_user_wizard_impl {

// Milliseconds between choosing a gender and the automatic move onwards; one value shared by all
// wizards of the process.
int genderAdvanceMs = 300;

const QString kAlreadyEmployee = QStringLiteral("This person is already your employee");
const QString kInvalidCode = QStringLiteral("Invalid QR code");
const QString kUserNotFoundInSystem = QStringLiteral("User not found in the system");
const QString kUnvouchedCode = QStringLiteral("This identity QR code is not valid. Please ask for a new one.");

}  // namespace add_user_wizard_impl

// Only fills the form from the inputs; the request for a known user id waits for start().
// Prefetched data takes precedence, and applyPrefetchedData() then copies the user id as well.
AddUserWizard::AddUserWizard(Inputs inputs, EntityManagement* entity, Hooks hooks, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)), entity_(entity), hooks_(std::move(hooks)) {
    role = defaultRole();
    if (hasPrefetchedData())
        applyPrefetchedData();
    else if (inputs_.userId)
        userId_ = inputs_.userId;
    // Decided after the form is filled, because it reads userId_ and gender. It is stored rather
    // than computed in activeSteps(), so that choosing a gender does not remove the gender step
    // while the operator stands on it.
    askGender_ = (hasPrefetchedData() || userId_) && !gender;
}

// Looks the person up only when nothing but the id was handed over. The zero timer delays the
// request until control is back in the event loop, and having this object as context cancels it if
// the wizard is destroyed first.
void AddUserWizard::start() {
    if (hasPrefetchedData() || !inputs_.userId) return;
    const QString id = QString::number(*inputs_.userId);
    QTimer::singleShot(0, this, [this, id] { fetchUserData(id); });
}

void AddUserWizard::setGenderAdvanceDelayMs(int ms) { add_user_wizard_impl::genderAdvanceMs = ms; }

UserRole AddUserWizard::defaultRole() {
    return UserRole(2, QStringLiteral("Customer"), QStringLiteral("customer"), true, {});
}

// The test for an empty domain is needed because contains() is true for an empty text; without it
// an unset domain would turn every email into a placeholder.
bool AddUserWizard::isPlaceholderEmail(const QString& email) {
    const QString domain = AppSettings::current().placeholderEmailDomain.trimmed();
    return !domain.isEmpty() && email.contains(domain, Qt::CaseInsensitive);
}

// A gender or a user id alone does not count: an id without any of these four fields leads to the
// look-up in start().
bool AddUserWizard::hasPrefetchedData() const {
    return inputs_.name || inputs_.email || inputs_.phoneNumber || inputs_.profileImage;
}

// Computes the road anew from the present state on each call. Since current_ is a plain index into
// this list, a change of role, path_, foundUser_, userConfirmed_ or gender can change which step
// that index means.
QList<AddUserStep> AddUserWizard::activeSteps() const {
    using S = AddUserStep;
    QList<S> steps;
    // The permissions step exists only for a role that brings permissions, so choosing another
    // role can lengthen or shorten the rest of the road.
    const bool rolePermissions = role && !role->permissions.isEmpty();
    auto tail = [&] {
        if (rolePermissions) steps << S::permissions;
        steps << S::images << S::referees << S::confirmation;
    };
    // The short road for a person known from the start. A scan also sets userId_, but by then
    // path_ is set, so the longer road stays in force. Prefetched data without a gender and a role
    // without permissions give five steps: role, gender, images, referees, confirmation.
    if (hasPrefetchedData() || (userId_ && !path_ && !userConfirmed_)) {
        steps << S::roleSelection;
        // Submission needs a gender and nothing else on this road asks for one.
        if (askGender_) steps << S::gender;
        tail();
        return steps;
    }
    steps << S::hasKorvoApp;
    // Until the first question is answered the road has this single step, so the counter reads
    // "1/1".
    if (!path_) return steps;
    if (*path_ == AddUserPath::qrScan) {
        steps << S::qrInstructions << S::roleSelection;
    } else {
        steps << S::name << S::phone;
        // A found account puts its confirmation in the place of the email step; once confirmed,
        // neither is shown. "Not this person" clears foundUser_, which brings the email step back.
        if (foundUser_ && !userConfirmed_)
            steps << S::userConfirmation;
        else if (!userConfirmed_)
            steps << S::email;
        if (!(userConfirmed_ && gender)) steps << S::gender;
        steps << S::roleSelection;
    }
    tail();
    return steps;
}

QString AddUserWizard::counterText() const {
    return QStringLiteral("%1/%2").arg(current_ + 1).arg(activeSteps().size());
}

// The cap at 1.0 matters when the list becomes shorter than the current position: index 5 in a
// list of five would otherwise give 1.2.
double AddUserWizard::progress() const {
    const int n = int(activeSteps().size());
    return n > 0 ? std::min(1.0, double(current_ + 1) / n) : 0.0;
}

// Gives -1 when the step is not on the present road; callers test for that before they move.
int AddUserWizard::indexOf(AddUserStep step) const { return int(activeSteps().indexOf(step)); }

std::optional<QString> AddUserWizard::preparedPhone() const {
    return TextService().preparePhoneNumber(phone.trimmed(), country.phoneCode);
}

std::optional<int64_t> AddUserWizard::businessId() const {
    return entity_ ? entity_->getCurrentBusinessID() : std::nullopt;
}

// Emits only on a real change. Code that changes other state as well sets loading_ directly and
// emits changed() once for everything.
void AddUserWizard::setLoading(bool loading) {
    if (loading_ == loading) return;
    loading_ = loading;
    emit changed();
}

// Sets country and phone together: a number with a recognised calling code is split, any other
// text goes into the phone field whole and leaves the country as it was.
void AddUserWizard::placePhone(const QString& phoneNumber) {
    const ContactInfo info = TextService().extractContactInfo(phoneNumber);
    if (info.hasCountryCode && info.countryCode) {
        // The last country of the list with that calling code wins.
        for (const Country& c : CountryList::all())
            if (QStringLiteral("+") + c.phoneCode == *info.countryCode) country = c;
        phone = info.contactNumber;
    } else {
        phone = phoneNumber;
    }
}

void AddUserWizard::applyPrefetchedData() {
    if (inputs_.name) name = *inputs_.name;
    // A placeholder address is left out, so the email field stays as it was and the placeholder is
    // not submitted as a real address.
    if (inputs_.email && !isPlaceholderEmail(*inputs_.email)) email = *inputs_.email;
    if (inputs_.phoneNumber) placePhone(*inputs_.phoneNumber);
    if (inputs_.gender) gender = inputs_.gender;
    if (inputs_.profileImage) profileImages = {ImageValue(*inputs_.profileImage)};
    userId_ = inputs_.userId;
}

// Overwrites the form with an account and ends the loading state. With preserveName a name already
// typed is kept, which handleUserConfirmed() uses; the pictures are replaced in either case.
void AddUserWizard::fillFormWithUser(const UserModel& user, bool preserveName) {
    if (!(preserveName && !name.trimmed().isEmpty())) name = user.name;
    if (user.email && !isPlaceholderEmail(*user.email)) email = *user.email;
    if (user.phoneNumber) placePhone(*user.phoneNumber);
    // gender is set from here on, with "male" for an account that has none, so a confirmed person
    // no longer gets the gender step on the manual road.
    gender = user.gender.value_or(QStringLiteral("male"));
    profileImages.clear();
    if (user.profileImage && !user.profileImage->isEmpty()) profileImages << ImageValue(*user.profileImage);
    userId_ = user.id;
    loading_ = false;
    // At index 0 the gender step still lies ahead and can go without shifting the operator.
    // Further along, removing it would change the step that current_ points to, so it stays.
    if (current_ == 0) askGender_ = false;
    emit changed();
}

// --- moves ---

void AddUserWizard::answerHasApp(bool hasApp) {
    // path_ comes first, since index 1 means the QR instructions on one road and the name step on
    // the other.
    path_ = hasApp ? AddUserPath::qrScan : AddUserPath::manual;
    current_ = 1;
    emit changed();
    emit moveTo(current_, true);
}

void AddUserWizard::enterManually() {
    // A look-up still under way belongs to the road just left.
    ++scanGeneration_;
    loading_ = false;
    path_ = AddUserPath::manual;
    current_ = 0;
    emit changed();
    emit moveTo(current_, false);
}

void AddUserWizard::goToNextStep() {
    // On the last step this does nothing, which also covers the delayed call from selectGender().
    if (current_ >= activeSteps().size() - 1) return;
    ++current_;
    emit changed();
    emit moveTo(current_, true);
}

// Returns false on the first step, where nothing moves and no signal is sent, so the caller can
// tell that there was no step to go back to.
bool AddUserWizard::goToPreviousStep() {
    if (current_ <= 0) return false;
    --current_;
    emit changed();
    emit moveTo(current_, true);
    return true;
}

// Finds the role step on the present road: index 0 on the short road, 2 on the QR road. Nothing
// happens while the road does not contain it.
void AddUserWizard::jumpToRole() {
    const int at = indexOf(AddUserStep::roleSelection);
    if (at < 0) return;
    current_ = at;
    emit changed();
    emit moveTo(current_, false);
}

void AddUserWizard::handleUserFound(const UserModel& user) {
    // Must be stored before the index is looked up, because the confirmation step exists only with
    // a found user. On the manual road it then stands at index 3, after the app question, name and
    // phone.
    foundUser_ = user;
    const int at = indexOf(AddUserStep::userConfirmation);
    if (at >= 0) current_ = at;
    emit changed();
    emit moveTo(current_, true);
}

void AddUserWizard::handleUserConfirmed() {
    if (!foundUser_) return;
    fillFormWithUser(*foundUser_, true);
    // Must be set before jumpToRole(). Unconfirmed, the list still holds confirmation and gender
    // and puts the role at index 5; confirmed, with a gender filled in, the role is at index 3.
    userConfirmed_ = true;
    jumpToRole();
}

// Forgets the account and the contact data that led to it, then returns to the phone step. The
// typed name is kept.
void AddUserWizard::handleNotThisPerson() {
    foundUser_.reset();
    userId_.reset();
    userConfirmed_ = false;
    phone.clear();
    email.clear();
    const int at = indexOf(AddUserStep::phone);
    if (at >= 0) current_ = at;
    emit changed();
    emit moveTo(current_, false);
}

void AddUserWizard::selectGender(const QString& value) {
    gender = value;
    emit changed();
    // The short wait leaves the choice visible before the form moves on. The timer has the wizard
    // as context, so it does not fire after the wizard is destroyed.
    QTimer::singleShot(add_user_wizard_impl::genderAdvanceMs, this, [this] { goToNextStep(); });
}

// Clears the chosen permissions, since they were picked from those of the former role and would
// otherwise be submitted with the new one.
void AddUserWizard::setRole(const UserRole& r) {
    role = r;
    permissions.clear();
    emit changed();
}

// Adds the permission, or removes the one with the same id. Name and slug play no part in the
// comparison.
void AddUserWizard::togglePermission(const BusinessUserPermission& p) {
    for (int i = 0; i < permissions.size(); ++i)
        if (permissions[i].id == p.id) {
            permissions.removeAt(i);
            emit changed();
            return;
        }
    permissions << p;
    emit changed();
}

void AddUserWizard::addProfileImages(const QList<ImageValue>& images) {
    // An empty list changes nothing, so no signal is sent for it.
    if (images.isEmpty()) return;
    profileImages << images;
    emit changed();
}

void AddUserWizard::addOtherImages(const QList<ImageValue>& images) {
    if (images.isEmpty()) return;
    otherImages << images;
    emit changed();
}

void AddUserWizard::addReferee(const Json& referee) {
    referees.push_back(referee);
    emit changed();
}

void AddUserWizard::editReferee(int position, const Json& referee) {
    // The position is checked here because erasing or indexing outside the array is undefined; a
    // position that no longer exists is ignored.
    if (position < 0 || position >= int(referees.size())) return;
    referees[size_t(position)] = referee;
    emit changed();
}

void AddUserWizard::removeReferee(int position) {
    if (position < 0 || position >= int(referees.size())) return;
    referees.erase(referees.begin() + position);
    emit changed();
}

void AddUserWizard::setCountry(const Country& c) {
    country = c;
    emit changed();
}

// --- the known-person start ---

void AddUserWizard::fetchUserData(const QString& id) {
    const auto business = businessId();
    Json body = Json::object();
    // Without a current business the field is sent as an empty text, not left out.
    body["business_id"] = business ? QString::number(*business).toStdString() : std::string();
    body["user_id"] = id.toStdString();
    QPointer<AddUserWizard> self(this);
    // Second attempt through the plain user record, taken whenever the first answer holds no
    // readable user. It cannot tell whether the person is already employed, and a failure here
    // leaves the form as it is without a toast.
    auto fallback = [self, id] {
        if (!self) return;
        ApiService(self).get(QStringLiteral("users/") + QString::fromLatin1(QUrl::toPercentEncoding(id)),
                             [self](const ApiResponse& r) {
                                 if (!self || !r.succeeded() || !r.hasData()) return;
                                 QString why;
                                 auto user = UserModel::fromJson(r.data(), &why);
                                 if (!user) {
                                     qDebug().noquote() << "Error fetching user data: " + why;
                                     return;
                                 }
                                 CommunicationServices::showSuccessToast(QStringLiteral("Successfully found ") + user->name);
                                 self->fillFormWithUser(*user);
                             });
    };
    ApiService(this).post(QStringLiteral("business_users/get_this_user"), body, [self, fallback](const ApiResponse& r) {
        if (!self) return;
        const Json& data = r.data();
        if (r.succeeded() && data.is_object() && data.contains("user") && data["user"].is_object()) {
            auto user = UserModel::fromJson(data["user"]);
            if (user) {
                // A "business_user" object means the person already works for this business, so
                // the wizard asks to be closed instead of filling the form.
                if (data.contains("business_user") && data["business_user"].is_object()) {
                    CommunicationServices::showErrorToast(add_user_wizard_impl::kAlreadyEmployee);
                    emit self->closeRequested(QVariant());
                    return;
                }
                CommunicationServices::showSuccessToast(QStringLiteral("Successfully found ") + user->name);
                self->fillFormWithUser(*user);
                return;
            }
        }
        fallback();
    });
}

// --- the QR road ---

void AddUserWizard::scanQRCode() {
    // A scan does not start while another request is loading, as its answer would write to the
    // same form.
    if (loading_ || !hooks_.openScanner) return;
    // Each scan gets its own number, carried through all its callbacks. Opening the scanner again
    // or switching to manual entry raises the counter, and late answers of the earlier scan are
    // dropped.
    const int generation = ++scanGeneration_;
    QPointer<AddUserWizard> self(this);
    hooks_.openScanner(QStringLiteral("Scan User QR Code"), [self, generation](std::optional<QString> text) {
        if (!self || !text || text->trimmed().isEmpty() || !self->scanCurrent(generation)) return;
        const ScanResult result = UnifiedScanService::parseScanResult(*text, ScanContext::addEmployee);
        if (!result.isAllowed) {
            CommunicationServices::showWarningToast(result.errorMessage.value_or(add_user_wizard_impl::kInvalidCode));
            return;
        }
        self->setLoading(true);
        // Two kinds of code lead to a person: a quick identity holds the user id and needs its
        // document checked, a customer card holds a username that must first be turned into an id.
        // A code of either kind that cannot be used falls through to the common refusal below.
        if (result.type == ScanType::quickIdentity) {
            if (auto code = QuickIdentityQRService::parseQuickIdentityQR(*text)) {
                if (!code->id) {
                    self->setLoading(false);
                    CommunicationServices::showErrorToast(QStringLiteral("Invalid user data in QR code"));
                    return;
                }
                self->handleQuickIdentity(*code->id, code->qrcodeId, generation);
                return;
            }
        } else if (result.type == ScanType::customerCard && result.username && !result.username->isEmpty()) {
            self->fetchUserByUsername(*result.username, generation);
            return;
        }
        self->setLoading(false);
        CommunicationServices::showErrorToast(add_user_wizard_impl::kInvalidCode);
    });
}

// The code counts only while its document exists, is visible and names the
// same person; it is used up (deleted) before the person is looked up.
void AddUserWizard::handleQuickIdentity(int64_t userId, const QString& qrcodeId, int generation) {
    QPointer<AddUserWizard> self(this);
    // Every refusal goes through here, so that loading ends together with the message; otherwise
    // the loading_ test in scanQRCode() would block the next scan.
    auto refuse = [self](const QString& text) {
        if (!self) return;
        self->setLoading(false);
        CommunicationServices::showErrorToast(text);
    };
    // The id's form is tested before the store is asked, so a malformed id causes no read.
    if (!QuickIdentityQRService::isValidQRCodeId(qrcodeId)) return refuse(add_user_wizard_impl::kUnvouchedCode);
    CloudDocuments* docs = hooks_.documents ? hooks_.documents : CloudDocuments::instance();
    if (!docs) return refuse(QStringLiteral("Error processing QR code: the cloud store is not available"));
    // The store can be destroyed while the read is under way, so the callback checks this pointer
    // again before it deletes.
    QPointer<CloudDocuments> store(docs);
    QuickIdentityQRService::readQRCodeEntry(
        qrcodeId,
        [self, store, userId, qrcodeId, generation, refuse](std::shared_ptr<const Json> document, const QString& failure) {
            if (!self || !self->scanCurrent(generation)) return;
            if (!failure.isEmpty()) return refuse(QStringLiteral("Error processing QR code: ") + failure);
            if (!QuickIdentityQRService::entryVouchesFor(document.get(), userId)) return refuse(add_user_wizard_impl::kUnvouchedCode);
            if (!store) return refuse(QStringLiteral("Error processing QR code: the cloud store is not available"));
            // The person is looked up only after the deletion has succeeded. Going on after a
            // failed deletion would leave the document in place and let the same code be used a
            // second time.
            QuickIdentityQRService::deleteQRCodeEntry(
                qrcodeId,
                [self, userId, generation, refuse](const QString& deleteFailure) {
                    if (!self || !self->scanCurrent(generation)) return;
                    if (!deleteFailure.isEmpty()) return refuse(QStringLiteral("Error processing QR code: ") + deleteFailure);
                    self->fetchAndFillUserById(QString::number(userId), generation);
                },
                store);
        },
        docs);
}

// First of two requests: this one turns the username into an id, then fetchAndFillUserById() loads
// the person and checks employment. Loading stays on between the two.
void AddUserWizard::fetchUserByUsername(const QString& username, int generation) {
    const std::optional<QString> path = TextService::userNamePath(QStringLiteral("users/by-username/"), username);
    if (!path) {
        setLoading(false);
        return CommunicationServices::showErrorToast(add_user_wizard_impl::kUserNotFoundInSystem);
    }
    QPointer<AddUserWizard> self(this);
    ApiService(this).get(*path, [self, generation](const ApiResponse& r) {
        if (!self || !self->scanCurrent(generation)) return;
        const AnswerReader account = AnswerReader::record(r);
        if (account.ok()) {
            const auto id = lenient::optIntAt(account.value(), "id");
            if (id) return self->fetchAndFillUserById(QString::number(*id), generation);
        }
        self->setLoading(false);
        // "Not in the system" only for a 404 or an account without its id.
        if (!account.ok() && !account.notFound())
            CommunicationServices::showErrorToast(QStringLiteral("Error: ") + account.errorText());
        else
            CommunicationServices::showErrorToast(add_user_wizard_impl::kUserNotFoundInSystem);
    });
}

// Last stage of both kinds of scan. Each failing branch ends loading itself; on success
// fillFormWithUser() does so.
void AddUserWizard::fetchAndFillUserById(const QString& id, int generation) {
    const auto business = businessId();
    Json body = Json::object();
    body["user_id"] = id.toStdString();
    body["business_id"] = business ? QString::number(*business).toStdString() : std::string();
    QPointer<AddUserWizard> self(this);
    ApiService(this).post(QStringLiteral("users/quick_identity_lookup"), body, [self, generation](const ApiResponse& r) {
        if (!self || !self->scanCurrent(generation)) return;
        const Json& data = r.data();
        if (r.succeeded() && data.is_object()) {
            // Checked before the user data is read, so an employee is refused even when the answer
            // carries no usable user.
            if (lenient::boolAt(data, "is_employee")) {
                self->setLoading(false);
                CommunicationServices::showErrorToast(add_user_wizard_impl::kAlreadyEmployee);
                return;
            }
            if (!data.contains("user") || !data["user"].is_object()) {
                self->setLoading(false);
                CommunicationServices::showErrorToast(QStringLiteral("User data not found"));
                return;
            }
            QString why;
            auto user = UserModel::fromJson(data["user"], &why);
            if (!user) {
                self->setLoading(false);
                CommunicationServices::showErrorToast(QStringLiteral("Error processing QR code: ") + why);
                return;
            }
            self->fillFormWithUser(*user);
            CommunicationServices::showSuccessToast(QStringLiteral("Successfully found ") + user->name);
            // Comes after the form is filled and moves from the QR instructions to the role step,
            // index 2 on this road.
            self->jumpToRole();
            return;
        }
        self->setLoading(false);
        CommunicationServices::showErrorToast(r.statusCode() == 404 ? QStringLiteral("User not found")
                                                                    : QStringLiteral("Error: ") + r.messageToShow(QStringLiteral("User not found")));
    });
}

// --- contact look-ups ---

void AddUserWizard::searchByContact(const char* key, const QString& value,
                                    std::function<void(std::optional<UserModel>, const QString&)> done) {
    Json body = Json::object();
    body[key] = value.toStdString();
    ApiService(this).post(QStringLiteral("users/search_by_contact"), body, [done](const ApiResponse& r) {
        const AnswerReader users = AnswerReader::list(r, "users");
        if (!users.ok() && !users.notFound()) return done(std::nullopt, users.errorText());
        if (users.ok() && !users.value().empty()) {
            QString why;
            if (auto user = UserModel::fromJson(users.value().front(), &why)) return done(user, {});
            qDebug().noquote() << "Error searching for user: " + why;
        }
        done(std::nullopt, {});
    });
}

// Looks for accounts with the typed email or the prepared phone before a new one is created. The
// callback gets nullopt to go on without an account, -1 to stop the submission, or the id of the
// account to attach.
void AddUserWizard::checkForExistingUser(const std::optional<QString>& phoneNumber,
                                         std::function<void(std::optional<int64_t>)> done) {
    const QString mail = email.trimmed();
    // With neither email nor phone there is nothing to search by, so the submission goes on
    // without a request.
    if (mail.isEmpty() && (!phoneNumber || phoneNumber->isEmpty())) return done(std::nullopt);
    Json body = Json::object();
    if (!mail.isEmpty()) body["email"] = mail.toStdString();
    if (phoneNumber && !phoneNumber->isEmpty()) body["phone"] = phoneNumber->toStdString();
    setLoading(true);
    QPointer<AddUserWizard> self(this);
    ApiService(this).post(QStringLiteral("users/search_by_contact"), body, [self, done](const ApiResponse& r) {
        if (!self) return;
        // Loading ends before the operator chooses among the accounts found; submitting_ stays set
        // during that time and keeps a second submission out.
        self->setLoading(false);
        // A check that failed says nothing about who exists: the person is
        // not added blind (a second account), the submission stops with why.
        const AnswerReader users = AnswerReader::list(r, "users");
        if (!users.ok() && !users.notFound()) {
            CommunicationServices::showErrorToast(QStringLiteral("Error checking for existing users: ") + users.errorText());
            return done(-1);
        }
        if (users.ok() && !users.value().empty()) {
            QList<UserModel> found;
            for (const auto& row : readRows<UserModel>(users.value())) {
                // An account that cannot be read may be this person: not added blind.
                if (!row.readable()) {
                    CommunicationServices::showErrorToast(QStringLiteral("Error checking for existing users: ") +
                                                          AnswerReader::unreadableText());
                    return done(-1);
                }
                found << *row.record;
            }
            // The answer now depends on the operator: the hook receives done and passes on the
            // choice, which resumes the submission in submit().
            if (!found.isEmpty() && self->hooks_.showExistingUsers) return self->hooks_.showExistingUsers(found, done);
        }
        done(std::nullopt);
    });
}

// --- submission ---

AddUserWizard::Json AddUserWizard::creationBody(std::optional<int64_t> attach, const std::optional<QString>& profileLink,
                                                const std::optional<QString>& otherLink) const {
    // A missing picture link is sent as an explicit null, so the field is present in every
    // request.
    auto textOrNull = [](const std::optional<QString>& t) { return t ? Json(t->toStdString()) : Json(nullptr); };
    Json body = Json::object();
    const auto business = businessId();
    body["business_id"] = business ? Json(*business) : Json(nullptr);
    body["role_id"] = role && role->id ? QString::number(*role->id).toStdString() : std::string();
    const QString mail = email.trimmed();
    body["email"] = mail.isEmpty() ? Json(nullptr) : Json(mail.toStdString());
    body["name"] = name.trimmed().toStdString();
    // Unlike the email, which becomes null when blank, the phone field is left out when no number
    // can be prepared.
    if (auto p = preparedPhone()) body["phone_number"] = p->toStdString();
    body["gender"] = gender.value_or(QString()).toStdString();
    body["provided_profile_image"] = textOrNull(profileLink);
    body["provided_image"] = textOrNull(otherLink);
    // Only a positive id attaches an existing account; without one the request carries no
    // "user_id".
    if (attach && *attach > 0) body["user_id"] = *attach;
    Json ids = Json::array();
    for (const auto& p : permissions)
        if (p.id) ids.push_back(*p.id);
    body["permissions"] = ids;
    body["referees"] = referees;
    return body;
}

// Checks the required fields in turn and reports the first one missing. A person whose id is
// already known skips the search for existing accounts and goes straight to the uploads.
void AddUserWizard::submit() {
    // Both flags are needed: loading_ covers look-ups that may still rewrite the form, submitting_
    // covers the pause in which the operator chooses an account and nothing is loading.
    if (submitting_ || loading_) return;
    if (name.trimmed().isEmpty()) return CommunicationServices::showErrorToast(QStringLiteral("Please provide a name"));
    if (!role) return CommunicationServices::showErrorToast(QStringLiteral("Please select a user role"));
    if (!gender) return CommunicationServices::showErrorToast(QStringLiteral("Please select a gender"));
    const auto phoneNumber = preparedPhone();
    // One submission at a time, from the first check to the creation's answer.
    submitting_ = true;
    if (userId_) return uploadThenFinish(userId_, phoneNumber);
    QPointer<AddUserWizard> self(this);
    checkForExistingUser(phoneNumber, [self, phoneNumber](std::optional<int64_t> chosen) {
        if (!self) return;
        // -1 means stop, and the reason was already shown where the check failed. Other values go
        // on: an id attaches that account, nullopt creates a new person.
        if (chosen && *chosen == -1) return self->endSubmission();
        self->uploadThenFinish(chosen, phoneNumber);
    });
}

// Reopens the form after a failure or a member hand-over. It emits even when loading_ was already
// false, because submitting_ changes too.
void AddUserWizard::endSubmission() {
    submitting_ = false;
    loading_ = false;
    emit changed();
}

// Uploads the profile pictures, then the other ones, then finishes; a group without pictures is
// skipped. Of each group only the first link is passed on.
void AddUserWizard::uploadThenFinish(std::optional<int64_t> attach, const std::optional<QString>& phoneNumber) {
    setLoading(true);
    QPointer<AddUserWizard> self(this);
    // Shared between two callbacks: the error callback only sets it, and the result callback reads
    // it. Several failed pictures therefore give one toast and end the submission once.
    auto failed = std::make_shared<bool>(false);
    auto onError = [failed] { *failed = true; };
    // An upload that fails ends the submission: the person is not created
    // without the picture the operator chose.
    auto stopOnFailure = [self, failed]() {
        if (!*failed) return false;
        CommunicationServices::showErrorToast(QStringLiteral("Error uploading user data. Please try again"));
        if (self) self->endSubmission();
        return true;
    };
    // Second stage, run with the profile link once the first upload is done or was not needed. It
    // uploads otherImages under a failure flag of its own.
    auto afterOther = [self, attach, phoneNumber, stopOnFailure](std::optional<QString> profileLink) {
        if (!self) return;
        if (self->otherImages.isEmpty()) return self->finishSubmission(attach, phoneNumber, profileLink, std::nullopt);
        auto failed2 = std::make_shared<bool>(false);
        ImageServices::uploadImages(
            self->otherImages, [failed2] { *failed2 = true; }, QStringLiteral("user_data_images"),
            [self, attach, phoneNumber, profileLink, failed2](const QStringList& links) {
                if (!self) return;
                if (*failed2) {
                    CommunicationServices::showErrorToast(QStringLiteral("Error uploading user data. Please try again"));
                    return self->endSubmission();
                }
                self->finishSubmission(attach, phoneNumber, profileLink,
                                       links.isEmpty() ? std::nullopt : std::optional<QString>(links.first()));
            },
            self, self->hooks_.storage);
    };
    if (profileImages.isEmpty()) return afterOther(std::nullopt);
    ImageServices::uploadImages(
        profileImages, onError, QStringLiteral("user_data_profile_images"),
        [self, afterOther, stopOnFailure](const QStringList& links) {
            if (!self || stopOnFailure()) return;
            afterOther(links.isEmpty() ? std::nullopt : std::optional<QString>(links.first()));
        },
        this, hooks_.storage);
}

void AddUserWizard::finishSubmission(std::optional<int64_t> attach, const std::optional<QString>& phoneNumber,
                                     std::optional<QString> profileLink, std::optional<QString> otherLink) {
    // A member is not created here: the data is handed over through memberHandOver, with the links
    // of the pictures already uploaded, and no creation request is sent.
    if (role && role->slug && PermissionChecker::sameRole(*role->slug, QStringLiteral("member"))) {
        MemberPaymentPerson person;
        if (attach && *attach >= 1) person.userId = attach;
        person.name = name.trimmed();
        person.email = email.trimmed();
        person.phoneNumber = phoneNumber;
        person.gender = gender;
        person.providedProfileImage = profileLink;
        person.providedImage = otherLink;
        person.referees = std::make_shared<const Json>(referees);
        // Clears the flags before the signal, so that whoever receives it finds the wizard out of
        // its submitting state.
        endSubmission();
        emit memberHandOver(person);
        return;
    }
    const Json body = creationBody(attach, profileLink, otherLink);
    // The key follows the form as filled: a resend uploads the pictures
    // again under new links and is still the same person.
    Json form = body;
    // The links are blanked and the names of the picked files stand in for them. Two attempts with
    // the same pictures thus give the same form, although the links in body differ.
    form["provided_profile_image"] = Json(nullptr);
    form["provided_image"] = Json(nullptr);
    // The first push_back turns the missing field into an array, so a form without pictures has no
    // such field. Choosing other pictures changes the form.
    for (const QString& name : ImageServices::pickedNames(profileImages)) form["profile_images"].push_back(name.toStdString());
    for (const QString& name : ImageServices::pickedNames(otherImages)) form["other_images"].push_back(name.toStdString());
    QPointer<AddUserWizard> self(this);
    ActionKey::post(this, QStringLiteral("business_users/create"), body, form, createKey_,
                          [self](const ApiResponse& r) {
                              if (!self) return;
                              // On success submitting_ stays set, so no second creation can start
                              // while the wizard is being closed. The failing branches below end
                              // the submission, and the operator can send the form again.
                              if (r.created()) {
                                  CommunicationServices::showSuccessToast(QStringLiteral("User added successfully"));
                                  emit self->closeRequested(QVariant(true));
                                  return;
                              }
                              // Without an answer from the server there is only the transport
                              // error to show; otherwise the server's own message is preferred
                              // over the general text.
                              if (r.gotNoAnswer() && r.error())
                                  CommunicationServices::showErrorToast(QStringLiteral("Error: ") + *r.error());
                              else
                                  CommunicationServices::showErrorToast(
                                      r.detailedMessage().value_or(QStringLiteral("Error adding user")));
                              self->endSubmission();
                          });
}

}  // namespace app

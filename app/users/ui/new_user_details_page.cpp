/*
 * Shows one person to the current business: the page posts for the record, and onAnswer puts a
 * non-member, error or member view into one stacked layout. A generation number ties an answer to
 * its request, and a member view that exists already is handed the new record instead of being
 * replaced. The member view fixes its tabs and buttons at construction and builds a tab's page
 * when it is first shown. Removal is a chain of asynchronous steps (question, wallet check,
 * deletion) with removing_ set from the first press until the chain ends. Network callbacks hold a
 * QPointer, since the view may be gone by then.
 */
#include "users/ui/new_user_details_page.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "language/locale_controller.h"
#include "order/ui/shared/single_orders_list_page.h"
#include "payments/ui/shared/single_payment_history_view.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/app_theme.h"
#include "users/ui/customer_details.h"
#include "users/ui/non_member_user_view.h"
#include "users/ui/user_pages.h"
#include "users/user_model.h"
#include "wallet/models/wallet.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/custom_sliver_app_bar.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/screen_context.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

// The 24 px radius is half the 48 px minimum size, which makes the button a circle. The grey
// disabled style is what the delete button shows while a removal runs.
QPushButton* roundButton(icons::Glyph glyph, const QColor& colour, const QString& name, QWidget* parent) {
    auto b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(icons::icon(glyph, Qt::white, 22));
    b->setIconSize(QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 24px; min-width: 48px; "
                                    "min-height: 48px; } QPushButton:disabled { background: #BDBDBD; }")
                         .arg(colour.name()));
    return b;
}

}  // namespace

// ---------------------------------------------------------------- member view

ActualUserDetailsView::ActualUserDetailsView(int64_t userId, std::shared_ptr<const BusinessUser> person,
                                             std::shared_ptr<const BusinessUser> viewer, std::function<void()> reload,
                                             QWidget* parent)
    : QWidget(parent), userId_(userId), person_(std::move(person)), viewer_(std::move(viewer)), reload_(std::move(reload)) {
    setObjectName(QStringLiteral("actualUserDetailsView"));
    // Rights and business are read once, here. They decide the tabs and which buttons exist, and
    // setPerson does not decide them again, so a change of rights shows up only in a newly built
    // view.
    const PermissionChecker acting = actingRights(parent ? parent : this);
    const auto business = currentBusiness(parent ? parent : this);
    tabs_ = person_page::tabsFor(person_page::tabContextOf(business.get(), acting));

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomSliverAppBar(QStringLiteral("User Details"), {}, this));
    tabWidget_ = new QTabWidget(this);
    tabWidget_->setObjectName(QStringLiteral("personTabs"));
    tabWidget_->setDocumentMode(true);
    tabWidget_->tabBar()->setExpanding(false);
    tabWidget_->tabBar()->setUsesScrollButtons(true);
    tabWidget_->setStyleSheet(AppTheme::tabBarStyleSheet());
    // One null entry for each tab, so the same index leads to the key in tabs_, the holder in
    // tabWidget_ and the page in built_. The three must keep the same order and length.
    built_.resize(tabs_.size());
    for (const QString& key : tabs_) {
        // An empty holder stands in for the page, so the tab bar is complete at once while
        // ensureTab fills the holder later.
        auto holder = new QWidget(tabWidget_);
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        tabWidget_->addTab(holder, key.toUpper());
    }
    column->addWidget(tabWidget_, 1);

    if (person_page::canEditCustomer(acting)) {
        auto buttons = new QHBoxLayout;
        buttons->setContentsMargins(10, 6, 10, 10);
        buttons->addStretch(1);
        edit_ = roundButton(icons::Glyph::Edit, QColor(0x19, 0x76, 0xD2), QStringLiteral("editCustomerButton"), this);
        edit_->setToolTip(QStringLiteral("Edit"));
        buttons->addWidget(edit_);
        connect(edit_, &QPushButton::clicked, this, &ActualUserDetailsView::openEditor);
        // Nested in the edit check, so removal is offered only to someone who may also edit.
        // Without the right delete_ stays null, which is why later code tests it before use.
        if (person_page::canRemoveCustomer(acting)) {
            delete_ = roundButton(icons::Glyph::Delete, QColor(0xD3, 0x2F, 0x2F), QStringLiteral("deleteCustomerButton"), this);
            delete_->setToolTip(QStringLiteral("Delete"));
            buttons->addWidget(delete_);
            connect(delete_, &QPushButton::clicked, this, &ActualUserDetailsView::removeCustomer);
        }
        column->addLayout(buttons);
    }
    // Adding the first tab already made it current, before this connection existed, so no signal
    // reaches ensureTab for it. The direct call below builds that first page; with no tabs at all,
    // its range check makes the call do nothing.
    connect(tabWidget_, &QTabWidget::currentChanged, this, &ActualUserDetailsView::ensureTab);
    ensureTab(0);
}

// Gives null both for a key that is not among the tabs and for a tab whose page is not built yet.
QWidget* ActualUserDetailsView::tabPage(const QString& key) const {
    const int i = int(tabs_.indexOf(key));
    return i < 0 ? nullptr : built_.at(i).data();
}

// Null until the details tab was shown once, so callers have to test the result.
CustomerDetails* ActualUserDetailsView::details() const {
    return qobject_cast<CustomerDetails*>(tabPage(QString::fromLatin1(person_page::kDetails)));
}

void ActualUserDetailsView::ensureTab(int index) {
    // Each tab's list starts loading only when that tab is first shown.
    if (index < 0 || index >= tabs_.size() || built_.at(index)) return;
    QWidget* page = buildTab(tabs_.at(index));
    // Recorded so that a second visit finds the entry set and returns early. As a QPointer the
    // entry turns null again if the page is destroyed, and the tab would then be built anew.
    built_[index] = page;
    tabWidget_->widget(index)->layout()->addWidget(page);
}

// The pages made here with new get no parent; ensureTab adds the result to the holder's layout,
// which takes over ownership. A key that matches none of the tests falls through to the reports
// page, so a new tab key needs its own test above that.
QWidget* ActualUserDetailsView::buildTab(const QString& key) {
    using namespace person_page;
    const auto businessId = currentBusinessId(this);
    // The user id in the record wins over the id the page was opened with, which serves when the
    // record has none.
    const int64_t uid = person_ && person_->userId ? *person_->userId : userId_;
    // Makes a JSON object with a single member: filter("is_deposit", true) gives {"is_deposit":
    // true}.
    const auto filter = [](const char* k, Json v) { return std::make_shared<const Json>(Json{{k, std::move(v)}}); };
    if (key == QLatin1String(kDetails)) return new CustomerDetails(person_, viewer_, reload_);
    // One widget serves both session tabs. The flag decides whether the request asks by user_id or
    // by created_by_user_id, see requestParams.
    if (key == QLatin1String(kSessions)) return new CustomerGamingSessionsTab(uid, false);
    if (key == QLatin1String(kSessionsInitiated)) return new CustomerGamingSessionsTab(uid, true);
    if (key == QLatin1String(kDeposits)) return new SinglePaymentHistoryView(uid, businessId, std::nullopt, filter("is_deposit", true));
    if (key == QLatin1String(kReductions))
        return new SinglePaymentHistoryView(uid, businessId, std::nullopt, filter("is_deduction", true));
    // The order tabs differ in where uid goes: second argument for the history and pending tabs,
    // last argument for the created tab, with nullopt in the other place.
    if (key == QLatin1String(kOrderHistory)) return new SingleOrderHistoryPage(QStringLiteral("all"), uid, std::nullopt, std::nullopt);
    if (key == QLatin1String(kPendingOrders))
        return new SingleOrderHistoryPage(QStringLiteral("pending"), uid, std::nullopt, std::nullopt);
    if (key == QLatin1String(kPaymentHistory)) return new CustomerPaymentHistory(person_, uid);
    if (key == QLatin1String(kOrdersCreated)) return new SingleOrderHistoryPage(QStringLiteral("all"), std::nullopt, std::nullopt, uid);
    // Here the person is not the payments' user, so the first argument stays empty and the id
    // travels in the filter, for example {"created_by_user_id": 42}.
    if (key == QLatin1String(kPaymentsInitiated))
        return new SinglePaymentHistoryView(std::nullopt, businessId, std::nullopt, filter("created_by_user_id", uid));
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Reports"));
    args.insert(QStringLiteral("userId"), qlonglong(uid));
    args.insert(QStringLiteral("name"), person_ ? displayName(*person_) : QStringLiteral("No name"));
    args.insert(QStringLiteral("member"), QVariant::fromValue(person_));
    return PageFactory::create(pages::kUserReportsTab, args);
}

void ActualUserDetailsView::setPerson(std::shared_ptr<const BusinessUser> person) {
    person_ = std::move(person);
    // Before the details tab is built there is nothing to update: buildTab reads person_ when the
    // tab is first shown and so gets the new record.
    if (CustomerDetails* d = details()) d->setBusinessUser(person_);
}

void ActualUserDetailsView::openEditor() {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Edit Customer"));
    args.insert(QStringLiteral("member"), QVariant::fromValue(person_));
    QPointer<ActualUserDetailsView> self(this);
    // Only a save reloads: a form left without one changed nothing.
    NavigationService::push(this, PageFactory::create(pages::kEditCustomerView, args), [self](const QVariant& result) {
        // A QVariant without a value converts to false, so closing the editor without a result
        // counts as no save.
        if (self && result.toBool() && self->reload_) self->reload_();
    });
}

// Starts the removal chain. checkWalletAndDelete and deleteUser dereference person_ without a test
// and rely on the check made here. Whatever ends the chain has to clear removing_ and enable the
// button again, or no further removal could start in this view.
void ActualUserDetailsView::removeCustomer() {
    // One removal at a time: a second press while one runs does nothing.
    if (removing_ || !person_) return;
    removing_ = true;
    if (delete_) delete_->setEnabled(false);
    CustomDialogBoxOptions d;
    d.text = QStringLiteral("You're about to remove this user from your customers. Are you sure about this?");
    d.showButton = true;
    d.buttonText = QStringLiteral("Do it");
    QPointer<ActualUserDetailsView> self(this);
    DialogService::showMessage(this, d, [self](const QVariant& answer) {
        if (!self) return;
        // The chain goes on with removing_ still set. An empty or false answer ends it in the
        // lines below.
        if (answer.toBool()) return self->checkWalletAndDelete();
        self->removing_ = false;
        if (self->delete_) self->delete_->setEnabled(true);
    });
}

void ActualUserDetailsView::checkWalletAndDelete() {
    CommunicationServices::showInfoToast(QStringLiteral("Checking wallet balance..."));
    const auto businessId = currentBusinessId(this);
    Json body = Json::object();
    // The key is sent in any case; without a current business its value is JSON null.
    body["business_id"] = businessId ? Json(*businessId) : Json();
    // The wallet is looked up by user id, with the page's id as fallback, while deleteUser sends
    // the record's own id. The two are different fields and must not be swapped.
    body["user_id"] = person_->userId ? Json(*person_->userId) : Json(userId_);
    QPointer<ActualUserDetailsView> self(this);
    ApiService(this).post(QStringLiteral("wallets/fetch_this_wallet"), body, [self](const ApiResponse& r) {
        if (self) self->onWalletAnswer(r);
    });
}

void ActualUserDetailsView::onWalletAnswer(const ApiResponse& answer) {
    using namespace person_page;
    // Sorts the answer into one of four steps. Three of them can lead to deleteUser, at once or
    // after a further question; a debt never does.
    const WalletCheckResult check = readWalletCheck(answer, currentBusiness(this).get());
    QPointer<ActualUserDetailsView> self(this);
    // Ends the chain where nothing gets deleted. It captures the QPointer by value, so it can run
    // from a dialog callback after this method has returned, and does nothing once the view is
    // gone.
    const auto finish = [self] {
        if (!self) return;
        self->removing_ = false;
        if (self->delete_) self->delete_->setEnabled(true);
    };
    switch (check.step) {
    case WalletCheck::deleteNow:
        deleteUser();
        return;
    case WalletCheck::askUnchecked:
#ifndef QT_NO_DEBUG
        qDebug().noquote() << "Error checking wallet: status" << answer.statusCode();
#endif
        // A check that could not be made is no "nothing owed": ask first.
        DialogService::confirm(this, QStringLiteral("Confirm Action"), QStringLiteral("Could not check the wallet. Delete anyway?"),
                               QStringLiteral("Delete Anyway"), QStringLiteral("Keep"), [self, finish](bool yes) {
            // Returns without finish, because the deletion now runs and clears the flag itself
            // when its answer comes. Calling finish here would enable the button in the middle of
            // the deletion.
            if (self && yes) return self->deleteUser();
            finish();
        }, true);
        return;
    case WalletCheck::debt: {
        CustomDialogBoxOptions d;
        d.text = debtText(check.amount);
        // Without the right to offset a debt, the dialog states the debt and offers no button.
        d.showButton = canOffsetDebt(actingRights(this));
        d.buttonText = QStringLiteral("Offset Debt");
        // Copied for the lambda, since check is a local that no longer exists when the button is
        // pressed.
        const auto wallet = check.wallet;
        d.onPressed = [self, wallet] {
            if (!self) return;
            PageArgs args;
            args.insert(QStringLiteral("title"), QStringLiteral("Wallet"));
            args.insert(QStringLiteral("wallet"), QVariant::fromValue(wallet));
            args.insert(QStringLiteral("mode"), QStringLiteral("deposit"));
            // A successful deposit does not resume the deletion. The user presses delete again,
            // which runs a fresh wallet check. The callback captures nothing, so the toast appears
            // even if this view has gone meanwhile.
            NavigationService::push(self, PageFactory::create(pages::kWalletManagementView, args), [](const QVariant& result) {
                if (result.toBool())
                    CommunicationServices::showSuccessToast(QStringLiteral("Debt offset. You can now try deleting the user again."));
            });
        };
        // Whatever the answer, this attempt ends here.
        DialogService::showMessage(this, d, [finish](const QVariant&) { finish(); });
        return;
    }
    case WalletCheck::credit: {
        CustomDialogBoxOptions d;
        d.text = creditText(check.amount);
        d.showButton = true;
        d.buttonText = QStringLiteral("Delete Anyway");
        // Credit does not bar the deletion but needs a second yes; a dismissed dialog without a
        // value counts as no.
        DialogService::showMessage(this, d, [self, finish](const QVariant& answer) {
            if (self && answer.toBool()) return self->deleteUser();
            finish();
        });
        return;
    }
    }
}

// Expects removing_ to be set and person_ to be non-null, as removeCustomer arranges.
void ActualUserDetailsView::deleteUser() {
    CommunicationServices::showInfoToast(QStringLiteral("Deleting user..."));
    const Json body = person_page::deleteBody(currentBusinessId(this), person_->id);
    QPointer<ActualUserDetailsView> self(this);
    ApiService(this).post(QStringLiteral("business_users/delete"), body, [self](const ApiResponse& r) {
        if (!self) return;
        // Cleared before the outcome is looked at, so that after a failure the user can try again.
        self->removing_ = false;
        if (self->delete_) self->delete_->setEnabled(true);
        if (r.deleted()) {
            CommunicationServices::showSuccessToast(QStringLiteral("User deleted successfully"));
            // The record is gone, so the page is left instead of reloaded.
            NavigationService::pop(self);
        } else if (r.gotNoAnswer() && r.error()) {
#ifndef QT_NO_DEBUG
            qDebug().noquote() << "Error deleting user:" << *r.error();
#endif
            CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("An error occurred. Please try again.")));
        } else {
            CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to delete user. Please try again.")));
        }
    });
}

// ---------------------------------------------------------------- the page

NewUserDetailsPage::NewUserDetailsPage(int64_t userId, QWidget* parent)
    : QWidget(parent), userId_(userId), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("newUserDetailsPage"));
    auto loading = new QWidget(this);
    auto l = new QVBoxLayout(loading);
    l->addStretch(1);
    l->addWidget(new LoadingWidget(loading), 0, Qt::AlignCenter);
    l->addStretch(1);
    // The loading view has to be in place before the first request, so the page is not empty while
    // it waits. It is discarded when the first accepted answer shows another view.
    show(loading, State::loading);
    reload();
}

void NewUserDetailsPage::reload() {
    // The constructor's load is number 1. If Retry is pressed twice, loads 2 and 3 run; the answer
    // to 2 then finds generation_ at 3 and is dropped, whichever of them arrives first.
    const int generation = ++generation_;
    Json body = Json::object();
    body["user_id"] = userId_;
    const auto businessId = currentBusinessId(this);
    body["business_id"] = businessId ? Json(*businessId) : Json();
    QPointer<NewUserDetailsPage> self(this);
    ApiService(this).post(QStringLiteral("business_users/get_this_user"), body, [self, generation](const ApiResponse& r) {
        if (self) self->onAnswer(generation, r);
    });
}

// Picks the view for an answer. A dropped answer returns before anything is shown and emits no
// answered().
void NewUserDetailsPage::onAnswer(int generation, const ApiResponse& r) {
    // Only the latest load counts.
    if (generation != generation_) return;
    // The child views keep this action for as long as they live; the QPointer makes a late call
    // harmless when the page is gone.
    std::function<void()> reloadAction = [self = QPointer<NewUserDetailsPage>(this)] {
        if (self) self->reload();
    };
    const ReadRecord<BusinessUser> read = readRecord<BusinessUser>(r, "business_user");
    // A 404 that says so is a person who is not a member; one without a
    // body is a failure like any other.
    if (read.notFound() && r.hasData()) {
        // A non-member view already present stays as it is, so a repeated answer of this kind does
        // not reload its account data.
        if (!nonMember_) {
            nonMember_ = new NonMemberUserView(userId_, reloadAction, this);
            show(nonMember_, State::nonMember);
        }
        Q_EMIT answered();
        return;
    }
    if (!read.ok()) {
        // Replaces even a member view on screen. That view stays in the stack, so a good answer
        // after Retry brings it back with its tabs and selection.
        show(notFoundView(read.error), State::error);
        Q_EMIT answered();
        return;
    }
    auto person = std::make_shared<const BusinessUser>(*read.record);
    if (member_) {
        member_->setPerson(std::move(person));
        // Skipped when the member view is already on screen, since show would add it to the stack
        // again.
        if (state_ != State::member) show(member_, State::member);
    } else {
        member_ = new ActualUserDetailsView(userId_, std::move(person), currentMember(this), reloadAction, this);
        show(member_, State::member);
    }
    Q_EMIT answered();
}

// Swaps the visible view and takes care of the one before it. Going from loading to member deletes
// the loading view, member to error keeps the member view, and error back to member deletes the
// error view. The name hides QWidget::show() inside this class.
void NewUserDetailsPage::show(QWidget* view, State state) {
    // Must be read before shown_ is overwritten, or the previous view could no longer be found and
    // deleted.
    QPointer<QWidget> old = shown_;
    stack_->addWidget(view);
    stack_->setCurrentWidget(view);
    shown_ = view;
    state_ = state;
    // The member view is kept for a later reload; other views go.
    if (old && old != view && old != member_) old->deleteLater();
}

// Built anew for each failure, since show deletes the error view once another view takes its
// place. An empty reason leaves out both its text and Retry, and Go Back remains.
QWidget* NewUserDetailsPage::notFoundView(const QString& why) {
    auto w = new QWidget(this);
    w->setObjectName(QStringLiteral("userDetailsError"));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new CustomSliverAppBar(QStringLiteral("User Details"), {}, w));
    column->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, QColor(0xD3, 0x2F, 0x2F), 64));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto text = new QLabel(QStringLiteral("Error finding user data"), w);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    column->addWidget(text);
    if (!why.isEmpty()) {
        auto said = new QLabel(why, w);
        said->setObjectName(QStringLiteral("userDetailsErrorText"));
        said->setAlignment(Qt::AlignCenter);
        said->setWordWrap(true);
        said->setStyleSheet(QStringLiteral("color: #616161;"));
        column->addWidget(said);
        auto retry = new QPushButton(translation().retry(), w);
        retry->setObjectName(QStringLiteral("retryUserDetails"));
        connect(retry, &QPushButton::clicked, this, &NewUserDetailsPage::reload);
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    auto back = new QPushButton(icons::icon(icons::Glyph::Back, Qt::white, 18), QStringLiteral("Go Back"), w);
    back->setObjectName(QStringLiteral("goBackButton"));
    back->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border: none; border-radius: 8px; padding: 10px 22px; }"));
    connect(back, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    column->addWidget(back, 0, Qt::AlignHCenter);
    // Twice the stretch above, so the content sits somewhat higher than the middle.
    column->addStretch(2);
    return w;
}

}  // namespace app

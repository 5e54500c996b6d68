/*
 * Lets the signed-in person choose a PIN and saves it with an operator of the business, then moves
 * on to the operator login or the kiosk. handleOperatorSetup checks the two fields and creates or
 * updates the operator; its callback calls finish, which stores the desktop mode, starts the
 * offline download and replaces the page. busy_ is set for that whole stretch and cleared only
 * when a step fails. The back bar leads to confirmExit instead, which resets the mode, signs out
 * and returns to the mode choice.
 */
#include "pos_mode/ui/manager_setup_view.h"

#include "auth/auth_service.h"
#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/ui/shared/single_business.h"
#include "constants/app_constants.h"
#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"
#include "language/locale_controller.h"
#include "offline/offline_service.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/services/operator_cache_service.h"
#include "pos_mode/services/operator_sync_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace manager_setup_view {

// The pattern of the validator accepts short and empty text too. QLineEdit emits returnPressed
// only for acceptable input, so with a minimum of four in the pattern, Enter on "12" would do
// nothing instead of reaching the length error in handleOperatorSetup.
QLineEdit* pinField(QWidget* parent, const char* name, const QString& placeholder) {
    auto f = new QLineEdit(parent);
    f->setObjectName(QLatin1String(name));
    f->setPlaceholderText(placeholder);
    f->setEchoMode(QLineEdit::Password);
    f->setMaxLength(6);
    f->setMinimumHeight(44);
    f->setInputMethodHints(Qt::ImhDigitsOnly);
    // Digits only: the PIN pad of the login can type nothing else.
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), f));
    return f;
}

// `picture` (the box's own, when given) stands in place of the glyph.
QWidget* infoBox(QWidget* parent, icons::Glyph glyph, const QString& small, const QString& big, const QString& under = {},
                 QWidget* picture = nullptr) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("setupInfoBox"));
    box->setStyleSheet(QStringLiteral("#setupInfoBox { background: #F1F8E9; border-radius: 10px; }"));
    auto row = new QHBoxLayout(box);
    if (picture) {
        // The box becomes the picture's parent and so destroys it, whatever parent it was made
        // with.
        picture->setParent(box);
        row->addWidget(picture);
    } else {
        auto icon = new QLabel(box);
        // QColor reads this number as RGB and makes the colour opaque, so it needs no alpha byte.
        icon->setPixmap(icons::pixmap(glyph, QColor(0x2E7D32), 32));
        row->addWidget(icon);
    }
    auto texts = new QVBoxLayout;
    // An empty caption adds no label at all, so the box keeps no blank line for it; the same goes
    // for the text under the value.
    if (!small.isEmpty()) {
        auto s = new QLabel(small, box);
        s->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px;"));
        texts->addWidget(s);
    }
    auto b = new QLabel(big, box);
    b->setObjectName(QStringLiteral("setupInfoValue"));
    b->setStyleSheet(QStringLiteral("font-weight: bold;"));
    texts->addWidget(b);
    if (!under.isEmpty()) {
        auto u = new QLabel(under, box);
        u->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px;"));
        texts->addWidget(u);
    }
    row->addLayout(texts, 1);
    return box;
}

}  // namespace manager_setup_view

// The signed-in user's name wins over the membership's. Trimming serves the test alone: a name
// made of blanks falls through to the membership, while " Ana " is returned with its blanks. A
// null member is allowed and gives "No name".
QString ManagerSetupView::operatorNameFor(const BusinessUser* member) {
    if (const auto user = AuthService::getCurrentUser(); user && !user->name.trimmed().isEmpty()) return user->name;
    // The membership's name already falls back to its user's, then "No name".
    return member && !member->name.isEmpty() ? member->name : QStringLiteral("No name");
}

// member_ is declared before operatorName_ in the class and is therefore initialised first;
// operatorNameFor has to read member_, because the parameter has been moved from by then. Keep
// that order. The name is fixed here, so the one shown on the page is the one looked up and saved
// later.
ManagerSetupView::ManagerSetupView(std::shared_ptr<const BusinessUser> businessUser, bool showBackButton, bool isKioskMode,
                                   QWidget* parent)
    : QWidget(parent), member_(std::move(businessUser)), showBack_(showBackButton), kiosk_(isKioskMode),
      operatorName_(operatorNameFor(member_.get())) {
    using namespace manager_setup_view;
    setObjectName(QStringLiteral("ManagerSetupView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new BackBar({QStringLiteral("Create Your PIN"), [this] { confirmExit(); }}, this));
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto outer = new QWidget(scroll);
    auto centre = new QHBoxLayout(outer);
    auto card = new QWidget(outer);
    card->setMaximumWidth(450);
    centre->addWidget(card);
    auto form = new QVBoxLayout(card);
    form->setSpacing(12);
    auto lock = new QLabel(card);
    lock->setPixmap(icons::pixmap(icons::Glyph::Lock, QColor(0x2E7D32), 64));
    lock->setAlignment(Qt::AlignCenter);
    form->addWidget(lock);
    auto title = new QLabel(QStringLiteral("Create Your PIN"), card);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    form->addWidget(title);
    auto line = new QLabel(QStringLiteral("You'll use this PIN to quickly unlock the POS terminal."), card);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: #757575;"));
    form->addWidget(line);
    // Both the membership and its business may be null; the box below then shows "Business" with
    // the glyph.
    const Business* business = member_ ? member_->business.get() : nullptr;
    // The business's logo when it has one, else the store symbol.
    const QString logo = business ? SingleBusiness::pictureOf(*business) : QString();
    form->addWidget(infoBox(card, icons::Glyph::PointOfSale, QString(),
                            business && business->name && !business->name->isEmpty() ? *business->name : QStringLiteral("Business"),
                            QStringLiteral("POS Terminal Setup"),
                            logo.isEmpty() ? nullptr
                                           : SingleBusiness::businessPicture(logo, 48, icons::Glyph::PointOfSale,
                                                                             constants::kStandardBorderRadius, card)));
    form->addWidget(infoBox(card, icons::Glyph::Person, QStringLiteral("Operator Name"), operatorName_));
    form->addWidget(new QLabel(QStringLiteral("Enter PIN (4-6 digits)"), card));
    pin_ = manager_setup_view::pinField(card, "setupPin", QStringLiteral("Enter PIN (4-6 digits)"));
    form->addWidget(pin_);
    // The page opens on the PIN: typing goes there without a click.
    setFocusProxy(pin_);
    form->addWidget(new QLabel(QStringLiteral("Confirm PIN"), card));
    confirm_ = manager_setup_view::pinField(card, "setupConfirmPin", QStringLiteral("Confirm PIN"));
    // Enter in the confirm field does the same as the button; in the first field it is not
    // connected to anything here.
    connect(confirm_, &QLineEdit::returnPressed, this, &ManagerSetupView::handleOperatorSetup);
    form->addWidget(confirm_);
    error_ = new QLabel(card);
    error_->setObjectName(QStringLiteral("setupError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("QLabel { color: #C62828; background: #FFEBEE; border-radius: 8px; padding: 8px; }"));
    error_->hide();
    form->addWidget(error_);
    ProceedButton::Options o;
    o.label = QStringLiteral("Complete Setup");
    o.onTap = [this] { handleOperatorSetup(); };
    button_ = new ProceedButton(o, card);
    form->addWidget(button_);
    form->addStretch(1);
    scroll->setWidget(outer);
    column->addWidget(scroll, 1);
}

// isHidden is asked rather than isVisible, because a label in a window that is not on screen yet
// counts as not visible even after showError has shown it.
QString ManagerSetupView::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// An empty text hides the label, which is how handleOperatorSetup clears an old message before it
// starts.
void ManagerSetupView::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

// busy_ turns away repeated calls of handleOperatorSetup, while the disabled fields keep the PIN
// from being edited during the save.
void ManagerSetupView::setBusy(bool busy) {
    busy_ = busy;
    pin_->setEnabled(!busy);
    confirm_->setEnabled(!busy);
    button_->setBusy(busy);
}

void ManagerSetupView::handleOperatorSetup() {
    if (busy_) return;
    const QString pin = pin_->text();
    // The limits 4 and 6 also appear in the label and the placeholder, and 6 is the maximum length
    // set in pinField, so they have to change together. "123" stops here; "1234" goes on to the
    // comparison with the second field.
    if (pin.size() < 4) return showError(QStringLiteral("PIN must be at least 4 digits"));
    if (pin.size() > 6) return showError(QStringLiteral("PIN must be at most 6 digits"));
    if (confirm_->text() != pin) return showError(QStringLiteral("PINs do not match"));
    setBusy(true);
    showError(QString());
    // fail is called only before this method returns, so capturing this is enough. The sync
    // callback further down can run later and holds a QPointer instead.
    auto fail = [this](const QString& why) {
        setBusy(false);
        showError(QStringLiteral("Setup failed: ") + why);
    };
    if (!member_ || !member_->businessId) return fail(QStringLiteral("this membership names no business"));
    const int64_t businessId = *member_->businessId;
    // A lookup that fails ends the set-up, while one that finds nobody goes on to create the
    // operator. Treating a failure as "nobody" could add a second operator of the same name.
    const auto existing = OperatorCacheService::instance().findOperatorByName(businessId, operatorName_);
    if (!existing) return fail(existing.error);
    QPointer<ManagerSetupView> self(this);
    // The result may come after the page was closed; self is null then and nothing further is
    // done.
    auto then = [self, businessId](const OperatorSyncResult& r) {
        if (!self) return;
        if (!r.success) {
            self->setBusy(false);
            return self->showError(QStringLiteral("Setup failed: ") + r.message.value_or(QStringLiteral("the operator was not saved")));
        }
        self->finish(businessId);
    };
    // An operator found with an id gets the new PIN, and no other change is requested. One without
    // an id cannot be named to updateAndSync, so it takes the same path as a missing one and is
    // created with the role MANAGER.
    if (const auto& found = existing.value; found && found->id) {
        OperatorCacheService::Changes c;
        c.pin = pin;
        OperatorSyncService::instance().updateAndSync(*found->id, c, then);
    } else {
        OperatorSyncService::instance().createAndSync({businessId, operatorName_, {}, pin, QStringLiteral("MANAGER")}, then);
    }
}

void ManagerSetupView::finish(int64_t businessId) {
    const auto user = AuthService::getCurrentUser();
    // The mode has to be stored before the page is left. If that fails, the operator is already
    // saved but the page becomes usable again, and the next press starts over from the lookup by
    // name. A user id of 0 is passed when nobody is signed in.
    const DbStatus configured = DesktopModeService::instance().configurePosModeStatus(businessId, user ? user->id : 0);
    if (!configured) {
        setBusy(false);
        return showError(QStringLiteral("Setup failed: ") + configured.error);
    }
    // The business stored for offline use and its data fetched in the
    // background; neither stops the set-up.
    if (member_->business)
        if (const DbStatus cached = OfflineService::instance().cacheBusiness(*member_->business); !cached)
            qDebug().noquote() << "Warning: Failed to initiate data caching: " + cached.error;
    // The callback captures nothing and ignores the outcome, so the download may end after this
    // page is gone. A membership without an id is passed as 0.
    OfflineService::instance().forceDownloadOfflineData(businessId, member_->id.value_or(0), [](bool) {});
    // showBack_ is handed on to the operator login only; the kiosk page gets just a title and the
    // business.
    QWidget* next = kiosk_ ? PageFactory::create(pages::kKioskOrderingView,
                                                 {{"title", QStringLiteral("Kiosk Ordering")}, {"businessId", qlonglong(businessId)}})
                           : PageFactory::create(pages::kOperatorLoginView, {{"title", QStringLiteral("Operator Login")},
                                                                             {"businessId", qlonglong(businessId)},
                                                                             {"showBackButton", showBack_}});
    NavigationService::pushReplacement(this, next);
}

void ManagerSetupView::confirmExit() {
    // Each callback below tests self again, since the page can disappear while a dialog is open or
    // the sign-out is running. Reset and sign-out sit in the innermost steps, so mode and login
    // stay as they are until the warning's callback runs.
    QPointer<ManagerSetupView> self(this);
    DialogService::confirm(
        this, translation().switchDesktopMode(),
        QStringLiteral("This will log you out and return to the desktop mode selection screen.\n\n"
                       "You will need to sign in again or pair this device as a terminal.\n\n"
                       "Are you sure you want to continue?"),
        translation().logOutAndSwitch(), QStringLiteral("Continue Setup"), [self](bool confirmed) {
            if (!confirmed || !self) return;
            // Work not yet uploaded is counted and shown before it could go.
            SignOutConfirmationDialog::warnBeforeSignOut(self, [self] {
                if (!self) return;
                DesktopModeService::instance().reset();
                AuthService().signOut(entitiesOf(self), AuthService::SignOutScope::keepUnsyncedWork,
                                      [self](const std::optional<QString>&) {
                                          if (!self) return;
                                          // The stack is fetched while the page still exists:
                                          // popToFirst may destroy the page, and self could then
                                          // no longer lead to it. What remains at the bottom is
                                          // replaced with the mode choice, so going back cannot
                                          // reach the pages of the old mode.
                                          QPointer<PageStack> stack = NavigationService::stackOf(self);
                                          if (!stack) return;
                                          stack->popToFirst();
                                          if (stack->count() > 0)
                                              NavigationService::pushReplacement(stack->at(0),
                                                                                 PageFactory::create(pages::kModeSelectionView));
                                      });
            });
        });
}

}  // namespace app

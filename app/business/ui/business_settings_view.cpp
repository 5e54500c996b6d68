/*
 * Shows the settings of the current business as searchable sections and sends each change to be
 * saved. The constructor builds the fixed frame and connects the SettingsSaver; rebuild() fills
 * the sections from business_, search_, saving_ and readOnly_. A control never keeps a new value
 * by itself: it goes through changeSetting(), changeChoice() or stepCopyCount() to save(), and the
 * saver's signals bring back a new business_ and another rebuild. The receipt text size is the
 * exception, being kept in local preferences and not in the business.
 */
#include "business/ui/business_settings_view.h"

#include "auth/auth_service.h"
#include "auth/ui/shared/auth_ui.h"
#include "bluetooth/services/bluetooth_service.h"
#include "business/business.h"
#include "business/business_service.h"
#include "business/business_settings_model.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/offline_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/prefs_service.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"
#include "widgets/toggle_switch.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace business_settings_view_impl {

using Json = nlohmann::ordered_json;

struct RowText {
    QString label, description;
};

// Finds the label and description of a settings row. An unknown key is shown as its own label with
// no description, so a row added to the model without an entry here still appears.
RowText rowText(const QString& key) {
    const AppLocalizations& t = translation();
    // The table is built once but holds functions, not finished strings. Each lookup calls the
    // function with the current translation, so a language change shows at the next rebuild.
    static const QHash<QString, std::function<RowText(const AppLocalizations&)>> texts{
        {"enable_offline_mode", [](auto& t) { return RowText{t.enableOfflineMode(), t.downloadProductsForOfflineSales()}; }},
        {"is_cash_enabled", [](auto& t) { return RowText{t.enableCashPayments(), t.enableCashDescription()}; }},
        {"is_bank_enabled", [](auto&) {
             return RowText{QStringLiteral("Enable Bank Payments"), QStringLiteral("Accept bank card and bank transfer payments")};
         }},
        {"is_mobile_money_enabled", [](auto& t) { return RowText{t.enableMobileMoneyPayments(), t.enableMobileMoneyDescription()}; }},
        {"is_external_payment_enabled", [](auto& t) { return RowText{t.enableExternalPayment(), t.enableExternalPaymentDescription()}; }},
        {"enable_credit_system", [](auto& t) { return RowText{t.enableCreditSystem(), t.enableCreditSystemDescription()}; }},
        {"enforce_payment_before_service",
         [](auto& t) { return RowText{t.enforcePaymentBeforeService(), t.enforcePaymentBeforeServiceDescription()}; }},
        {"require_notes_on_pay_later_orders", [](auto&) {
             return RowText{QStringLiteral("Require notes on pay-later orders"),
                            QStringLiteral("When enabled, cashiers must add a note (e.g. customer name or phone) before "
                                           "submitting walk-in pay-later orders")};
         }},
        {"play_beep_on_successful_scanning", [](auto& t) { return RowText{t.beepOnSuccessfulScan(), t.beepOnSuccessfulScanDescription()}; }},
        {"use_qb_style_sales_page", [](auto& t) { return RowText{t.useMinimalSalesView(), t.useMinimalSalesViewDescription()}; }},
        {"default_selected_payment_method", [](auto& t) { return RowText{t.defaultPaymentMethod(), t.defaultPaymentMethodDescription()}; }},
        {"enable_kitchen_qr_verification",
         [](auto& t) { return RowText{t.kitchenQrCodeOrderVerification(), t.kitchenQrCodeOrderVerificationDescription()}; }},
        {"notify_managers_on_every_walk_in_order",
         [](auto& t) { return RowText{t.notifyManagersOnEveryWalkInOrder(), t.notifyManagersOnEveryWalkInOrderDescription()}; }},
        {"notify_on_product_changes", [](auto& t) { return RowText{t.notifyOnProductChanges(), t.notifyOnProductChangesDescription()}; }},
        {"notify_managers_on_every_entity_wallet_payment",
         [](auto& t) { return RowText{t.notifyOnCustomerWalletPayments(), t.notifyOnCustomerWalletPaymentsDescription()}; }},
        {"send_welcome_message", [](auto& t) { return RowText{t.sendWelcomeMessages(), t.sendWelcomeMessagesDescription()}; }},
        {"notify_managers_on_unpaid_annual_subscription",
         [](auto& t) { return RowText{t.notifyOnUnpaidAnnualSubscriptions(), t.notifyOnUnpaidAnnualSubscriptionsDescription()}; }},
        {"send_weekly_subscription_reminders",
         [](auto& t) { return RowText{t.sendWeeklySubscriptionReminders(), t.sendWeeklySubscriptionRemindersDescription()}; }},
        {"send_welcome_message_to_members",
         [](auto& t) { return RowText{t.sendWelcomeMessagesToMembers(), t.sendWelcomeMessagesToMembersDescription()}; }},
        {"notify_managers_on_member_update",
         [](auto& t) { return RowText{t.notifyManagersOnMemberUpdate(), t.notifyManagersOnMemberUpdateDescription()}; }},
        {"allow_sales_agents_to_see_all_leads",
         [](auto& t) { return RowText{t.allowSalesAgentsToSeeAllLeads(), t.allowSalesAgentsToSeeAllLeadsDescription()}; }},
        {"allow_selling_when_out_of_stock",
         [](auto& t) { return RowText{t.allowSellingWhenOutOfStock(), t.allowSellingWhenOutOfStockDescription()}; }},
        {"stock_take_reminder_period", [](auto& t) { return RowText{t.stockTakeReminders(), t.stockTakeRemindersDescription()}; }},
        {"print_receipt_on_every_order", [](auto& t) { return RowText{t.printReceiptOnEveryOrder(), t.printReceiptOnEveryOrderDescription()}; }},
        {"receipt_copy_count", [](auto& t) { return RowText{t.receiptCopyCount(), t.receiptCopyCountDescription()}; }},
        {"custom_receipts", [](auto& t) { return RowText{t.customReceipts(), t.customReceiptsDescription()}; }},
        {"receipt_text_size", [](auto& t) { return RowText{t.receiptTextSize(), t.receiptTextSizeDescription()}; }},
    };
    auto it = texts.constFind(key);
    return it == texts.constEnd() ? RowText{key, QString()} : (*it)(t);
}

// Section ids double as translation keys; an id without a translation is shown as it stands.
QString sectionTitle(const QString& id) {
    const AppLocalizations& t = translation();
    return t.textOf(id).value_or(id);
}

QString modeName(DesktopMode m) {
    const AppLocalizations& t = translation();
    switch (m) {
        case DesktopMode::notConfigured: return t.notConfigured();
        case DesktopMode::standard: return t.standardMode();
        case DesktopMode::pos: return t.desktopPosMode();
        case DesktopMode::kiosk: return t.kioskMode();
        case DesktopMode::lan: return t.lanServerClient();
    }
    // Reached only by a value outside the listed modes. The switch has no default branch, which
    // lets the compiler warn when a new mode is added without a name.
    return t.standardMode();
}

// The colour goes straight into the style sheet, so it must be a plain Latin-1 colour such as
// "#E3F2FD".
QLabel* banner(const QString& text, const char* colour, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 10px;").arg(QLatin1String(colour)));
    return l;
}

QWidget* textsBlock(const RowText& text, QWidget* parent) {
    auto w = new QWidget(parent);
    auto c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    auto label = new QLabel(text.label, w);
    QFont f = label->font();
    f.setWeight(QFont::DemiBold);
    label->setFont(f);
    label->setWordWrap(true);
    auto d = new QLabel(text.description, w);
    d->setWordWrap(true);
    d->setStyleSheet(QStringLiteral("color: grey; font-size: 9pt;"));
    c->addWidget(label);
    c->addWidget(d);
    return w;
}

}  // namespace business_settings_view_impl

using namespace business_settings_view_impl;

// Without a business the constructor stops after the "no business" label: no search field,
// sections, cover or saver connections are made. That is why setSearchText() and rebuild() test
// their pointers before use.
BusinessSettingsView::BusinessSettingsView(QWidget* parent) : QWidget(parent), saver_(new SettingsSaver(this)) {
    setObjectName(QStringLiteral("businessSettingsView"));
    setAutoFillBackground(true);
    MyApp* root = MyApp::of(parent ? parent : nullptr);
    // Stays null when no MyApp is found; the business and the permissions below are then looked up
    // without the shared holder.
    entities_ = root ? root->holder<EntityManagement>() : nullptr;
    business_ = BusinessService(entities_).getBusiness();
    const PermissionChecker rights =
        PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr, entities_);
    // Decided once for the life of the view. A right granted or withdrawn later takes effect when
    // the page is opened again.
    readOnly_ = !rights.hasPermission(QStringLiteral("can_edit_business"));
    // Read from this computer's preferences, with 2 when nothing is stored. Since it is not part
    // of the business record, a read-only user may change it too.
    textSize_ = PrefsService::getInt(QStringLiteral("receipt_text_size")).value_or(2);

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().businessSettings();
    bar.showNotifications = business_ != nullptr;
    column->addWidget(new BackBar(bar, this));
    if (!business_) {
        auto none = new QLabel(translation().noBusinessSelected(), this);
        none->setObjectName(QStringLiteral("noBusinessSelected"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none, 1);
        return;
    }
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto inner = new QWidget;
    auto c = new QVBoxLayout(inner);
    c->setContentsMargins(16, 12, 16, 24);
    c->setSpacing(10);

    auto header = new QFrame(inner);
    header->setObjectName(QStringLiteral("settingsHeader"));
    header->setStyleSheet(QStringLiteral("#settingsHeader { background: palette(base); border-radius: 8px; }"));
    auto h = new QHBoxLayout(header);
    auto logo = new QLabel(QStringLiteral("\U0001F3EA"), header);
    logo->setFixedSize(60, 60);
    logo->setAlignment(Qt::AlignCenter);
    logo->setStyleSheet(QStringLiteral("background: #E6F7EB; border-radius: 8px; font-size: 24pt;"));
    h->addWidget(logo);
    auto ht = new QVBoxLayout;
    auto name = new QLabel(business_->name.value_or(QStringLiteral("Business")), header);
    QFont nf = name->font();
    nf.setBold(true);
    nf.setPointSizeF(14);
    name->setFont(nf);
    name->setWordWrap(true);
    ht->addWidget(name);
    ht->addWidget(new QLabel(translation().manageYourBusinessSettings(), header));
    h->addLayout(ht, 1);
    c->addWidget(header);
    if (readOnly_) {
        auto notice = banner(QStringLiteral("You can view these settings. Only a person allowed to edit the business can change them."),
                             "#FFF3E0", inner);
        notice->setObjectName(QStringLiteral("readOnlyNotice"));
        c->addWidget(notice);
    }

    searchField_ = new QLineEdit(inner);
    searchField_->setObjectName(QStringLiteral("settingsSearch"));
    searchField_->setPlaceholderText(QStringLiteral("\U0001F50D ") + translation().search());
    searchField_->setClearButtonEnabled(true);
    searchField_->setMinimumHeight(40);
    // Every edit of the text rebuilds the sections. The field sits outside sections_, so it
    // survives the rebuild and keeps its focus and cursor.
    connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        search_ = text;
        rebuild();
    });
    c->addWidget(searchField_);
    sections_ = new QVBoxLayout;
    sections_->setSpacing(12);
    c->addLayout(sections_);
    c->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    // A dimmed sheet over the page while a save runs. It is a child of the view but in no layout,
    // so it can lie on top of the content; the savingChanged handler must therefore size and raise
    // it by hand.
    cover_ = new QWidget(this);
    cover_->setObjectName(QStringLiteral("savingCover"));
    cover_->setStyleSheet(QStringLiteral("#savingCover { background: rgba(0,0,0,77); }"));
    auto cl = new QVBoxLayout(cover_);
    auto spin = new QLabel(QStringLiteral("\u23F3"), cover_);
    spin->setAlignment(Qt::AlignCenter);
    spin->setStyleSheet(QStringLiteral("font-size: 28pt; color: white;"));
    cl->addWidget(spin);
    cover_->hide();

    connect(saver_, &SettingsSaver::savingChanged, this, [this](bool saving) {
        // Set before rebuild(), because buildSection() reads saving_ to switch off the combo boxes
        // and toggles. The same signal with false hides the cover and brings them back.
        saving_ = saving;
        cover_->setGeometry(rect());
        cover_->setVisible(saving);
        cover_->raise();
        rebuild();
    });
    connect(saver_, &SettingsSaver::saved, this, [this](std::shared_ptr<const Business> b) {
        // The shared holder is updated first, while b still owns the business; the next line moves
        // it away. business_ must be replaced before rebuild(), or the rows would show the old
        // values again.
        BusinessService(entities_).setBusiness(b);
        business_ = std::move(b);
        rebuild();
        CommunicationServices::showSuccessToast(translation().settingUpdatedSuccessfully());
    });
    // Nothing is rolled back on a failure: business_ was not touched, so the rows still stand at
    // the last known values.
    connect(saver_, &SettingsSaver::failed, this, [](const QString& toast) { CommunicationServices::showErrorToast(toast); });
    // A warning and not an error, because without an answer the change may or may not have been
    // stored.
    connect(saver_, &SettingsSaver::unconfirmed, this, [](const QString& toast) { CommunicationServices::showWarningToast(toast); });
    // The back end's own values after a save that heard no answer.
    connect(saver_, &SettingsSaver::reread, this, [this](std::shared_ptr<const Business> b) {
        // Same steps as after a save, but with no success message: these values were only read
        // back and may differ from what was asked for.
        BusinessService(entities_).setBusiness(b);
        business_ = std::move(b);
        rebuild();
    });
    // Gives the saver a way to read the business again. There is no fetch for a single business
    // here, so the whole membership list is loaded and searched by id.
    saver_->setReader([this](int64_t businessId, SettingsSaver::Read done) {
        Business::getMyBusinesses(
            [businessId, done](const std::optional<QList<BusinessUser>>& memberships, const QString& error) {
                // Each path calls done once: with null and the error when the list could not be
                // loaded, with the business when its id matches, or with null and a message when
                // it is not in the list.
                if (!memberships) return done(nullptr, error);
                for (const BusinessUser& m : *memberships)
                    if (m.business && m.business->id == businessId) return done(m.business, QString());
                done(nullptr, QStringLiteral("the business is no longer in your list"));
            },
            this);
    });
    rebuild();
}

// Goes through the field, so the text is shown and its textChanged signal filters the sections
// just as typing does.
void BusinessSettingsView::setSearchText(const QString& text) {
    if (searchField_) searchField_->setText(text);
}

// The single way to the saver for business settings, and so the last check of the right to edit.
// It quietly does nothing for a read-only user or a business without an id.
void BusinessSettingsView::save(const QString& key, const Json& value) {
    if (readOnly_ || !business_ || !business_->id) return;
    const auto id = BusinessService(entities_).getBusinessId();
    // value_or() evaluates its argument even when an id was found, so *business_->id is read on
    // each call; the guard above makes that valid.
    saver_->save(id.value_or(*business_->id), key, value);
}

// Offline mode needs a download or a confirmation first, so it takes its own route and is saved
// later from there. Other switches are sent at once as a JSON boolean.
void BusinessSettingsView::changeSetting(const QString& key, bool on) {
    if (readOnly_) return;
    if (key == QLatin1String("enable_offline_mode")) return toggleOfflineMode(on);
    save(key, on);
}

// Turns the data of the chosen combo entry into JSON. For the reminder period "Disabled" carries
// an empty QVariant and is saved as null, while weekly is saved as the number 7. For other keys an
// empty value is ignored and the rest is saved as text, such as "cash".
void BusinessSettingsView::changeChoice(const QString& key, const QVariant& value) {
    if (key == QLatin1String("stock_take_reminder_period"))
        return save(key, value.isValid() && !value.isNull() ? Json(value.toLongLong()) : Json(nullptr));
    if (value.isValid() && !value.isNull()) save(key, value.toString().toStdString());
}

void BusinessSettingsView::stepCopyCount(int delta) {
    if (!business_) return;
    // Taps made while a save is on its way count from the value asked for.
    const auto pending = saver_->pendingValue(QStringLiteral("receipt_copy_count"));
    // With 2 saved and 3 on its way, another tap on plus asks for 4, not for 3 again. With nothing
    // pending the saved count is the base, and an unset count is taken as 1.
    const int base = pending && pending->is_number_integer() ? int(pending->get<int64_t>())
                                                             : int(business_->receiptCopyCount.value_or(1));
    const int next = base + delta;
    // A step out of the range 1 to 10 is dropped, not clamped, so no save is sent that would
    // change nothing.
    if (next < 1 || next > 10) return;
    save(QStringLiteral("receipt_copy_count"), next);
}

// Works on the local size alone: no saver, no permission check and no waiting. At 5 a step up is
// clamped back to 5, equals the current size and ends without a write or a rebuild.
void BusinessSettingsView::stepTextSize(int delta) {
    const int next = std::clamp(textSize_ + delta, 1, 5);
    if (next == textSize_) return;
    textSize_ = next;
    BluetoothService::setReceiptTextSize(next);
    rebuild();
}

// Neither direction takes effect on the tap itself. Switching on is saved after the download page
// reports success; switching off is saved after the user confirms.
void BusinessSettingsView::toggleOfflineMode(bool on) {
    QPointer<BusinessSettingsView> self(this);
    // Copied now because the answers arrive later, when a save or reread may already have put
    // another object into business_.
    const int64_t id = *business_->id;
    if (on) {
        const auto member = BusinessService(entities_).getBusinessUser();
        const qlonglong memberId = member && member->id ? *member->id : 0;
        // The setting is saved only if the page closes with a true result. Leaving it early
        // returns nothing usable, and offline mode stays off without any undo. A member id of 0
        // stands for no known membership.
        NavigationService::push(this,
                                PageFactory::create(pages::kOfflineDownloadView,
                                                    {{"businessId", qlonglong(id)},
                                                     {"businessUserId", memberId},
                                                     {"businessName", business_->name.value_or(QString())}}),
                                [self](const QVariant& result) {
                                    if (self && result.isValid() && result.toBool())
                                        self->save(QStringLiteral("enable_offline_mode"), true);
                                });
        return;
    }
    const AppLocalizations& t = translation();
    // The dialog answers later, so the view is held by a guarded pointer and tested first; if the
    // page has gone, neither the setting nor the offline data is touched.
    DialogService::confirm(
        this, t.disableOfflineMode(), t.disableOfflineModeConfirmation(), t.disable(), t.cancel(),
        [self, id](bool confirmed) {
            if (!self || !confirmed) return;
            self->save(QStringLiteral("enable_offline_mode"), false);
            // Work still waiting for upload stays in the database.
            OfflineService::instance().clearOfflineData(id);
        },
        true);
}

void BusinessSettingsView::showDesktopModeSelector() {
    const AppLocalizations& t = translation();
    QPointer<BusinessSettingsView> self(this);
    // Changing the desk mode means signing out first. Once the sign-out reports back, the mode
    // selection opens whether or not it carried an error text.
    DialogService::confirm(this, t.switchDesktopMode(), t.switchDesktopModeConfirmation(), t.logOutAndSwitch(), t.cancel(),
                           [self](bool confirmed) {
                               if (!self || !confirmed) return;
                               // Queued sales and held receipts stay for the next sign-in.
                               AuthService().signOut(entitiesOf(self), AuthService::SignOutScope::keepUnsyncedWork,
                                                     [self](const std::optional<QString>&) {
                                                         if (!self) return;
                                                         // Back to the first page and then that page
                                                         // replaced, in this order, so that no page of the
                                                         // signed-out user is left underneath to return to.
                                                         NavigationService::popToFirst(self);
                                                         NavigationService::pushReplacement(
                                                             self, PageFactory::create(pages::kModeSelectionView));
                                                     });
                           });
}

// Throws the sections away and builds them again from the current state instead of adjusting
// single rows. Any change to business_, search_, saving_ or textSize_ must be followed by this
// call to become visible.
void BusinessSettingsView::rebuild() {
    if (!sections_) return;
    widgets::clearLayout(sections_);
    for (const SettingsSection& s : BusinessSettingsModel::visibleSections(business_.get(), search_))
        sections_->addWidget(buildSection(s.id, s.rowKeys));
}

// Builds one section in a fixed order: title, extras that belong to the section id, one row per
// key, then the kitchen notes. The box has no parent until rebuild() adds it to the layout. Object
// names are made from the ids and keys, for example "row_is_cash_enabled", so a given row can be
// found by name.
QWidget* BusinessSettingsView::buildSection(const QString& id, const QStringList& rows) {
    const AppLocalizations& t = translation();
    auto box = new QWidget;
    box->setObjectName(QStringLiteral("section_") + id);
    auto c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    auto title = new QLabel(sectionTitle(id), box);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(13);
    title->setFont(tf);
    c->addWidget(title);
    // The handlers below hold this guarded pointer, since a plain function stored in a button is
    // not disconnected when the view is destroyed.
    QPointer<BusinessSettingsView> self(this);
    const bool locked = readOnly_;

    // Makes the outlined buttons of a section. The button is a child of box, so it goes away with
    // the section at the next rebuild.
    auto outlined = [box](const char* name, const QString& label, std::function<void()> tap) {
        ProceedButton::Options o;
        o.label = label;
        o.outlined = true;
        o.onTap = std::move(tap);
        auto b = new ProceedButton(o, box);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    if (id == QLatin1String("offlineMode")) c->addWidget(banner(t.offlineModeInfoBanner(), "#FFF3E0", box));
    if (id == QLatin1String("desktopAppMode")) {
        // Asked from the service at every build and not kept in the view.
        const DesktopMode mode = DesktopModeService::instance().getMode();
        auto card = new QFrame(box);
        auto cl = new QVBoxLayout(card);
        cl->addWidget(new QLabel(t.currentMode(), card));
        auto name = new QLabel(modeName(mode), card);
        name->setObjectName(QStringLiteral("currentDesktopMode"));
        QFont f = name->font();
        f.setBold(true);
        name->setFont(f);
        cl->addWidget(name);
        cl->addWidget(outlined("switchModeButton", t.switchMode(), [self] {
            if (self) self->showDesktopModeSelector();
        }));
        c->addWidget(card);
    }
    if (id == QLatin1String("lanServerMode")) {
        c->addWidget(banner(t.lanServerModeInfoBanner(), "#F3E5F5", box));
        c->addWidget(outlined("openLanSettingsButton", t.openLanSettings(), [self] {
            if (!self || !self->business_) return;
            NavigationService::push(self, PageFactory::create(pages::kLanSettingsView,
                                                              {{"title", translation().lanServerMode()},
                                                               {"businessId", qlonglong(self->business_->id.value_or(0))},
                                                               {"businessName", self->business_->name.value_or(QStringLiteral("Business"))}}));
        }));
    }
    if (id == QLatin1String("paymentMethods")) c->addWidget(banner(t.paymentMethodsInfoBanner(), "#E3F2FD", box));
    if (id == QLatin1String("printingAndReceipts")) c->addWidget(banner(t.printingSettingsGlobalNote(), "#E3F2FD", box));

    // The key alone decides the control: two keys get a combo box, two get minus and plus buttons,
    // custom_receipts opens a page, and whatever remains is treated as an on/off switch. A new
    // setting that is not a boolean needs its own branch here.
    for (const QString& key : rows) {
        const RowText text = rowText(key);
        auto row = new QFrame(box);
        row->setObjectName(QStringLiteral("row_") + key);
        auto r = new QHBoxLayout(row);
        r->setContentsMargins(8, 6, 8, 6);
        r->addWidget(textsBlock(text, row), 1);
        if (key == QLatin1String("default_selected_payment_method") || key == QLatin1String("stock_take_reminder_period")) {
            auto combo = new QComboBox(row);
            combo->setObjectName(key);
            const bool payment = key == QLatin1String("default_selected_payment_method");
            if (payment) {
                combo->addItem(t.mobileMoney(), QStringLiteral("mobile_money"));
                combo->addItem(t.cash(), QStringLiteral("cash"));
                combo->addItem(t.tabBalanceKorvoCustomersOnly(), QStringLiteral("entity_wallet"));
                // External payment and bank card are offered only while those methods are enabled.
                // If "bank_card" is stored and bank payments are then switched off, the entry is
                // missing and the field shows empty.
                if (business_->isExternalPaymentEnabled == true) combo->addItem(t.externalPayment(), QStringLiteral("external_payment"));
                if (business_->isBankEnabled == true) combo->addItem(t.bankCard(), QStringLiteral("bank_card"));
            } else {
                // The empty QVariant is the counterpart of a stored null, both in the search below
                // and in changeChoice().
                combo->addItem(t.disabled(), QVariant());
                combo->addItem(t.weekly(), 7);
                combo->addItem(t.everyTwoWeeks(), 14);
                combo->addItem(t.monthly(), 30);
                combo->addItem(t.quarterly(), 90);
            }
            const Json v = BusinessSettingsModel::valueOf(*business_, key);
            int index = -1;
            // Finds the entry that equals the stored value: 14 gives index 2, null gives index 0
            // ("Disabled"), and 60 matches nothing and leaves -1. Payment methods are compared as
            // text, with a value that is not a string taken as empty.
            for (int i = 0; i < combo->count(); ++i) {
                const QVariant d = combo->itemData(i);
                if (payment ? d.toString().toStdString() == (v.is_string() ? v.get<std::string>() : std::string())
                            : (v.is_null() ? !d.isValid() : d.isValid() && d.toLongLong() == v.get<int64_t>()))
                    index = i;
            }
            // A stored value the list does not offer shows an empty field.
            combo->setCurrentIndex(index);
            combo->setEnabled(!locked && !saving_);
            // activated is sent only when the user picks an entry, so setCurrentIndex() above does
            // not start a save.
            connect(combo, qOverload<int>(&QComboBox::activated), this, [self, key, combo](int i) {
                if (self) self->changeChoice(key, combo->itemData(i));
            });
            r->addWidget(combo);
        } else if (key == QLatin1String("receipt_copy_count") || key == QLatin1String("receipt_text_size")) {
            const bool copies = key == QLatin1String("receipt_copy_count");
            const int value = copies ? int(business_->receiptCopyCount.value_or(1)) : textSize_;
            // These limits only switch the buttons off at the ends. stepCopyCount() and
            // stepTextSize() hold the same limits, 1 to 10 and 1 to 5, and must be changed
            // together with them.
            const int low = copies ? 1 : 1, high = copies ? 10 : 5;
            auto minus = new QPushButton(QStringLiteral("\u2212"), row);
            minus->setObjectName(key + QStringLiteral("_minus"));
            auto number = new QLabel(QString::number(value), row);
            number->setObjectName(key + QStringLiteral("_value"));
            QFont nf = number->font();
            nf.setBold(true);
            number->setFont(nf);
            auto plus = new QPushButton(QStringLiteral("+"), row);
            plus->setObjectName(key + QStringLiteral("_plus"));
            // The read-only lock counts for the copies alone, because the text size belongs to
            // this computer. saving_ is not looked at, since stepCopyCount() counts on from the
            // pending value.
            minus->setEnabled(value > low && !(copies && locked));
            plus->setEnabled(value < high && !(copies && locked));
            connect(minus, &QPushButton::clicked, this, [self, copies] {
                if (self) copies ? self->stepCopyCount(-1) : self->stepTextSize(-1);
            });
            connect(plus, &QPushButton::clicked, this, [self, copies] {
                if (self) copies ? self->stepCopyCount(1) : self->stepTextSize(1);
            });
            r->addWidget(minus);
            r->addWidget(number);
            r->addWidget(plus);
        } else if (key == QLatin1String("custom_receipts")) {
            auto open = new QPushButton(QStringLiteral("\u203A"), row);
            open->setObjectName(QStringLiteral("customReceiptsButton"));
            open->setFlat(true);
            connect(open, &QPushButton::clicked, this, [self] {
                if (self)
                    NavigationService::push(self, PageFactory::create(pages::kCustomReceiptsListView,
                                                                      {{"title", translation().customReceipts()}}));
            });
            r->addWidget(open);
        } else {
            auto toggle = new ToggleSwitch(row);
            toggle->setObjectName(key);
            const Json v = BusinessSettingsModel::valueOf(*business_, key);
            // A null or any value that is not a boolean shows as off; the type test comes first
            // because get<bool>() throws on another type.
            toggle->setChecked(v.is_boolean() && v.get<bool>());
            toggle->setEnabled(!locked && !saving_);
            connect(toggle, &ToggleSwitch::clicked, this, [self, key, toggle](bool on) {
                if (!self) return;
                // The switch shows the saved value; the answer moves it.
                QSignalBlocker block(toggle);
                // Tapped while off, the switch reports on = true, is put back to off here, and
                // true is passed on. A cancelled download or dialog then needs no undo. The
                // blocker keeps this step back from sending signals of its own.
                toggle->setChecked(!on);
                self->changeSetting(key, on);
            });
            r->addWidget(toggle);
        }
        c->addWidget(row);
        if (key == QLatin1String("enable_offline_mode") && business_->enableOfflineMode)
            c->addWidget(outlined("openOfflineCenterButton", t.openOfflineCenter(), [self] {
                if (self) NavigationService::push(self, PageFactory::create(pages::kOfflineCenterView));
            }));
    }
    // These notes follow the rows, unlike the banners of the other sections, which stand above
    // them.
    if (id == QLatin1String("kitchenSettings")) {
        c->addWidget(banner(t.kitchenQrCodeInfoBanner(), "#E3F2FD", box));
        c->addWidget(banner(t.kitchenRoleAssignmentNote(), "#FFF3E0", box));
    }
    return box;
}

}  // namespace app

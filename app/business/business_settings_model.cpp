/*
 * Decides which settings sections and rows a business sees, reads the current value of each
 * setting, and saves changes one request at a time. A single static table gives the section order,
 * search words and rows, which visibleSections filters by category, modules and search text.
 * SettingsSaver keeps a queue beside the one save in flight, and each finished save starts the
 * next through next(). Its results reach the listeners as signals.
 */
#include "business/business_settings_model.h"

#include "business/business.h"
#include "constants/business_settings_visibility.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/support/api_service.h"

#include <QHash>
#include <QPointer>

namespace app {

namespace business_settings_model_impl {

using Json = nlohmann::ordered_json;

// visibilityKeys decide whether the section appears, rows what may stand inside it, and the two
// can differ: can_cancel_completed_orders helps to show salesAndPayments but has no row there.
struct SectionDef {
    QString id;
    QStringList visibilityKeys;  // empty: always (or decided by hand)
    QStringList rows;
    QStringList keywords;
};

// The order of the entries is the order in which sections come out. A new row key also needs a
// reader in valueOf, or its value reads as null there.
const QList<SectionDef>& sections() {
    static const QList<SectionDef> s{
        {"offlineMode", {"enable_offline_mode"}, {"enable_offline_mode"}, {"Offline Mode", "offline"}},
        {"desktopAppMode", {}, {}, {"Desktop", "Mode", "POS", "Standard", "App Mode"}},
        {"lanServerMode", {}, {}, {"LAN", "Server", "Client", "Network", "Local"}},
        {"paymentMethods",
         {"is_cash_enabled", "is_bank_enabled", "is_mobile_money_enabled", "is_external_payment_enabled",
          "enable_credit_system"},
         {"is_cash_enabled", "is_bank_enabled", "is_mobile_money_enabled", "is_external_payment_enabled",
          "enable_credit_system"},
         {"Payment Methods", "cash", "bank", "mobile money", "credit", "external payment"}},
        {"salesAndPayments",
         {"enforce_payment_before_service", "use_qb_style_sales_page", "play_beep_on_successful_scanning",
          "default_selected_payment_method", "can_cancel_completed_orders", "require_notes_on_pay_later_orders"},
         {"enforce_payment_before_service", "require_notes_on_pay_later_orders", "play_beep_on_successful_scanning",
          "use_qb_style_sales_page", "default_selected_payment_method"},
         {"Sales", "Payments", "order", "receipt", "scanning", "selling", "enforce", "walk-in", "notes", "pay later"}},
        {"kitchenSettings", {}, {"enable_kitchen_qr_verification"}, {"Kitchen", "QR", "verification"}},
        {"notifications",
         {"notify_managers_on_every_walk_in_order", "notify_on_product_changes",
          "notify_managers_on_every_entity_wallet_payment", "send_welcome_message",
          "notify_managers_on_unpaid_annual_subscription", "send_weekly_subscription_reminders",
          "send_welcome_message_to_members", "notify_managers_on_member_update"},
         {"notify_managers_on_every_walk_in_order", "notify_on_product_changes",
          "notify_managers_on_every_entity_wallet_payment", "send_welcome_message",
          "notify_managers_on_unpaid_annual_subscription", "send_weekly_subscription_reminders",
          "send_welcome_message_to_members", "notify_managers_on_member_update"},
         {"Notifications", "notify", "managers", "welcome", "subscription", "product changes", "member update"}},
        {"salesLeads", {"allow_sales_agents_to_see_all_leads"}, {"allow_sales_agents_to_see_all_leads"},
         {"Sales Leads", "leads", "agents"}},
        {"inventoryManagement", {"allow_selling_when_out_of_stock", "stock_take_reminder_period"},
         {"allow_selling_when_out_of_stock", "stock_take_reminder_period"},
         {"Inventory", "stock", "products", "out of stock"}},
        {"printingAndReceipts", {"print_receipt_on_every_order", "receipt_copy_count", "custom_receipts"},
         {"print_receipt_on_every_order", "receipt_copy_count", "custom_receipts", "receipt_text_size"},
         {"Printing", "Receipts", "print", "receipt", "text size", "printer"}},
    };
    return s;
}

bool settingFlag(const std::optional<bool>& v, bool unset) { return v.value_or(unset); }

}  // namespace business_settings_model_impl

using namespace business_settings_model_impl;

// Lower-cased so that it can be compared with lower-case names such as "restaurants". A business
// without a type or slug has no category.
std::optional<QString> BusinessSettingsModel::categoryOf(const Business* business) {
    if (!business || !business->mainBusinessType || !business->mainBusinessType->slug) return std::nullopt;
    return business->mainBusinessType->slug->toLower();
}

// The typed text must lie inside a keyword, not the other way round: "pay" finds "Payments", but
// "payments today" does not.
bool BusinessSettingsModel::matchesSearch(const QStringList& keywords, const QString& search) {
    if (search.isEmpty()) return true;
    const QString needle = search.toLower();
    for (const QString& k : keywords)
        if (k.toLower().contains(needle)) return true;
    return false;
}

const QStringList& BusinessSettingsModel::sectionOrder() {
    static const QStringList order = [] {
        QStringList o;
        for (const SectionDef& s : sections()) o << s.id;
        return o;
    }();
    return order;
}

// An unknown id gives an empty list, which matchesSearch accepts only for an empty search.
QStringList BusinessSettingsModel::keywordsOf(const QString& sectionId) {
    for (const SectionDef& s : sections())
        if (s.id == sectionId) return s.keywords;
    return {};
}

QList<SettingsSection> BusinessSettingsModel::visibleSections(const Business* business, const QString& search) {
    QList<SettingsSection> out;
    if (!business) return out;
    const auto category = categoryOf(business);
    // The reader for this key gives a boolean even when the flag is unset, so get<bool> cannot
    // throw here.
    const bool creditOn = valueOf(*business, QStringLiteral("enable_credit_system")).get<bool>();
    for (const SectionDef& s : sections()) {
        bool shown;
        // The kitchen section has no visibility keys, so without this branch it would count as
        // always shown. An absent category does not equal "restaurants" and hides it.
        if (s.id == QLatin1String("kitchenSettings")) shown = category == QStringLiteral("restaurants");
        else if (s.visibilityKeys.isEmpty()) shown = true;
        else shown = isSectionVisibleFor(s.visibilityKeys, category);
        if (s.id == QLatin1String("salesLeads")) shown = shown && business->hasModule("sales_and_leads_tracking");
        // The search works on whole sections: once one matches, its rows are not filtered by the
        // text.
        if (!shown || !matchesSearch(s.keywords, search)) continue;
        SettingsSection section{s.id, {}};
        for (const QString& key : s.rows) {
            bool row;
            // These three rows skip the category check and appear whenever their section does.
            if (key == QLatin1String("use_qb_style_sales_page") || key == QLatin1String("receipt_text_size") ||
                key == QLatin1String("enable_kitchen_qr_verification"))
                row = true;
            else row = isSettingVisibleFor(key, category);
            // Only an explicit false hides the row; an unset flag differs from false and so leaves
            // it visible.
            if (key == QLatin1String("enable_credit_system")) row = row && business->enableEntityWallets != false;
            // Follows the credit setting in the record passed in, so a save still waiting in the
            // queue does not affect it.
            if (key == QLatin1String("notify_managers_on_every_entity_wallet_payment")) row = row && creditOn;
            if (key == QLatin1String("allow_sales_agents_to_see_all_leads"))
                row = row && business->hasModule("sales_and_leads_tracking");
            if (key == QLatin1String("stock_take_reminder_period")) row = row && business->hasModule("reminders");
            if (row) section.rowKeys << key;
        }
        // Added even when rowKeys is empty, because sections such as desktopAppMode list no rows
        // in the table at all.
        out << section;
    }
    return out;
}

// Gives the value to show, filling in a default where the record has none: cash, bank and mobile
// money count as on, other unset flags as off, and receipts as one copy. Null means either an
// unset stock_take_reminder_period or a key without a reader, such as receipt_text_size.
Json BusinessSettingsModel::valueOf(const Business& b, const QString& key) {
    static const QHash<QString, std::function<Json(const Business&)>> readers{
        {"enable_offline_mode", [](const Business& b) { return Json(b.enableOfflineMode); }},
        {"is_cash_enabled", [](const Business& b) { return Json(settingFlag(b.isCashEnabled, true)); }},
        {"is_bank_enabled", [](const Business& b) { return Json(settingFlag(b.isBankEnabled, true)); }},
        {"is_mobile_money_enabled", [](const Business& b) { return Json(settingFlag(b.isMobileMoneyEnabled, true)); }},
        {"is_external_payment_enabled", [](const Business& b) { return Json(settingFlag(b.isExternalPaymentEnabled, false)); }},
        {"enable_credit_system", [](const Business& b) { return Json(settingFlag(b.enableCreditSystem, false)); }},
        {"enforce_payment_before_service",
         [](const Business& b) { return Json(settingFlag(b.enforcePaymentBeforeService, false)); }},
        {"require_notes_on_pay_later_orders", [](const Business& b) { return Json(b.requireNotesOnPayLaterOrders); }},
        {"play_beep_on_successful_scanning", [](const Business& b) { return Json(b.playBeepOnSuccessfulScanning); }},
        {"use_qb_style_sales_page", [](const Business& b) { return Json(b.useQbStyleSalesPage); }},
        {"default_selected_payment_method",
         [](const Business& b) {
             return Json(b.defaultSelectedPaymentMethod.value_or(QStringLiteral("mobile_money")).toStdString());
         }},
        {"enable_kitchen_qr_verification",
         [](const Business& b) { return Json(settingFlag(b.enableKitchenQrVerification, false)); }},
        {"notify_managers_on_every_walk_in_order",
         [](const Business& b) { return Json(settingFlag(b.notifyManagersOnEveryWalkInOrder, false)); }},
        {"notify_on_product_changes", [](const Business& b) { return Json(b.notifyOnProductChanges); }},
        {"notify_managers_on_every_entity_wallet_payment",
         [](const Business& b) { return Json(b.notifyManagersOnEveryEntityWalletPayment); }},
        {"send_welcome_message", [](const Business& b) { return Json(settingFlag(b.sendWelcomeMessage, false)); }},
        {"notify_managers_on_unpaid_annual_subscription",
         [](const Business& b) { return Json(settingFlag(b.notifyManagersOnUnpaidAnnualSubscription, false)); }},
        {"send_weekly_subscription_reminders",
         [](const Business& b) { return Json(settingFlag(b.sendWeeklySubscriptionReminders, false)); }},
        {"send_welcome_message_to_members",
         [](const Business& b) { return Json(settingFlag(b.sendWelcomeMessageToMembers, false)); }},
        {"notify_managers_on_member_update", [](const Business& b) { return Json(b.notifyManagersOnMemberUpdate); }},
        {"allow_sales_agents_to_see_all_leads", [](const Business& b) { return Json(b.allowSalesAgentsToSeeAllLeads); }},
        {"allow_selling_when_out_of_stock",
         [](const Business& b) { return Json(settingFlag(b.allowSellingWhenOutOfStock, false)); }},
        {"stock_take_reminder_period",
         [](const Business& b) { return b.stockTakeReminderPeriod ? Json(*b.stockTakeReminderPeriod) : Json(nullptr); }},
        {"print_receipt_on_every_order", [](const Business& b) { return Json(settingFlag(b.printReceiptOnEveryOrder, false)); }},
        {"receipt_copy_count", [](const Business& b) { return Json(b.receiptCopyCount.value_or(1)); }},
    };
    auto it = readers.constFind(key);
    return it == readers.constEnd() ? Json(nullptr) : (*it)(b);
}

// The business id is queued with the change, so switching business later does not redirect it. Two
// changes of one key are both sent, in the order they were made.
void SettingsSaver::save(int64_t businessId, const QString& key, const Json& value) {
    queue_.push_back({businessId, key, value});
    if (!inFlight_) next();
}

// Searches from newest to oldest: the queue from its back, then the save in flight. With false in
// flight and true queued for a key, the answer is true. nullopt means nothing is pending, whereas
// a JSON null is a pending value.
std::optional<nlohmann::ordered_json> SettingsSaver::pendingValue(const QString& key) const {
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (it->key == key) return it->value;
    if (inFlight_ && inFlight_->key == key) return inFlight_->value;
    return std::nullopt;
}

void SettingsSaver::next() {
    // Read before inFlight_ changes, so that savingChanged marks only the move between idle and
    // busy. Three saves queued together give one true and one false.
    const bool wasSaving = inFlight_.has_value();
    if (queue_.empty()) {
        // Cleared before the signal, so a listener that calls save() from it starts a new request
        // at once instead of finding the saver busy.
        inFlight_.reset();
        if (wasSaving) Q_EMIT savingChanged(false);
        return;
    }
    // Stays set until next() runs again, through the signals below as well. A save() called by one
    // of their listeners therefore only joins the queue, and two requests never overlap.
    inFlight_ = queue_.front();
    queue_.pop_front();
    if (!wasSaving) Q_EMIT savingChanged(true);
    const Json body{{"business_id", inFlight_->businessId},
                    {"key", inFlight_->key.toStdString()},
                    {"value", inFlight_->value}};
    // The answer may arrive after the saver is destroyed; the guarded pointer is then null and the
    // callback does nothing.
    QPointer<SettingsSaver> self(this);
    ApiService(this).post(QStringLiteral("business/update_my_settings"), body, [self](const ApiResponse& r) {
        if (!self) return;
        if (r.succeeded()) {
            QString error;
            // The answer is expected to be the whole business. If it is not an object, fromJson is
            // not called and error stays empty, which selects the fallback wording below.
            std::optional<Business> b = r.data().is_object() ? Business::fromJson(r.data(), &error) : std::nullopt;
            if (b) Q_EMIT self->saved(std::make_shared<const Business>(*b));
            else
                Q_EMIT self->failed(QStringLiteral("Error updating setting: ") +
                                    (error.isEmpty() ? QStringLiteral("the answer holds no business") : error));
        } else if (r.gotNoAnswer()) {
            // Silence does not show whether the change was stored, so this is reported as
            // unconfirmed rather than failed, and the record is read to find out.
            Q_EMIT self->unconfirmed(QStringLiteral("Setting not confirmed: no answer from the server, and it may have been saved. "
                                                    "Reading the business again."));
            // Returns without reaching next() below, because readAgain calls it when the reading
            // is over. Calling it here too would advance the queue twice for one save.
            return self->readAgain(self->inFlight_->businessId);
        } else {
            Q_EMIT self->failed(QStringLiteral("Error: ") + r.messageToShow(QStringLiteral("The setting was not saved")));
        }
        // Reached after a refusal as well as a success, so one failed setting does not hold up
        // those queued behind it.
        self->next();
    });
}

// Each path that finds the saver alive must end in next(), or inFlight_ would stay set and later
// saves would only pile up. The reader therefore has to call back exactly once, on failure too.
// Until then pendingValue still reports the unconfirmed value, unless a newer one is queued.
void SettingsSaver::readAgain(int64_t businessId) {
    // Without a reader there is nothing to compare with, so the queue simply moves on.
    if (!reader_) return next();
    QPointer<SettingsSaver> self(this);
    reader_(businessId, [self](std::shared_ptr<const Business> business, const QString& error) {
        if (!self) return;
        // The business alone decides the outcome; the error text is used only when none came.
        if (business) Q_EMIT self->reread(std::move(business));
        else
            Q_EMIT self->failed(QStringLiteral("Could not read the business again: ") +
                                (error.isEmpty() ? QStringLiteral("no answer came") : error) +
                                QStringLiteral(". Open the settings again to see what was saved."));
        self->next();
    });
}

}  // namespace app

/*
 * Converts a business between its JSON record and the Business object, and answers two questions
 * about its type and modules. Reading pulls every key through one RecordReader and checks for
 * errors once at the end, so a caller gets a whole business or none. Image fields hold full
 * storage links in memory and are stripped back when written. A parent business is written in a
 * reduced form, which keeps nested output to one level.
 */
#include "business.h"

#include "currency/currency_model.h"
#include "images/image_services.h"
#include "services_and_utils/support/record_reader.h"
#include "wallet/models/wallet.h"

#include <nlohmann/json.hpp>

namespace app {
namespace {



// An absent image stays absent: ImageServices is not asked to build a link from nothing.
std::optional<QString> link(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    return ImageServices::getImageStorageLink(*v);
}

// The counterpart of link() for writing. A field that passes through one on the way in must pass
// through the other on the way out.
std::optional<QString> unlink(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    return ImageServices::removeImageStorageLink(*v);
}

}  // namespace

// Returns nullopt when the reader has noted a problem, and then copies its message to `error` if
// the caller passed one. On success `error` is left untouched, so the return value is what tells
// the outcome.
std::optional<Business> Business::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    Business b;
    b.id = r.whole("id");
    b.name = r.text("name");
    b.description = r.text("description");
    b.address = r.text("address");
    b.email = r.text("email");
    b.userName = r.text("user_name");
    b.phoneNumber = r.text("phone_number");
    b.website = r.text("website");
    b.isVerified = r.flag("is_verified");
    // Photo, providedPhoto, logo and providedLogo are the four image fields that go through
    // link().
    b.photo = link(r.text("photo"));
    b.providedPhoto = link(r.text("provided_photo"));
    // Unlike the image fields, these social links are kept as the text in the record, and toJson()
    // writes them without unlink().
    b.instagramLink = r.text("instagram_link");
    b.xLink = r.text("x_link");
    b.linkedinLink = r.text("linkedin_link");
    b.facebookLink = r.text("facebook_link");
    b.registeredBy = r.whole("registered_by");
    b.mainBusinessTypeId = r.whole("main_business_type_id");
    b.logo = link(r.text("logo"));
    b.providedLogo = link(r.text("provided_logo"));
    // The coordinate is kept as the raw JSON value, whatever its type, so toJson() can write it
    // back in the same form. The value is const behind a shared pointer, so copies of a business
    // can share it.
    if (r.has("latitude")) b.latitude = std::make_shared<const Json>(r.value("latitude"));
    if (r.has("longitude")) b.longitude = std::make_shared<const Json>(r.value("longitude"));
    // Location, in contrast, is turned into text here, and toJson() writes that text rather than
    // the original value.
    if (r.has("location")) b.location = textForm(r.value("location"));
    b.currencyId = r.whole("currency_id");
    b.enableCreditSystem = r.flag("enable_credit_system");
    b.printReceiptOnEveryOrder = r.flag("print_receipt_on_every_order");
    b.canManageOwnProducts = r.flag("can_manage_own_products");
    b.canEditMainProduct = r.flag("can_edit_main_product");
    b.showNutritionalInformation = r.flag("show_nutritional_information");
    b.isUsernamePublic = r.flag("is_username_public");
    b.enforcePaymentBeforeService = r.flag("enforce_payment_before_service");
    b.allowSellingWhenOutOfStock = r.flag("allow_selling_when_out_of_stock");
    b.notifyManagersOnEveryWalkInOrder = r.flag("notify_managers_on_every_walk_in_order");
    b.notifyOnProductChanges = r.flag("notify_on_product_changes");
    b.parentBusinessId = r.whole("parent_business_id");
    b.useQbStyleSalesPage = r.flag("use_qb_style_sales_page");
    b.playBeepOnSuccessfulScanning = r.flag("play_beep_on_successful_scanning");
    b.isService = r.flag("is_service");
    b.isProduct = r.flag("is_product");
    // The fallback is true, so a stored false has to be written out explicitly; toJson() does so
    // by writing this key unconditionally.
    b.enableOfflineMode = r.flagOr("enable_offline_mode", true);
    b.allowSalesAgentsToSeeAllLeads = r.flag("allow_sales_agents_to_see_all_leads");
    b.notifyManagersOnEveryEntityWalletPayment = r.flag("notify_managers_on_every_entity_wallet_payment");
    b.enableEntityWallets = r.flag("enable_entity_wallets");
    b.countryId = r.whole("country_id");
    b.negativeBalanceDeadline = r.whole("negative_balance_deadline");
    b.deletedBy = r.whole("deleted_by");
    b.legacyEntityId = r.whole("legacy_entity_id");
    b.greenFeesMembersMonday = r.real("green_fees_members_monday");
    b.greenFeesMembersTuesday = r.real("green_fees_members_tuesday");
    b.greenFeesMembersWednesday = r.real("green_fees_members_wednesday");
    b.greenFeesMembersThursday = r.real("green_fees_members_thursday");
    b.greenFeesMembersFriday = r.real("green_fees_members_friday");
    b.greenFeesMembersSaturday = r.real("green_fees_members_saturday");
    b.greenFeesMembersSunday = r.real("green_fees_members_sunday");
    b.greenFeesMembersHoliday = r.real("green_fees_members_holiday");
    b.greenFeesNonMembers = r.real("green_fees_non_members");
    b.greenFeesMinors = r.real("green_fees_minors");
    b.rangeFees = r.real("range_fees");
    b.annualSubscriptionFee = r.real("annual_subscription_fee");
    b.firstTimeAnnualSubAmount = r.real("first_time_annual_sub_amount");
    b.sendWelcomeMessage = r.flag("send_welcome_message");
    b.notifyManagersOnUnpaidAnnualSubscription = r.flag("notify_managers_on_unpaid_annual_subscription");
    b.sendWeeklySubscriptionReminders = r.flag("send_weekly_subscription_reminders");
    b.sendWelcomeMessageToMembers = r.flag("send_welcome_message_to_members");
    b.welcomeSmsMessage = r.text("welcome_sms_message");
    b.welcomeEmailHtml = r.text("welcome_email_html");
    b.membershipExpiryWarningDays = r.whole("membership_expiry_warning_days");
    b.enableDailyInventorySnapshots = r.flag("enable_daily_inventory_snapshots");
    // Cash, bank and mobile money fall back to true, while external payment falls back to false
    // and so has to be switched on by the record.
    b.isCashEnabled = r.flagOr("is_cash_enabled", true);
    b.isBankEnabled = r.flagOr("is_bank_enabled", true);
    b.isMobileMoneyEnabled = r.flagOr("is_mobile_money_enabled", true);
    b.isExternalPaymentEnabled = r.flagOr("is_external_payment_enabled", false);
    b.transactionCommissionPercentage = r.real("transaction_commission_percentage");
    b.stockTakeReminderPeriod = r.whole("stock_take_reminder_period");
    b.defaultSelectedPaymentMethod = r.text("default_selected_payment_method");
    b.autoPayoutToMomo = r.flag("auto_payout_to_momo");
    b.payoutPhoneNumber = r.text("payout_phone_number");
    b.currency = nestedRecord<CurrencyModel>(r, "currency");
    b.mainBusinessType = nestedRecord<BusinessType>(r, "main_business_type");
    // Needs both reads above. A record without main_business_type_id whose nested type has id 4
    // ends up with mainBusinessTypeId 4; an id given at the top level wins over the nested one.
    if (!b.mainBusinessTypeId && b.mainBusinessType) b.mainBusinessTypeId = b.mainBusinessType->id;
    // The lists are filled in place through the last argument, while the single nested records are
    // returned.
    nestedRecordList<BusinessType>(r, "business_types", b.businessTypes);
    nestedRecordList<Module>(r, "modules", b.modules);
    b.wallet = nestedRecord<Wallet>(r, "wallet");
    // The parent is read with the same record type, so it may carry any of the fields above;
    // toJson() later writes only a small part of them.
    b.parent = nestedRecord<Business>(r, "parent");
    b.hasAdvancedStockTracking = r.flag("has_advanced_stock_tracking");
    b.hasOngoingStockTakes = r.flag("has_ongoing_stock_takes");
    b.enableKitchenQrVerification = r.flag("enable_kitchen_qr_verification");
    b.isActive = r.optFlag("is_active");
    b.canCancelCompletedOrders = r.flag("can_cancel_completed_orders");
    b.requireNotesOnPayLaterOrders = r.flagOr("require_notes_on_pay_later_orders", true);
    b.receiptCopyCount = r.whole("receipt_copy_count");
    b.allowCustomerStaffSelection = r.flag("allow_customer_staff_selection");
    b.appointmentSlotDurationMinutes = r.whole("appointment_slot_duration_minutes");
    b.appointmentBufferMinutes = r.whole("appointment_buffer_minutes");
    b.notifyManagersOnMemberUpdate = r.flagOr("notify_managers_on_member_update", true);
    b.documentCode = r.text("document_code");
    b.defaultCustomerNote = r.text("default_customer_note");
    b.phoneNumber2 = r.text("phone_number_2");
    b.email2 = r.text("email_2");
    // This check must stay after the last read, since a problem in a key read below it would go
    // unnoticed. Refusing here keeps a partly read business from reaching the caller.
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return b;
}

// Two ways of writing are mixed on purpose of the value: putIfSet() is for values that may be
// missing, and a plain assignment puts the key in every record, false included. A new field needs
// the same key here as in fromJson().
Json Business::toJson() const {
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "name", name);
    putIfSet(j, "description", description);
    putIfSet(j, "address", address);
    putIfSet(j, "email", email);
    putIfSet(j, "user_name", userName);
    putIfSet(j, "phone_number", phoneNumber);
    putIfSet(j, "website", website);
    putIfSet(j, "is_verified", isVerified);
    // fromJson() runs link() on this key again, so writing the full link would send an already
    // linked value through it a second time.
    putIfSet(j, "photo", unlink(photo));
    putIfSet(j, "provided_photo", unlink(providedPhoto));
    putIfSet(j, "instagram_link", instagramLink);
    putIfSet(j, "x_link", xLink);
    putIfSet(j, "linkedin_link", linkedinLink);
    putIfSet(j, "facebook_link", facebookLink);
    putIfSet(j, "registered_by", registeredBy);
    putIfSet(j, "main_business_type_id", mainBusinessTypeId);
    putIfSet(j, "logo", unlink(logo));
    putIfSet(j, "provided_logo", unlink(providedLogo));
    // Writes a copy of the JSON value that was read, so a number stays a number and a string stays
    // a string.
    if (latitude) j["latitude"] = *latitude;
    if (longitude) j["longitude"] = *longitude;
    putIfSet(j, "location", location);
    putIfSet(j, "currency_id", currencyId);
    // Cached businesses are read back offline: the currency and the
    // installed modules travel with them.
    if (currency) j["currency"] = currency->toJson();
    putIfSet(j, "enable_credit_system", enableCreditSystem);
    putIfSet(j, "print_receipt_on_every_order", printReceiptOnEveryOrder);
    putIfSet(j, "can_manage_own_products", canManageOwnProducts);
    putIfSet(j, "can_edit_main_product", canEditMainProduct);
    putIfSet(j, "show_nutritional_information", showNutritionalInformation);
    putIfSet(j, "is_username_public", isUsernamePublic);
    putIfSet(j, "enforce_payment_before_service", enforcePaymentBeforeService);
    putIfSet(j, "allow_selling_when_out_of_stock", allowSellingWhenOutOfStock);
    putIfSet(j, "notify_managers_on_every_walk_in_order", notifyManagersOnEveryWalkInOrder);
    j["notify_on_product_changes"] = notifyOnProductChanges;
    putIfSet(j, "parent_business_id", parentBusinessId);
    j["use_qb_style_sales_page"] = useQbStyleSalesPage;
    j["play_beep_on_successful_scanning"] = playBeepOnSuccessfulScanning;
    j["is_service"] = isService;
    j["is_product"] = isProduct;
    // Must be written even when false: fromJson() falls back to true, so leaving out the key would
    // switch offline mode back on after reading.
    j["enable_offline_mode"] = enableOfflineMode;
    j["allow_sales_agents_to_see_all_leads"] = allowSalesAgentsToSeeAllLeads;
    j["notify_managers_on_every_entity_wallet_payment"] = notifyManagersOnEveryEntityWalletPayment;
    putIfSet(j, "enable_entity_wallets", enableEntityWallets);
    putIfSet(j, "country_id", countryId);
    putIfSet(j, "negative_balance_deadline", negativeBalanceDeadline);
    putIfSet(j, "deleted_by", deletedBy);
    putIfSet(j, "legacy_entity_id", legacyEntityId);
    putIfSet(j, "green_fees_members_monday", greenFeesMembersMonday);
    putIfSet(j, "green_fees_members_tuesday", greenFeesMembersTuesday);
    putIfSet(j, "green_fees_members_wednesday", greenFeesMembersWednesday);
    putIfSet(j, "green_fees_members_thursday", greenFeesMembersThursday);
    putIfSet(j, "green_fees_members_friday", greenFeesMembersFriday);
    putIfSet(j, "green_fees_members_saturday", greenFeesMembersSaturday);
    putIfSet(j, "green_fees_members_sunday", greenFeesMembersSunday);
    putIfSet(j, "green_fees_members_holiday", greenFeesMembersHoliday);
    putIfSet(j, "green_fees_non_members", greenFeesNonMembers);
    putIfSet(j, "green_fees_minors", greenFeesMinors);
    putIfSet(j, "range_fees", rangeFees);
    putIfSet(j, "annual_subscription_fee", annualSubscriptionFee);
    putIfSet(j, "first_time_annual_sub_amount", firstTimeAnnualSubAmount);
    putIfSet(j, "send_welcome_message", sendWelcomeMessage);
    putIfSet(j, "notify_managers_on_unpaid_annual_subscription", notifyManagersOnUnpaidAnnualSubscription);
    putIfSet(j, "send_weekly_subscription_reminders", sendWeeklySubscriptionReminders);
    putIfSet(j, "send_welcome_message_to_members", sendWelcomeMessageToMembers);
    putIfSet(j, "welcome_sms_message", welcomeSmsMessage);
    putIfSet(j, "welcome_email_html", welcomeEmailHtml);
    putIfSet(j, "membership_expiry_warning_days", membershipExpiryWarningDays);
    putIfSet(j, "enable_daily_inventory_snapshots", enableDailyInventorySnapshots);
    putIfSet(j, "is_cash_enabled", isCashEnabled);
    putIfSet(j, "is_bank_enabled", isBankEnabled);
    putIfSet(j, "is_mobile_money_enabled", isMobileMoneyEnabled);
    putIfSet(j, "is_external_payment_enabled", isExternalPaymentEnabled);
    putIfSet(j, "auto_payout_to_momo", autoPayoutToMomo);
    putIfSet(j, "payout_phone_number", payoutPhoneNumber);
    putIfSet(j, "transaction_commission_percentage", transactionCommissionPercentage);
    putIfSet(j, "stock_take_reminder_period", stockTakeReminderPeriod);
    putIfSet(j, "default_selected_payment_method", defaultSelectedPaymentMethod);
    if (mainBusinessType) j["main_business_type"] = mainBusinessType->toJson();
    // An empty list leaves the key out instead of writing an empty array, so the output does not
    // tell an empty list from an absent one. The modules below follow the same rule.
    if (!businessTypes.isEmpty()) {
        Json types = Json::array();
        for (const BusinessType& t : businessTypes) types.push_back(t.toJson());
        j["business_types"] = types;
    }
    if (!modules.isEmpty()) {
        Json installed = Json::array();
        for (const Module& m : modules) installed.push_back(m.toJson());
        j["modules"] = installed;
    }
    if (wallet) j["wallet"] = wallet->toJson();
    // The reduced form has no parent of its own, so the nesting ends here: for a branch under a
    // region under a head office, the branch's JSON holds the region but not the head office.
    if (parent) j["parent"] = parent->toJsonMinimal();
    putIfSet(j, "enable_kitchen_qr_verification", enableKitchenQrVerification);
    j["can_cancel_completed_orders"] = canCancelCompletedOrders;
    // This key and notify_managers_on_member_update are also read with a fallback of true, so a
    // false is kept only because both are written unconditionally.
    j["require_notes_on_pay_later_orders"] = requireNotesOnPayLaterOrders;
    putIfSet(j, "receipt_copy_count", receiptCopyCount);
    putIfSet(j, "allow_customer_staff_selection", allowCustomerStaffSelection);
    putIfSet(j, "appointment_slot_duration_minutes", appointmentSlotDurationMinutes);
    putIfSet(j, "appointment_buffer_minutes", appointmentBufferMinutes);
    j["notify_managers_on_member_update"] = notifyManagersOnMemberUpdate;
    putIfSet(j, "document_code", documentCode);
    putIfSet(j, "default_customer_note", defaultCustomerNote);
    putIfSet(j, "phone_number_2", phoneNumber2);
    putIfSet(j, "email_2", email2);
    putIfSet(j, "is_active", isActive);
    return j;
}

// Holds just the identity, the images and the main type, and is what toJson() uses for a parent. A
// key added here appears inside each written business that has a parent.
Json Business::toJsonMinimal() const {
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "name", name);
    putIfSet(j, "logo", unlink(logo));
    putIfSet(j, "provided_logo", unlink(providedLogo));
    putIfSet(j, "photo", unlink(photo));
    putIfSet(j, "provided_photo", unlink(providedPhoto));
    // No separate main_business_type_id is written; when this record is read back, fromJson()
    // takes the id from the nested type.
    if (mainBusinessType) j["main_business_type"] = mainBusinessType->toJson();
    return j;
}

// Looks at the main type alone, not at businessTypes, and answers false when the type or its slug
// is missing. The slug is lowered before the lookup, so "Shops" matches "shops"; entries in the
// list must therefore be lower case or they can never match.
bool Business::isPermittedAccess() const {
    if (!mainBusinessType || !mainBusinessType->slug) return false;
    static const QStringList permitted = {QStringLiteral("restaurants"), QStringLiteral("shops"),
                                          QStringLiteral("services"),    QStringLiteral("health"),
                                          QStringLiteral("sports"),      QStringLiteral("procurement")};
    return permitted.contains(mainBusinessType->slug->toLower());
}

// Compares the slug exactly, upper and lower case included, unlike isPermittedAccess(). Modules
// without a slug are passed over, and a business with no modules answers false.
bool Business::hasModule(const QString& slug) const {
    for (const Module& m : modules)
        if (m.slug && *m.slug == slug) return true;
    return false;
}

}  // namespace app

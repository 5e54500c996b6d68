/*
 * Resolves each setting from the environment first, then from settings.ini in the configuration
 * folder, then from a built-in default. current() loads the whole set on first use and keeps it
 * for the process; reload() builds a new set in its place. A reference obtained from current() is
 * therefore valid only until the next reload(). The link getters work on the loaded values and
 * fall back to the web host where no link of their own is set.
 */
#include "app_settings.h"

#include "app_paths.h"

#include <QSettings>

#include <nlohmann/json.hpp>

#include <memory>

namespace app {
namespace {

// Values are trimmed, and a blank one counts as unset: an environment variable holding only spaces
// does not hide the value in the file.
QString pick(const QSettings& file, const char* key, const char* env, const char* fallback) {
    const QString fromEnv = qEnvironmentVariable(env).trimmed();
    if (!fromEnv.isEmpty()) return fromEnv;
    const QString fromFile = file.value(QLatin1String(key)).toString().trimmed();
    if (!fromFile.isEmpty()) return fromFile;
    return QString::fromLatin1(fallback);
}

// Accepts whole numbers above zero; "0", "-5" and "2s" all give the fallback. The source is chosen
// before the text is read as a number, so with "abc" in the environment, 3000 in the file and a
// fallback of 2000 the result is 2000.
int pickNumber(const QSettings& file, const char* key, const char* env, int fallback) {
    bool ok = false;
    const int v = pick(file, key, env, "").toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

// A null pointer means nothing has been loaded yet.
std::unique_ptr<AppSettings>& cached() {
    static std::unique_ptr<AppSettings> settings;
    return settings;
}

}  // namespace

// The project's identifying values default to empty, and missingKeys() reports the required ones
// among them. The endpoints default to the public services and can be pointed elsewhere.
CloudOptions CloudOptions::fromSettings(const QSettings& file) {
    CloudOptions c;
    c.apiKey = pick(file, "cloud/api_key", "TAVU_CLOUD_API_KEY", "");
    c.appId = pick(file, "cloud/app_id", "TAVU_CLOUD_APP_ID", "");
    c.messagingSenderId = pick(file, "cloud/messaging_sender_id", "TAVU_CLOUD_MESSAGING_SENDER_ID", "");
    c.projectId = pick(file, "cloud/project_id", "TAVU_CLOUD_PROJECT_ID", "");
    c.authDomain = pick(file, "cloud/auth_domain", "TAVU_CLOUD_AUTH_DOMAIN", "");
    c.databaseUrl = pick(file, "cloud/database_url", "TAVU_CLOUD_DATABASE_URL", "");
    c.storageBucket = pick(file, "cloud/storage_bucket", "TAVU_CLOUD_STORAGE_BUCKET", "");
    c.measurementId = pick(file, "cloud/measurement_id", "TAVU_CLOUD_MEASUREMENT_ID", "");
    c.authEndpoint =
        pick(file, "cloud/auth_endpoint", "TAVU_CLOUD_AUTH_ENDPOINT", "https://identitytoolkit.googleapis.com/v1");
    c.tokenEndpoint =
        pick(file, "cloud/token_endpoint", "TAVU_CLOUD_TOKEN_ENDPOINT", "https://securetoken.googleapis.com/v1");
    c.documentsEndpoint =
        pick(file, "cloud/documents_endpoint", "TAVU_CLOUD_DOCUMENTS_ENDPOINT", "https://firestore.googleapis.com/v1");
    c.storageEndpoint =
        pick(file, "cloud/storage_endpoint", "TAVU_CLOUD_STORAGE_ENDPOINT", "https://firebasestorage.googleapis.com/v0");
    c.pollIntervalMs = pickNumber(file, "cloud/poll_interval_ms", "TAVU_CLOUD_POLL_INTERVAL_MS", 2000);
    c.timeoutMs = pickNumber(file, "cloud/timeout_ms", "TAVU_CLOUD_TIMEOUT_MS", 30000);
    return c;
}

// The names differ from those in the settings file, and "databaseURL" also differs in case from
// its member, so a reader has to use them exactly as spelled here. The API key is part of the
// result.
nlohmann::ordered_json CloudOptions::toJson() const {
    return {{"apiKey", apiKey.toStdString()},
            {"appId", appId.toStdString()},
            {"messagingSenderId", messagingSenderId.toStdString()},
            {"projectId", projectId.toStdString()},
            {"authDomain", authDomain.toStdString()},
            {"databaseURL", databaseUrl.toStdString()},
            {"storageBucket", storageBucket.toStdString()},
            {"measurementId", measurementId.toStdString()},
            {"authEndpoint", authEndpoint.toStdString()},
            {"tokenEndpoint", tokenEndpoint.toStdString()},
            {"documentsEndpoint", documentsEndpoint.toStdString()},
            {"storageEndpoint", storageEndpoint.toStdString()},
            {"pollIntervalMs", pollIntervalMs},
            {"timeoutMs", timeoutMs}};
}

// Only these two are required; the other options may stay empty without being reported. The names
// come without the "cloud/" group, in the form environmentVariable() takes.
QStringList CloudOptions::missingKeys() const {
    QStringList keys;
    if (apiKey.isEmpty()) keys << QStringLiteral("api_key");
    if (projectId.isEmpty()) keys << QStringLiteral("project_id");
    return keys;
}

// Turns "api_key" into "TAVU_CLOUD_API_KEY". The result has to agree with the variable names
// spelled out in fromSettings().
QString CloudOptions::environmentVariable(const QString& key) { return QStringLiteral("TAVU_CLOUD_") + key.toUpper(); }

QString AppSettings::filePath() { return AppPaths::configDir() + "/settings.ini"; }

AppSettings AppSettings::load() {
    // A settings file that does not exist is no error: each lookup then comes back empty and the
    // default applies.
    const QSettings file(filePath(), QSettings::IniFormat);
    AppSettings s;
    s.apiBaseUrl = pick(file, "api/base_url", "TAVU_API_BASE_URL", "https://api.tavu.example/api/v1/");
    // Request paths are appended to this text as they are, so without the slash "v1" and
    // "auth/login" would run together as "v1auth/login".
    if (!s.apiBaseUrl.endsWith('/')) s.apiBaseUrl += '/';
    s.webHostSetting = pick(file, "backend/web_host", "TAVU_WEB_HOST", "tavu.example");

    s.placeholderEmailDomain = pick(file, "backend/placeholder_email_domain", "TAVU_PLACEHOLDER_EMAIL_DOMAIN", "");
    s.generatedEmailDomain = pick(file, "backend/generated_email_domain", "TAVU_GENERATED_EMAIL_DOMAIN", "");
    // An empty link is a meaningful value: the matching getter then derives the link from the web
    // host.
    s.privacyPolicyUrl = pick(file, "links/privacy_policy_url", "TAVU_PRIVACY_POLICY_URL", "");
    s.storeListingUrl = pick(file, "links/store_listing_url", "TAVU_STORE_LISTING_URL", "");
    s.customerAppStoreUrl = pick(file, "links/customer_app_store_url", "TAVU_CUSTOMER_APP_STORE_URL", "");
    s.websiteUrl = pick(file, "links/website_url", "TAVU_WEBSITE_URL", "");
    s.customerAppDownloadUrl = pick(file, "links/customer_app_download_url", "TAVU_CUSTOMER_APP_DOWNLOAD_URL", "");
    s.whatsappShareUrl = pick(file, "links/whatsapp_share_url", "TAVU_WHATSAPP_SHARE_URL", "https://wa.me");
    s.supportPhone = pick(file, "contact/support_phone", "TAVU_SUPPORT_PHONE", "+256700000000");
    s.supportWhatsapp = pick(file, "contact/support_whatsapp", "TAVU_SUPPORT_WHATSAPP", "+256700000000");
    s.supportEmail = pick(file, "contact/support_email", "TAVU_SUPPORT_EMAIL", "support@tavu.example");
    s.videoMainHost = pick(file, "video/main_host", "TAVU_VIDEO_MAIN_HOST", "youtube.com");
    s.videoShortHost = pick(file, "video/short_host", "TAVU_VIDEO_SHORT_HOST", "youtu.be");
    s.videoHostStem = pick(file, "video/host_stem", "TAVU_VIDEO_HOST_STEM", "youtu");
    s.videoThumbnailHost = pick(file, "video/thumbnail_host", "TAVU_VIDEO_THUMBNAIL_HOST", "i.ytimg.com");
    s.paymentStatusIntervalMs =
        pickNumber(file, "payments/status_interval_ms", "TAVU_PAYMENT_STATUS_INTERVAL_MS", 5000);
    s.cloud = CloudOptions::fromSettings(file);
    return s;
}

const AppSettings& AppSettings::current() {
    auto& s = cached();
    // Loaded once, so later changes to the file or the environment stay unseen until reload().
    if (!s) s = std::make_unique<AppSettings>(load());
    return *s;
}

// The new settings are fully loaded before the old ones are destroyed by the assignment.
void AppSettings::reload() { cached() = std::make_unique<AppSettings>(load()); }

QString AppSettings::privacyPolicyLink() const {
    return privacyPolicyUrl.isEmpty() ? webHostUrl() + QStringLiteral("privacy-policy") : privacyPolicyUrl;
}

QString AppSettings::storeListingLink() const {
    return storeListingUrl.isEmpty() ? webHostUrl() : storeListingUrl;
}

QString AppSettings::customerAppStoreLink() const {
    return customerAppStoreUrl.isEmpty() ? webHostUrl() + QStringLiteral("customer-app") : customerAppStoreUrl;
}

QString AppSettings::websiteLink() const { return websiteUrl.isEmpty() ? webHostUrl() : websiteUrl; }

QString AppSettings::customerAppDownloadLink() const {
    return customerAppDownloadUrl.isEmpty() ? webHostUrl() + QStringLiteral("download") : customerAppDownloadUrl;
}

// Unlike customerAppDownloadLink(), this one cannot be overridden by a setting of its own; it
// follows the web host alone.
QString AppSettings::downloadPageLink() const { return webHostUrl() + QStringLiteral("download"); }

QString AppSettings::webHost() const {
    QString host = webHostSetting;
    const int scheme = host.indexOf("://");
    if (scheme >= 0) host = host.mid(scheme + 3);
    while (host.endsWith('/')) host.chop(1);
    return host;
}

QString AppSettings::webHostUrl() const {
    const int scheme = webHostSetting.indexOf("://");
    const QString prefix = scheme >= 0 ? webHostSetting.left(scheme + 3) : QStringLiteral("https://");
    return prefix + webHost() + '/';
}

}  // namespace app

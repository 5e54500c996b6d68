#pragma once
// Deployment settings: where the back end and the cloud platform live. None of
// them is built in as a secret; each comes from the settings file, else from
// the environment, else from the default below. An environment variable wins
// over the file, so tests and one-off runs can point the program elsewhere.
//
// File: AppPaths::configDir() + "/settings.ini" (INI format). Keys, their
// environment variables and defaults:
//
//   [api]
//   base_url              TAVU_API_BASE_URL              "https://api.tavu.example/api/v1/"
//       The REST base; every relative path is appended to it with no
//       separator, so a missing trailing "/" is added.
//   [backend]
//   web_host              TAVU_WEB_HOST                  "tavu.example"
//       The back end's web host (customer-card links, storage links, the
//       download page). A host, optionally with a port and a scheme
//       ("http://127.0.0.1:8080"); without a scheme https is meant.
//   placeholder_email_domain  TAVU_PLACEHOLDER_EMAIL_DOMAIN  ""
//       The domain of the e-mail addresses the back end makes up for people
//       who gave none; such addresses are not shown. Empty: none hidden.
//   generated_email_domain    TAVU_GENERATED_EMAIL_DOMAIN    ""
//       The domain of the addresses made for terminal and operator
//       accounts: an order made by one counts as made at a till, and such
//       addresses are not shown. Empty: none.
//   [links]
//   privacy_policy_url    TAVU_PRIVACY_POLICY_URL        the web host + "privacy-policy"
//   store_listing_url     TAVU_STORE_LISTING_URL         the web host
//       The two about links of the main menu; each opens only as http(s).
//   customer_app_store_url TAVU_CUSTOMER_APP_STORE_URL   the web host + "customer-app"
//   website_url           TAVU_WEBSITE_URL               the web host
//   customer_app_download_url TAVU_CUSTOMER_APP_DOWNLOAD_URL the web host + "download"
//       The customer app's download link that staff send to people.
//   whatsapp_share_url    TAVU_WHATSAPP_SHARE_URL        "https://wa.me"
//       The messaging service's web share address ("/?text=" follows).
//   [contact]
//   support_phone         TAVU_SUPPORT_PHONE             "+256700000000"
//   support_whatsapp      TAVU_SUPPORT_WHATSAPP          "+256700000000"
//   support_email         TAVU_SUPPORT_EMAIL             "support@tavu.example"
//       The maker's contact points shown by the contact footer.
//   [video]
//   main_host             TAVU_VIDEO_MAIN_HOST           "youtube.com"
//   short_host            TAVU_VIDEO_SHORT_HOST          "youtu.be"
//   host_stem             TAVU_VIDEO_HOST_STEM           "youtu"
//   thumbnail_host        TAVU_VIDEO_THUMBNAIL_HOST      "i.ytimg.com"
//       The one video service whose links products carry: its watch and
//       embed host (its no-cookie variant has "-nocookie" before the last
//       dot), its short-link host, the stem both begin with, and the host
//       of its thumbnails.
//   [cloud]
//   api_key               TAVU_CLOUD_API_KEY             ""
//   app_id                TAVU_CLOUD_APP_ID              ""
//   messaging_sender_id   TAVU_CLOUD_MESSAGING_SENDER_ID ""
//   project_id            TAVU_CLOUD_PROJECT_ID          ""
//   auth_domain           TAVU_CLOUD_AUTH_DOMAIN         ""
//   database_url          TAVU_CLOUD_DATABASE_URL        ""
//   storage_bucket        TAVU_CLOUD_STORAGE_BUCKET      ""
//   measurement_id        TAVU_CLOUD_MEASUREMENT_ID      ""
//       The cloud app's options, handed to the cloud platform at start-up.
//   auth_endpoint         TAVU_CLOUD_AUTH_ENDPOINT       "https://identitytoolkit.googleapis.com/v1"
//   token_endpoint        TAVU_CLOUD_TOKEN_ENDPOINT      "https://securetoken.googleapis.com/v1"
//   documents_endpoint    TAVU_CLOUD_DOCUMENTS_ENDPOINT  "https://firestore.googleapis.com/v1"
//   storage_endpoint      TAVU_CLOUD_STORAGE_ENDPOINT    "https://firebasestorage.googleapis.com/v0"
//       Bases of the platform's REST protocols (tests point them at a fake).
//   poll_interval_ms      TAVU_CLOUD_POLL_INTERVAL_MS    2000
//       How often document and query watches ask again.
//   timeout_ms            TAVU_CLOUD_TIMEOUT_MS          30000
//       The longest wait for one cloud request.
//
// An empty value in the file or the environment counts as unset.

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

class QSettings;

namespace app {

struct CloudOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString databaseUrl;
    QString storageBucket;
    QString measurementId;
    QString authEndpoint;
    QString tokenEndpoint;
    QString documentsEndpoint;
    QString storageEndpoint;
    int pollIntervalMs = 2000;
    int timeoutMs = 30000;

    // The [cloud] group of the given settings file, each key overridden by
    // its environment variable, absent keys at their defaults.
    static CloudOptions fromSettings(const QSettings& file);
    // The arguments of the cloud core's "initializeApp".
    nlohmann::ordered_json toJson() const;
    // The keys of the [cloud] group that the platform cannot start without
    // and that are empty here: "api_key", "project_id".
    QStringList missingKeys() const;
    // "api_key" -> "TAVU_CLOUD_API_KEY".
    static QString environmentVariable(const QString& key);
};

struct AppSettings {
    QString apiBaseUrl;  // always ends with "/"
    QString webHostSetting;
    QString placeholderEmailDomain;
    QString generatedEmailDomain;
    QString privacyPolicyUrl;  // empty: webHostUrl() + "privacy-policy"
    QString storeListingUrl;   // empty: webHostUrl()
    QString customerAppStoreUrl;  // empty: webHostUrl() + "customer-app"
    QString websiteUrl;           // empty: webHostUrl()
    QString customerAppDownloadUrl;  // empty: webHostUrl() + "download"
    QString whatsappShareUrl;
    QString supportPhone;
    QString supportWhatsapp;
    QString supportEmail;
    QString videoMainHost;
    QString videoShortHost;
    QString videoHostStem;
    QString videoThumbnailHost;
    // The pause between two checks of a payment's status.
    int paymentStatusIntervalMs = 5000;
    CloudOptions cloud;

    // The web host without a scheme and without a trailing "/":
    // "tavu.example", "127.0.0.1:8080".
    QString webHost() const;
    // The web host as a URL with its scheme (https unless the setting names
    // one) and a trailing "/": "https://tavu.example/".
    QString webHostUrl() const;
    QString privacyPolicyLink() const;
    QString storeListingLink() const;
    QString customerAppStoreLink() const;
    QString websiteLink() const;
    QString customerAppDownloadLink() const;
    // The web host + "download".
    QString downloadPageLink() const;

    // Reads the file and the environment now.
    static AppSettings load();
    // The settings of this process, read on first use.
    static const AppSettings& current();
    // Reads them again (after the file or the environment changed).
    static void reload();
    static QString filePath();
};

}  // namespace app

#pragma once
// Names of the plug-ins (their registrars) and of the channels they serve,
// shared by the host, the plug-ins and the application.

namespace embedding::channels {

inline constexpr const char* kAudio = "tavu/audio";
inline constexpr const char* kCloudDocuments = "tavu/cloud_documents";
// Each document or query watch streams on a channel of its own named under
// this prefix ("tavu/cloud_documents/watch/<id>").
inline constexpr const char* kCloudDocumentsWatch = "tavu/cloud_documents/watch";
inline constexpr const char* kConnectivity = "tavu/connectivity";
inline constexpr const char* kConnectivityChanges = "tavu/connectivity/changes";
inline constexpr const char* kFileDialogs = "tavu/file_dialogs";
inline constexpr const char* kCloudAuth = "tavu/cloud_auth";
inline constexpr const char* kCloudAuthState = "tavu/cloud_auth/state";
inline constexpr const char* kCloudCore = "tavu/cloud_core";
inline constexpr const char* kCloudStorage = "tavu/cloud_storage";
inline constexpr const char* kGeolocation = "tavu/geolocation";
inline constexpr const char* kServiceDiscovery = "tavu/service_discovery";
inline constexpr const char* kServiceDiscoveryBrowse = "tavu/service_discovery/browse";
inline constexpr const char* kPermissions = "tavu/permissions";
inline constexpr const char* kBluetoothPrinting = "tavu/bluetooth_printing";
inline constexpr const char* kUsbPrinting = "tavu/usb_printing";
inline constexpr const char* kScreen = "tavu/screen";
inline constexpr const char* kSharing = "tavu/sharing";
inline constexpr const char* kSqlite = "tavu/sqlite";
inline constexpr const char* kLinkLauncher = "tavu/link_launcher";
inline constexpr const char* kWindowManager = "tavu/window_manager";

// Registrar names in the order the host registers the plug-ins.
inline constexpr const char* kPluginOrder[] = {
    "audio_playback",      "cloud_documents",  "connectivity", "file_dialogs",  "cloud_auth",
    "cloud_core",          "cloud_storage",    "geolocation",  "service_discovery", "permissions",
    "bluetooth_printing",  "usb_printing",     "screen_info",  "sharing",       "sqlite",
    "link_launcher",       "window_manager",
};

}  // namespace embedding::channels

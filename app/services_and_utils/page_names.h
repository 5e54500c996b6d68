#pragma once
// Names under which features register their pages and shared widgets with the
// page factory. Callers open other features' screens by these names only.

namespace app::pages {

inline constexpr const char* kSplashScreenView = "SplashScreenView";
inline constexpr const char* kLoginPage = "LoginPage";
inline constexpr const char* kContactUsPage = "ContactUsPage";
inline constexpr const char* kModeSelectionView = "ModeSelectionView";
inline constexpr const char* kAllMyBusinessesView = "AllMyBusinessesView";
inline constexpr const char* kLanguagePage = "LanguagePage";
// The main menu and the screens its tiles open.
inline constexpr const char* kMenuPage = "MenuPage";
inline constexpr const char* kUserProfilePage = "UserProfilePage";
inline constexpr const char* kBusinessDetailsPage = "BusinessDetailsPage";
inline constexpr const char* kAllBusinessUsersView = "AllBusinessUsersView";
inline constexpr const char* kAllMyBusinessPricesView = "AllMyBusinessPricesView";
inline constexpr const char* kAllMyCategoriesView = "AllMyCategoriesView";
inline constexpr const char* kAllSuppliersView = "AllSuppliersView";
inline constexpr const char* kAllWarehouseItemsView = "AllWarehouseItemsView";
inline constexpr const char* kExpenseManagementView = "ExpenseManagementView";
inline constexpr const char* kStockTransfersListView = "StockTransfersListView";
inline constexpr const char* kReportsDashboardView = "ReportsDashboardView";
inline constexpr const char* kConnectedDevicesListView = "ConnectedDevicesListView";
inline constexpr const char* kAllModulesView = "AllModulesView";
inline constexpr const char* kBusinessSettingsView = "BusinessSettingsView";
inline constexpr const char* kEditBusinessView = "EditBusinessView";
inline constexpr const char* kStep1BusinessDetails = "Step1BusinessDetails";
inline constexpr const char* kUsbPrinterSetupGuide = "UsbPrinterSetupGuide";
// Offline mode.
inline constexpr const char* kOfflineCenterView = "OfflineCenterView";
inline constexpr const char* kOfflineDownloadView = "OfflineDownloadView";
inline constexpr const char* kOfflineProductsView = "OfflineProductsView";
inline constexpr const char* kOfflineCategoriesView = "OfflineCategoriesView";
inline constexpr const char* kNoInternetPage = "NoInternetPage";
// The catalogue: products, listings, bundles, and the screens they open.
inline constexpr const char* kAddNewProductOrBusinessPriceView = "AddNewProductOrBusinessPriceView";
inline constexpr const char* kProductDetailsView = "ProductDetailsView";
inline constexpr const char* kProductsListPage = "ProductsListPage";
inline constexpr const char* kSelectBusinessPrice = "SelectBusinessPrice";
inline constexpr const char* kSelectMultipleBusinessPrices = "SelectMultipleBusinessPrices";
inline constexpr const char* kAddEditBundleView = "AddEditBundleView";
inline constexpr const char* kStockReportView = "StockReportView";
inline constexpr const char* kStockInFlowView = "StockInFlowView";
inline constexpr const char* kMakeASaleView = "MakeASaleView";
// The global search in selection mode: arguments "selectionMode" (true),
// "resultTypes" (texts) and "title"; it closes with the chosen hit, whose
// "data" (a map or JSON text) is the record the back end sent.
inline constexpr const char* kSearchPage = "SearchPage";
// Shared widgets of other features shown inside bars.
inline constexpr const char* kNotificationsButton = "NotificationsButton";
inline constexpr const char* kSearchButton = "SearchButton";
// The offline banner of the dashboards.
inline constexpr const char* kOfflineIndicator = "OfflineIndicator";

}  // namespace app::pages

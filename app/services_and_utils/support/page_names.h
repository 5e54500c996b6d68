#pragma once
// Names under which features register their pages and shared widgets with the
// page factory. Callers open other features' screens by these names only.

namespace app::pages {

inline constexpr const char* kSplashScreenView = "SplashScreenView";
inline constexpr const char* kLoginPage = "LoginPage";
inline constexpr const char* kContactUsPage = "ContactUsPage";
inline constexpr const char* kModeSelectionView = "ModeSelectionView";
inline constexpr const char* kShareAppView = "ShareAppView";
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
// The reports the hub opens by name until their features land. The filter
// pages close with their filter (a QVariant) as the page's result; the
// results pages take it as "filter".
inline constexpr const char* kUserPaymentsReportFilterBottomSheet = "UserPaymentsReportFilterBottomSheet";
inline constexpr const char* kUserPaymentsReportResultsView = "UserPaymentsReportResultsView";
inline constexpr const char* kExpensesReportFilterBottomSheet = "ExpensesReportFilterBottomSheet";
inline constexpr const char* kExpensesReportResultsView = "ExpensesReportResultsView";
inline constexpr const char* kCustomersReportView = "CustomersReportView";
inline constexpr const char* kConnectedDevicesListView = "ConnectedDevicesListView";
inline constexpr const char* kAllModulesView = "AllModulesView";
inline constexpr const char* kBusinessSettingsView = "BusinessSettingsView";
inline constexpr const char* kEditBusinessView = "EditBusinessView";
inline constexpr const char* kStep1BusinessDetails = "Step1BusinessDetails";
inline constexpr const char* kUsbPrinterSetupGuide = "UsbPrinterSetupGuide";
// Arguments: "businessId", "businessName".
inline constexpr const char* kLanSettingsView = "LanSettingsView";
inline constexpr const char* kLanServerSetupView = "LanServerSetupView";
inline constexpr const char* kLanClientSetupView = "LanClientSetupView";
inline constexpr const char* kLanSyncProgressView = "LanSyncProgressView";
inline constexpr const char* kMarketCategoriesListView = "MarketCategoriesListView";
inline constexpr const char* kAddEditMarketCategoryView = "AddEditMarketCategoryView";
inline constexpr const char* kSelectMarketCategoryView = "SelectMarketCategoryView";
// Orders, receipts and printing.
inline constexpr const char* kOrdersView = "OrdersView";
inline constexpr const char* kSingleOrdersListPage = "SingleOrdersListPage";
inline constexpr const char* kSingleOrderHistoryPage = "SingleOrderHistoryPage";
inline constexpr const char* kCustomReceiptsListView = "CustomReceiptsListView";
inline constexpr const char* kOrderPaymentCollectionFlow = "OrderPaymentCollectionFlow";
// Where opening a business leads, and the pages of the business list.
// Arguments: Dashboard "roleSlug", "businessId" (text), "mainBusinessTypeSlug",
// "showBackButton"; OperatorLoginView "businessId", "showBackButton";
// KioskOrderingView "businessId"; ManagerSetupView "membership"
// (std::shared_ptr<const BusinessUser>), "backToSelection", "kiosk";
// BusinessWalletManagementView "wallet" (std::shared_ptr<const Wallet>),
// "mode" ("deposit"); EditBusinessView "business".
inline constexpr const char* kDashboard = "Dashboard";
inline constexpr const char* kOperatorLoginView = "OperatorLoginView";
inline constexpr const char* kKioskOrderingView = "KioskOrderingView";
inline constexpr const char* kManagerSetupView = "ManagerSetupView";
// The till's grids and operator screens. Arguments: the grids "businessId",
// "operator" (PosOperator); OperatorManagementView "businessId".
inline constexpr const char* kPosMainGridView = "PosMainGridView";
inline constexpr const char* kSportsPosGridView = "SportsPosGridView";
// Arguments: "businessId", "operator" (PosOperator).
inline constexpr const char* kPosMoreOptionsView = "PosMoreOptionsView";
inline constexpr const char* kOperatorManagementView = "OperatorManagementView";
// Arguments: "businessId", "operator" (PosOperator, to edit one).
inline constexpr const char* kAddEditOperatorView = "AddEditOperatorView";
inline constexpr const char* kBusinessWalletManagementView = "BusinessWalletManagementView";
inline constexpr const char* kNewNoBusinessesPage = "NewNoBusinessesPage";
inline constexpr const char* kQuickIdentityQRDialog = "QuickIdentityQRDialog";
inline constexpr const char* kNewFooterWidget = "NewFooterWidget";
// Offline mode.
inline constexpr const char* kOfflineCenterView = "OfflineCenterView";
inline constexpr const char* kOfflineDownloadView = "OfflineDownloadView";
inline constexpr const char* kOfflineProductsView = "OfflineProductsView";
inline constexpr const char* kOfflineCategoriesView = "OfflineCategoriesView";
inline constexpr const char* kNoInternetPage = "NoInternetPage";
// Pictures and QR codes.
inline constexpr const char* kDetailedImage = "DetailedImage";
inline constexpr const char* kQRCodeDisplayPage = "QRCodeDisplayPage";
// The global search, the pickers it serves and the screens its hits open.
// Arguments: SearchPage "mode" ("navigate"/"select"), "permittedTypes"
// (QStringList), "title"; NewUserDetailsPage "userId"; ProductDetailsView
// "productId"; OrderDetailsPage "orderId" (text); PaymentDetailsPage and
// AddEditSupplierView "json" (the record's JSON text); the procurement detail
// views "id"; SingleBusinessPrice (a listing card) "json", "manage",
// "onTap" (PageAction).
inline constexpr const char* kSearchPage = "SearchPage";
inline constexpr const char* kAllCountriesView = "AllCountriesView";
inline constexpr const char* kAllCurrenciesView = "AllCurrenciesView";
inline constexpr const char* kNewUserDetailsPage = "NewUserDetailsPage";
inline constexpr const char* kProductDetailsView = "ProductDetailsView";
inline constexpr const char* kOrderDetailsPage = "OrderDetailsPage";
inline constexpr const char* kPaymentDetailsPage = "PaymentDetailsPage";
inline constexpr const char* kPurchaseOrderDetailView = "PurchaseOrderDetailView";
inline constexpr const char* kSalesOrderDetailView = "SalesOrderDetailView";
inline constexpr const char* kProcurementInvoiceDetailView = "ProcurementInvoiceDetailView";
inline constexpr const char* kRfqDetailView = "RfqDetailView";
inline constexpr const char* kQuotationDetailView = "QuotationDetailView";
inline constexpr const char* kGrnDetailView = "GrnDetailView";
inline constexpr const char* kAddEditSupplierView = "AddEditSupplierView";
inline constexpr const char* kLibraryItemDetailView = "LibraryItemDetailView";
inline constexpr const char* kSingleBusinessPrice = "SingleBusinessPrice";
// The catalogue: products, listings, bundles, and the screens they open.
inline constexpr const char* kAddNewProductOrBusinessPriceView = "AddNewProductOrBusinessPriceView";
inline constexpr const char* kProductsListPage = "ProductsListPage";
inline constexpr const char* kSelectBusinessPrice = "SelectBusinessPrice";
inline constexpr const char* kSelectMultipleBusinessPrices = "SelectMultipleBusinessPrices";
inline constexpr const char* kAddEditBundleView = "AddEditBundleView";
inline constexpr const char* kStockReportView = "StockReportView";
inline constexpr const char* kStockInFlowView = "StockInFlowView";
inline constexpr const char* kMakeASaleView = "MakeASaleView";
// A category's page; argument "category", the category's JSON text.
// Stock batches, suppliers and the screens of later features the product
// details page opens. Arguments: SelectSupplierView "businessId";
// AddInventoryBatchView "businessPrice" (SharedBusinessPrice);
// StockTransferDetailView "json"; the procurement lists "businessPriceId",
// "embedded"; the procurement forms "businessPrice".
inline constexpr const char* kSelectSupplierView = "SelectSupplierView";
inline constexpr const char* kAddInventoryBatchView = "AddInventoryBatchView";
inline constexpr const char* kDetailedCategoryView = "DetailedCategoryView";
inline constexpr const char* kStockTransferDetailView = "StockTransferDetailView";
inline constexpr const char* kGrnsListView = "GrnsListView";
inline constexpr const char* kPurchaseOrdersListView = "PurchaseOrdersListView";
inline constexpr const char* kQuotationsListView = "QuotationsListView";
inline constexpr const char* kRfqsListView = "RfqsListView";
inline constexpr const char* kGrnFormView = "GrnFormView";
inline constexpr const char* kPurchaseOrderFormView = "PurchaseOrderFormView";
inline constexpr const char* kRfqFormView = "RfqFormView";
inline constexpr const char* kQuotationFormView = "QuotationFormView";
inline constexpr const char* kProcurementInvoiceFormView = "ProcurementInvoiceFormView";
inline constexpr const char* kSalesOrderFormView = "SalesOrderFormView";
// Selling: MakeASaleView "showTopBar" (opened as a page), "kiosk";
// FinishOrderView "walkIn", "kiosk"; ProductsSaleView "showBackButton".
inline constexpr const char* kFinishOrderView = "FinishOrderView";
// Checkout's pages: OrderPaymentFlow "orderData" (JSON text), "amount",
// "currencyCode", "productCount", "customerNames", "idempotencyKey";
// SelectBatchesView "businessPrice" (SharedBusinessPrice), "quantity",
// "previous" (JSON text); KioskAdminPanelView "businessId".
inline constexpr const char* kOrderPaymentFlow = "OrderPaymentFlow";
inline constexpr const char* kSelectBatchesView = "SelectBatchesView";
inline constexpr const char* kKioskAdminPanelView = "KioskAdminPanelView";
inline constexpr const char* kHeldReceiptsListView = "HeldReceiptsListView";
inline constexpr const char* kMinimalSalesPageView = "MinimalSalesPageView";
inline constexpr const char* kProductsSaleView = "ProductsSaleView";
// The people of a business and their payments. Arguments: AllBusinessUsersView
// "employeesOnly", "customersOnly", "selectionMode", "initialTabIndex",
// "membershipStatus", "permittedRoles" (QStringList); EditCustomerView,
// EditUserRoleView and GamingStep2Fees "member" (std::shared_ptr<const
// BusinessUser>), GamingStep2Fees also "isMember", "minorRate";
// AddMemberPaymentFlow "userId", "name", "userName", "profileImage", "email",
// "phoneNumber"; AddSubscriptionPaymentFlow "businessUserId", "memberName",
// "memberImage"; card payment page "amount", "currency", "path", "body" (JSON
// text), "onSuccess", "onFailure" (std::function<void(QString)>), "onCancel",
// "subject" (PaymentSubject: what the charge pays for).
inline constexpr const char* kAddNewBusinessUserView = "AddNewBusinessUserView";
inline constexpr const char* kEditCustomerView = "EditCustomerView";
inline constexpr const char* kEditUserRoleView = "EditUserRoleView";
inline constexpr const char* kUserRoleSelectionView = "UserRoleSelectionView";
inline constexpr const char* kGamingStep2Fees = "GamingStep2Fees";
inline constexpr const char* kAddMemberPaymentFlow = "AddMemberPaymentFlow";
inline constexpr const char* kAddSubscriptionPaymentFlow = "AddSubscriptionPaymentFlow";
inline constexpr const char* kBankCardPaymentFlow = "BankCardPaymentFlow";
// A customer's wallet. Arguments: WalletManagementView "wallet"
// (std::shared_ptr<const Wallet>), "mode" ("deposit"/"reduce");
// SingleWalletWidget "businessId", "userId", "member" (the viewer's
// membership); UserReportsTab "userId", "name", "member".
inline constexpr const char* kWalletManagementView = "WalletManagementView";
inline constexpr const char* kSingleWalletWidget = "SingleWalletWidget";
inline constexpr const char* kUserReportsTab = "UserReportsTab";
// Shared widgets of other features shown inside bars.
inline constexpr const char* kNotificationsButton = "NotificationsButton";
inline constexpr const char* kNotificationsView = "NotificationsView";
inline constexpr const char* kSearchButton = "SearchButton";
// The offline banner of the dashboards.
inline constexpr const char* kOfflineIndicator = "OfflineIndicator";

// The home shell's pages and the dashboards' result pages. Arguments:
// the dashboards "showBackButton"; ManagerView also "mode" (int of
// ManagerMode); GamingSessionsListPage "showBackButton", "plainHeader",
// "initialTabIndex"; KitchenScanResultPage "resultType" (int), "order"
// (std::shared_ptr<const OrderModel>), "message", "onScanAgain" (PageAction);
// ScanResultPage "resultType" (int of memberSuccess, sessionValid,
// sessionInvalid, error), "member", "session" (JSON text), "isToday",
// "message", "onScanAgain".
inline constexpr const char* kManagerView = "ManagerView";
inline constexpr const char* kGolfClubManagerDashboard = "GolfClubManagerDashboard";
inline constexpr const char* kKitchenDashboard = "KitchenDashboard";
inline constexpr const char* kReceptionistDashboard = "ReceptionistDashboard";
inline constexpr const char* kStarterDashboard = "StarterDashboard";
inline constexpr const char* kKitchenScanResultPage = "KitchenScanResultPage";
inline constexpr const char* kScanResultPage = "ScanResultPage";
inline constexpr const char* kGamingSessionsListPage = "GamingSessionsListPage";
inline constexpr const char* kGamingStep1Identity = "GamingStep1Identity";
inline constexpr const char* kPaymentsHistoryView = "PaymentsHistoryView";
inline constexpr const char* kProcurementDashboard = "ProcurementDashboard";
// Procurement: the tasks, the lists and details of the sales side, the
// forms of the create sheet and the library. Arguments: the details "id";
// the lists "businessPriceId", "embedded"; AddEditLibraryItemView "kind"
// (int of ProcurementDocType), "documentId", "reference".
inline constexpr const char* kProcurementTasksListView = "ProcurementTasksListView";
inline constexpr const char* kProformaInvoicesListView = "ProformaInvoicesListView";
inline constexpr const char* kSalesOrdersListView = "SalesOrdersListView";
inline constexpr const char* kInvoicesListView = "InvoicesListView";
inline constexpr const char* kProformaInvoiceDetailView = "ProformaInvoiceDetailView";
inline constexpr const char* kDeliveryNoteDetailView = "DeliveryNoteDetailView";
inline constexpr const char* kCallOffDetailView = "CallOffDetailView";
inline constexpr const char* kCreditNoteDetailView = "CreditNoteDetailView";
inline constexpr const char* kSalesReturnDetailView = "SalesReturnDetailView";
inline constexpr const char* kProformaInvoiceFormView = "ProformaInvoiceFormView";
inline constexpr const char* kDeliveryNoteFormView = "DeliveryNoteFormView";
inline constexpr const char* kCallOffFormView = "CallOffFormView";
inline constexpr const char* kCreditNoteFormView = "CreditNoteFormView";
inline constexpr const char* kSalesReturnFormView = "SalesReturnFormView";
inline constexpr const char* kProcurementLibraryView = "ProcurementLibraryView";
inline constexpr const char* kAddEditLibraryItemView = "AddEditLibraryItemView";
inline constexpr const char* kRealEstateManagerDashboard = "RealEstateManagerDashboard";
// The landlord's screens. Arguments: the details "propertyId", "tenancyId",
// "invoiceId"; AddEditPropertyView "property" (JSON text, to edit one).
inline constexpr const char* kRealEstateManagementView = "RealEstateManagementView";
inline constexpr const char* kPropertyDetailView = "PropertyDetailView";
inline constexpr const char* kTenancyDetailView = "TenancyDetailView";
inline constexpr const char* kInvoiceDetailView = "InvoiceDetailView";
inline constexpr const char* kAddEditPropertyView = "AddEditPropertyView";
inline constexpr const char* kAddTenancyView = "AddTenancyView";
// A new top-level category. Argument: "showProducts" (bool) offers its
// listings too.
inline constexpr const char* kAddNewCategory = "AddNewCategory";
inline constexpr const char* kAppointmentsDashboardWidget = "AppointmentsDashboardWidget";
inline constexpr const char* kInventoryAlertsDashboardWidget = "InventoryAlertsDashboardWidget";
inline constexpr const char* kStockTakesDashboardWidget = "StockTakesDashboardWidget";
// The stock take. Arguments of the details, counting screen, tabs and report:
// "json", the stock take's JSON text.
inline constexpr const char* kStockTakesListView = "StockTakesListView";
inline constexpr const char* kStockTakeDetailView = "StockTakeDetailView";
inline constexpr const char* kStockTakeCountingScreen = "StockTakeCountingScreen";
inline constexpr const char* kStockTakeItemsTab = "StockTakeItemsTab";
inline constexpr const char* kStockTakeAdjustmentsTab = "StockTakeAdjustmentsTab";
inline constexpr const char* kStockTakeParticipantsTab = "StockTakeParticipantsTab";
inline constexpr const char* kStockTakeReportView = "StockTakeReportView";
inline constexpr const char* kEODReportDashboardWidget = "EODReportDashboardWidget";
// Procurement customers. Arguments: the picker "businessId" (the current
// business without one); the detail "id"; the form "json" (the customer to
// edit, its JSON text; none adds one).
inline constexpr const char* kProcurementCustomerPickerView = "ProcurementCustomerPickerView";
inline constexpr const char* kAddEditProcurementCustomerView = "AddEditProcurementCustomerView";
inline constexpr const char* kProcurementCustomerDetailView = "ProcurementCustomerDetailView";

}  // namespace app::pages

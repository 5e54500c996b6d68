#pragma once
// The page names of the end-of-day screens, and of the later features'
// screens its cards open by name (until those features name them).

namespace app::eod_pages {

// No arguments.
inline constexpr const char* kEODReportView = "EODReportView";
inline constexpr const char* kEODReportSettingsView = "EODReportSettingsView";
// "json": the expense's JSON text.
inline constexpr const char* kExpenseDetailsView = "ExpenseDetailsView";
// No arguments.
inline constexpr const char* kCustomOrdersView = "CustomOrdersView";

}  // namespace app::eod_pages

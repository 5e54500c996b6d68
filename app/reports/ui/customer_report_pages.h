#pragma once
// Registers the customers report, the payments report's filter and results
// pages and a customer's reports tab with the page factory.

namespace app {

void registerCustomerReportPages();

}  // namespace app

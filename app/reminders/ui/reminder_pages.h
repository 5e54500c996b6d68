#pragma once
// Registers the reminder and sales-lead pages and both dashboard cards with
// the page factory. Pages that take a record read it from "json".

namespace app {

void registerLeadAndReminderPages();

}  // namespace app

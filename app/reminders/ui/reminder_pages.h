#pragma once
// Registers the reminder pages and the dashboard card with the page factory.
// Pages that take a reminder read it from "json".

namespace app {

void registerReminderPages();

}  // namespace app

#pragma once
// Registers the appointments card of the manager home with the page factory.

namespace app {

void registerAppointmentPages();

}  // namespace app

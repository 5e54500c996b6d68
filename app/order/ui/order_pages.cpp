#include "order/ui/order_pages.h"

#include "bluetooth/ui/usb_printer_dialogs.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"

namespace app {

void registerOrderPages() {
    UsbPrinterDialogs::installPrinterChooser();
}

}  // namespace app

#pragma once

#include <chrono>

namespace embedding { class PluginRegistrar; }

// The USB receipt printers as CUPS queues, on the channel "tavu/usb_printing":
//   "getPrinters" -> list of {"name", "model", "isDefault", "isAvailable"}
//   "connect" {"name"} -> bool: the queue exists, accepts jobs, is not stopped
//   "printBytes" {"name", "bytes"} -> bool: a raw job that completed in time
// The blocking CUPS calls run on the plug-in's own threads; the answers
// arrive on the event loop.
void registerUsbPrintingPlugin(embedding::PluginRegistrar* registrar);

// How long a print job may take before it is cancelled and reported as
// failed (25 s: the caller's own wait for a print is 30 s).
void setUsbPrintingJobLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds usbPrintingJobLimit();

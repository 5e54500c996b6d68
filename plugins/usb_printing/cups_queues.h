#pragma once
// The receipt printers of this computer as CUPS queues: listing them,
// checking that one can print, and sending a raw job whose bytes reach the
// printer unchanged. Every call blocks; the plug-in runs them off the
// interface thread. The scheduler is the one libcups finds (CUPS_SERVER,
// client.conf, else the local one).

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace plugins::cups_queues {

struct Queue {
    std::string name;
    std::string model;  // "printer-make-and-model"
    bool isDefault = false;
    bool isAvailable = false;  // accepting jobs and not stopped
};

// Empty with `error` set when the scheduler cannot be asked.
std::vector<Queue> list(std::string* error);
// The queue exists, accepts jobs and is not stopped.
bool ready(const std::string& name, std::string* error);
// A raw job of the bytes; true only when the job completed within `limit`.
// A job still pending or printing then is cancelled, so a late receipt
// never comes out beside a retry.
bool sendRaw(const std::string& name, const std::vector<uint8_t>& bytes, std::chrono::milliseconds limit,
             std::string* error, int* jobIdOut = nullptr);

}  // namespace plugins::cups_queues

#include "cups_queues.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace plugins::cups_queues {

namespace {

const char* cupsOption(const cups_dest_t* dest, const char* name) {
    return cupsGetOption(name, dest->num_options, dest->options);
}

bool cupsDestAvailable(const cups_dest_t* dest) {
    const char* accepting = cupsOption(dest, "printer-is-accepting-jobs");
    const char* state = cupsOption(dest, "printer-state");
    const bool accepts = accepting && std::strcmp(accepting, "true") == 0;
    const bool stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
    return accepts && !stopped;
}

std::string cupsFailureText() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "the print scheduler did not answer";
}

// The job's state, or 0 when it cannot be read.
int cupsJobState(http_t* http, int jobId) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    int state = 0;
    if (ipp_attribute_t* a = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr)
        state = ippGetInteger(a, 0);
    ippDelete(response);
    return state;
}

}  // namespace

std::vector<Queue> list(std::string* error) {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<Queue> out;
    // No queue and a failed request: the scheduler could not be asked.
    if (count == 0 && ::cupsLastError() > IPP_STATUS_OK_CONFLICTING && error) *error = cupsFailureText();
    for (int i = 0; i < count; ++i) {
        const cups_dest_t* d = &dests[i];
        if (d->instance) continue;  // instances print on their queue's printer
        const char* model = cupsOption(d, "printer-make-and-model");
        out.push_back({d->name, model ? model : "", d->is_default != 0, cupsDestAvailable(d)});
    }
    cupsFreeDests(count, dests);
    return out;
}

bool ready(const std::string& name, std::string* error) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (!dest) {
        if (error) *error = "no printer named \"" + name + "\"";
        return false;
    }
    const bool ok = cupsDestAvailable(dest);
    if (!ok && error) *error = "the printer \"" + name + "\" is stopped or refuses jobs";
    cupsFreeDests(1, dest);
    return ok;
}

bool sendRaw(const std::string& name, const std::vector<uint8_t>& bytes, std::chrono::milliseconds limit,
             std::string* error, int* jobIdOut) {
    const auto started = std::chrono::steady_clock::now();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (!dest) {
        if (error) *error = "no printer named \"" + name + "\"";
        return false;
    }
    const int connectMs = int(std::max<int64_t>(1000, limit.count()));
    // The scheduler that holds the queue (the dest's own URI may name a
    // host other than the one libcups was pointed at).
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectMs, nullptr);
    cups_dinfo_t* info = http ? cupsCopyDestInfo(http, dest) : nullptr;
    auto finish = [&](bool ok, const std::string& why) {
        if (!ok && error) *error = why;
        cupsFreeDestInfo(info);
        if (http) httpClose(http);
        cupsFreeDests(1, dest);
        return ok;
    };
    if (!http || !info) return finish(false, cupsFailureText());

    int jobId = 0;
    if (cupsCreateDestJob(http, dest, info, &jobId, "Receipt", 0, nullptr) > IPP_STATUS_OK_CONFLICTING || jobId <= 0)
        return finish(false, cupsFailureText());
    if (jobIdOut) *jobIdOut = jobId;
    bool sent = cupsStartDestDocument(http, dest, info, jobId, "receipt", CUPS_FORMAT_RAW, 0, nullptr, 1) ==
                HTTP_STATUS_CONTINUE;
    if (sent && !bytes.empty())
        sent = cupsWriteRequestData(http, reinterpret_cast<const char*>(bytes.data()), bytes.size()) ==
               HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDestDocument(http, dest, info);
    if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
        const std::string why = cupsFailureText();
        cupsCancelDestJob(http, dest, jobId);
        return finish(false, why);
    }

    // Wait for the printer to take the job, but not beyond the limit.
    auto pause = std::chrono::milliseconds(10);
    for (;;) {
        const int state = cupsJobState(http, jobId);
        if (state == IPP_JSTATE_COMPLETED) return finish(true, {});
        if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
            return finish(false, "the print job was stopped by the print scheduler");
        if (std::chrono::steady_clock::now() - started >= limit) {
            cupsCancelDestJob(http, dest, jobId);
            return finish(false, "the printer did not take the job in time; it was cancelled");
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

}  // namespace plugins::cups_queues

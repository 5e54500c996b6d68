/*
 * Lists print queues, checks one, and sends raw bytes to one as a job, all through libcups loaded
 * at run time. loadApi() fills a table of function pointers once per process; list(), ready() and
 * sendRaw() call haveApi() first and reach the library through cups() after that.
 * cupsDestAvailable() judges a queue by its options, and sendRaw() polls cupsJobState() until the
 * job ends or time runs out. Failures give an empty list or false, with the reason in error when
 * the caller passes one.
 */
#include "cups_queues.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace plugins::cups_queues {

namespace {

// libcups (and the TLS and Kerberos libraries it pulls in) is opened on the
// first printer call, not at start-up: most runs never print over CUPS.
struct Api {
    // decltype takes each signature from the CUPS header without referring to the symbol itself,
    // so these members need no linking against libcups. A function added here needs its bind()
    // line in loadApi() too, or its pointer stays null.
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::cupsUser) cupsUser = nullptr;
    decltype(&::ippAddStrings) ippAddStrings = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippGetInteger) ippGetInteger = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsCreateDestJob) cupsCreateDestJob = nullptr;
    decltype(&::cupsStartDestDocument) cupsStartDestDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDestDocument) cupsFinishDestDocument = nullptr;
    decltype(&::cupsCancelDestJob) cupsCancelDestJob = nullptr;
};

// F is deduced from the table member, so the address from dlsym() gets that member's signature. A
// missing symbol stores null and returns false.
template <typename F>
bool bind(void* handle, const char* name, F& into) {
    into = reinterpret_cast<F>(::dlsym(handle, name));
    return into != nullptr;
}

// Returns the filled table, or null with the reason in why when that is given. The outcome of the
// first call is final: a failed load is not tried again in this process. call_once makes threads
// that arrive together wait for the one that loads.
const Api* loadApi(std::string* why) {
    static std::once_flag once;
    static Api api;
    static bool ok = false;
    static std::string failure;
    std::call_once(once, [] {
        // The handle is never closed, because the stored pointers are valid only while the library
        // stays loaded.
        void* h = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* e = ::dlerror();
            failure = std::string("the printing library libcups could not be loaded") + (e ? ": " + std::string(e) : "");
            return;
        }
        Api& a = api;
        // The chain stops at the first missing symbol and leaves the remaining pointers null; ok
        // is then false, and the table is not handed out.
        ok = bind(h, "cupsGetOption", a.cupsGetOption) &&
           bind(h, "cupsLastErrorString", a.cupsLastErrorString) &&
           bind(h, "ippNewRequest", a.ippNewRequest) &&
           bind(h, "ippAddString", a.ippAddString) &&
           bind(h, "cupsUser", a.cupsUser) &&
           bind(h, "ippAddStrings", a.ippAddStrings) &&
           bind(h, "cupsDoRequest", a.cupsDoRequest) &&
           bind(h, "ippFindAttribute", a.ippFindAttribute) &&
           bind(h, "ippGetInteger", a.ippGetInteger) &&
           bind(h, "ippDelete", a.ippDelete) &&
           bind(h, "cupsGetDests2", a.cupsGetDests2) &&
           bind(h, "cupsLastError", a.cupsLastError) &&
           bind(h, "cupsFreeDests", a.cupsFreeDests) &&
           bind(h, "cupsGetNamedDest", a.cupsGetNamedDest) &&
           bind(h, "httpConnect2", a.httpConnect2) &&
           bind(h, "cupsServer", a.cupsServer) &&
           bind(h, "ippPort", a.ippPort) &&
           bind(h, "cupsEncryption", a.cupsEncryption) &&
           bind(h, "cupsCopyDestInfo", a.cupsCopyDestInfo) &&
           bind(h, "cupsFreeDestInfo", a.cupsFreeDestInfo) &&
           bind(h, "httpClose", a.httpClose) &&
           bind(h, "cupsCreateDestJob", a.cupsCreateDestJob) &&
           bind(h, "cupsStartDestDocument", a.cupsStartDestDocument) &&
           bind(h, "cupsWriteRequestData", a.cupsWriteRequestData) &&
           bind(h, "cupsFinishDestDocument", a.cupsFinishDestDocument) &&
           bind(h, "cupsCancelDestJob", a.cupsCancelDestJob);
        if (!ok) failure = "the printing library libcups is too old";
    });
    if (!ok && why) *why = failure;
    return ok ? &api : nullptr;
}

// Opens the library once; false with `error` set when it cannot be used.
bool haveApi(std::string* error) { return loadApi(error) != nullptr; }

// Only after haveApi() said yes.
const Api& cups() { return *loadApi(nullptr); }

const char* cupsOption(const cups_dest_t* dest, const char* name) {
    return cups().cupsGetOption(name, dest->num_options, dest->options);
}

// A missing accepting option counts as not accepting, while a missing state counts as not stopped.
// "true" with state "3" (idle) is available; "true" with state "5" (stopped) is not.
bool cupsDestAvailable(const cups_dest_t* dest) {
    const char* accepting = cupsOption(dest, "printer-is-accepting-jobs");
    const char* state = cupsOption(dest, "printer-state");
    const bool accepts = accepting && std::strcmp(accepting, "true") == 0;
    const bool stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
    return accepts && !stopped;
}

std::string cupsFailureText() {
    const char* text = cups().cupsLastErrorString();
    return text && *text ? text : "the print scheduler did not answer";
}

// The job's state, or 0 when it cannot be read.
int cupsJobState(http_t* http, int jobId) {
    ipp_t* request = cups().ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", jobId);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    static const char* const wanted[] = {"job-state"};
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    // cupsDoRequest() frees the request, so only the response is deleted below.
    ipp_t* response = cups().cupsDoRequest(http, request, "/");
    int state = 0;
    // Without a response or the attribute, state stays 0, which sendRaw() takes as not finished
    // yet and polls again.
    if (ipp_attribute_t* a = response ? cups().ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr)
        state = cups().ippGetInteger(a, 0);
    cups().ippDelete(response);
    return state;
}

}  // namespace

std::vector<Queue> list(std::string* error) {
    if (!haveApi(error)) return {};
    cups_dest_t* dests = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<Queue> out;
    // No queue and a failed request: the scheduler could not be asked.
    if (count == 0 && cups().cupsLastError() > IPP_STATUS_OK_CONFLICTING && error) *error = cupsFailureText();
    for (int i = 0; i < count; ++i) {
        const cups_dest_t* d = &dests[i];
        if (d->instance) continue;  // instances print on their queue's printer
        const char* model = cupsOption(d, "printer-make-and-model");
        out.push_back({d->name, model ? model : "", d->is_default != 0, cupsDestAvailable(d)});
    }
    cups().cupsFreeDests(count, dests);
    return out;
}

// Asks on each call and keeps nothing, so the answer holds only for that moment. sendRaw() does
// not repeat the check for a stopped queue.
bool ready(const std::string& name, std::string* error) {
    if (!haveApi(error)) return false;
    cups_dest_t* dest = cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (!dest) {
        if (error) *error = "no printer named \"" + name + "\"";
        return false;
    }
    const bool ok = cupsDestAvailable(dest);
    if (!ok && error) *error = "the printer \"" + name + "\" is stopped or refuses jobs";
    cups().cupsFreeDests(1, dest);
    return ok;
}

// Creates a job, sends one document and waits; true only when the job is seen to complete. The
// limit is counted from the start, connecting and sending included, but it is checked only in the
// waiting loop, so the call can last longer. With empty bytes the write is skipped and the
// document is still finished.
bool sendRaw(const std::string& name, const std::vector<uint8_t>& bytes, std::chrono::milliseconds limit,
             std::string* error, int* jobIdOut) {
    if (!haveApi(error)) return false;
    const auto started = std::chrono::steady_clock::now();
    cups_dest_t* dest = cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (!dest) {
        if (error) *error = "no printer named \"" + name + "\"";
        return false;
    }
    // Connecting gets at least one second, whatever the limit: 200 ms gives 1000, while 5000 ms
    // stays 5000.
    const int connectMs = int(std::max<int64_t>(1000, limit.count()));
    // The scheduler that holds the queue (the dest's own URI may name a
    // host other than the one libcups was pointed at).
    http_t* http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(), 1, connectMs, nullptr);
    cups_dinfo_t* info = http ? cups().cupsCopyDestInfo(http, dest) : nullptr;
    // The returns from here on go through finish(), which releases the info, the connection and
    // the destination. The reason arrives as a finished string, so these closing calls cannot
    // change it.
    auto finish = [&](bool ok, const std::string& why) {
        if (!ok && error) *error = why;
        cups().cupsFreeDestInfo(info);
        if (http) cups().httpClose(http);
        cups().cupsFreeDests(1, dest);
        return ok;
    };
    if (!http || !info) return finish(false, cupsFailureText());

    int jobId = 0;
    // Status codes up to IPP_STATUS_OK_CONFLICTING are the successful ones; those above it are
    // errors.
    if (cups().cupsCreateDestJob(http, dest, info, &jobId, "Receipt", 0, nullptr) > IPP_STATUS_OK_CONFLICTING || jobId <= 0)
        return finish(false, cupsFailureText());
    // Set as soon as the job exists, so the caller has the id even when a later step fails.
    // Earlier failures leave it untouched.
    if (jobIdOut) *jobIdOut = jobId;
    // The raw format has the data passed on without conversion, and the final 1 marks this as the
    // job's last document.
    bool sent = cups().cupsStartDestDocument(http, dest, info, jobId, "receipt", CUPS_FORMAT_RAW, 0, nullptr, 1) ==
                HTTP_STATUS_CONTINUE;
    if (sent && !bytes.empty())
        sent = cups().cupsWriteRequestData(http, reinterpret_cast<const char*>(bytes.data()), bytes.size()) ==
               HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cups().cupsFinishDestDocument(http, dest, info);
    if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
        // Read before cancelling, which makes a request of its own and can replace the last error.
        const std::string why = cupsFailureText();
        cups().cupsCancelDestJob(http, dest, jobId);
        return finish(false, why);
    }

    // Wait for the printer to take the job, but not beyond the limit.
    auto pause = std::chrono::milliseconds(10);
    for (;;) {
        // The state is read before the limit is checked, so even a limit of 0 gets one look, and a
        // job found complete at the deadline counts as a success.
        const int state = cupsJobState(http, jobId);
        if (state == IPP_JSTATE_COMPLETED) return finish(true, {});
        if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
            return finish(false, "the print job was stopped by the print scheduler");
        if (std::chrono::steady_clock::now() - started >= limit) {
            cups().cupsCancelDestJob(http, dest, jobId);
            return finish(false, "the printer did not take the job in time; it was cancelled");
        }
        std::this_thread::sleep_for(pause);
        // The pauses grow through 10, 20, 40 and 80 ms and then stay at 100, since min(160, 100)
        // is 100.
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

}  // namespace plugins::cups_queues

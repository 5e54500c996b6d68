/*
 * Sends the request for one page of hits and reports either the answer object or an error text.
 * Reading that object into typed hits is a second step, readAnswer(), which the caller runs itself
 * and which can still fail after a successful request. Nothing but the context is kept between
 * calls, so counting pages and dropping outdated answers are left to the caller.
 */
#include "search_service.h"
#include "services_and_utils/support/personal_log.h"

#include "search_result.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>

namespace app {

namespace search_service_parts {

// Takes 3 and 3.0 alike and cuts a fraction, so 2.9 gives 2. A figure sent as text gives nullopt,
// which readAnswer() refuses when the page has hits.
std::optional<int64_t> pagingFigure(const nlohmann::ordered_json& answer, const char* key) {
    const auto& v = lenient::at(answer, key);
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) return static_cast<int64_t>(v.get<double>());
    return std::nullopt;
}

// Member hits carry personal data: their details are written in debug builds only.
void debugMemberHits(const nlohmann::ordered_json& answer) {
    // Tested first, so without personal logging no hit is even looked at.
    if (!personal_log::kWritten) return;
    const auto& data = lenient::at(answer, "data");
    if (!data.is_array()) return;
    for (const auto& hit : data) {
        if (!hit.is_object() || lenient::textAt(hit, "result_type") != u"business_user") continue;
        QStringList keys;
        for (auto it = hit.begin(); it != hit.end(); ++it) keys << QString::fromStdString(it.key());
        qDebug().noquote() << "Search member hit: id" << lenient::textAt(hit, "id") << "name"
                           << lenient::textAt(hit, "name") << "has user" << hit.contains("user") << "user"
                           << QString::fromStdString(lenient::at(hit, "user").dump()) << "has role"
                           << hit.contains("role") << "role" << QString::fromStdString(lenient::at(hit, "role").dump())
                           << "keys" << keys.join(u',');
    }
}

}  // namespace search_service_parts

SearchService::Json SearchService::requestBody(std::optional<int64_t> businessId, int page,
                                               const QStringList& permittedTypes, const QString& searchTerm) {
    Json body = Json::object();
    body["search_term"] = searchTerm.trimmed().toStdString();
    body["page"] = page;
    body["per_page"] = kPerPage;
    // The key is sent in either case, as null without a business, whereas "permitted_types" is
    // left out when the list is empty.
    body["business_id"] = businessId ? Json(*businessId) : Json();
    if (!permittedTypes.isEmpty()) {
        Json types = Json::array();
        for (const QString& t : permittedTypes) types.push_back(t.toStdString());
        body["permitted_types"] = types.dump();  // one text holding the JSON list
    }
    return body;
}

void SearchService::search(std::optional<int64_t> businessId, int page, const QStringList& permittedTypes,
                           const QString& searchTerm, Done done) const {
    // The callback captures `done` and not `this`, so the service may be a temporary that is gone
    // before the answer arrives. `done` must not be empty, since it is called without a test.
    ApiService(context_.data())
        .post(QStringLiteral("search"), requestBody(businessId, page, permittedTypes, searchTerm),
              [done = std::move(done)](const ApiResponse& r) {
                  Outcome out;
                  if (!r.succeeded()) {
                      out.error = QStringLiteral("Search error: Exception: Failed to search: ") +
                                  r.messageToShow(QStringLiteral("null"));
                  } else if (!r.data().is_object()) {
                      // A successful reply that is no object counts as a failure, so ok() also
                      // means that the answer is an object.
                      out.error = QStringLiteral("Search error: ") + ApiResponse::unreadableText();
                  } else {
                      search_service_parts::debugMemberHits(r.data());
                      // Held by shared pointer, so copying an Outcome does not copy the whole
                      // answer.
                      out.answer = std::make_shared<const Json>(r.data());
                  }
                  done(out);
              });
}

std::optional<SearchPageAnswer> SearchService::readAnswer(const Json& answer, QString* error) {
    SearchPageAnswer page;
    const auto& data = lenient::at(answer, "data");
    // A null "data" reads as a page without hits; any other non-list is an error.
    if (!data.is_null() && !data.is_array()) {
        if (error) *error = QStringLiteral("\"data\" is not a list");
        return std::nullopt;
    }
    if (data.is_array()) {
        for (const auto& hit : data) {
            // One unreadable hit rejects the whole page, and fromJson() has already put the reason
            // in `error`.
            auto r = SearchResult::fromJson(hit, error);
            if (!r) return std::nullopt;
            page.hits.append(std::move(*r));
        }
    }
    page.dataEmpty = page.hits.isEmpty();
    // Paging figures are required only beside hits; an empty page keeps both at 0.
    if (!page.dataEmpty) {
        const auto current = search_service_parts::pagingFigure(answer, "current_page");
        const auto last = search_service_parts::pagingFigure(answer, "last_page");
        if (!current || !last) {
            if (error) *error = QStringLiteral("the answer has no \"current_page\" or \"last_page\"");
            return std::nullopt;
        }
        page.currentPage = *current;
        page.lastPage = *last;
    }
    return page;
}

}  // namespace app

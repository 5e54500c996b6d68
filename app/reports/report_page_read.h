#pragma once
// One answered page of a report's list (orders, payments): its records read
// into the list, the paging figures taken, and whether the fetch goes on. A
// page the server refuses or a record that cannot be read fails the fetch.

#include "pagination/page_loop_end.h"
#include "services_and_utils/answer_reader.h"
#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace app::reportpages {

enum class Step { Failed, Repeat, Last, More };

// `read` is the record's reader (Model::fromJson(element, &why)); `unreadable`
// starts the error for a record it refuses.
template <class Model, class Read>
Step readPage(const ApiResponse& r, int page, PageLoopEnd& pageEnd, std::optional<int64_t>& total, QList<Model>& into,
              QString* error, const QString& unreadable, Read read) {
    const AnswerReader answer = AnswerReader::record(r);
    if (!answer.ok()) {
        *error = answer.errorText();
        return Step::Failed;
    }
    const auto& data = answer.value();
    static const nlohmann::ordered_json kEmpty = nlohmann::ordered_json::array();
    const auto items = data.find("data");
    const nlohmann::ordered_json& list = items != data.end() && items->is_array() ? *items : kEmpty;
    const auto metaIt = data.find("meta");
    const nlohmann::ordered_json& paging = metaIt != data.end() && metaIt->is_object() ? *metaIt : data;
    if (auto t = lenient::optIntAt(paging, "total")) total = t;
    const auto verdict = pageEnd.afterPage(page, int64_t(list.size()), lenient::optIntAt(paging, "last_page"), total,
                                           QByteArray::fromStdString(list.dump()), lenient::optIntAt(paging, "per_page"));
    // A back end that ignores "page" sends the same page again: the fetch
    // has everything it will get.
    if (verdict == PageLoopEnd::Verdict::Repeat) return Step::Repeat;
    for (const auto& element : list) {
        QString why;
        auto record = read(element, &why);
        if (!record) {
            *error = unreadable + why;
            return Step::Failed;
        }
        into.append(*record);
    }
    return verdict == PageLoopEnd::Verdict::Last ? Step::Last : Step::More;
}

}  // namespace app::reportpages

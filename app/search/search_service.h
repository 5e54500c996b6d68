#pragma once
// The one request of the global search: POST "search" with the term, the
// page, 15 hits a page, the business and the result types asked for. The
// answer object comes back, or the failure's text ("Search error: ...").

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class SearchResult;

// One page of hits read from an answer.
struct SearchPageAnswer {
    QList<SearchResult> hits;
    bool dataEmpty = true;
    int64_t currentPage = 0;
    int64_t lastPage = 0;
};

class SearchService {
public:
    using Json = nlohmann::ordered_json;
    struct Outcome {
        std::shared_ptr<const Json> answer;  // null on failure
        QString error;                       // "Search error: ..." on failure
        bool ok() const { return answer != nullptr; }
    };
    using Done = std::function<void(const Outcome&)>;

    static constexpr int kPerPage = 15;

    // `context`: the answer is dropped once it is gone.
    explicit SearchService(QObject* context = nullptr) : context_(context) {}

    void search(std::optional<int64_t> businessId, int page, const QStringList& permittedTypes,
                const QString& searchTerm, Done done) const;

    // The request body, keys in the order the back end documents them.
    static Json requestBody(std::optional<int64_t> businessId, int page, const QStringList& permittedTypes,
                            const QString& searchTerm);
    // The hits of an answer; nullopt (with the reason) when a hit cannot be
    // read or a non-empty "data" comes without its paging figures.
    static std::optional<SearchPageAnswer> readAnswer(const Json& answer, QString* error = nullptr);

private:
    QPointer<QObject> context_;
};

}  // namespace app

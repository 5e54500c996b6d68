#pragma once
// The signed-in user's recent search terms in the cloud document store
// (collection "search_history"): one document per user and term, at most
// 10 kept by the save path, newest "updated_at" first.

#include "services_and_utils/cloud/cloud_reply.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace app {

class CloudDocuments;

class SearchHistoryService {
public:
    static constexpr int kMaxTerms = 10;
    static constexpr const char* kCollection = "search_history";

    // `documents`: the store to use (the application's by default);
    // `uid`: who is signed in (AuthService::getCurrentUID by default).
    explicit SearchHistoryService(CloudDocuments* documents = nullptr,
                                  std::function<std::optional<QString>()> uid = {});

    // The term trimmed; nothing when signed out or the term is blank. `done`
    // (optional) runs when the writes have landed or failed.
    void saveSearchTerm(const QString& term, std::function<void(bool ok)> done = {}) const;
    // The user's documents, newest first ("uid" "" when signed out: nothing).
    nlohmann::ordered_json getSearchHistoryQuery() const;
    void deleteSearchHistoryItem(const QString& id, std::function<void(bool ok)> done = {}) const;
    // All of the user's documents in one batch; nothing when signed out.
    void clearAllHistory(std::function<void(bool ok)> done = {}) const;

    std::optional<QString> currentUid() const;
    CloudDocuments* documents() const;
    // The clock of "updated_at" (tests).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    qint64 nowMs() const;

    CloudDocuments* documents_;
    std::function<std::optional<QString>()> uid_;
    std::function<QDateTime()> clock_;
};

}  // namespace app

#pragma once
// The loader behind every paged list of back-end records. It asks a full
// list URL for one page at a time, with the headers and filters the screen
// gives, and publishes what it has as an APIPaginationState.
//
// Lists take their own road, not ApiService's: the screen's headers, never
// the local network. A request that hears nothing for the transfer time-out
// (60 s) fails with a time-out. Answers to requests made before a reset or a
// change of filters are dropped, so a list never shows a stale page.

#include "api_pagination_state.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace app {

enum class HttpMethod { get, post };

class APIPaginationCubit : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Params {
        int perPage = 15;
        QString url;  // absolute: the API base and the list path
        HttpMethod httpMethod = HttpMethod::get;
        // The screen's filters, a JSON object sent with every page; for a GET
        // list each value must be a text or a list of texts.
        std::shared_ptr<const Json> extraParams;
        Headers headers;
        std::optional<QString> dataKey;  // "data" or none
        std::optional<QString> metaKey;  // "meta" or none

        void setExtraParams(const Json& params);
    };

    explicit APIPaginationCubit(Params params, QObject* parent = nullptr);
    ~APIPaginationCubit() override;

    const APIPaginationState& state() const { return state_; }
    int page() const { return page_; }
    const Params& params() const { return params_; }
    bool isLoadingMore() const { return loadMoreInFlight_; }

    // Page 1 replacing the list, or with `loadMore` the next page appended.
    // One further page at a time: a second load-more while one runs does
    // nothing. `done` runs when this call has nothing more to do.
    void fetchItems(bool loadMore = false, std::function<void()> done = {});
    // Back to page 1 from an initial state.
    void resetAndRefresh();
    // New filters: the list starts over from page 1.
    void setExtraParams(const Json& params);

    static void setTransferTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds transferTimeout();
    static constexpr std::chrono::milliseconds kDefaultTransferTimeout{60000};

Q_SIGNALS:
    void stateChanged();

private:
    struct Answer;
    static bool successStatus(int status);
    void publish(APIPaginationState state);
    void send(int requestPage, bool loadMore, std::function<void()> done);
    void finished(int requestPage, bool loadMore, const Answer& answer);
    void abortRunning();

    Params params_;
    APIPaginationState state_;
    int page_ = 1;
    quint64 generation_ = 0;
    bool loadMoreInFlight_ = false;
    QList<QPointer<QNetworkReply>> running_;
};

}  // namespace app

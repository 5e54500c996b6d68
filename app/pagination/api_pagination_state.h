#pragma once
// What a paged list loader has: nothing yet, the items so far, a failure, or
// an expired sign-in. States compare by value, so publishing the state the
// loader already has changes nothing.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace app {

// The raw decoded items loaded so far. Pages append to one shared buffer, so
// a new state costs the new page only, whatever the length of the list.
class PagedItems {
public:
    using Json = nlohmann::ordered_json;

    PagedItems();
    int size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    const Json& at(int index) const;
    // These items followed by `more`; this object is left as it was.
    PagedItems appended(std::vector<Json> more) const;
    static PagedItems of(std::vector<Json> items);

    bool operator==(const PagedItems& other) const;

private:
    std::shared_ptr<std::vector<Json>> buffer_;
    int size_ = 0;
};

struct APIPaginationInitial {
    bool operator==(const APIPaginationInitial&) const = default;
};

struct APIPaginationLoaded {
    PagedItems data;
    bool hasReachedMax = false;
    int page = 1;
    int total = 0;
    int lastPage = 0;
    // A further page failed: the items stay on screen and the same page can
    // be asked for again. Empty when the last request went well.
    QString loadMoreError;
    bool operator==(const APIPaginationLoaded&) const = default;
};

struct APIPaginationError {
    QString error;  // the failure's text, as the error panel reads it
    // Refused, cut off or timed out: no status at all, so the screen may
    // offer what this computer holds.
    bool noAnswer = false;
    bool operator==(const APIPaginationError&) const = default;
};

struct APIPaginationUnauthorizedError {
    bool operator==(const APIPaginationUnauthorizedError&) const = default;
};

using APIPaginationState =
    std::variant<APIPaginationInitial, APIPaginationLoaded, APIPaginationError, APIPaginationUnauthorizedError>;

}  // namespace app

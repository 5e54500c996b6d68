#pragma once
// When a loop over a list's pages has read every page: the first of the
// answer's last page, a page shorter than asked for, total / per page + 1
// pages, or a page that repeats the one before (a back end that ignores
// "page" would otherwise be read forever). Every fetch-all loop asks this
// after each page, in page order.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace app {

class PageLoopEnd {
public:
    enum class Verdict {
        More,    // ask for the next page
        Last,    // this page is the last: keep it and stop
        Repeat,  // this page is the one before again: drop it and stop
    };

    explicit PageLoopEnd(int perPage) : perPage_(perPage) {}

    // `fingerprint` stands for the page's rows (their bytes or their ids).
    // `servedPerPage` is the page size the answer says it used ("per_page"
    // of its paging block, kept for later pages that name none): a back end
    // that caps the size asked for would otherwise look as if its first page
    // were its last.
    Verdict afterPage(int page, int64_t rows, std::optional<int64_t> lastPage, std::optional<int64_t> total,
                      const QByteArray& fingerprint, std::optional<int64_t> servedPerPage = std::nullopt);

private:
    int perPage_;
    std::optional<int64_t> servedPerPage_;  // the last size an answer named
    QByteArray previous_;
    bool havePrevious_ = false;
};

}  // namespace app

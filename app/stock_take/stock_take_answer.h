#pragma once
// What a stock-take request gives back: the value, or why there is none. A
// failed request is never an empty list or a zero (the screens show the
// error with a retry).

#include <QString>

#include <functional>

class QObject;

namespace app {

template <typename T>
struct StockTakeAnswer {
    bool ok = false;
    T value{};
    QString error;        // the back end's message, else the failure's text
    int statusCode = 0;

    static StockTakeAnswer success(T v, int status = 200) { return {true, std::move(v), QString(), status}; }
    static StockTakeAnswer failure(QString why, int status = 0) { return {false, T{}, std::move(why), status}; }
};

template <typename T>
using StockTakeCallback = std::function<void(const StockTakeAnswer<T>&)>;

}  // namespace app

/*
 * Gives channel values one total order, which is what lets any value be a map key. compare()
 * settles different kinds by their position in the variant, then hands equal kinds to a helper;
 * the list and map helpers call compare() again for nested values.
 */
#include "encodable_value.h"

#include <cmath>

namespace embedding {
namespace {

template <typename T>
int cmpScalar(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int cmpDouble(double a, double b) {
    const bool na = std::isnan(a), nb = std::isnan(b);
    // Plain < is false both ways for NaN, which would make it equal to every number and break map
    // ordering. Here NaN equals NaN and sorts first.
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    return cmpScalar(a, b);
}

template <typename T>
int cmpVector(const std::vector<T>& a, const std::vector<T>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int c;
        if constexpr (std::is_same_v<T, double>)
            c = cmpDouble(a[i], b[i]);
        else if constexpr (std::is_same_v<T, EncodableValue>)
            c = compare(a[i], b[i]);
        else
            c = cmpScalar(a[i], b[i]);
        if (c) return c;
    }
    // A shared prefix is decided by length: [1] comes before [1, 0], but [2] comes after both.
    return cmpScalar(a.size(), b.size());
}

int cmpMap(const EncodableMap& a, const EncodableMap& b) {
    auto ia = a.begin(), ib = b.begin();
    // Maps iterate in key order, so equal maps line up pair by pair whatever their insertion
    // order.
    for (; ia != a.end() && ib != b.end(); ++ia, ++ib) {
        if (int c = compare(ia->first, ib->first)) return c;
        if (int c = compare(ia->second, ib->second)) return c;
    }
    return cmpScalar(a.size(), b.size());
}

}  // namespace

int compare(const EncodableValue& a, const EncodableValue& b) {
    // Integer width counts as kind: an int32 5 and an int64 5 differ, so a map lookup must use the
    // width the key was stored with.
    if (a.index() != b.index()) return cmpScalar(a.index(), b.index());
    return std::visit(
        [&b](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            // The indexes are equal by now, so this pointer is not null.
            const T& y = *b.getIf<T>();
            if constexpr (std::is_same_v<T, std::monostate>) return 0;
            else if constexpr (std::is_same_v<T, double>) return cmpDouble(x, y);
            else if constexpr (std::is_same_v<T, EncodableMap>) return cmpMap(x, y);
            else if constexpr (std::is_same_v<T, std::vector<uint8_t>> || std::is_same_v<T, std::vector<int32_t>> ||
                               std::is_same_v<T, std::vector<int64_t>> || std::is_same_v<T, std::vector<double>> ||
                               std::is_same_v<T, EncodableList>)
                return cmpVector(x, y);
            else return cmpScalar(x, y);
        },
        a.variant());
}

}  // namespace embedding

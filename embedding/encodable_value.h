#pragma once
// Values that cross a message channel. Every message between the application
// and a plug-in is one of these, encoded by StandardCodec.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace embedding {

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

using EncodableVariant = std::variant<std::monostate,          // null
                                      bool,                    // true / false
                                      int32_t,                 // int32
                                      int64_t,                 // int64
                                      double,                  // float64
                                      std::string,             // UTF-8 text
                                      std::vector<uint8_t>,    // byte list
                                      std::vector<int32_t>,    // int32 list
                                      std::vector<int64_t>,    // int64 list
                                      std::vector<double>,     // float64 list
                                      EncodableList,           // list of values
                                      EncodableMap>;           // map, any value as key

// Holds the variant rather than deriving from it: the standard comparison
// operators of a variant that contains itself do not compile in C++20.
class EncodableValue {
public:
    EncodableValue() = default;
    template <typename T,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, EncodableValue> &&
                                          std::is_constructible_v<EncodableVariant, T&&>>>
    EncodableValue(T&& v) : v_(std::forward<T>(v)) {}
    // A C string is text, never a bool.
    EncodableValue(const char* s) : v_(std::string(s)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    size_t index() const { return v_.index(); }

    // Either integer width, widened.
    bool isInteger() const {
        return std::holds_alternative<int32_t>(v_) || std::holds_alternative<int64_t>(v_);
    }
    int64_t longValue() const {
        if (auto p = std::get_if<int32_t>(&v_)) return *p;
        if (auto p = std::get_if<int64_t>(&v_)) return *p;
        return 0;
    }

    template <typename T>
    const T* getIf() const { return std::get_if<T>(&v_); }
    template <typename T>
    T* getIf() { return std::get_if<T>(&v_); }

    const EncodableVariant& variant() const { return v_; }
    EncodableVariant& variant() { return v_; }

    // A total order: first by kind, then by value (NaN sorts below numbers).
    friend int compare(const EncodableValue& a, const EncodableValue& b);
    friend bool operator<(const EncodableValue& a, const EncodableValue& b) { return compare(a, b) < 0; }
    friend bool operator==(const EncodableValue& a, const EncodableValue& b) { return compare(a, b) == 0; }
    friend bool operator!=(const EncodableValue& a, const EncodableValue& b) { return compare(a, b) != 0; }

private:
    EncodableVariant v_;
};

int compare(const EncodableValue& a, const EncodableValue& b);

// Looks up a text key in a map value; nullptr when absent or not a map.
inline const EncodableValue* mapLookup(const EncodableValue& v, const std::string& key) {
    auto m = v.getIf<EncodableMap>();
    if (!m) return nullptr;
    auto it = m->find(EncodableValue(key));
    return it == m->end() ? nullptr : &it->second;
}

}  // namespace embedding

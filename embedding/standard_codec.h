#pragma once
// The standard message encoding.
//
// A value is one type byte followed by its payload. All multi-byte numbers are
// little-endian.
//
//   type  kind            payload
//   0     null            -
//   1     true            -
//   2     false           -
//   3     int32           4 bytes
//   4     int64           8 bytes
//   6     float64         8 bytes (IEEE 754)
//   7     UTF-8 string    size, then the bytes
//   8     byte list       size, then the bytes
//   9     int32 list      size (count), then 4 bytes each
//   10    int64 list      size (count), then 8 bytes each
//   11    float64 list    size (count), then 8 bytes each
//   12    list            size (count), then that many values
//   13    map             size (count), then key value pairs
//
// A size is one byte when below 254; 254 means a 2-byte size follows, 255 a
// 4-byte size.
//
// Method call:  a string value (method name) followed by one value (arguments).
// Envelopes (replies and stream events):
//   success:    byte 0, then the result value
//   error:      byte 1, then code (string), message (string or null), details (value)
//   an empty reply means "not implemented".
//
// Decoding never reads past the buffer: truncated or corrupted input yields
// std::nullopt (or an error envelope for method replies).

#include "encodable_value.h"

#include <optional>
#include <string>
#include <vector>

namespace embedding {

using ByteBuffer = std::vector<uint8_t>;

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

// An error as it travels in an error envelope.
struct MethodError {
    std::string code;
    std::optional<std::string> message;
    EncodableValue details;
};

// A decoded envelope: exactly one of the three states.
struct Envelope {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    EncodableValue value;  // success
    MethodError error;     // error
};

class StandardCodec {
public:
    static ByteBuffer encode(const EncodableValue& value);
    static std::optional<EncodableValue> decode(const uint8_t* data, size_t size);
    static std::optional<EncodableValue> decode(const ByteBuffer& b) { return decode(b.data(), b.size()); }

    static ByteBuffer encodeMethodCall(const MethodCall& call);
    static std::optional<MethodCall> decodeMethodCall(const ByteBuffer& bytes);

    static ByteBuffer encodeSuccess(const EncodableValue& result);
    static ByteBuffer encodeError(const std::string& code, const std::optional<std::string>& message,
                                  const EncodableValue& details = EncodableValue());
    // Empty bytes are "not implemented"; undecodable bytes become an error
    // envelope with code "malformed_reply".
    static Envelope decodeEnvelope(const ByteBuffer& bytes);
};

}  // namespace embedding

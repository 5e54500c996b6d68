#pragma once
// Reading the codes scanned at the dashboards: a member's card link, a gaming
// session code and a receipt's order code. A card link counts only when it is
// an http(s) link on the configured web host; the user name leaves here as one
// encoded path segment, so no scanned text can reach another route.

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

enum class CheckInCodeKind { sessionCode, memberCard, unknown };

struct CodeId {
    std::optional<int64_t> id;  // none: not the expected type or no whole id
    QString failure;            // set when the text was not JSON at all
};

class CheckInCodes {
public:
    static CheckInCodeKind classify(const QString& text, const QString& webHost);
    // The user name after the "my" segment of a card link on the web host.
    static std::optional<QString> memberUserName(const QString& text, const QString& webHost);
    // {"type":"session","id":42} or "42": the id; anything else none.
    static CodeId sessionId(const QString& text);
    // {"type":"order","id":42} or "42" (not 42.5 or 42.0): the id.
    static CodeId orderId(const QString& text);
    // "business_users/by-username/" with the name as one encoded segment;
    // none for "", "." and "..", which name nobody and would step to another
    // route.
    static std::optional<QString> memberPath(const QString& userName);
    static std::optional<QString> userPath(const QString& userName);
};

}  // namespace app

#pragma once
// A business-defined label with a colour that purchase orders and invoices
// carry, with its calls and the rules of its form: the body a save sends and
// the colour a stored "color" text stands for.

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class ActionKey;
class ApiResponse;

class MarketCategory {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> color;  // "#RRGGBB" as the form writes it

    static constexpr QRgb kGrey = 0xFF9E9E9E;
    static constexpr QRgb kBlue = 0xFF2196F3;
    // The form's swatches, in the order it shows them.
    static constexpr std::array<QRgb, 10> kSwatches{0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5,
                                                    0xFF2196F3, 0xFF009688, 0xFF4CAF50, 0xFFFF9800, 0xFF795548};

    // A stored colour text as a colour: "#RGB" and "#RRGGBB" are opaque,
    // "#AARRGGBB" carries its alpha, "0x..." and decimal texts are read as
    // numbers; `unreadable` when it is none of these, grey when there is no
    // text.
    static QColor colorOf(const std::optional<QString>& text, QRgb unreadable = kGrey);
    // The same read; nullopt when the text is no number.
    static std::optional<QRgb> parseColor(const QString& text);
    // "#" and the red, green and blue bytes as six upper-case hex digits.
    static QString colorText(QRgb color);

    // nullopt (with the reason) when a text key holds another kind.
    static std::optional<MarketCategory> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    using Done = std::function<void(const ApiResponse&)>;
    // Sent under `key`, which belongs to `context` (the form).
    static void create(const nlohmann::ordered_json& body, ActionKey& key, Done done, QObject* context);
    static void update(int64_t id, const nlohmann::ordered_json& body, Done done, QObject* context = nullptr);
    // The answer as it came: done when ApiResponse::deleted().
    static void remove(int64_t id, std::function<void(const ApiResponse&)> done, QObject* context = nullptr);
    // POST "market-categories/all" for the business; its answer read by readAll.
    static void all(int64_t businessId, Done done, QObject* context = nullptr);
    // Status 200 with a list, or an object whose "data" is the list (no
    // "data": none). nullopt with the reason otherwise.
    static std::optional<QList<MarketCategory>> readAll(const ApiResponse& r, QString* error);
    // A save went through: 200 or 201, and no "success": false.
    static bool saved(const ApiResponse& r);
};

// What the add and edit form holds and sends. The stored colour text goes
// back as it came until a swatch is tapped, so a colour the form cannot show
// is never rewritten by a save that did not touch it.
class MarketCategoryDraft {
public:
    explicit MarketCategoryDraft(std::optional<MarketCategory> editing = std::nullopt);

    QString name;
    QString description;

    bool isEditing() const { return editing_.has_value(); }
    const std::optional<MarketCategory>& editing() const { return editing_; }
    void pickColor(QRgb swatch);
    // The colour the form shows: the tapped swatch, else the stored one
    // (blue when it has none or it is unreadable).
    QRgb currentColor() const;
    // The swatch to ring, or -1 when the colour is none of them (a stored
    // text the form cannot read rings none: it is not the blue shown).
    int selectedSwatch() const;
    // "Required" for a blank name.
    std::optional<QString> nameError() const;
    // "business_id", "name" (trimmed), "description" (trimmed; left out when
    // blank, null when an edit empties it), "color".
    nlohmann::ordered_json body(int64_t businessId) const;

private:
    std::optional<MarketCategory> editing_;
    std::optional<QRgb> picked_;
};

}  // namespace app

Q_DECLARE_METATYPE(app::MarketCategory)

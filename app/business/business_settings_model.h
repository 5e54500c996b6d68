#pragma once
// The rows and sections of the business settings screen, which of them a
// business shows for a search text, the displayed value of each setting, and
// the one-at-a-time save of "business/update_my_settings".

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class Business;

struct SettingsSection {
    QString id;            // the title's text key: "offlineMode", "desktopAppMode", ...
    QStringList rowKeys;   // the visible rows, in screen order
};

class BusinessSettingsModel {
public:
    // The lower-cased main-type slug, or none.
    static std::optional<QString> categoryOf(const Business* business);
    // The sections drawn for the business and search text, with their rows.
    // `creditSystemOn` is the displayed "enable_credit_system".
    static QList<SettingsSection> visibleSections(const Business* business, const QString& search);
    static bool matchesSearch(const QStringList& keywords, const QString& search);
    static const QStringList& sectionOrder();
    static QStringList keywordsOf(const QString& sectionId);
    // A setting's displayed value from the business (the value used when the
    // record leaves it unset); receipt_copy_count is an integer, the stock-take
    // period an integer or null, the payment method a text.
    static nlohmann::ordered_json valueOf(const Business& business, const QString& key);
};

// Saves settings one after the other: a change made while another is on its
// way waits for it, so answers apply in the order the changes were made. A
// save that hears no answer may have been made: the business is read again
// before the next change goes, and what the back end holds is shown.
class SettingsSaver : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    // Reads the business with that id as the back end holds it: the record,
    // or none with the reason.
    using Read = std::function<void(std::shared_ptr<const app::Business> business, const QString& error)>;
    using Reader = std::function<void(int64_t businessId, Read done)>;
    explicit SettingsSaver(QObject* parent = nullptr) : QObject(parent) {}
    void setReader(Reader reader) { reader_ = std::move(reader); }

    void save(int64_t businessId, const QString& key, const Json& value);
    bool isSaving() const { return inFlight_.has_value(); }
    // The last value asked for the key that has not been answered yet.
    std::optional<Json> pendingValue(const QString& key) const;

Q_SIGNALS:
    void savingChanged(bool saving);
    // A 200 answer read as a business.
    void saved(std::shared_ptr<const app::Business> business);
    void failed(const QString& toast);
    // No answer came: the change is not confirmed, and the business is
    // being read again.
    void unconfirmed(const QString& toast);
    // The business as the back end holds it, read after an unconfirmed save.
    void reread(std::shared_ptr<const app::Business> business);

private:
    struct Change {
        int64_t businessId;
        QString key;
        Json value;
    };
    void next();
    void readAgain(int64_t businessId);
    Reader reader_;
    std::optional<Change> inFlight_;
    std::deque<Change> queue_;
};

}  // namespace app

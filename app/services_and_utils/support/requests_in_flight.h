#pragma once
// What this run of the program is still waiting on: keyed writes sent and not
// yet answered (by their "Idempotency-Key"), and payments whose status is
// being followed. A write that ended without an answer, or one sent before a
// restart, is not here: that is what "no certain answer" speaks of.

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class RequestsInFlight : public QObject {
    Q_OBJECT
public:
    static RequestsInFlight& instance();

    // A mark held from the send until its answer: ended at once by end(),
    // or when the last copy goes, whichever comes first.
    class Mark {
    public:
        ~Mark() { end(); }
        void end();

    private:
        friend class RequestsInFlight;
        QString key_;
        std::optional<int64_t> payment_;
        bool ended_ = false;
    };
    [[nodiscard]] static std::shared_ptr<Mark> send(const QString& key);
    [[nodiscard]] static std::shared_ptr<Mark> follow(int64_t paymentId);

    bool sending(const QString& key) const { return keys_.value(key) > 0; }
    bool following(int64_t paymentId) const { return payments_.value(paymentId) > 0; }

Q_SIGNALS:
    // Something began or ended.
    void changed();

private:
    RequestsInFlight() = default;
    QHash<QString, int> keys_;
    QHash<int64_t, int> payments_;
};

}  // namespace app

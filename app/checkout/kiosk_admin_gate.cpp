#include "checkout/kiosk_admin_gate.h"

#include "offline/database/database_helper.h"
#include "pos_mode/models/pos_operator.h"
#include "services_and_utils/lenient_json.h"
#include "services_and_utils/app_paths.h"

#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace app {

namespace kiosk_admin_gate {

// Kept beside the preferences, in a file of its own.
QString triesFile() { return AppPaths::configDir() + QStringLiteral("/kiosk_admin_pin_tries.json"); }

nlohmann::ordered_json readAll() {
    QFile f(triesFile());
    if (!f.open(QIODevice::ReadOnly)) return nlohmann::ordered_json::object();
    auto all = nlohmann::ordered_json::parse(f.readAll().toStdString(), nullptr, false);
    return all.is_object() ? all : nlohmann::ordered_json::object();
}

std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now() { return clock() ? clock()() : QDateTime::currentDateTimeUtc(); }

}  // namespace kiosk_admin_gate

using namespace kiosk_admin_gate;
using Json = nlohmann::ordered_json;

void KioskAdminGate::setClock(std::function<QDateTime()> c) { clock() = std::move(c); }

KioskAdminGate::KioskAdminGate(int64_t businessId) : businessId_(businessId) {}

KioskAdminGate::Tries KioskAdminGate::load() const {
    Tries t;
    const Json all = readAll();
    const Json& mine = lenient::at(all, std::to_string(businessId_).c_str());
    t.wrong = int(lenient::intAt(mine, "wrong"));
    t.lockedUntilMs = lenient::intAt(mine, "locked_until_ms");
    return t;
}

void KioskAdminGate::store(const Tries& t) const {
    Json all = readAll();
    all[std::to_string(businessId_)] = {{"wrong", t.wrong}, {"locked_until_ms", t.lockedUntilMs}};
    AppPaths::ensure(AppPaths::configDir());
    QSaveFile f(triesFile());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QByteArray::fromStdString(all.dump()));
        f.commit();
    }
}

int KioskAdminGate::secondsToWait() const {
    const qint64 left = load().lockedUntilMs - now().toMSecsSinceEpoch();
    return left > 0 ? int((left + 999) / 1000) : 0;
}

int KioskAdminGate::wrongInARow() const { return load().wrong; }

bool KioskAdminGate::matchesManager(const QString& pin) const {
    const auto rows = DatabaseHelper::instance().getPosOperators(businessId_);
    if (!rows.ok()) return false;
    QList<PosOperator> ops;
    for (const Json& r : rows.value) ops << PosOperator::fromJson(r);
    std::stable_sort(ops.begin(), ops.end(),
                     [](const PosOperator& a, const PosOperator& b) { return a.operatorName < b.operatorName; });
    for (const PosOperator& op : ops)
        if (op.isManager() && !op.loginPinHash.isEmpty() && op.loginPinHash == PosOperator::hashPin(pin, op.operatorName))
            return true;
    return false;
}

KioskAdminGate::Result KioskAdminGate::tryPin(const QString& pin) {
    if (const int wait = secondsToWait(); wait > 0) return {Verdict::waiting, wait};
    Tries t = load();
    if (matchesManager(pin)) {
        store({});
        return {Verdict::opened, 0};
    }
    ++t.wrong;
    if (t.wrong >= kFreeTries) {
        const int steps = std::min(t.wrong - kFreeTries, 10);
        const qint64 wait = std::min<qint64>(qint64(kFirstWaitSeconds) << steps, kLongestWaitSeconds);
        t.lockedUntilMs = now().toMSecsSinceEpoch() + wait * 1000;
    }
    store(t);
    return {Verdict::wrongPin, secondsToWait()};
}

}  // namespace app

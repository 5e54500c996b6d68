#include "bank_cards/bank_card_config_service.h"

#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/answer_reader.h"

#include <nlohmann/json.hpp>

#include <QDebug>

namespace app {

BankCardConfigService& BankCardConfigService::instance() {
    static BankCardConfigService* service = new BankCardConfigService;
    return *service;
}

QDateTime BankCardConfigService::now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

void BankCardConfigService::setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

void BankCardConfigService::reset() {
    encryptionKey_.reset();
    commissionPercentage_.reset();
    lastFetchedAt_.reset();
    loadError_.clear();
}

bool BankCardConfigService::hasCachedConfig() const {
    return encryptionKey_ && lastFetchedAt_ && lastFetchedAt_->secsTo(now()) < kCacheSeconds;
}

double BankCardConfigService::parseDouble(const nlohmann::ordered_json* v) {
    if (!v || v->is_null()) return kDefaultCommission;
    if (v->is_number()) return v->get<double>();
    bool ok = false;
    const double d = lenient::toText(*v).trimmed().toDouble(&ok);
    return ok ? d : kDefaultCommission;
}

void BankCardConfigService::fetchConfig(std::function<void(bool)> done) {
    if (hasCachedConfig()) {
        loadError_.clear();
        if (done) done(true);
        return;
    }
    ApiService(this).skipLanDiversion().get(QStringLiteral("bank-cards/config"), [this, done](const ApiResponse& r) {
        const AnswerReader read = AnswerReader::record(r);
        loadError_ = read.errorText();
        if (read.ok() && r.hasData() && r.data().is_object()) {
            const auto& body = r.data();
            encryptionKey_ = lenient::optTextAt(body, "encryption_key");
            if (encryptionKey_ && encryptionKey_->isEmpty()) encryptionKey_.reset();
            auto it = body.find("commission_percentage");
            commissionPercentage_ = parseDouble(it == body.end() ? nullptr : &*it);
            lastFetchedAt_ = now();
            qDebug().noquote() << "BankCardConfig: Fetched config successfully";
            qDebug().noquote() << QStringLiteral("BankCardConfig: Commission: %1%").arg(*commissionPercentage_);
            if (done) done(encryptionKey_.has_value());
            return;
        }
        if (r.gotNoAnswer() && r.error())
            qDebug().noquote() << QStringLiteral("BankCardConfig: Error fetching config - ") + *r.error();
        else
            qDebug().noquote() << QStringLiteral("BankCardConfig: Failed to fetch config - ") + r.message().value_or(QString());
        if (done) done(false);
    });
}

}  // namespace app

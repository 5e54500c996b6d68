// The customers report of the sample shop (the sample customers, with the
// orders and wallets the back end holds for them), the payments summary of
// what the payment list keeps for the same filters, and the sample
// customers' profile pictures.

#include "sample_backend.h"

#include "app/services_and_utils/payment_status.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

QByteArray customerReportPicture(const QString& letters, QColor colour) {
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, letters);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

SampleBackend::Json SampleBackend::paymentsSummary(const Json& payments) {
    double deposits = 0, deductions = 0, orders = 0;
    int counted = 0;
    for (const Json& p : payments) {
        const Json& status = p.value("status", Json());
        if (!app::PaymentStatus::isPaid(status.is_string() ? QString::fromStdString(status.get<std::string>()) : QString())) continue;
        const double amount = sampleNumber(p, "amount");
        // An order's payment stays one whatever else it is flagged; a
        // deposit that is also a deduction adds to both, as the report files it.
        if (p.contains("order_id") && !p["order_id"].is_null()) {
            orders += amount;
            ++counted;
            continue;
        }
        if (p.value("is_deposit", false)) deposits += amount;
        if (p.value("is_deduction", false)) deductions += amount;
        counted += p.value("is_deposit", false) || p.value("is_deduction", false);
    }
    return {{"data",
             {{"total_deposits", deposits},
              {"total_deductions", deductions},
              {"total_order_payments", orders},
              {"total_count", counted}}}};
}

void SampleBackend::addCustomerReportRoutes() {
    // The people the people list shows, with the orders the back end holds
    // for them and their wallets as they stand.
    onSignedIn("GET", "reports/customers", [this](const Account&, const Request& r) {
        const QString pictures = storageLink("profile_images/customer_%1.png");
        const QList<Json> orders = ordersMatching({{"business_id", r.query.queryItemValue("business_id").toStdString()}});
        Json list = Json::array();
        for (int i = 0; i < kSampleCustomerCount; ++i) {
            const Json member = customerJson(i);
            const int64_t memberId = member.value("id", int64_t(0));
            int count = 0;
            QDateTime last;
            for (const Json& o : orders) {
                bool theirs = false;
                for (const Json& u : o.value("order_users", Json::array()))
                    theirs = theirs || u.value("business_user_id", Json()) == Json(memberId);
                if (!theirs) continue;
                ++count;
                const QDateTime when = QDateTime::fromString(QString::fromStdString(o.value("created_at", std::string())), Qt::ISODate);
                if (when.isValid() && (!last.isValid() || when > last)) last = when;
            }
            const std::string name = member.value("name", std::string());
            list.push_back({{"name", name},
                            {"phone_number", member.value("phone_number", Json())},
                            {"email", member["user"].value("email", Json())},
                            {"profile_pic", pictures.arg(i).toStdString()},
                            {"wallet_balance", member["wallet"].value("balance", Json(0))},
                            {"order_count", count},
                            {"last_order_date", last.isValid() ? Json(last.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzz000Z").toStdString())
                                                               : Json(nullptr)},
                            {"user_id", member.value("user_id", Json())},
                            {"business_user_id", memberId}});
        }
        return CannedResponse::json({{"data", {{"customers", list}}}});
    });
    onSignedIn("POST", "payments/summary", [this](const Account&, const Request& r) {
        // The totals of the very payments the list gives for the same body.
        return CannedResponse::json(paymentsSummary(samplePayments(r.json)));
    });
    const QColor colours[] = {QColor(0x9C, 0x27, 0xB0), QColor(0x21, 0x96, 0xF3), QColor(0xFF, 0x98, 0x00)};
    const char* const letters[] = {"GA", "MO", "JN"};
    for (int i = 0; i < 3; ++i)
        rest_.on("GET", QStringLiteral("/storage/profile_images/customer_%1.png").arg(i),
                 CannedResponse::raw(customerReportPicture(QLatin1String(letters[i]), colours[i]), 200, "image/png"));
}

}  // namespace demo

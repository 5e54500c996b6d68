#pragma once
// Sample answers of the customers and payments reports, and a PDF's words
// with their places (pdftotext -bbox), for the customer reports tests.

#include "support/state_deadline.h"
#include <nlohmann/json.hpp>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

using RJson = nlohmann::ordered_json;

inline RJson customerJson(const QString& name, const QString& phone, double balance, RJson orders, const RJson& lastOrder,
                          int userId, const QString& email = {}) {
    RJson c{{"name", name.toStdString()}, {"phone_number", phone.toStdString()}, {"wallet_balance", balance},
            {"order_count", std::move(orders)}, {"last_order_date", lastOrder}, {"user_id", userId}, {"business_user_id", userId + 100}};
    c["email"] = email.isEmpty() ? RJson(nullptr) : RJson(email.toStdString());
    return c;
}

inline RJson paymentJson(int id, double amount, bool orderPayment, bool deposit, bool deduction, const char* by = "Grace Auma",
                         const char* status = "successful") {
    RJson p{{"id", id}, {"amount", amount}, {"status", status}, {"created_at", "2025-03-05T09:00:00Z"}, {"is_deposit", deposit}, {"is_deduction", deduction},
            {"notes", QStringLiteral("Payment %1").arg(id).toStdString()}, {"creator", {{"id", 3}, {"name", by}}}};
    if (orderPayment) p["order_id"] = std::to_string(9000 + id);
    return p;
}

// A whole number of a request body, given as a number or as text.
inline int intIn(const RJson& body, const char* key, int fallback) {
    if (!body.is_object() || !body.contains(key)) return fallback;
    const RJson& v = body[key];
    if (v.is_number()) return int(v.get<double>());
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toInt();
    return fallback;
}

// The top edge of the first word that equals `word`, in points from the
// page's top (first page unless told), or none.
inline std::optional<double> wordTop(const QString& pdfPath, const QString& word, int page = 1) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdfPath, "-"});
    p.waitForFinished(testsupport::kProcessDeadlineMs);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression rx(QStringLiteral(R"x(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)x"));
    for (auto it = rx.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3) == word) return m.captured(2).toDouble();
    }
    return std::nullopt;
}

inline int imagesIn(const QString& pdfPath) {
    QProcess p;
    p.start("pdfimages", {"-list", pdfPath});
    p.waitForFinished(testsupport::kProcessDeadlineMs);
    int n = 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList cols = line.simplified().split(' ');
        if (cols.size() > 2 && cols[2] == QLatin1String("image")) ++n;  // masks are "smask"
    }
    return n;
}

}  // namespace testsupport

#pragma once
// Writes one custom order's report as an A4 PDF in the Downloads folder and
// opens it: a summary page (the order, what was received, spent and earned,
// how far the payments have come), then the expenses, the payments and the
// timeline, each a table that goes on across pages under its repeated
// header band. Every amount carries the business's currency code; rows grow
// with their text. Answers once, on the event loop, while the caller lives.

#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/custom_order_records.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace app {

class CustomOrderReportExportService {
public:
    using Done = std::function<void(bool written, const QString& error)>;
    static void exportToPdf(QObject* context, const CustomOrderModel& order, const QList<CustomOrderExpense>& expenses,
                            const QList<CustomOrderPayment>& payments, const QList<CustomOrderUpdate>& updates, Done done);

    struct Input {
        QString businessName = QStringLiteral("Business");
        QString currency;  // none: amounts stand without a code
        QImage logo;  // null: the footer has none
        QDateTime now;
        CustomOrderModel order;
        QList<CustomOrderExpense> expenses;
        QList<CustomOrderPayment> payments;
        QList<CustomOrderUpdate> updates;
    };
    // The report's bytes, or none with the reason.
    static std::optional<QByteArray> buildPdf(const Input& input, QString* error = nullptr);
    // "custom_order_" + the name (only ASCII letters, digits, "_", "-"; every
    // white space as "_"; lower case) + "_" + "yyyyMMdd_HHmmss" + ".pdf".
    static QString fileName(const CustomOrderModel& order, const QDateTime& now);

    static const QColor _primaryColor, _primaryDark, _greenColor, _redColor, _textDark, _textGrey, _borderColor, _alternateRow,
        _orange, _infoFill, _statFill, _progressTrack;
};

}  // namespace app

#pragma once
// The day on the 80 mm receipt printer: the header, the sections this
// computer's preferences switch on (each only when the day has something
// for it), every list in full, and the footer, printed on the report print
// road. Record texts go through the builder's encoding, so a name with a
// control byte or a character outside Latin-1 never stops the printout.

#include "end_of_day_report/eod_report_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class Business;

// What the printout and the file read of the current business, with the
// defaults for a business that says nothing, or for no business at all.
struct EODReportBusiness {
    std::optional<QString> name;  // none: no business, or one without a name
    QString currency;  // none: amounts stand without a code
    bool cash = true;
    bool mobileMoney = true;
    bool bank = true;
    bool entityWallets = false;
    bool externalPayment = false;
    bool enforcePaymentBeforeService = false;

    static EODReportBusiness of(const Business* business);
    bool payLaterAllowed() const { return !enforcePaymentBeforeService; }
};

class EODReportPrintService {
public:
    static EODReportPrintService& instance();

    // Builds the bytes, then prints them; toasts show while `screen` lives.
    // `done` hears whether the printer took the printout.
    void printEODReport(QObject* screen, const EODReportBusiness& business, const EODReportData& data,
                        const EODReportPreferences& preferences, std::function<void(bool printed)> done = {});

    // The printout; `now` is printed after "Generated: ".
    static QByteArray _generateReceiptBytes(const EODReportBusiness& business, const EODReportData& data,
                                            const EODReportPreferences& preferences, const QDateTime& now);
    // "#,###" of the whole amount, cut toward zero; "0" for none.
    static QString _formatNumber(std::optional<double> value);
    // The first `keep` characters and ".." when longer than `longest`.
    static QString cutName(const QString& name, int longest, int keep);

private:
    EODReportPrintService() = default;
};

}  // namespace app

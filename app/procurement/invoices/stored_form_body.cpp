/*
 * Turns form values into the keys of a JSON body. The setters share one decision: a set value is
 * written, an emptied one becomes null only if storedHas() finds something to clear, and otherwise
 * the key stays absent. date() and rate() detect an untouched field by converting the stored value
 * to the form's own representation first.
 */
#include "procurement/invoices/stored_form_body.h"

#include "procurement/widgets/generic_procurement_form.h"
#include "services_and_utils/support/lenient_json.h"

#include <QLocale>

#include <cmath>

namespace app {

// A blank string counts as nothing stored, so emptying such a field sends no null; 0 and false do
// count as values.
bool StoredFormBody::storedHas(const char* key) const {
    if (!stored_ || !stored_->is_object()) return false;
    const auto it = stored_->find(key);
    if (it == stored_->end() || it->is_null()) return false;
    if (it->is_string()) return !QString::fromStdString(it->get<std::string>()).trimmed().isEmpty();
    return true;
}

void StoredFormBody::id(const char* key, std::optional<int64_t> now) {
    if (now) b_[key] = *now;
    else if (storedHas(key)) b_[key] = nullptr;  // a link cleared on an edit
}

void StoredFormBody::text(const char* key, const QString& now) {
    const QString t = now.trimmed();
    if (!t.isEmpty()) b_[key] = t.toStdString();
    else if (storedHas(key)) b_[key] = nullptr;
}

void StoredFormBody::date(const char* key, const std::optional<QDate>& now) {
    if (now) {
        // Untouched: the stored value itself, so its instant is kept.
        if (stored_ && storedDay(*stored_, key) == now) b_[key] = lenient::at(*stored_, key);
        else b_[key] = GenericProcurementForm::dateText(*now).toStdString();
    } else if (storedHas(key)) {
        b_[key] = nullptr;
    }
}

void StoredFormBody::rate(const char* key, const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        if (storedHas(key)) b_[key] = nullptr;
        return;
    }
    // Compared as shown text: a stored 3700 appears as "3700.0" and goes back as 3700, while a
    // typed "3700" differs and passes through rateOf().
    if (stored_ && storedHas(key) && rateText(lenient::at(*stored_, key)) == t) {
        b_[key] = lenient::at(*stored_, key);
        return;
    }
    // A rate that does not read was refused before the body: never null.
    if (const auto r = rateOf(t)) b_[key] = *r;
}

std::optional<QDate> StoredFormBody::storedDay(const Json& document, const char* key) {
    if (!document.is_object()) return std::nullopt;
    return GenericProcurementForm::storedDate(lenient::at(document, key));
}

QString StoredFormBody::rateText(const Json& v) {
    double d = 0;
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        bool ok = false;
        d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
        // Text that is no number is shown as stored.
        if (!ok) return QString::fromStdString(v.get<std::string>());
    } else {
        return QString();
    }
    if (!std::isfinite(d)) return QString();
    // Whole values from 1e15 up lose the ".0".
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(d, 'f', 1);
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> StoredFormBody::rateOf(const QString& typed) {
    return GenericProcurementForm::rateOf(typed);
}

}  // namespace app

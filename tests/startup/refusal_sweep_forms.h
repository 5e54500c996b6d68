#pragma once
// The forms that send the sample back end's writes, opened and filled as a
// person fills them, for the refusal sweep: one row a route, with how to
// reach the form, fill it and press its save; and the write routes no form
// sends, each with the reason.

#include "services_and_utils/ui/page_factory.h"
#include "support/sample_sign_in.h"

#include <QHash>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class QLineEdit;

namespace refusal_sweep {

// A route as the sample back end's table names it, numbers in the path
// standing for any id: "POST /api/v1/expenses/create".
QString routeShape(const QString& method, const QString& path);

// Opens forms over the root's first page and types into them, keeping what
// was typed so a test can see it is still there after a refusal.
class FormDrive {
public:
    explicit FormDrive(testsupport::SampleShopRoot& shop) : shop_(shop) {}
    testsupport::SampleShopRoot& shop() { return shop_; }

    // A page pushed over the first page, once it is shown.
    QWidget* open(QWidget* page);
    // A dialog shown over the top page, as its screen shows it.
    QWidget* show(QWidget* dialog);
    // Types into a field found by its object name in `in` (null when absent).
    QLineEdit* type(QWidget* in, const QString& name, const QString& text);
    void type(QLineEdit* field, const QString& text);
    void type(QPlainTextEdit* field, const QString& text);
    // What was typed and is no longer in its field; empty when all is there.
    QString lostTyping() const;
    // Spins until `ready` holds (the form's own reads done).
    bool until(const std::function<bool()>& ready);

private:
    testsupport::SampleShopRoot& shop_;
    QList<std::pair<QPointer<QWidget>, QString>> typed_;
};

// A filled form and the press that sends its write.
struct Filled {
    QPointer<QWidget> form;
    std::function<void()> press;
};

struct WriteRow {
    QString route;       // as routeShape gives it
    int businessId = 0;  // the sample business open; 0 for the sample shop
    std::function<Filled(FormDrive&)> fill;
};

const QList<WriteRow>& writeRows();

// Shared by the rows of every area.
template <typename T>
T* found(FormDrive& d) {
    T* w = nullptr;
    d.until([&] { return (w = d.shop().root->findChild<T*>()) != nullptr && w->isVisible(); });
    return w;
}
QWidget* button(QWidget* in, const char* name);
// A page opened by its registered name, as a screen opens it.
std::function<QWidget*(FormDrive&)> page(const char* name, app::PageArgs args = {});
// The tab of that label shown, as a person clicks it.
std::function<void(QWidget*)> tab(const QString& label);
// A press of a push button or of a form's full-width proceed button.
std::function<void()> click(QWidget* b);

constexpr int kEstate = 4;    // the sample property manager
constexpr int kSupplies = 5;  // the sample trading firm with procurement

// Write routes not driven, by route, with the reason.
using NotDriven = QHash<QString, QString>;
// "POST /api/v1/" before each path.
QStringList postRoutes(const QStringList& paths);
void listNotDriven(NotDriven& out, const QString& reason, const QStringList& routes);

// The rows of each area, and the writes of that area not yet driven.
QList<WriteRow> procurementRows();
void procurementNotDriven(NotDriven& out);
QList<WriteRow> recordActionRows();
void recordActionNotDriven(NotDriven& out);
QList<WriteRow> ownFormRows();
void ownFormNotDriven(NotDriven& out);
QList<WriteRow> businessRows();
void businessNotDriven(NotDriven& out);

// A read sent only after a step on its page: the page opened over the
// sample back end with a record (its own reads done when `open` returns),
// then the step taken (a tab shown); `step` is empty when opening with the
// record is the step. The page shows the read's failure.
struct ReadStep {
    QString route;       // as routeShape gives it
    int businessId = 0;  // the sample business open; 0 for the sample shop
    std::function<QWidget*(FormDrive&)> open;
    std::function<void(QWidget*)> step;
};
QList<ReadStep> readStepRows();
// The reads after a step on the procurement lists, custom orders, stock and catalogue pages.
QList<ReadStep> stockAndOrderReadSteps();
// The reads of the set-up wizard's steps.
QList<ReadStep> businessReadSteps();
// Reads of the sample back end that no screen makes, by route, with the reason.
void readsNoScreenMakes(NotDriven& out);

// Write routes of the sample back end that no screen sends after a person
// filled a form, by route, with the reason and where they are driven.
const QHash<QString, QString>& writesNotDriven();

// Whether a route of the table is a write (rather than a read sent by POST).
bool isWrite(const QString& route);

}  // namespace refusal_sweep

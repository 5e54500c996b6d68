#pragma once
// The steps a drive of the real program on the sample back end takes again
// and again: the back end started and the window opened on it, the till of
// Sample Shop, a listing sold by its name, a customer chosen, a method and
// the print question answered, the back end's own records read, and a
// second copy of this program run beside the drive. Each step that does not come leaves a picture of the
// window and says where it stopped.

#include "support/demo_window.h"
#include "support/fake_channels.h"
#include "support/sample_client.h"
#include "support/sample_program.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QAbstractItemView>
#include <QByteArray>
#include <QList>
#include <QModelIndex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <functional>
#include <memory>
#include <type_traits>

#include <signal.h>

namespace app {
class Business;
}
namespace testsupport {

using DriveJson = nlohmann::ordered_json;

// --- The window --------------------------------------------------------

// The program's window opened and shown; false (with why) when it is not.
bool openProgram(host::HostWindow& window);

// Signed in to Sample Shop, its selling screen open.
bool openSampleShopTill(QWidget& window);

// The NAME=value lines a sample back end gives, set for this process.
void pointAt(TempEnvironment& env, const QStringList& lines);

// Where a drive starts: a sample back end (demo::SampleBackend in this
// process, or SampleProgram, a program of its own a drive can stop), a
// private home pointed at it, and the program's window. start() brings the
// back end up and points the home at it; what the drive sets or watches
// before the program starts comes next; open() opens the window, and
// openTill() and openHome() go on to Sample Shop's till or a business's home.
template <typename BackEnd>
struct Drive {
    TempEnvironment env;
    BackEnd backend;
    host::HostWindow window{realProject()};

    // A stopped back end goes on before the window closes, so the program
    // never ends waiting on a server that hangs.
    ~Drive() {
        if constexpr (std::is_same_v<BackEnd, SampleProgram>) backend.signal(SIGCONT);
    }
    bool start() {
        if (!backend.start()) return false;
        pointAt(env, backend.environment());
        return true;
    }
    bool open() { return openProgram(window); }
    bool openTill() { return open() && openSampleShopTill(window); }
    bool openHome(const QString& business, const char* home) { return open() && openBusiness(window, business, home); }
};
using SampleDemo = Drive<demo::SampleBackend>;
using SampleProgramDemo = Drive<SampleProgram>;

// A step that did not come: the window as it stands, for a look, and where.
bool stuck(QWidget& window, const char* where);

// From a business's home: the menu, its module store on the ALL tab, each
// named module installed from its sheet (the first one's sheet pictured when
// a picture is named), and the store left, back on the menu.
bool installModules(QWidget& window, const QStringList& modules, const QString& picture = {});

// A widget brought into view in its scroll area; the same, then tapped.
void bringIntoView(QWidget* w);
void tapInView(QWidget* w);

// The text of a label or a button.
QString textOf(QWidget* w);
// Visible labels whose text holds `part`.
bool textShown(QWidget& window, const QString& part);
int visibleCount(QWidget& window, const char* name);

// The home bar's item of that text, when shown.
QToolButton* homeBarItem(QWidget& window, const char* text);
// The back button of the page shown by that name tapped; true once the page is gone.
bool leavePage(QWidget& window, const char* page);
// Back, page by page, until `there` holds.
bool backUntil(QWidget& window, const std::function<bool()>& there);

// --- The till ----------------------------------------------------------

// The listings the drives sell: one sold from its stock batches, and the
// two that are not.
inline const QString kBatchTracked = QStringLiteral("Orange soda 300 ml");
inline const QString kCrisps = QStringLiteral("Salted crisps 50 g");
inline const QString kBiscuits = QStringLiteral("Butter biscuits 200 g");

// From the business's home, its Make a Sale, to the selling screen.
bool openSaleScreen(QWidget& window);
// Started again, still signed in: Sample Shop from the business list, then
// its selling screen.
bool reopenSampleShopTill(QWidget& window);

// On the selling screen: where the named listing is shown, and in which
// grid; invalid while it is not.
QModelIndex listingAt(QWidget& window, const QString& listing, QAbstractItemView** grid = nullptr);
// The named listing tapped into the cart.
bool addToCart(QWidget& window, const QString& listing);
// The cashier's "Customers" button, the name searched for, and its result
// tapped; true once the name is among the chosen customers.
bool pickCustomer(QWidget& window, const QString& name);
// On the checkout, the method's chip tapped. A shop that lets customers pay
// later may start on Pay Later (and set it again once its settings are
// read): Pay Now until the methods show.
bool chooseMethod(QWidget& window, const char* method);
// On the checkout, a batch-tracked line's batches: its box asks for them
// and the sale cannot be sent until they are chosen; the named batch gives
// the line's one unit.
bool chooseBatch(QWidget& window, const QString& batch);

// How a sale is made at the till: the listing tapped (none when the cart
// is already filled), the customer when one is named, a batch when the
// listing is sold from batches, and the note that names the sale in the
// back end's records when one is given.
struct SaleSteps {
    QString listing = kCrisps;
    QString customer = {};
    QString batch = {};
    QString note = {};
};
// From the selling screen: the listing, the customer, the side's sell
// button, the batch, the method and the note; the checkout ready to send.
bool checkoutSale(QWidget& window, const char* method, const SaleSteps& steps = {});
// The checkout's Submit once enabled, and the confirmation's "Confirm": the
// payment's own road then starts.
bool submitAndConfirm(QWidget& window);
// Both: from the selling screen up to the confirmation's "Confirm".
bool submitSale(QWidget& window, const char* method, const SaleSteps& steps = {});
// On the card page: the saved card paid, and its end "Payment Not Confirmed
// Yet"; then Cancel, back to the checkout.
bool payByCardUnconfirmed(QWidget& window);
bool cancelCard(QWidget& window);

// On the payment page: Continue, the payer's phone typed, and Initiate
// Payment tapped.
bool initiatePrompt(QWidget& window, const QString& phone);
// The print question's button of that text, once asked.
QPushButton* printQuestionButton(QWidget& window, const QString& text);
// The print question skipped (*offered tells whether it was asked), and the
// till's selling screen shown again, the checkout closed.
bool skipReceiptToTill(QWidget& window, bool* offered = nullptr);

// A money text's amount ("UGX 12,000.00" is 12000).
double amountOf(const QString& text);

// --- Sample Estates -----------------------------------------------------

// From the landlord's tabs, the invoices tab and Peter Mugisha's overdue
// rent for Flat A4 (invoice 4), open with its Record Payment.
bool openOverdueRent(QWidget& window);

// --- The back end's records --------------------------------------------

// An id or number as text, whether the JSON holds it as a number or a string.
QString idText(const DriveJson& v);
// A number the JSON holds as a number or a string; NaN when it holds none.
double numberAt(const DriveJson& o, const char* key);

// The requests the sample back end heard, kept as they came (it lets go of
// its own record of them at once).
struct Heard {
    QList<RecordedRequest> requests;
    explicit Heard(demo::SampleBackend& backend);
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    // The bodies sent to that route (below the API's root), by that method
    // when one is named.
    QList<DriveJson> bodies(const QString& path, const char* method = nullptr) const;
};

// The orders the till made, as the back end answered "orders/create", and
// the bearer the till sent them with.
struct MadeOrders {
    QList<int64_t> ids;
    QByteArray bearer;
    explicit MadeOrders(demo::SampleBackend& backend);
    QString number(int i) const { return QStringLiteral("SS-%1").arg(ids.value(i, -1)); }
};

// What the back end keeps of the sales, read through its own routes.
struct BackEndRecords {
    SampleClient client;
    BackEndRecords(const QString& base, const QByteArray& bearer) : client(base, bearer) {}
    DriveJson order(int64_t id);
    DriveJson order(const QString& id);
    // The wallet's balance; NaN when the back end gives none.
    double wallet(int userId);
    DriveJson batches(int listingId);
    DriveJson heldReceipts(const DriveJson& by);
    // The account's business of that id, as the back end lists it.
    std::shared_ptr<const app::Business> business(int id);
    // The receipt the program prints for that order of that business.
    QByteArray receipt(const DriveJson& order, int businessId);
};

// The orders list's card of the order numbered so ("Order #" and the
// number), once shown; null after the deadline.
QWidget* orderCard(QWidget& window, const QString& number);

// --- The shop floor ----------------------------------------------------

// Through the menu's search to Business Settings, then LAN Server Mode's
// settings, as the README tells.
bool openLanSettings(QWidget& window);
// Back, page by page, to the business list, and the business opened again.
bool reopenBusiness(QWidget& window, const QString& name);
// On the local-network settings: Server Mode, a free port typed, "Auto-start
// server" ticked when asked, Save & Start; the port served (0 when none).
quint16 serveOnAFreePort(QWidget& window, bool autoStart = false);
// The serving till's pairing code as it shows it, its digits only.
QString pairingDigits(QWidget& window);
// On the local-network settings: Client Mode, the serving till's address
// typed by hand with its port and pairing code, Connect; true once the
// client's card shows. The dialog's picture is saved when named.
bool pairByTypedAddress(QWidget& window, const QString& port, const QString& code, const QString& picture = {});
// The cloud sync card's "Pending Items" on the local-network settings.
QString pendingItems(QWidget& window);
// On a till whose back end does not answer: the grid offers the saved
// prices (once its request has timed out), and they are chosen.
bool chooseSavedPrices(QWidget& window, const QString& picture);

// A till's database, read beside it: the shop-floor orders a serving till
// holds (-1 when it cannot tell), the provisional id of the first, its own
// sales in its queue, the listings saved with their stock batches (the
// three drinks), and the back end's id recorded for a provisional one.
int lanOrders(const QString& dbPath);
QString lanOrderProvisionalId(const QString& dbPath);
int ownLanOrders(const QString& dbPath);
int listingsSavedWithBatches(const QString& dbPath);
int64_t resolvedId(const QString& dbPath, const QString& provisional);

// --- Beside the drive --------------------------------------------------

// The till's one USB receipt printer, whose bytes the drive keeps.
struct UsbReceiptPrinter {
    explicit UsbReceiptPrinter(host::HostWindow& window);
    FakeChannel usb;
    QList<QByteArray> printed;
};

// A file two copies of the program write their steps to.
QString readShared(const QString& file);
void writeShared(const QString& file, const QString& text);

// One value read from a database (read-only, beside the running program);
// empty when there is none.
QString readOne(const QString& dbPath, const char* sql, const QString& arg = {});
// One statement run on a database beside the running program (waiting for
// its lock); false when it failed.
bool runOne(const QString& dbPath, const char* sql);

// The system's environment with the NAME=value lines a sample back end gives.
QProcessEnvironment environmentFor(const QStringList& lines);
// The same in a private home at `home` (see homeAt), which outlives a
// second copy for the next one started there.
QProcessEnvironment environmentFor(const QStringList& lines, const QString& home);

// The question "Earlier payment not confirmed" once shown (nullptr when it
// never came), and one of its buttons pressed until it is gone.
QWidget* earlierQuestion(QWidget& window);
bool answerQuestion(QWidget& window, const char* button);
// The word that a sale no checkout waited for was recorded: its text once
// shown (empty when it never came).
QString saleSaid(QWidget& window, int deadlineMs);

// This test program run again as a second copy of the program, one test
// function of it in that environment; killed at the end unless it ended.
struct SecondCopy {
    QProcess process;
    ~SecondCopy();
    bool start(const QString& testClass, const QString& function, const QProcessEnvironment& env);
    // Ended by itself within the deadline, normally and with 0.
    bool endedWell(int deadlineMs);
};

}  // namespace testsupport

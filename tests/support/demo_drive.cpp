/*
 * Drives the program's window the way a person would, finding visible widgets by object name and
 * clicking or typing into them, and then checks the outcome in the back end's records, the tills'
 * database files and a second process. The steps chain: the window is opened, a business entered,
 * the till reached, the cart filled, a payment method chosen and the sale submitted, with a step
 * expecting the screen that the one before it left. Widgets come and go as pages change, so waits
 * look them up again on each turn. Failures mostly pass through stuck(), whose false travels up
 * through the callers.
 */
#include "support/demo_drive.h"

#include "embedding/channels.h"
#include "host/host_window.h"
#include "sample_backend.h"

#include "bluetooth/services/receipt_layouts.h"
#include "business/business.h"
#include "order/models/order_model.h"
#include "services_and_utils/support/app_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

#include <cmath>

#include <sqlite3.h>

namespace testsupport {

// A true answer from openWindow() is not enough: the result is whether the window became visible
// before the wait ran out.
bool openProgram(host::HostWindow& window) {
    QString error;
    if (!window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error)) {
        qWarning("the program's window did not open: %s", qPrintable(error));
        return false;
    }
    return waitUntil([&] { return window.isVisible(); });
}

// Returns false in every case, so a step can end with `return stuck(...)` or `|| stuck(...)`. The
// picture is named after the running test function, so two stops in one function ask for the same
// name. When nested steps both report, the innermost warning comes first and is the closest to the
// cause.
bool stuck(QWidget& window, const char* where) {
    window.grab().save(screenshotPath(QStringLiteral("demo_stuck_") + QString::fromLatin1(QTest::currentTestFunction())));
    qWarning("the drive stopped at %s", where);
    return false;
}

// Climbs the parents to the nearest scroll area and stops there, so an outer area around that one
// is not moved. A widget outside any scroll area is left where it is. `w` must not be null.
void bringIntoView(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(w);
            // Handles the events the scrolling has queued, so that a click that follows meets the
            // widget at its new place.
            QCoreApplication::processEvents();
            break;
        }
}

void tapInView(QWidget* w) {
    bringIntoView(w);
    clickCentre(w);
}

// A null widget reads as empty text, because qobject_cast passes null through. chooseBatch()
// counts on this when a card has no quantity label: the empty text then turns into 0.
QString textOf(QWidget* w) {
    if (auto l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

// Looks at labels only, so the caption of a button is not found here. The match is a
// case-sensitive part of the text.
bool textShown(QWidget& window, const QString& part) {
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->isVisible() && l->text().contains(part)) return true;
    return false;
}

// Counts what is really on screen: a widget kept in the tree but hidden, or inside a hidden page,
// does not count.
int visibleCount(QWidget& window, const char* name) {
    int n = 0;
    for (QWidget* w : window.findChildren<QWidget*>(QString::fromLatin1(name)))
        if (w->isVisible()) ++n;
    return n;
}

// The caption must match exactly and in full. Null when no visible item carries it, which callers
// must check before clicking.
QToolButton* homeBarItem(QWidget& window, const char* text) {
    for (auto* item : window.findChildren<QToolButton*>("homeBarItem"))
        if (item->isVisible() && item->text() == QLatin1String(text)) return item;
    return nullptr;
}

// Looks for the back button inside the page itself, so that a button of another page is not
// pressed. The names are tried in order and the first visible button is used. It takes no picture
// when it fails; the caller reports that.
bool leavePage(QWidget& window, const char* page) {
    QWidget* p = shown(window, page);
    if (!p) return false;
    for (const char* name : {"backBarBackButton", "goBackButton", "sliverBackButton"})
        for (QWidget* b : p->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (b->isVisible()) {
                clickCentre(b);
                return waitUntil([&] { return shown(window, page) == nullptr; });
            }
    return false;
}

// Presses back at most ten times until `there` holds, and not at all when it already does. Unlike
// leavePage() it searches the whole window, and the last visible match wins, so a visible
// "homeTopBarBack" is taken before the other three.
bool backUntil(QWidget& window, const std::function<bool()>& there) {
    for (int i = 0; i < 10 && !there(); ++i) {
        QWidget* back = nullptr;
        for (const char* n : {"backBarBackButton", "goBackButton", "sliverBackButton", "homeTopBarBack"})
            for (QWidget* b : window.findChildren<QWidget*>(QString::fromLatin1(n)))
                if (b->isVisible()) back = b;
        if (!back) return stuck(window, "back");
        // The click may delete the page together with its button. The QPointer then turns null, so
        // the wait below can ask about the button without touching freed memory.
        QPointer<QWidget> was(back);
        clickCentre(back);
        // The result is ignored on purpose of the loop's count: a press that changes nothing
        // merely uses up one of the ten turns.
        waitUntil([&] { return there() || !was || !was->isVisible(); });
    }
    // Asked once more because the loop also ends after the tenth press, which may or may not have
    // reached the goal.
    return there() || stuck(window, "back 2");
}

// Starts from a home whose bar shows "Menu" and ends with the store page left again. With a
// `picture` name, the details sheet of the first module is saved before its button is pressed; an
// empty name saves none.
bool installModules(QWidget& window, const QStringList& modules, const QString& picture) {
    QToolButton* menuItem = homeBarItem(window, "Menu");
    if (!menuItem) return stuck(window, "the menu");
    QTest::mouseClick(menuItem, Qt::LeftButton);
    QWidget* storeTile = nullptr;
    if (!waitUntil([&] { return (storeTile = shown(window, "menuTile_modules")) != nullptr; })) return stuck(window, "the store's tile");
    bringIntoView(storeTile);
    clickCentre(storeTile);
    if (!waitUntil([&] { return shown(window, "allModulesView") != nullptr; })) return stuck(window, "the module store");
    shown<QTabWidget>(window, "moduleStoreTabs")->setCurrentIndex(1);  // ALL
    for (const QString& module : modules) {
        QWidget* item = nullptr;
        if (!waitUntil([&] {
                // The items are searched again on each turn of the wait, since the list may still
                // be filling. The name has to be equal, so a module whose name merely contains the
                // wanted one is passed over.
                for (QWidget* c : window.findChildren<QWidget*>("moduleListItem")) {
                    auto name = c->findChild<QLabel*>("moduleName");
                    if (c->isVisible() && name && name->text() == module) item = c;
                }
                return item != nullptr;
            }))
            return stuck(window, "the module in the store");
        // The press lands 30 by 20 pixels from the item's top left corner, not at its centre.
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(30, 20));
        QWidget* install = nullptr;
        if (!waitUntil([&] { return (install = shown(window, "moduleActionButton")) != nullptr; })) return stuck(window, "Install");
        QTest::qWait(400);  // the sheet has risen
        // The tests run from left to right, so the window is grabbed only for the first module and
        // only when a picture is wanted. A picture that cannot be saved stops the drive.
        if (!picture.isEmpty() && module == modules.first() && !window.grab().save(screenshotPath(picture)))
            return stuck(window, "the sheet's picture");
        clickCentre(install);
        // The sheet closing is the sign that the install went through. The next module is not
        // looked for until then, as the sheet would lie over the list.
        if (!waitUntil([&] { return shown(window, "moduleDetailsBottomSheet") == nullptr; })) return stuck(window, "the installed module");
    }
    return leavePage(window, "allModulesView") || stuck(window, "the store left");
}

// Needs the business's home on screen with its sale tile. Success means that the till's view is
// shown, not that its listings have loaded; addToCart() waits for those itself.
bool openSaleScreen(QWidget& window) {
    QWidget* tile = shownSoon(window, "makeASaleTile");
    if (!tile) return stuck(window, "the Make a Sale tile");
    clickCentre(tile);
    return waitUntil([&] { return shown(window, "actualMakeASaleView") != nullptr; }) || stuck(window, "the till");
}

bool openSampleShopTill(QWidget& window) {
    if (!openBusiness(window, QStringLiteral("Sample Shop"), "managerView")) return stuck(window, "the home");
    return openSaleScreen(window);
}

// For a window that already shows the business list, since no back button is pressed here;
// reopenBusiness() is the one that finds its own way to the list. The wait for the card uses the
// longer process deadline in place of the default one.
bool reopenSampleShopTill(QWidget& window) {
    QWidget* card = nullptr;
    // The outcome is read from `card`, which stays null when the wait runs out.
    waitUntil([&] {
        for (QWidget* c : window.findChildren<QWidget*>("singleBusiness")) {
            auto label = c->findChild<QLabel*>("businessName");
            if (c->isVisible() && label && label->text() == QLatin1String("Sample Shop")) card = c;
        }
        return card != nullptr;
    }, kProcessDeadlineMs);
    if (!card) return stuck(window, "the business list");
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, card->height() / 2));
    if (!waitUntil([&] { return shown(window, "managerView") != nullptr; })) return stuck(window, "the home");
    return openSaleScreen(window);
}

// Searches the visible item views of the till, or of the whole window when the till is not shown,
// for a top-level row whose first column reads exactly `listing`. `grid` is written only on a hit
// and may be null. The index is not a persistent one, so use it before the model changes.
QModelIndex listingAt(QWidget& window, const QString& listing, QAbstractItemView** grid) {
    QWidget* view = shown(window, "actualMakeASaleView");
    for (auto* v : (view ? view : &window)->findChildren<QAbstractItemView*>())
        if (v->isVisible() && v->model())
            for (int row = 0; row < v->model()->rowCount(); ++row)
                if (v->model()->index(row, 0).data().toString() == listing) {
                    if (grid) *grid = v;
                    return v->model()->index(row, 0);
                }
    return {};
}

// Taps one listing in the grid and waits for its card in the cart, and for the sell button that
// checkoutSale() presses next.
bool addToCart(QWidget& window, const QString& listing) {
    QAbstractItemView* grid = nullptr;
    QModelIndex at;
    if (!waitUntil([&] { return (at = listingAt(window, listing, &grid)).isValid(); })) return stuck(window, "the listing");
    // A row scrolled out of sight has its rectangle outside the viewport, and a click there would
    // miss. So the grid scrolls first and its events are handled before the rectangle is read.
    grid->scrollTo(at);
    QCoreApplication::processEvents();
    // Success is measured by growth: with one card before the tap, two must exist afterwards. A
    // tap that only raised the quantity on an existing card would not pass. Hidden cards count on
    // both sides, which is why a visible one is asked for as well.
    const int before = window.findChildren<QWidget*>("cartCard").size();
    // visualRect() is given in the viewport's coordinates, so the click goes to the viewport and
    // not to the view around it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    return waitUntil([&] {
               return window.findChildren<QWidget*>("cartCard").size() > before && visibleCount(window, "cartCard") > 0 &&
                      shown(window, "sideSellButton");
           }) ||
           stuck(window, "the cart");
}

// Searches by the first word of the name, then picks the result whose label equals the whole name.
// Several customers may share the first word, so the first hit is not simply taken.
bool pickCustomer(QWidget& window, const QString& name) {
    QWidget* button = nullptr;
    for (QWidget* b : window.findChildren<QWidget*>("cashierButton")) {
        auto label = b->findChild<QLabel*>("cashierButtonLabel");
        if (b->isVisible() && label && label->text() == QLatin1String("Customers")) button = b;
    }
    if (!button) return stuck(window, "the Customers button");
    clickCentre(button);
    QLineEdit* query = shownSoon<QLineEdit>(window, "searchQuery");
    if (!query) return stuck(window, "the customer search");
    QTest::keyClicks(query, name.section(' ', 0, 0));
    QTest::keyClick(query, Qt::Key_Return);
    QWidget* hit = nullptr;
    // The hit kept is the label inside the tile, so the tap lands on the name itself.
    if (!waitUntil([&] {
            for (QWidget* tile : window.findChildren<QWidget*>("searchResultTile"))
                for (QLabel* l : tile->findChildren<QLabel*>())
                    if (tile->isVisible() && l->text() == name) hit = l;
            return hit != nullptr;
        }))
        return stuck(window, "the search result");
    tapInView(hit);
    // The button on the card may say more than the name, so containing it is enough here, while
    // the search result had to equal it.
    return waitUntil([&] {
               for (QWidget* card : window.findChildren<QWidget*>("customerCard"))
                   if (auto n = card->findChild<QPushButton*>("customerName");
                       card->isVisible() && n && n->text().contains(name))
                       return true;
               return false;
           }) ||
           stuck(window, "the chosen customer");
}

// `method` is the ending of the chip's object name: "cash" looks for "method_cash". The chips may
// need the payNow button pressed first, which happens inside the wait.
bool chooseMethod(QWidget& window, const char* method) {
    const QByteArray chip = QByteArray("method_") + method;
    if (!waitUntil([&] {
            if (shown(window, chip.constData())) return true;
            // A check mark (U+2714) in the caption means that the button is already chosen.
            // Without this test each turn of the wait would press it again while the chips are
            // still appearing.
            if (auto now = shown<QPushButton>(window, "payNow"); now && !now->text().contains(QChar(0x2714))) clickCentre(now);
            return false;
        }))
        return stuck(window, "the methods");
    tapInView(shown(window, chip.constData()));
    return true;
}

// Chooses exactly one unit from the named batch and confirms it. The numbered places in the
// warnings tell which stage was reached, as "batch 3" for a card that never appeared.
bool chooseBatch(QWidget& window, const QString& batch) {
    QPushButton* box = nullptr;
    if (!waitUntil([&] { return (box = shown<QPushButton>(window, "batchBox")) != nullptr; })) return stuck(window, "batch 1");
    // The box must still ask for batches, with this exact caption including its two spaces. A box
    // whose batches are already chosen stops the drive here.
    if (!shownTexts(box).contains(QStringLiteral("\u26A0 Select Batches Required  \u203A"))) return stuck(window, "batch 2");
    tapInView(box);
    // The batch's card as it stands (the list is drawn anew on each change),
    // and the quantity it has chosen.
    auto cardOf = [&]() -> QWidget* {
        for (QWidget* c : window.findChildren<QWidget*>("batchCard"))
            if (c->isVisible() && shownTexts(c).contains(QStringLiteral("Batch ") + batch)) return c;
        return nullptr;
    };
    // The answer is -1 when the card is not on screen and 0 or more when it is, so a list caught
    // between two drawings is not mistaken for a quantity of zero.
    auto chosen = [&] {
        QWidget* c = cardOf();
        return c ? textOf(c->findChild<QLabel*>("selectedQuantity")).toInt() : -1;
    };
    if (!waitUntil([&] { return cardOf() != nullptr; })) return stuck(window, "batch 3");
    // One unit from it, whatever the screen offered first.
    for (int tries = 0; chosen() != 1 && tries < 10; ++tries) {
        // Steps one unit at a time towards 1, for at most ten presses. From 0 "plus" is pressed
        // once; from 3 "minus" is pressed twice, through 2.
        const int was = chosen();
        tapInView(cardOf()->findChild<QPushButton*>(was < 1 ? "plus" : "minus"));
        // Waits for the quantity to change before the next press, and does not take the -1 of a
        // missing card for a change. Otherwise the next turn could read the old quantity and press
        // once too often.
        waitUntil([&] { return chosen() != was && chosen() >= 0; });
    }
    if (chosen() != 1) return stuck(window, "batch 3b");
    QWidget* confirm = nullptr;
    if (!waitUntil([&] { return (confirm = shown(window, "confirmSelection")) != nullptr && confirm->isEnabled(); }))
        return stuck(window, "batch 4");
    clickCentre(confirm);
    return waitUntil([&] {
               QPushButton* b = shown<QPushButton>(window, "batchBox");
               return b && shownTexts(b).contains(QStringLiteral("\u2714 Batches Selected"));
           }) ||
           stuck(window, "batch 5");
}

// Carries a sale up to the point of submitting, without submitting it. Empty fields of `steps`
// skip their stage, so with no listing named the cart must already be filled and the sell button
// shown.
bool checkoutSale(QWidget& window, const char* method, const SaleSteps& steps) {
    if (!steps.listing.isEmpty() && !addToCart(window, steps.listing)) return false;
    if (!steps.customer.isEmpty() && !pickCustomer(window, steps.customer)) return false;
    clickCentre(shown(window, "sideSellButton"));
    if (!steps.batch.isEmpty() && !chooseBatch(window, steps.batch)) return false;
    if (!chooseMethod(window, method)) return false;
    // The note comes last because its field is awaited only once a method is chosen.
    if (steps.note.isEmpty()) return true;
    auto notes = shownSoon<QPlainTextEdit>(window, "notesField");
    if (!notes) return stuck(window, "the note");
    notes->setPlainText(steps.note);
    return true;
}

// True means that the confirmation was pressed, not that the sale was recorded. To learn the
// outcome, follow it with a wait such as saleSaid() or skipReceiptToTill().
bool submitAndConfirm(QWidget& window) {
    QWidget* submit = nullptr;
    // The button is awaited until it is enabled as well as shown, since a click on a disabled
    // button does nothing and the confirmation would never come.
    if (!waitUntil([&] { return (submit = shown(window, "submitButton")) != nullptr && submit->isEnabled(); }))
        return stuck(window, "the enabled submit");
    tapInView(submit);
    if (!waitUntil([&] { return shown(window, "confirmButton") != nullptr; })) return stuck(window, "the confirmation");
    clickCentre(shown(window, "confirmButton"));
    return true;
}

bool submitSale(QWidget& window, const char* method, const SaleSteps& steps) {
    return checkoutSale(window, method, steps) && submitAndConfirm(window);
}

// Expects the card payment to end without a confirmation. Another title on the result does not end
// the wait early: it runs its full 60 seconds and then fails.
bool payByCardUnconfirmed(QWidget& window) {
    QWidget* pay = nullptr;
    if (!waitUntil([&] { return (pay = shown(window, "cardPayButton")) != nullptr && pay->isEnabled(); }))
        return stuck(window, "the card's Pay");
    clickCentre(pay);
    return waitUntil([&] {
               auto title = shown<QLabel>(window, "cardResultTitle");
               return title && title->text() == QLatin1String("Payment Not Confirmed Yet");
           },
                     60000) ||
           stuck(window, "the card not confirmed");
}

// Both conditions are needed: the card flow gone and the order page shown again, from which
// another method can be chosen.
bool cancelCard(QWidget& window) {
    clickCentre(shown(window, "cardCancelButton"));
    return waitUntil([&] { return shown(window, "bankCardPaymentFlow") == nullptr && shown(window, "FinishOrderView"); }) ||
           stuck(window, "the card cancelled");
}

// Goes through two pages, the payment page and the one for the payer's phone. It returns once the
// request is pressed and does not wait for the payment's outcome.
bool initiatePrompt(QWidget& window, const QString& phone) {
    QWidget* proceed = shownSoon(window, "continue");
    if (!proceed) return stuck(window, "the payment page's Continue");
    tapInView(proceed);
    QLineEdit* field = shownSoon<QLineEdit>(window, "phoneField");
    if (!field) return stuck(window, "the payer's phone");
    // Typing adds to what the field holds, so it is expected to be empty at this point.
    QTest::keyClicks(field, phone);
    if (!(proceed = shownSoon(window, "initiate"))) return stuck(window, "Initiate Payment");
    tapInView(proceed);
    return true;
}

// Null both when the question is not on screen and when it has no visible button with that exact
// caption.
QPushButton* printQuestionButton(QWidget& window, const QString& text) {
    if (QWidget* ask = shown(window, "PrintReceiptQuestion"))
        for (QPushButton* b : ask->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == text) return b;
    return nullptr;
}

// Works whether or not the receipt question appears. `offered` is set to true when it did and is
// otherwise left untouched, so the caller must set it to false beforehand.
bool skipReceiptToTill(QWidget& window, bool* offered) {
    return waitUntil([&] {
               // The skip is part of the wait because the question may come up at any moment
               // between the sale and the till.
               if (QPushButton* skip = printQuestionButton(window, QStringLiteral("Skip"))) {
                   if (offered) *offered = true;
                   clickCentre(skip);
               }
               return shown(window, "FinishOrderView") == nullptr && shown(window, "actualMakeASaleView") != nullptr;
           }) ||
           stuck(window, "the way back to the till");
}

// Relies on the sample data and the page's layout: the third tab (index 2) and the row whose
// record id is 4.
bool openOverdueRent(QWidget& window) {
    auto tabs = shownSoon<QTabBar>(window, "realEstateTabs");
    if (!tabs) return stuck(window, "the landlord's tabs");
    tabs->setCurrentIndex(2);
    QWidget* overdue = nullptr;
    if (!waitUntil([&] {
            // A row without the property reads as 0, so it cannot be taken for record 4.
            for (QWidget* row : window.findChildren<QWidget*>("rowCard"))
                if (row->isVisible() && row->property("recordId").toLongLong() == 4) overdue = row;
            return overdue != nullptr;
        }))
        return stuck(window, "the overdue rent");
    QTest::mouseClick(overdue, Qt::LeftButton, {}, QPoint(60, 20));
    return waitUntil([&] { return shown(window, "invoiceHeader") != nullptr && shown(window, "recordPaymentButton"); }) ||
           stuck(window, "the rent invoice");
}

// Keeps digits, points and minus signs and drops the rest: "Total 1,234.50" gives 1234.5. Text
// without a number gives 0. Two numbers in one text run together, "2 x 5.00" becoming 25, so pass
// the text of a single amount.
double amountOf(const QString& text) {
    QString digits;
    for (QChar ch : text)
        if (ch.isDigit() || ch == u'.' || ch == u'-') digits += ch;
    return digits.toDouble();
}

// The handler writes into this object, while the connection lasts as long as the back end's server
// does. The object must therefore stay in place and alive while requests can still arrive.
Heard::Heard(demo::SampleBackend& backend) {
    QObject::connect(&backend.rest(), &FakeBackend::requestReceived, &backend.rest(),
                     [this](const RecordedRequest& r) { requests << r; });
}

// The bodies come in the order of arrival. The path must match in full; a null `method` accepts
// any method.
QList<DriveJson> Heard::bodies(const QString& path, const char* method) const {
    QList<DriveJson> out;
    for (const RecordedRequest& r : requests)
        if (r.apiPath == path && (!method || r.method == QLatin1String(method))) out << r.json;
    return out;
}

// Makes ids comparable whichever way they were written: the number 12 and the string "12" both
// give 12 without quotes. A null value gives the word "null", not an empty text.
QString idText(const DriveJson& v) { return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump()); }

// A missing key, or a value that is neither number nor string, gives NAN, which equals nothing, so
// a comparison fails instead of passing as 0. The string "12.50" reads as 12.5.
double numberAt(const DriveJson& o, const char* key) {
    // The key is checked first because [] on a constant object needs it to exist. The choice
    // yields a copy, which the reference keeps alive to the end of the function.
    const DriveJson& v = o.is_object() && o.contains(key) ? o[key] : DriveJson();
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toDouble();
    return NAN;
}

// Notes the orders the back end really created: other paths and answers other than 201 are passed
// over. Like Heard, it must stay alive while answers can still be sent.
MadeOrders::MadeOrders(demo::SampleBackend& backend) {
    QObject::connect(&backend.rest(), &FakeBackend::answered, &backend,
                     [this](const RecordedRequest& r, int status, const QByteArray& body) {
                         if (r.apiPath != QLatin1String("orders/create") || status != 201) return;
                         const DriveJson answer = DriveJson::parse(body.toStdString(), nullptr, false);
                         // The answer comes in one of two shapes, {"order": {"id": 7}} or
                         // {"order_id": 7}; both give 7.
                         const DriveJson& id = answer.contains("order") ? answer["order"]["id"] : answer["order_id"];
                         // An id that is not a number is kept as -1, so the list still has one
                         // entry for that order.
                         ids << (id.is_number() ? id.get<int64_t>() : -1);
                         // Cuts the seven characters of "Bearer " from the header and leaves the
                         // token of the latest created order.
                         bearer = r.header("Authorization").mid(7);
                     });
}

DriveJson BackEndRecords::order(int64_t id) { return order(QString::number(id)); }
DriveJson BackEndRecords::order(const QString& id) {
    return client.call("GET", QStringLiteral("orders/get_this_order?order_id=%1").arg(id));
}
// NAN when the answer carries no balance.
double BackEndRecords::wallet(int userId) {
    return numberAt(client.post("wallets/fetch_this_wallet", {{"user_id", userId}}), "balance");
}
// Asks for the first page alone, so batches on later pages are not in the result.
DriveJson BackEndRecords::batches(int listingId) {
    return client.call("GET", QStringLiteral("inventory_batches?business_price_id=%1&page=1").arg(listingId))["data"];
}
DriveJson BackEndRecords::heldReceipts(const DriveJson& by) {
    return client.post("held_receipts/list", {{"business_id", 1}, {"business_user_id", by}})["data"];
}
// Finds the business among the memberships of the signed-in client, so one it does not belong to
// gives null, as does a record that cannot be read. Ids are compared as text, and an answer that
// is not a list is treated as an empty one.
std::shared_ptr<const app::Business> BackEndRecords::business(int id) {
    const DriveJson memberships = client.call("GET", "business/list");
    for (const DriveJson& m : memberships.is_array() ? memberships : DriveJson::array())
        if (m.is_object() && m.contains("business") && idText(m["business"].value("id", DriveJson())) == QString::number(id))
            if (auto b = app::Business::fromJson(m["business"])) return std::make_shared<const app::Business>(*b);
    return nullptr;
}
// Builds the receipt with the program's own layout, to hold against the bytes a printer was sent.
// It is empty when the shop or the order cannot be read, so check for that before comparing.
QByteArray BackEndRecords::receipt(const DriveJson& order, int businessId) {
    const auto shop = business(businessId);
    const auto model = app::OrderModel::fromJson(order);
    if (!shop || !model) return {};
    return app::ReceiptLayouts::orderReceipt(*model, {shop, app::AppSettings::current().webHost(), QDateTime()});
}

// Null when the card does not appear in time; no picture is taken here. The number must match in
// full, so "1" does not find "Order #12".
QWidget* orderCard(QWidget& window, const QString& number) {
    QWidget* card = nullptr;
    waitUntil([&] {
        for (QWidget* c : window.findChildren<QWidget*>("singleOrderCard")) {
            auto n = c->findChild<QLabel*>("orderNumber");
            if (c->isVisible() && n && n->text() == QStringLiteral("Order #") + number) card = c;
        }
        return card != nullptr;
    });
    return card;
}

// Answers the USB printing channel in place of a real printer, offering one that is the default
// and available. The window's engine must exist by now, and this object must outlive the printing,
// since its handler writes into it.
UsbReceiptPrinter::UsbReceiptPrinter(host::HostWindow& window)
    : usb(window.engine()->hub()->nativeEnd(), embedding::channels::kUsbPrinting) {
    using embedding::EncodableValue;
    usb.on("getPrinters", FakeAnswer::ok(EncodableValue(embedding::EncodableList{
                              EncodableValue(embedding::EncodableMap{{"name", std::string("Till printer")},
                                                                     {"model", std::string("Receipt 80")},
                                                                     {"isDefault", true},
                                                                     {"isAvailable", true}})})));
    usb.on("connect", FakeAnswer::ok(EncodableValue(true)));
    // Each call that carries a byte list adds one entry to `printed`. A call of another shape is
    // answered with success too, but leaves no entry.
    usb.on("printBytes", [this](const EncodableValue& args) {
        if (const auto* m = args.getIf<embedding::EncodableMap>())
            if (auto it = m->find("bytes"); it != m->end())
                if (const auto* bytes = it->second.getIf<std::vector<uint8_t>>())
                    printed << QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
        return FakeAnswer::ok(EncodableValue(true));
    });
}

// Through the menu's search to Business Settings, then LAN Server Mode's
// settings, as the README tells.
bool openLanSettings(QWidget& window) {
    QToolButton* menu = homeBarItem(window, "Menu");
    if (!menu) return stuck(window, "lan 1");
    QTest::mouseClick(menu, Qt::LeftButton);
    QLineEdit* search = nullptr;
    if (!waitUntil([&] { return (search = shown<QLineEdit>(window, "menuSearch")) != nullptr; })) return stuck(window, "lan 2");
    // The field may still hold an earlier search, to which the typing would be added.
    search->clear();
    QTest::keyClicks(search, "LAN");
    QWidget* tile = nullptr;
    if (!waitUntil([&] { return (tile = shown(window, "menuTile_businessSettings")) != nullptr; })) return stuck(window, "lan 3");
    tapInView(tile);
    QWidget* open = nullptr;
    if (!waitUntil([&] { return (open = shown(window, "openLanSettingsButton")) != nullptr; }, 15000)) return stuck(window, "lan 4");
    tapInView(open);
    return waitUntil([&] { return shown(window, "lanSettingsView") != nullptr; }) || stuck(window, "lan 5");
}

// Back, page by page, to the business list, and the business opened again.
bool reopenBusiness(QWidget& window, const QString& name) {
    QWidget* card = nullptr;
    auto cardShown = [&] {
        // Forgotten on each turn, as a page change may have deleted the card found on the one
        // before.
        card = nullptr;
        for (QWidget* c : window.findChildren<QWidget*>("singleBusiness")) {
            auto label = c->findChild<QLabel*>("businessName");
            if (c->isVisible() && label && label->text() == name) card = c;
        }
        return card != nullptr;
    };
    // The stopping condition also fills `card`, so on success it points to the card seen at the
    // last check.
    if (!backUntil(window, cardShown)) return stuck(window, "reopen 1");
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, card->height() / 2));
    return waitUntil([&] { return shown(window, "managerView") != nullptr; }) || stuck(window, "reopen 2");
}

// The shop-floor orders the serving till holds (-1 when it cannot tell),
// the provisional id of the first, and the back end's id recorded for one.
int lanOrders(const QString& dbPath) {
    // A count always yields a row, "0" when there are no orders, so an empty text can only mean
    // that the query failed; that becomes -1.
    const QString n = readOne(dbPath, "SELECT count(*) FROM pending_orders WHERE source_type = 'lan_client'");
    return n.isEmpty() ? -1 : n.toInt();
}
QString lanOrderProvisionalId(const QString& dbPath) {
    return readOne(dbPath, "SELECT provisional_id FROM pending_orders WHERE source_type = 'lan_client' ORDER BY id LIMIT 1");
}
// Counts the orders whose source is 'local', apart from those of the shop-floor tills. It is -1
// when the database cannot be read.
int ownLanOrders(const QString& dbPath) {
    const QString n = readOne(dbPath, "SELECT count(*) FROM pending_orders WHERE source_type = 'local'");
    return n.isEmpty() ? -1 : n.toInt();
}
// The listings saved on a till with their stock batches (the three drinks).
int listingsSavedWithBatches(const QString& dbPath) {
    // The pattern asks for an opening brace right after the bracket: `"inventory_batches":[{`
    // counts while an empty `[]` does not. It relies on the JSON being saved without spaces.
    const QString n = readOne(dbPath, "SELECT count(*) FROM business_prices WHERE business_id = 1 AND price_data LIKE '%\"inventory_batches\":[{%'");
    return n.isEmpty() ? -1 : n.toInt();
}
// On a till whose back end does not answer: the grid offers the saved
// prices (once its request has timed out), and they are chosen.
bool chooseSavedPrices(QWidget& window, const QString& picture) {
    QWidget* offer = nullptr;
    if (!waitUntil([&] { return (offer = shown(window, "useSavedPricesButton")) != nullptr; }, 150000))
        return stuck(window, "the offer of the saved prices");
    QTest::qWait(100);
    window.grab().save(screenshotPath(picture));
    clickCentre(offer);
    // The batch-tracked listing serves as the sign that the saved prices have reached the grid.
    return waitUntil([&] { return listingAt(window, kBatchTracked).isValid(); }) || stuck(window, "the saved listings");
}
int64_t resolvedId(const QString& dbPath, const QString& provisional) {
    // The id is bound to the statement's placeholder. No mapping yet gives -1, so the call can be
    // repeated until the order has been given its id.
    const QString id = readOne(dbPath, "SELECT server_id FROM provisional_id_mappings WHERE provisional_id = ?", provisional);
    return id.isEmpty() ? -1 : id.toLongLong();
}

// On the local-network settings: Server Mode, a free port typed, Save &
// Start; the port served (0 when none).
quint16 serveOnAFreePort(QWidget& window, bool autoStart) {
    clickCentre(shown(window, "modeServer"));
    QLineEdit* port = nullptr;
    // The comma reports the stop first and then returns 0, the value for no port.
    if (!waitUntil([&] { return (port = shown<QLineEdit>(window, "portField")) != nullptr; })) return stuck(window, "serve 1"), 0;
    quint16 free = 0;
    {
        // Listening on port 0 lets the system pick a free one. The inner block closes the probe
        // before the program is told the number, or its own server could not bind the port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::Any, 0)) return 0;
        free = probe.serverPort();
    }
    // Selects the port already in the field, so that typing replaces it instead of adding digits
    // to it.
    port->selectAll();
    QTest::keyClicks(port, QString::number(free));
    if (autoStart) {
        auto* tick = shown<QCheckBox>(window, "autoStartSwitch");
        if (!tick) return stuck(window, "serve auto-start"), 0;
        bringIntoView(tick);
        // On its box, at the left: the row is wider than box and text.
        if (!tick->isChecked()) QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
        if (!tick->isChecked()) return stuck(window, "serve auto-start ticked"), 0;
    }
    tapInView(shown(window, "saveAndStartButton"));
    // The pairing code is the sign that the server runs; only then is the port returned.
    return waitUntil([&] { return shown(window, "pairingCode") != nullptr; }, 20000) ? free : (stuck(window, "serve 2"), 0);
}

// The serving till's pairing code as it shows it, its digits only.
QString pairingDigits(QWidget& window) {
    auto code = shown<QLabel>(window, "pairingCode");
    // Takes what follows the last space and then drops everything but digits: "Code: 123-456"
    // gives 123456. Empty when no code is shown.
    return code ? code->text().section(' ', -1).remove(QRegularExpression("[^0-9]")) : QString();
}

// The cloud sync card's "Pending Items" on the local-network settings.
QString pendingItems(QWidget& window) {
    QWidget* card = shown(window, "syncCard");
    auto value = card ? card->findChild<QLabel*>("infoValue") : nullptr;
    return value && value->isVisible() ? value->text() : QString();
}

// Pairs with a serving till on this same machine, so the address typed is the loopback one and
// only port and code vary.
bool pairByTypedAddress(QWidget& window, const QString& port, const QString& code, const QString& picture) {
    clickCentre(shown(window, "modeClient"));
    if (!waitUntil([&] { return shown(window, "manualEntryButton") != nullptr; })) return stuck(window, "pair 1");
    clickCentre(shown(window, "manualEntryButton"));
    QDialog* dialog = nullptr;
    if (!waitUntil([&] {
            // The dialog is a window of its own, so it is looked for among the application's
            // top-level widgets.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("manualEntryDialog")) dialog = qobject_cast<QDialog*>(w);
            return dialog != nullptr;
        }))
        return stuck(window, "pair 2");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("addressField"), "127.0.0.1");
    auto* portField = dialog->findChild<QLineEdit*>("portField");
    portField->selectAll();
    QTest::keyClicks(portField, port);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("pairingCodeField"), code);
    if (!picture.isEmpty()) dialog->grab().save(screenshotPath(picture));
    clickCentre(dialog->findChild<QPushButton*>("connectButton"));
    return waitUntil([&] { return shown(window, "clientCard") != nullptr; }, 30000) || stuck(window, "pair 3");
}

// Splits at the first equals sign only, so the value may hold more of them: "A=b=c" sets A to
// "b=c".
void pointAt(TempEnvironment& env, const QStringList& lines) {
    for (const QString& line : lines) env.set(line.section('=', 0, 0).toUtf8().constData(), line.section('=', 1).toUtf8());
}

// A file that is not there reads as empty, the same as one with nothing in it, so a process
// waiting for another's message can simply ask again.
QString readShared(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// QSaveFile puts the text in place on commit(), so a process reading the file meets the old text
// or the whole new one, never half of it. A failure is not reported.
void writeShared(const QString& file, const QString& text) {
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(text.toUtf8());
        f.commit();
    }
}

// Gives the first column of the first row as text. Failure, no row and NULL all give an empty
// text, so a caller that must tell them apart needs a query that always returns a row, such as a
// count.
QString readOne(const QString& dbPath, const char* sql, const QString& arg) {
    sqlite3* db = nullptr;
    QString value;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // SQLite is told not to copy the text (SQLITE_STATIC), so these bytes must live until the
        // statement is finalized.
        const QByteArray bound = arg.toUtf8();
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            (arg.isEmpty() || sqlite3_bind_text(st, 1, bound.constData(), -1, SQLITE_STATIC) == SQLITE_OK) &&
            sqlite3_step(st) == SQLITE_ROW)
            if (const unsigned char* text = sqlite3_column_text(st, 0))
                value = QString::fromUtf8(reinterpret_cast<const char*>(text));
        sqlite3_finalize(st);
    }
    // Also needed when opening failed, because SQLite usually hands out a handle even then.
    // Closing a null one does nothing.
    sqlite3_close(db);
    return value;
}

// Opens without the flag that creates files, so a wrong path fails instead of leaving a new empty
// database behind.
bool runOne(const QString& dbPath, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // The program may hold the database's lock at that moment; the statement waits up to ten
        // seconds for it before failing.
        sqlite3_busy_timeout(db, 10000);
        ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return ok;
}

// Starts from this process's own environment, and a line replaces a variable of the same name.
QProcessEnvironment environmentFor(const QStringList& lines) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& line : lines) env.insert(line.section('=', 0, 0), line.section('=', 1));
    return env;
}

// The home's variables go in last and so win over `lines`, which keeps the copy inside its own
// home.
QProcessEnvironment environmentFor(const QStringList& lines, const QString& home) {
    QProcessEnvironment env = environmentFor(lines);
    for (const auto& [name, value] : homeAt(home)) env.insert(QString::fromLatin1(name), value);
    return env;
}

// A test that stops early must not leave the copy running, so it is killed and given up to ten
// seconds to go.
SecondCopy::~SecondCopy() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(10000);
}

// Runs this same test program again with one class and function as its arguments. Its output goes
// straight to this process's output. True means that it started, not that its test passed;
// endedWell() tells that.
bool SecondCopy::start(const QString& testClass, const QString& function, const QProcessEnvironment& env) {
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QCoreApplication::applicationFilePath(), {testClass, function});
    return process.waitForStarted(kStateDeadlineMs);
}

// A crash is told apart from a failed test, as the exit code means something only after a normal
// end. A copy still running at the deadline gives false without a warning and is left for the
// destructor to stop.
bool SecondCopy::endedWell(int deadlineMs) {
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, deadlineMs)) return false;
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return true;
    qWarning("the second copy ended with %d (%s)", process.exitCode(),
             process.exitStatus() == QProcess::NormalExit ? "normally" : "crashed");
    return false;
}

// Null when the question does not come up before the wait ends, which a test may also use to show
// that none was asked.
QWidget* earlierQuestion(QWidget& window) {
    QWidget* q = nullptr;
    waitUntil([&] { return (q = shown(window, "earlierPaymentDialog")) != nullptr; });
    return q;
}

// `button` is the button's object name, not its caption, and must exist in the dialog.
bool answerQuestion(QWidget& window, const char* button) {
    QWidget* q = earlierQuestion(window);
    if (!q) return stuck(window, "the earlier payment's question");
    clickCentre(q->findChild<QPushButton*>(button));
    return waitUntil([&] { return shown(window, "earlierPaymentDialog") == nullptr; }) || stuck(window, "question gone");
}

// The title is checked as well as the text, so the words of another message in the same kind of
// dialog are not taken for a recorded sale. Empty when none was announced before the deadline.
QString saleSaid(QWidget& window, int deadlineMs) {
    QString text;
    waitUntil([&] {
        auto title = shown<QLabel>(window, "confirmDialogTitle");
        auto body = shown<QLabel>(window, "confirmDialogText");
        if (title && body && title->text() == QLatin1String("Sale recorded")) text = body->text();
        return !text.isEmpty();
    },
              deadlineMs);
    return text;
}

}  // namespace testsupport

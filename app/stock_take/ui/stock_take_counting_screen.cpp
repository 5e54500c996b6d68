/*
 * Runs the counting of one stock take: find a product by scan or name search, enter the counted
 * quantity, save it, go back to finding. Most display state follows from two things, the counting
 * session's figures and the selected product, and refreshSession copies both into the widgets, so
 * a change to either has to end there. Selecting a product opens the entry page, and clearing the
 * selection returns to the scan page. Session answers arrive through callbacks that hold a
 * QPointer to the screen and do nothing once it is gone. The session starts at the end of the
 * constructor and ends in the destructor.
 */
#include "stock_take/ui/stock_take_counting_screen.h"
#include "widgets/shared_kit.h"
#include "widgets/amount_field.h"

#include "business_user/business_user.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/single_image.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_barcode_scanner_dialog.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace app {

using namespace stocktakeui;

namespace stock_take_counting_screen_cpp {

// One value shared by every counting screen in the process and read at each product selection.
std::chrono::milliseconds focusDelay{100};

// The product's first photo in its rounded box, else the grey box with the
// inventory glyph.
QWidget* productPhoto(const std::optional<QStringList>& photos, int size, int radius, int glyph, QWidget* parent) {
    // Only the first entry counts: a list whose first photo is blank gets the grey box even when
    // later entries hold a picture.
    if (photos && !photos->isEmpty() && !photos->first().trimmed().isEmpty()) {
        SingleImage::Options o;
        o.image = photos->first().trimmed();
        o.width = size;
        o.height = size;
        o.cornerRadius = radius;
        // The grey box stays behind it while the picture loads or if it never comes.
        auto frame = new QWidget(parent);
        // Asks Qt to paint the style sheet background on this plain QWidget, which is what puts
        // the grey box behind the picture.
        frame->setAttribute(Qt::WA_StyledBackground);
        frame->setFixedSize(size, size);
        frame->setStyleSheet(QStringLiteral("background: #EEEEEE; border-radius: %1px;").arg(radius));
        auto fl = new QVBoxLayout(frame);
        fl->setContentsMargins(0, 0, 0, 0);
        auto image = new SingleImage(o, frame);
        image->setObjectName(QStringLiteral("productPhoto"));
        image->setFixedSize(size, size);
        fl->addWidget(image);
        return frame;
    }
    auto box = look::iconLabel(icons::Glyph::Box, QColor(0x9E, 0x9E, 0x9E), glyph, parent);
    box->setObjectName(QStringLiteral("productPhoto"));
    box->setFixedSize(size, size);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("background: #EEEEEE; border-radius: %1px;").arg(radius));
    return box;
}

// Rounds to the nearest whole number with halves going away from zero, so 2.4 gives "2", 2.5 gives
// "3" and -2.5 gives "-3". The minus sign comes from here; a plus sign has to be added by the
// caller.
QString whole(double v) { return QString::number(qint64(std::llround(v))); }

using TapCard = TapTarget<Card>;

}  // namespace stock_take_counting_screen_cpp

using namespace stock_take_counting_screen_cpp;

// Affects later selections only; a focus timer that is already running keeps the delay it was
// started with.
void StockTakeCountingScreen::setFocusDelay(std::chrono::milliseconds delay) { focusDelay = delay; }

// Builds both pages and every widget up front, then starts the session. Later methods only fill,
// show or hide these widgets, apart from the search results, the recent row and the product photo,
// which are rebuilt in their holders.
StockTakeCountingScreen::StockTakeCountingScreen(StockTake stockTake, QWidget* parent)
    : QWidget(parent), stockTake_(std::move(stockTake)) {
    setObjectName(QStringLiteral("stockTakeCountingScreen"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto actions = new QWidget(this);
    auto al = new QHBoxLayout(actions);
    al->setContentsMargins(0, 0, 0, 0);
    upload_ = new QToolButton(actions);
    upload_->setObjectName(QStringLiteral("uploadButton"));
    upload_->setToolTip(QStringLiteral("Sync pending items"));
    upload_->setIcon(icons::icon(icons::Glyph::CloudUpload, rgb(kGreen), 22));
    upload_->setAutoRaise(true);
    // The spinner lives in a layout inside the button itself, so it takes the place of the icon
    // during a sync without moving the rest of the bar. refreshSession blanks the icon at the same
    // time, otherwise the two would be drawn over each other.
    auto ul = new QHBoxLayout(upload_);
    ul->setContentsMargins(0, 0, 0, 0);
    uploadSpinner_ = new CircularSpinner(16, 2, rgb(kGreen), upload_);
    uploadSpinner_->hide();
    ul->addWidget(uploadSpinner_, 0, Qt::AlignCenter);
    uploadBadge_ = new QLabel(actions);
    uploadBadge_->setObjectName(QStringLiteral("uploadBadge"));
    uploadBadge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 8px; padding: 0 6px; font-weight: 700; }")
                                    .arg(rgb(kRed).name()));
    auto info = new QToolButton(actions);
    info->setObjectName(QStringLiteral("infoButton"));
    info->setIcon(icons::icon(icons::Glyph::Info, QColor(0x61, 0x61, 0x61), 22));
    info->setAutoRaise(true);
    al->addWidget(uploadBadge_);
    al->addWidget(upload_);
    al->addWidget(info);
    connect(upload_, &QToolButton::clicked, this, &StockTakeCountingScreen::syncPendingItems);
    connect(info, &QToolButton::clicked, this, &StockTakeCountingScreen::showSessionInfo);
    BackBar::Options bar;
    // A stock take with no name, or an empty one, gets the general title.
    bar.title = stockTake_.name && !stockTake_.name->isEmpty() ? *stockTake_.name : QStringLiteral("Stock Take");
    bar.trailing = actions;
    column->addWidget(new BackBar(bar, this));

    // The order of addWidget fixes the page numbers used by setCurrentIndex: 0 is the loading
    // page, 1 the main page. A page inserted before these would shift both.
    pages_ = new QStackedWidget(this);
    column->addWidget(pages_, 1);
    auto loadingPage = new QWidget(pages_);
    auto ll = new QVBoxLayout(loadingPage);
    ll->addStretch(1);
    ll->addWidget(new CircularSpinner(28, 3, rgb(kGreen), loadingPage), 0, Qt::AlignHCenter);
    ll->addWidget(look::text(QStringLiteral("Preparing counting session..."), 11, 400, QColor(), loadingPage), 0, Qt::AlignHCenter);
    ll->addStretch(1);
    pages_->addWidget(loadingPage);

    auto main = new QWidget(pages_);
    // The body and the corner with the Scan button share cell 0,0 of this grid, which lets the
    // button float over the content instead of taking a row of its own.
    auto grid = new QGridLayout(main);
    grid->setContentsMargins(0, 0, 0, 0);
    auto body = new QWidget(main);
    auto bl = new QVBoxLayout(body);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    grid->addWidget(body, 0, 0);
    pages_->addWidget(main);

    // The strip of session figures.
    auto strip = new QWidget(body);
    strip->setObjectName(QStringLiteral("sessionStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("#sessionStrip { background: %1; }").arg(look::css(look::withAlpha(rgb(kGreen), 0.1))));
    auto sl = new QHBoxLayout(strip);
    sl->setContentsMargins(16, 10, 16, 10);
    sl->addWidget(look::iconLabel(icons::Glyph::SuccessCircle, rgb(kGreen), 20, strip));
    sessionCount_ = look::text(QStringLiteral("0"), 13, 700, QColor(), strip);
    sessionCount_->setObjectName(QStringLiteral("sessionCount"));
    sl->addWidget(sessionCount_);
    sl->addWidget(look::text(QStringLiteral("This session"), 10, 400, QColor(0x61, 0x61, 0x61), strip));
    sl->addStretch(1);
    offlineBox_ = new QWidget(strip);
    auto ol = new QHBoxLayout(offlineBox_);
    ol->setContentsMargins(0, 0, 0, 0);
    ol->addWidget(look::iconLabel(icons::Glyph::Download, rgb(kGreen), 20, offlineBox_));
    offlineCount_ = look::text(QStringLiteral("0"), 13, 700, QColor(), offlineBox_);
    offlineCount_->setObjectName(QStringLiteral("offlineCount"));
    ol->addWidget(offlineCount_);
    ol->addWidget(look::text(QStringLiteral("Products offline"), 10, 400, QColor(0x61, 0x61, 0x61), offlineBox_));
    sl->addWidget(offlineBox_);
    bl->addWidget(strip);

    // Page 0 is scan and search, page 1 the quantity entry. refreshSession picks between them by
    // whether a product is selected, so the order in which they are added matters here too.
    modes_ = new QStackedWidget(body);
    bl->addWidget(modes_, 1);

    // Scan or search.
    auto scanPage = new QScrollArea(modes_);
    scanPage->setWidgetResizable(true);
    scanPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scanPage->setFrameShape(QFrame::NoFrame);
    auto scanContent = new QWidget(scanPage);
    auto sc = new QVBoxLayout(scanContent);
    // The deep bottom margin lets the last search result scroll clear of the floating Scan button.
    sc->setContentsMargins(16, 16, 16, 100);
    sc->setSpacing(12);
    auto scanCard = new Card(scanContent);
    auto scl = new QVBoxLayout(scanCard);
    scl->setContentsMargins(16, 20, 16, 20);
    scl->addWidget(look::iconLabel(icons::Glyph::Barcode, rgb(kGreen), 64, scanCard), 0, Qt::AlignHCenter);
    // Full-width lines centred inside, so the prompt is never wrapped into a narrow clipped box.
    for (auto* line : {look::text(QStringLiteral("Scan a product barcode"), 13, 700, QColor(), scanCard),
                       look::text(QStringLiteral("Or search by name below"), 10, 400, QColor(0x75, 0x75, 0x75), scanCard)}) {
        line->setAlignment(Qt::AlignCenter);
        scl->addWidget(line);
    }
    sc->addWidget(scanCard);
    auto searchRow = new QWidget(scanContent);
    auto srl = new QHBoxLayout(searchRow);
    srl->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(searchRow);
    search_->setObjectName(QStringLiteral("searchField"));
    search_->setPlaceholderText(QStringLiteral("Search products..."));
    search_->addAction(icons::icon(icons::Glyph::Search, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    search_->setMinimumHeight(40);
    srl->addWidget(search_, 1);
    searchSpinner_ = new CircularSpinner(16, 2, rgb(kGreen), searchRow);
    searchSpinner_->hide();
    srl->addWidget(searchSpinner_);
    clearSearch_ = new QToolButton(searchRow);
    clearSearch_->setObjectName(QStringLiteral("clearSearch"));
    clearSearch_->setIcon(icons::icon(icons::Glyph::Close, QColor(0x75, 0x75, 0x75), 18));
    clearSearch_->setAutoRaise(true);
    clearSearch_->hide();
    srl->addWidget(clearSearch_);
    sc->addWidget(searchRow);
    results_ = new QWidget(scanContent);
    results_->setObjectName(QStringLiteral("searchResults"));
    resultsLayout_ = new QVBoxLayout(results_);
    resultsLayout_->setContentsMargins(0, 0, 0, 0);
    resultsLayout_->setSpacing(6);
    sc->addWidget(results_);
    sc->addStretch(1);
    scanPage->setWidget(scanContent);
    modes_->addWidget(scanPage);
    // textChanged also fires when code changes the text, not just on typing. Code that empties the
    // field without wanting a search has to block the signal, as selectProduct does.
    connect(search_, &QLineEdit::textChanged, this, &StockTakeCountingScreen::searchProducts);
    // Clearing the field already runs searchProducts with an empty text, which hides this button
    // and empties the list; the direct call leaves the list empty even if no signal came.
    connect(clearSearch_, &QToolButton::clicked, this, [this] {
        search_->clear();
        showResults({});
    });

    // Quantity entry.
    auto entryPage = new QScrollArea(modes_);
    entryPage->setWidgetResizable(true);
    entryPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    entryPage->setFrameShape(QFrame::NoFrame);
    auto entry = new QWidget(entryPage);
    auto ec = new QVBoxLayout(entry);
    ec->setContentsMargins(16, 16, 16, 16);
    ec->setSpacing(10);
    auto productCard = new Card(entry);
    auto pcl = new QHBoxLayout(productCard);
    pcl->setContentsMargins(12, 12, 12, 12);
    // A fixed holder whose single child is swapped by selectProduct. The size stays 80 by 80, so
    // the text beside it does not jump between products with and without a photo.
    photoSlot_ = new QWidget(productCard);
    photoSlot_->setFixedSize(80, 80);
    auto photoLayout = new QVBoxLayout(photoSlot_);
    photoLayout->setContentsMargins(0, 0, 0, 0);
    photoLayout->addWidget(productPhoto(std::nullopt, 80, 8, 40, photoSlot_));
    pcl->addWidget(photoSlot_, 0, Qt::AlignTop);
    auto pt = new QVBoxLayout;
    productName_ = look::text(QString(), 13, 700, QColor(), productCard);
    productName_->setObjectName(QStringLiteral("productName"));
    productName_->setWordWrap(true);
    productBarcode_ = look::text(QString(), 10, 400, QColor(0x75, 0x75, 0x75), productCard);
    systemChip_ = new QLabel(productCard);
    systemChip_->setObjectName(QStringLiteral("systemChip"));
    systemChip_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; font-weight: 700; }")
                                   .arg(rgb(kGreen).name(), look::css(look::withAlpha(rgb(kGreen), 0.1))));
    pt->addWidget(productName_);
    pt->addWidget(productBarcode_);
    pt->addWidget(systemChip_, 0, Qt::AlignLeft);
    pcl->addLayout(pt, 1);
    auto close = new QToolButton(productCard);
    close->setObjectName(QStringLiteral("closeSelection"));
    close->setIcon(icons::icon(icons::Glyph::Close, QColor(0x61, 0x61, 0x61), 20));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &StockTakeCountingScreen::clearSelection);
    pcl->addWidget(close, 0, Qt::AlignTop);
    ec->addWidget(productCard);
    ec->addWidget(look::text(QStringLiteral("Counted Quantity"), 11, 600, QColor(), entry));
    auto qrow = new QHBoxLayout;
    auto minus = look::outlinedButton(QString(), icons::Glyph::Minus, rgb(kGreen), entry);
    minus->setObjectName(QStringLiteral("minusButton"));
    auto plus = look::outlinedButton(QString(), icons::Glyph::Plus, rgb(kGreen), entry);
    plus->setObjectName(QStringLiteral("plusButton"));
    // A count of whole items, 0 included.
    quantity_ = new AmountField(AmountRules::count().saying(QStringLiteral("Please enter a quantity")), entry);
    quantity_->setObjectName(QStringLiteral("quantityField"));
    quantity_->setPlaceholderText(QStringLiteral("0"));
    quantity_->setAlignment(Qt::AlignCenter);
    QFont qf = quantity_->font();
    qf.setPointSizeF(24);
    qf.setBold(true);
    quantity_->setFont(qf);
    for (QWidget* w : {static_cast<QWidget*>(minus), static_cast<QWidget*>(plus)}) w->setMinimumSize(52, 52);
    qrow->addWidget(minus);
    qrow->addWidget(quantity_, 1);
    qrow->addWidget(plus);
    ec->addLayout(qrow);
    ec->addWidget(quantity_->sentenceLabel(entry));
    connect(minus, &QPushButton::clicked, this, [this] { stepQuantity(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { stepQuantity(1); });
    // Typed digits, the plus and minus buttons and a proposed quantity all change the text, so
    // this one connection keeps the variance current for each of them.
    connect(quantity_, &QLineEdit::textChanged, this, &StockTakeCountingScreen::refreshVariance);
    variance_ = new QLabel(entry);
    variance_->setObjectName(QStringLiteral("varianceLabel"));
    variance_->hide();
    ec->addWidget(variance_);
    ec->addWidget(look::text(QStringLiteral("Notes (optional)"), 11, 600, QColor(), entry));
    notes_ = new QPlainTextEdit(entry);
    notes_->setObjectName(QStringLiteral("notesField"));
    notes_->setPlaceholderText(QStringLiteral("E.g., Location, condition, etc."));
    // Room for two lines of text plus 16 pixels for the frame and margins: with a line spacing of
    // 15 the field is 46 pixels high.
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 2 + 16);
    ec->addWidget(notes_);
    save_ = look::filledButton(QStringLiteral("Save Count"), icons::Glyph::Check, rgb(kGreen), entry);
    save_->setObjectName(QStringLiteral("saveCountButton"));
    save_->setMinimumHeight(48);
    // The lambda drops the bool that clicked carries and calls saveCount without a done callback;
    // a direct connection would try to pass that bool as the callback.
    connect(save_, &QPushButton::clicked, this, [this] { saveCount(); });
    ec->addWidget(save_);
    auto brow = new QHBoxLayout;
    auto cancel = look::outlinedButton(QStringLiteral("Cancel"), icons::Glyph::Close, QColor(0x61, 0x61, 0x61), entry);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &StockTakeCountingScreen::clearSelection);
    saveAndScan_ = look::outlinedButton(QStringLiteral("Save & Scan"), icons::Glyph::Barcode, rgb(kGreen), entry);
    saveAndScan_->setObjectName(QStringLiteral("saveAndScanButton"));
    connect(saveAndScan_, &QPushButton::clicked, this, &StockTakeCountingScreen::saveAndScan);
    brow->addWidget(cancel);
    brow->addWidget(saveAndScan_);
    ec->addLayout(brow);
    ec->addStretch(1);
    entryPage->setWidget(entry);
    modes_->addWidget(entryPage);

    // Recently counted.
    recentBar_ = new QWidget(body);
    recentBar_->setObjectName(QStringLiteral("recentlyCounted"));
    auto rb = new QVBoxLayout(recentBar_);
    rb->setContentsMargins(16, 8, 16, 8);
    rb->addWidget(look::text(QStringLiteral("Recently Counted"), 11, 700, QColor(), recentBar_));
    auto rowScroll = new QScrollArea(recentBar_);
    rowScroll->setFixedHeight(92);
    rowScroll->setWidgetResizable(true);
    rowScroll->setFrameShape(QFrame::NoFrame);
    rowScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto rowContent = new QWidget(rowScroll);
    auto rowLayout = new QHBoxLayout(rowContent);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // Holds at most one row widget. refreshSession throws that widget away and adds a new one,
    // while the stretch beside the holder keeps the cards at the left.
    recentRow_ = new QVBoxLayout;  // holder of the row, rebuilt on change
    rowLayout->addLayout(recentRow_);
    rowLayout->addStretch(1);
    rowScroll->setWidget(rowContent);
    rb->addWidget(rowScroll);
    recentBar_->hide();
    bl->addWidget(recentBar_);

    auto corner = new QWidget(main);
    auto cl = new QVBoxLayout(corner);
    cl->setContentsMargins(0, 0, 16, 16);
    scanFab_ = look::filledButton(QStringLiteral("Scan"), icons::Glyph::Barcode, rgb(kGreen), corner);
    scanFab_->setObjectName(QStringLiteral("scanFab"));
    scanFab_->setMinimumHeight(44);
    connect(scanFab_, &QPushButton::clicked, this, &StockTakeCountingScreen::scanBarcode);
    cl->addWidget(scanFab_);
    // The alignment keeps the corner at its own small size; without it the widget would fill the
    // cell and take the clicks meant for the body underneath.
    grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    scanFab_->setParent(corner);

    // Has to come last: it calls refreshSession, which touches widgets from every part built
    // above.
    initializeSession();
}

StockTakeCountingScreen::~StockTakeCountingScreen() {
    if (session_) {
        // Ending the session may emit changed, and that would rebuild widgets of a screen that is
        // being destroyed. With the signals blocked, endSession can do its work without calling
        // back into refreshSession.
        QSignalBlocker block(session_);
        session_->endSession();
    }
}

// Creates the session, starts it, then downloads the products, and shows the main page when that
// chain ends. A failed start skips the download, and a failed download still opens the page, so
// the loading page is left in each case.
void StockTakeCountingScreen::initializeSession() {
    const StockTakeContext context = StockTakeContext::of(this);
    session_ = new CountingSessionProvider(this);
    // Connected before the session is initialized and started, so that changes reported during the
    // start already reach the screen.
    connect(session_, &CountingSessionProvider::changed, this, &StockTakeCountingScreen::refreshSession);
    // A count needs both a business and a member with an id. If one is lacking, the session object
    // exists but is never started, and the screen closes itself.
    if (!context.businessId || !context.member || !context.member->id) {
        CommunicationServices::showErrorToast(QStringLiteral("Missing business context"));
        QPointer<StockTakeCountingScreen> self(this);
        // This runs inside the constructor, before the caller can have put the screen on display.
        // The zero timer moves the pop to the next pass of the event loop, and the QPointer covers
        // a screen that was deleted by then.
        QTimer::singleShot(0, this, [self] { if (self) NavigationService::pop(self); });
        refreshSession();
        pages_->setCurrentIndex(1);
        return;
    }
    session_->initialize(context.businessId, context.member->id);
    loading_ = true;
    pages_->setCurrentIndex(0);
    QPointer<StockTakeCountingScreen> self(this);
    session_->startSession(stockTake_, [self](bool started) {
        if (!self) return;
        // The shared end of both outcomes. It holds its own QPointer because it may run after the
        // download, by which time the person may have left the screen.
        auto finish = [self] {
            if (!self) return;
            self->loading_ = false;
            self->pages_->setCurrentIndex(1);
            self->refreshSession();
        };
        if (!started) {
            // Without a session the screen stays usable: it says why counting cannot be kept.
            CommunicationServices::showErrorToast(
                QStringLiteral("Could not start the counting session. Check the internet connection."));
            return finish();
        }
        // Counting goes on with the products kept before; the person is told.
        self->session_->downloadProductsForOffline([finish](bool downloaded, const QString& error) {
            if (!downloaded)
                CommunicationServices::showErrorToast(QStringLiteral("Could not download the products to count: ") + error);
            finish();
        });
    });
    // Fills the strip and the bar at once, without waiting for the start to answer.
    refreshSession();
}

// Copies the session's figures and the selection into the widgets. It runs on every changed signal
// as well as after selecting and clearing, so it has to stay repeatable: it sets each state
// outright and never toggles one.
void StockTakeCountingScreen::refreshSession() {
    if (!session_) return;
    sessionCount_->setText(QString::number(session_->itemsCountedThisSession()));
    // With nothing downloaded the whole box is hidden rather than showing a 0.
    offlineBox_->setVisible(session_->productsDownloaded() > 0);
    offlineCount_->setText(QString::number(session_->productsDownloaded()));
    const int64_t pending = session_->pendingSyncCount();
    upload_->setVisible(pending > 0);
    uploadBadge_->setVisible(pending > 0);
    uploadBadge_->setText(QString::number(pending));
    // The button stays visible but disabled during a sync, which keeps a second click from
    // starting another; syncPendingItems checks the same state again.
    upload_->setEnabled(!session_->isSyncing());
    uploadSpinner_->setVisible(session_->isSyncing());
    upload_->setIcon(session_->isSyncing() ? QIcon() : icons::icon(icons::Glyph::CloudUpload, rgb(kGreen), 22));
    modes_->setCurrentIndex(selected_ ? 1 : 0);
    scanFab_->setVisible(!selected_);
    // The recent counts.
    widgets::clearLayout(recentRow_);
    const auto recent = session_->recentItems();
    recentBar_->setVisible(!recent.isEmpty());
    if (!recent.isEmpty()) {
        auto row = new QWidget;
        auto h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        for (const auto& r : recent) {
            auto card = new Card(row);
            card->setObjectName(QStringLiteral("recentCount"));
            card->setFixedSize(120, 80);
            auto v = new QVBoxLayout(card);
            v->setContentsMargins(8, 6, 8, 6);
            // The name is tried in order: for a new product the name entered with the count, then
            // the session's product name, then "Unknown Product". A new product with an empty own
            // name therefore still shows the session's name if there is one.
            QString name = r.item.isNewProduct ? r.item.newProductName.value_or(QString()) : r.productName;
            if (name.isEmpty()) name = r.productName.isEmpty() ? QStringLiteral("Unknown Product") : r.productName;
            // The card is 120 wide with 8 of margin on each side, leaving 104; cutting the name at
            // 100 keeps it on one line inside the card.
            auto n = look::text(card->fontMetrics().elidedText(name, Qt::ElideRight, 100), 9, 400, QColor(), card);
            v->addWidget(n);
            auto qh = new QHBoxLayout;
            qh->addWidget(look::text(whole(r.item.countedQuantity.value_or(0)), 14, 700, QColor(), card));
            // A missing quantity counts as 0 on either side. Counted 7 against a snapshot of 10
            // gives -3 and a red down arrow, counted 5 with no snapshot gives 5 and an up arrow,
            // and equal numbers show no arrow.
            const double diff = r.item.countedQuantity.value_or(0) - r.item.snapshotQuantity.value_or(0);
            if (diff != 0)
                qh->addWidget(look::iconLabel(diff > 0 ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown,
                                              rgb(diff > 0 ? kDone : kRed), 16, card));
            qh->addStretch(1);
            v->addLayout(qh);
            h->addWidget(card);
        }
        recentRow_->addWidget(row);
    }
}

// Opens the scanner dialog and passes on only codes that the scan service recognises as product
// barcodes and allows here. Any other code ends in a warning, and the current page stays as it is.
void StockTakeCountingScreen::scanBarcode() {
    QPointer<StockTakeCountingScreen> self(this);
    DesktopBarcodeScannerDialog::show(this, QStringLiteral("Scan Product"), [self](const std::optional<QString>& code) {
        // A closed dialog or a blank code is treated as a cancel, without a message.
        if (!self || !code || code->trimmed().isEmpty()) return;
        const ScanResult r = UnifiedScanService::parseScanResult(*code, ScanContext::products);
        if (r.type != ScanType::productBarcode || !r.isAllowed) {
            CommunicationServices::showWarningToast(r.errorMessage && !r.errorMessage->isEmpty()
                                                        ? *r.errorMessage
                                                        : QStringLiteral("Please scan a product barcode."));
            return;
        }
        self->handleBarcodeScanned(r.rawValue);
    });
}

// Looks the code up and takes one of three ways: an error is shown, a found product is selected,
// and a successful answer without a product goes to handleUnknownProduct. Keeping the last two
// apart from the error means a failed lookup never offers to create a product.
void StockTakeCountingScreen::handleBarcodeScanned(const QString& code) {
    searching_ = true;
    searchSpinner_->show();
    // Kept so that saveCount can store the scanned code with the count; clearSelection drops it
    // again.
    lastScanned_ = code;
    QPointer<StockTakeCountingScreen> self(this);
    session_->lookupBarcode(code, [self, code](const StockTakeAnswer<std::optional<StockTakeProduct>>& a) {
        if (!self) return;
        self->searching_ = false;
        self->searchSpinner_->hide();
        if (!a.ok) return CommunicationServices::showErrorToast(a.error);
        if (a.value) self->selectProduct(*a.value);
        else self->handleUnknownProduct(code);
    });
}

// Offers to create the product for a code nobody knows, provided the member has the right to
// manage products. The add page opens with the barcode filled in and reports back through a result
// that must convert to true.
void StockTakeCountingScreen::handleUnknownProduct(const QString& code) {
    const StockTakeContext context = StockTakeContext::of(this);
    if (!context.rights.hasPermission(QStringLiteral("can_manage_products_and_services"))) {
        CommunicationServices::showErrorToast(
            QStringLiteral("You don't have permission to create products. Please contact your manager."));
        return;
    }
    QPointer<StockTakeCountingScreen> self(this);
    NavigationService::push(this,
                            PageFactory::create(pages::kAddNewProductOrBusinessPriceView,
                                                {{"title", QStringLiteral("Add Product")}, {"barcode", code}}),
                            [self, code](const QVariant& result) {
                                if (!self || !result.toBool()) return;
                                // The new product has to reach the session's product list before
                                // it can be looked up, hence download first and lookup second. The
                                // lookup runs whatever the download answered. If the product is
                                // still not found nothing is selected, and the add page is not
                                // opened again, so this cannot loop.
                                self->session_->downloadProductsForOffline([self, code](bool, const QString&) {
                                    if (!self) return;
                                    self->session_->lookupBarcode(code, [self](const auto& a) {
                                        if (self && a.ok && a.value) self->selectProduct(*a.value);
                                    });
                                });
                            });
}

// Runs on each change of the search text. Fewer than two characters empties the list without
// searching, so "a" shows nothing and "ab" is the first text looked up.
void StockTakeCountingScreen::searchProducts(const QString& query) {
    clearSearch_->setVisible(!query.isEmpty());
    // Counted up before the length check, so shortening the text also makes an earlier search out
    // of date.
    const int generation = ++searchGeneration_;
    if (query.size() < 2) return showResults({});
    searching_ = true;
    searchSpinner_->show();
    const auto found = session_->searchProducts(query);
    // The search returns its result directly, so the number can differ only if the text changed
    // again while the call was running. The newer call then owns the list, and this older result
    // is dropped.
    if (generation != searchGeneration_) return;
    searching_ = false;
    searchSpinner_->hide();
    if (!found.ok) {
        CommunicationServices::showErrorToast(found.error);
        return showResults({});
    }
    showResults(found.value);
}

// Replaces the whole list; an empty list is the way to clear it.
void StockTakeCountingScreen::showResults(const QList<StockTakeProduct>& products) {
    widgets::clearLayout(resultsLayout_);
    QPointer<StockTakeCountingScreen> self(this);
    for (const StockTakeProduct& p : products) {
        // The card keeps its own copy of the product, since the list passed in belongs to the
        // caller and the tap comes much later.
        auto card = new TapCard([self, p] { if (self) self->selectProduct(p); }, results_);
        card->setObjectName(QStringLiteral("searchResult"));
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(10, 8, 10, 8);
        h->addWidget(productPhoto(p.photos, 48, 6, 24, card));
        auto v = new QVBoxLayout;
        v->setSpacing(1);
        v->addWidget(look::text(p.productName.value_or(QStringLiteral("Unknown")), 11, 600, QColor(), card));
        if (p.barcode && !p.barcode->isEmpty())
            v->addWidget(look::text(*p.barcode, 9, 400, QColor(0x75, 0x75, 0x75), card));
        v->addWidget(look::text(QStringLiteral("System qty: ") +
                                    (p.snapshotQuantity ? whole(*p.snapshotQuantity) : QStringLiteral("N/A")),
                                9, 600, rgb(kGreen), card));
        h->addLayout(v, 1);
        h->addWidget(look::iconLabel(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 16, card));
        resultsLayout_->addWidget(card);
    }
}

// Makes the product the current one and opens the entry page with the system quantity proposed as
// the count. selected_ is set first because refreshVariance and refreshSession both read it.
void StockTakeCountingScreen::selectProduct(const StockTakeProduct& product) {
    selected_ = product;
    {
        // With the signal blocked, clearing the field does not start searchProducts; hiding the
        // clear button and emptying the list are therefore done by hand below.
        QSignalBlocker block(search_);
        search_->clear();
    }
    clearSearch_->hide();
    showResults({});
    productName_->setText(product.productName && !product.productName->isEmpty() ? *product.productName
                                                                                  : QStringLiteral("Unknown Product"));
    if (auto* layout = photoSlot_->layout()) {
        widgets::clearLayout(layout);
        layout->addWidget(productPhoto(product.photos, 80, 8, 40, photoSlot_));
    }
    productBarcode_->setText(product.barcode.value_or(QString()));
    productBarcode_->setVisible(product.barcode && !product.barcode->isEmpty());
    // The chip shows a missing system quantity as 0, while the quantity field stays empty in that
    // case, so the person has to enter a number instead of confirming an invented one.
    systemChip_->setText(QStringLiteral("System: ") + whole(product.snapshotQuantity.value_or(0)));
    quantity_->setText(product.snapshotQuantity ? whole(*product.snapshotQuantity) : QString());
    // Setting a text equal to the old one emits no textChanged, for example empty to empty for a
    // product without a system quantity. The direct call keeps the variance right in that case.
    refreshVariance();
    refreshSession();
    QPointer<StockTakeCountingScreen> self(this);
    // The entry is built first; then typing replaces the proposed quantity.
    QTimer::singleShot(focusDelay, this, [self] {
        // The selection may have been cancelled during the delay; focus must not then go to a
        // field on the hidden page.
        if (!self || !self->selected_) return;
        self->quantity_->setFocus();
        self->quantity_->selectAll();
    });
}

// Shows entered minus system quantity. With 10 in the system, 12 reads "Variance: +2" in the
// surplus colours, 7 reads "Variance: -3" in red, and 10 hides the label. An empty field counts as
// 0 and so reads -10.
void StockTakeCountingScreen::refreshVariance() {
    if (!selected_) return variance_->hide();
    const double entered = quantity_->value().value_or(0);
    const double diff = entered - selected_->snapshotQuantity.value_or(0);
    if (diff == 0) return variance_->hide();
    const bool surplus = diff > 0;
    variance_->setText(QStringLiteral("Variance: ") + (surplus ? QStringLiteral("+") : QString()) + whole(diff));
    variance_->setProperty("surplus", surplus);
    variance_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 8px; font-weight: 700; }")
                                 .arg(rgb(surplus ? kDone : kRed).name(), rgb(surplus ? 0xFFE8F5E9 : 0xFFFFEBEE).name()));
    variance_->show();
}

// An empty field steps from 0, so plus gives 1. Minus stops at 0, as a count cannot be negative.
void StockTakeCountingScreen::stepQuantity(int delta) {
    const double v = quantity_->value().value_or(0);
    if (delta < 0 && v <= 0) return;
    quantity_->setText(whole(v + delta));
}

// Checks the entry, hands the count to the session and reports through done. A refused call
// answers false at once; otherwise done comes after the session's answer, and not at all if the
// screen was closed in between.
void StockTakeCountingScreen::saveCount(std::function<void(bool)> done) {
    // saving_ bars a second save while the first is waiting, which would otherwise record the same
    // count twice.
    if (!selected_ || saving_) {
        if (done) done(false);
        return;
    }
    if (!quantity_->check()) {
        CommunicationServices::showErrorToast(quantity_->problem());
        if (done) done(false);
        return;
    }
    // The value is read without a fallback, so this line relies on the check above having passed.
    const double counted = *quantity_->value();
    const StockTakeProduct& p = *selected_;
    CountingSessionProvider::Count c;
    c.barcodeScanned = lastScanned_;
    c.businessPriceId = p.businessPriceId.value_or(0);
    // A product without a price id, or with id 0, is recorded as new and must carry its own name
    // and barcode, as there is no id to find it by.
    c.isNewProduct = c.businessPriceId == 0;
    if (c.isNewProduct) {
        c.newProductName = p.productName;
        c.newProductBarcode = p.barcode;
    }
    c.countedQuantity = counted;
    // Passed on as it is, without the 0 used for display, so that an unknown system quantity stays
    // distinct from a real zero.
    c.systemQuantity = p.snapshotQuantity;
    c.priceAtCount = p.snapshotPrice;
    c.costPriceAtCount = p.snapshotCostPrice;
    const QString notes = notes_->toPlainText().trimmed();
    if (!notes.isEmpty()) c.notes = notes;
    c.productName = p.productName;
    saving_ = true;
    save_->setEnabled(false);
    saveAndScan_->setEnabled(false);
    save_->setText(QStringLiteral("Saving..."));
    QPointer<StockTakeCountingScreen> self(this);
    session_->saveCountedItem(c, [self, done](bool saved) {
        if (!self) return;
        self->saving_ = false;
        self->save_->setEnabled(true);
        self->saveAndScan_->setEnabled(true);
        self->save_->setText(QStringLiteral("Save Count"));
        if (saved) {
            CommunicationServices::showSuccessToast(QStringLiteral("Item counted"));
            // Has to run before done: saveAndScan tells success from failure by the selection
            // being gone.
            self->clearSelection();  // no haptic feedback on this computer
        } else {
            CommunicationServices::showErrorToast(QStringLiteral("Failed to save count"));
        }
        if (done) done(saved);
    });
}

void StockTakeCountingScreen::saveAndScan() {
    QPointer<StockTakeCountingScreen> self(this);
    // Looks at the selection instead of the saved flag. A failed check or save leaves the product
    // selected, so the scanner stays closed and the entry can be corrected or tried again.
    saveCount([self](bool) {
        if (self && !self->selected_) self->scanBarcode();
    });
}

void StockTakeCountingScreen::clearSelection() {
    // Reset before the quantity is cleared: clearing fires textChanged, and refreshVariance would
    // otherwise compute a variance for an empty count of the old product.
    selected_.reset();
    quantity_->clear();
    notes_->clear();
    lastScanned_.reset();
    variance_->hide();
    // Comes last to switch back to the scan page and show the Scan button again.
    refreshSession();
}

// Sends the waiting counts and shows exactly one message for the result.
void StockTakeCountingScreen::syncPendingItems() {
    if (!session_ || session_->isSyncing()) return;
    QPointer<StockTakeCountingScreen> self(this);
    session_->syncPendingItems([self](const stocktake::SyncResult& r) {
        if (!self) return;
        // The order of the cases decides which message wins. With 4 synced and 1 failed only the
        // failure is reported; with 3 synced, 2 already held and none failed the text is "Synced 3
        // items; 2 were already on the server".
        if (r.failedCount > 0) {
            CommunicationServices::showErrorToast(QStringLiteral("%1 items failed to sync").arg(r.failedCount));
        } else if (!r.reached && r.waitingCount > 0) {
            // Nothing reached a server: say so rather than report 0 synced.
            CommunicationServices::showErrorToast(
                QStringLiteral("Could not reach the server; %1 counts still waiting").arg(self->session_->pendingSyncCount()));
        } else if (r.alreadyHeldCount > 0) {
            // A repeat of an upload whose answer was lost: those counts are
            // on the server, not missing.
            CommunicationServices::showSuccessToast(QStringLiteral("Synced %1 items; %2 were already on the server")
                                                        .arg(r.syncedCount)
                                                        .arg(r.alreadyHeldCount));
        } else {
            CommunicationServices::showSuccessToast(QStringLiteral("Synced %1 items").arg(r.syncedCount));
        }
    });
}

void StockTakeCountingScreen::showSessionInfo() {
    if (!session_) return;
    const QVariantMap s = session_->sessionSummary();
    // A key absent from the summary gives a null QVariant and reads "Unknown", while a real zero
    // still reads "0".
    auto text = [&](const char* key) {
        const QVariant v = s.value(QString::fromLatin1(key));
        return v.isNull() ? QStringLiteral("Unknown") : v.toString();
    };
    // The values of the moment the sheet opens.
    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("sessionSheet"));
    auto col = new QVBoxLayout(sheet);
    col->setContentsMargins(20, 16, 20, 20);
    col->setSpacing(10);
    col->addWidget(look::text(QStringLiteral("Session Info"), 14, 700, QColor(), sheet));
    // The second string of each pair is the key looked up in the session summary; a key that does
    // not match shows up as "Unknown", not as an error.
    const std::pair<const char*, const char*> rows[] = {{"Stock Take", "stockTakeName"},
                                                         {"Status", "status"},
                                                         {"Items this session", "itemsCountedThisSession"},
                                                         {"Pending sync", "pendingSyncCount"},
                                                         {"Products offline", "productsDownloaded"}};
    for (const auto& [label, key] : rows) {
        auto row = new QHBoxLayout;
        row->addWidget(look::text(QString::fromLatin1(label), 11, 400, QColor(0x75, 0x75, 0x75), sheet));
        row->addStretch(1);
        auto value = look::text(text(key), 11, 600, QColor(), sheet);
        value->setObjectName(QStringLiteral("sessionValue"));
        row->addWidget(value);
        col->addLayout(row);
    }
    auto close = new QPushButton(QStringLiteral("Close"), sheet);
    close->setObjectName(QStringLiteral("sessionClose"));
    close->setMinimumHeight(40);
    col->addWidget(close);
    connect(close, &QPushButton::clicked, sheet, [sheet] { NavigationService::pop(sheet); });
    // The sheet is created without a parent, so if it could not be shown nothing else would own it
    // and it has to be deleted here.
    if (!UIServices::showFittedSheet(sheet, this)) delete sheet;
}

}  // namespace app

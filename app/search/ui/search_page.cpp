/*
 * Builds the search screen and keeps it in step with a SearchSession, which holds the hits, the
 * loading state and the failure text. Return, the Search button, the floating button, Retry and a
 * tapped history term lead to startSearch, which passes the field's text to the session. The
 * session's changed signal comes back to refreshResults, which copies the groups, picks one panel
 * of the stack and resets the row model. The list view then calls buildRow for the rows it needs,
 * and a tapped hit ends in handleResultTap, which closes the page with the hit or pushes another
 * page.
 */
#include "search_page.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business_service.h"
#include "business/entity_management.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/lazy_cell_view.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "search/search_history_service.h"
#include "search_history_area.h"
#include "search_result_tile.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/permission_checker.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/no_data_found.h"
#include "theming/widget_colors.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace search_page_parts {

// Supplies the session with its live dependencies. The business id is looked up at each call and
// not stored, so a search uses the business that is current at that time; once the page is gone
// the lookup runs with null entities.
SearchSession::Deps defaultDeps(QWidget* page) {
    SearchSession::Deps deps;
    QPointer<QWidget> context(page);
    deps.businessId = [context]() -> std::optional<int64_t> {
        return BusinessService(context ? entitiesOf(context) : nullptr).getBusinessId();
    };
    deps.saveTerm = [](const QString& term) { SearchHistoryService().saveSearchTerm(term); };
    return deps;
}

// Puts content in the middle of a new host by means of equal stretches above and below. The layout
// makes content a child of the host, so callers may pass a widget that has no parent.
QWidget* centred(QWidget* content, QWidget* parent) {
    auto host = new QWidget(parent);
    auto column = new QVBoxLayout(host);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return host;
}

}  // namespace search_page_parts

// Both constructors fill permittedTypes_ and title_ before they call build, which reads them for
// the session, the chips and the bar.
SearchPage::SearchPage(SearchMode mode, QStringList permittedTypes, QString title, QWidget* parent)
    : QWidget(parent), mode_(mode), permittedTypes_(std::move(permittedTypes)), title_(std::move(title)) {
    build(search_page_parts::defaultDeps(this), SearchHistoryService());
}

SearchPage::SearchPage(SearchMode mode, QStringList permittedTypes, QString title, SearchSession::Deps deps,
                       SearchHistoryService history, QWidget* parent)
    : QWidget(parent), mode_(mode), permittedTypes_(std::move(permittedTypes)), title_(std::move(title)) {
    build(std::move(deps), std::move(history));
}

// Runs once per page. The session comes first because later steps connect to it, and the signals
// are wired after the widgets their handlers touch have been made.
void SearchPage::build(SearchSession::Deps deps, SearchHistoryService history) {
    setObjectName(QStringLiteral("searchPage"));
    setAutoFillBackground(true);
    session_ = new SearchSession(permittedTypes_, std::move(deps), this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = title_;
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    auto queryRow = new QHBoxLayout;
    queryRow->setContentsMargins(12, 8, 12, 8);
    queryRow->setSpacing(8);
    query_ = new QLineEdit(this);
    query_->setObjectName(QStringLiteral("searchQuery"));
    query_->setMinimumHeight(40);
    query_->setClearButtonEnabled(true);
    query_->addAction(icons::icon(icons::Glyph::Search, QColor(0x75, 0x75, 0x75)), QLineEdit::LeadingPosition);
    queryRow->addWidget(query_, 1);
    searchButton_ = new QPushButton(this);
    searchButton_->setObjectName(QStringLiteral("searchGo"));
    searchButton_->setMinimumHeight(40);
    searchButton_->setCursor(Qt::PointingHandCursor);
    searchButton_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; color: %1; "
                                                "padding: 0 16px; background: transparent; }")
                                     .arg(widgets::brandGreen().name()));
    queryRow->addWidget(searchButton_);
    column->addLayout(queryRow);
    // Giving focus to the page puts the cursor in the query field.
    setFocusProxy(query_);

    // With no permitted types there is no chip strip, and chips_ and searchingLabel_ stay null.
    // retranslate and chipLabels test for that.
    if (!permittedTypes_.isEmpty()) {
        chips_ = new QWidget(this);
        chips_->setObjectName(QStringLiteral("searchChips"));
        auto strip = new QHBoxLayout(chips_);
        strip->setContentsMargins(12, 0, 12, 8);
        strip->setSpacing(6);
        auto filter = new QLabel(chips_);
        filter->setPixmap(icons::pixmap(icons::Glyph::Filter, QColor(0x75, 0x75, 0x75), 16));
        strip->addWidget(filter);
        searchingLabel_ = new QLabel(chips_);
        strip->addWidget(searchingLabel_);
        for (const QString& label : SearchSession::displayFilterTypes(permittedTypes_)) {
            auto chip = new QLabel(label, chips_);
            chip->setObjectName(QStringLiteral("searchChip"));
            chip->setTextFormat(Qt::PlainText);
            chip->setStyleSheet(QStringLiteral("background: #E3F4E8; color: #1B5E20; border: 1px solid #B7E1C3; "
                                              "border-radius: 10px; padding: 2px 10px;"));
            strip->addWidget(chip);
        }
        strip->addStretch(1);
        column->addWidget(chips_);
    }

    // A failed online search: what went wrong, with Retry.
    failure_ = new QWidget(this);
    failure_->setObjectName(QStringLiteral("searchFailure"));
    auto failureRow = new QHBoxLayout(failure_);
    failureRow->setContentsMargins(16, 4, 16, 4);
    failureText_ = new QLabel(failure_);
    failureText_->setObjectName(QStringLiteral("searchFailureText"));
    failureText_->setWordWrap(true);
    failureText_->setStyleSheet(QStringLiteral("color:#C62828;"));
    failureRow->addWidget(failureText_, 1);
    auto retry = new QPushButton(translation().retry(), failure_);
    retry->setObjectName(QStringLiteral("searchRetry"));
    connect(retry, &QPushButton::clicked, this, &SearchPage::startSearch);
    failureRow->addWidget(retry);
    failure_->hide();
    column->addWidget(failure_);

    area_ = new QStackedWidget(this);
    // The spinner panel is the first page added, so the stack would show it by default until
    // refreshResults chooses a panel.
    auto spin = new CircularSpinner(32, 3, widgets::brandGreen());
    spinner_ = search_page_parts::centred(spin, area_);
    area_->addWidget(spinner_);
    rows_ = new QStandardItemModel(this);
    // The model carries no data, just a row count. The content of a row comes from buildRow, which
    // finds it in groups_ by row number.
    list_ = new LazyCellView(rows_, [this](int row) { return buildRow(row); }, area_);
    list_->setObjectName(QStringLiteral("searchResults"));
    list_->setFrameShape(QFrame::NoFrame);
    area_->addWidget(list_);
    connect(list_, &LazyCellView::positionChanged, session_, &SearchSession::onScrolled);
    QPointer<SearchPage> self(this);
    history_ = new SearchHistoryArea(std::move(history),
                                     [self](const QString& term) {
                                         if (!self) return;
                                         // The term must be in the field before startSearch, which
                                         // takes its text from there.
                                         self->query_->setText(term);
                                         self->startSearch();
                                     },
                                     area_);
    area_->addWidget(history_);
    auto noProduct = new QWidget;
    auto npColumn = new QVBoxLayout(noProduct);
    auto npIcon = new QLabel(noProduct);
    npIcon->setPixmap(icons::pixmap(icons::Glyph::SearchOff, QColor(0x9E, 0x9E, 0x9E), 64));
    npIcon->setAlignment(Qt::AlignCenter);
    npColumn->addWidget(npIcon);
    noProductTitle_ = new QLabel(noProduct);
    noProductTitle_->setAlignment(Qt::AlignCenter);
    QFont bold = noProductTitle_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    noProductTitle_->setFont(bold);
    npColumn->addWidget(noProductTitle_);
    noProductText_ = new QLabel(noProduct);
    noProductText_->setObjectName(QStringLiteral("searchNoProductText"));
    noProductText_->setAlignment(Qt::AlignCenter);
    noProductText_->setWordWrap(true);
    npColumn->addWidget(noProductText_);
    noProduct_ = search_page_parts::centred(noProduct, area_);
    noProduct_->setObjectName(QStringLiteral("searchNoProduct"));
    area_->addWidget(noProduct_);
    noResults_ = new NoDataFound(translation().noResultsFound(), area_);
    area_->addWidget(noResults_);
    column->addWidget(area_, 1);

    // The button floats over the page outside any layout, so resizeEvent has to place it.
    floating_ = new QToolButton(this);
    floating_->setObjectName(QStringLiteral("searchFloating"));
    floating_->setAccessibleName(QStringLiteral("Search"));
    floating_->setIcon(icons::icon(icons::Glyph::Search, Qt::white, 24));
    floating_->setIconSize(QSize(24, 24));
    floating_->setFixedSize(56, 56);
    floating_->setCursor(Qt::PointingHandCursor);
    floating_->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 28px; }")
                                 .arg(widgets::brandGreen().name()));
    floating_->hide();

    connect(query_, &QLineEdit::returnPressed, this, [this] {
        if (!query_->text().isEmpty()) startSearch();
    });
    // Text made of spaces alone counts as empty here and clears the results instead of starting a
    // search.
    connect(searchButton_, &QPushButton::clicked, this, [this] {
        if (!query_->text().trimmed().isEmpty()) startSearch();
        else session_->clearResults();
    });
    connect(floating_, &QToolButton::clicked, this, &SearchPage::startSearch);
    // Handles typed and programmatic changes alike, including a term set from the history and the
    // Ctrl+F shortcut. Emptying the field drops the results at once, with no need to press Search.
    connect(query_, &QLineEdit::textChanged, this, [this](const QString& text) {
        floating_->setVisible(!text.isEmpty());
        floating_->raise();
        if (text.isEmpty()) session_->clearResults();
    });
    connect(session_, &SearchSession::changed, this, &SearchPage::refreshResults);
    // The hint promises it: Ctrl+F empties the query, as typing it away would.
    auto clear = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    clear->setObjectName(QStringLiteral("clearQueryShortcut"));
    connect(clear, &QShortcut::activated, this, [this] {
        // Clearing emits textChanged when there was text, and that handler clears the session. On
        // an empty field the shortcut just moves the focus.
        query_->clear();
        query_->setFocus();
    });
    // These two calls come last: retranslate uses most labels without a null test, and
    // refreshResults needs the session and each panel of the stack to exist.
    retranslate();
    refreshResults();
}

void SearchPage::retranslate() {
    query_->setPlaceholderText(translation().search() + QStringLiteral("... (Ctrl+F to clear)"));
    searchButton_->setText(translation().search());
    if (searchingLabel_) searchingLabel_->setText(translation().searching() + u':');
    noProductTitle_->setText(translation().noResultsFound());
    noProductText_->setText(translation().couldNotFindProduct());
}

// Reads the labels back from the widgets by object name, which leaves out the filter icon and the
// caption that share the strip.
QStringList SearchPage::chipLabels() const {
    QStringList out;
    if (chips_)
        for (auto chip : chips_->findChildren<QLabel*>(QStringLiteral("searchChip"))) out << chip->text();
    return out;
}

// The answer depends on the current text as well as on the session's state, so it is worked out at
// each call.
SearchSession::Showing SearchPage::showing() const { return session_->showing(query_->text()); }

QWidget* SearchPage::shownPanel() const { return area_->currentWidget(); }

void SearchPage::startSearch() { session_->performSearch(query_->text(), false); }

// Brings the whole results area in line with the session. It runs on each changed signal and once
// at the end of build.
void SearchPage::refreshResults() {
    // This snapshot has to be taken before the row count changes, since the view may ask buildRow
    // for rows as soon as they are inserted.
    groups_ = session_->groups();
    failureText_->setText(session_->failure());
    // The failure strip hides while a new attempt loads, even if the session still holds the
    // earlier failure text.
    failure_->setVisible(!session_->failure().isEmpty() && !session_->isLoading());
    switch (showing()) {
    case SearchSession::Showing::spinner: area_->setCurrentWidget(spinner_); break;
    case SearchSession::Showing::history: area_->setCurrentWidget(history_); break;
    case SearchSession::Showing::noProductFound: area_->setCurrentWidget(noProduct_); break;
    case SearchSession::Showing::noResults: area_->setCurrentWidget(noResults_); break;
    case SearchSession::Showing::results: area_->setCurrentWidget(list_); break;
    }
    // The rows are built again from the hits; only those in view get widgets.
    const int total = session_->results().isEmpty() ? 0 : session_->totalRows();
    // Dropping to zero first makes the model report a removal and an insertion even when the total
    // is the same. Going straight from 7 rows to 7 would emit nothing, and cells built from the
    // earlier groups could stay on screen.
    rows_->setRowCount(0);
    rows_->setRowCount(total);
}

// Maps a flat row number to a header, a hit or the trailing row. Each group takes one header row
// plus one row per hit. With groups of 2 and 3 hits, row 0 is a header, 1 and 2 are hits, 3 is a
// header and 4 to 6 are hits. Row 5 skips the first group, leaving running at 3, and gives hit 5 -
// 3 - 1 = 1, the second of its group. Row 7 passes both groups and becomes the trailing row.
QWidget* SearchPage::buildRow(int row) {
    int running = 0;
    for (const auto& g : groups_) {
        if (row == running) return SearchResultTile::sectionHeader(g.type, int(g.hits.size()));
        if (row <= running + g.hits.size()) {
            // The tap handler keeps its own copy of the hit, because groups_ is replaced on the
            // next refresh while this tile may still exist.
            const SearchResult hit = g.hits.at(row - running - 1);
            QPointer<SearchPage> self(this);
            return new SearchResultTile(hit, mode_, [self, hit] {
                if (self) self->handleResultTap(hit);
            });
        }
        running += int(g.hits.size()) + 1;
    }
    // The trailing row while more may come: a small spinner while loading.
    auto trailing = new QWidget;
    // The height is the same with or without the spinner, so the row does not jump when loading
    // ends.
    trailing->setFixedHeight(48);
    if (session_->isLoading()) {
        auto r = new QHBoxLayout(trailing);
        r->addWidget(new CircularSpinner(20, 2, widgets::brandGreen()), 0, Qt::AlignCenter);
    }
    return trailing;
}

void SearchPage::handleResultTap(const SearchResult& hit) {
    if (mode_ == SearchMode::select) {
        // The hit travels back to the opener inside a QVariant. Nothing after this may run, as the
        // page is being closed.
        NavigationService::pop(this, QVariant::fromValue(hit));
        return;
    }
    // Permissions are read at the time of the tap, from the POS session and the business entities
    // held by the app root. Without a root both are passed as null.
    MyApp* root = MyApp::of(this);
    const PermissionChecker acting = PermissionChecker::fromContext(
        root ? root->holder<PosSessionProvider>() : nullptr, root ? root->holder<EntityManagement>() : nullptr);
    const SearchSession::Destination d = SearchSession::destinationFor(hit, acting);
    // An error message wins over a page name. With neither, the tap has no effect.
    if (!d.errorToast.isEmpty()) return CommunicationServices::showErrorToast(d.errorToast);
    if (d.pageName.isEmpty()) return;
    NavigationService::push(this, PageFactory::create(d.pageName, d.args));
}

void SearchPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps a 20 pixel gap to the right and bottom edges. On a 400 by 800 page the 56 pixel button
    // lands at (324, 724).
    floating_->move(width() - floating_->width() - 20, height() - floating_->height() - 20);
    floating_->raise();
}

void SearchPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is set from the event loop, after the show event has been handled. The timer is tied
    // to query_, so it does not fire if the field is destroyed first.
    QTimer::singleShot(0, query_, [q = QPointer<QLineEdit>(query_)] {
        if (q) q->setFocus();
    });
}

}  // namespace app

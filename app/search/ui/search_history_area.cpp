/*
 * Shows past search terms as a paged list that keeps itself up to date, or a single inviting label
 * when nobody is signed in. The constructor makes that choice once and leaves the list members
 * null in the signed-out case, which the other methods test for. Tapping a row hands its term to
 * the onSearch callback. Deleting a row or clearing all goes through the service, and a successful
 * answer leads to refresh, which makes the list load again.
 */
#include "search_history_area.h"

#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "pagination/paginate_change_listeners.h"
#include "pagination/ui/paginate_firestore.h"
#include "search/search_history.h"
#include "single_search_history.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

SearchHistoryArea::SearchHistoryArea(SearchHistoryService service, std::function<void(const QString&)> onSearch,
                                     QWidget* parent, int watchIntervalMs)
    : QWidget(parent), service_(std::move(service)), onSearch_(std::move(onSearch)) {
    setObjectName(QStringLiteral("searchHistoryArea"));
    auto column = new QVBoxLayout(this);
    // The early return skips the header and the list, so title_, clear_, refresh_ and list_ keep
    // their null defaults. The new label has no text yet, so retranslate has to run on this path
    // too.
    if (!service_.currentUid()) {
        column->setContentsMargins(0, 0, 0, 0);
        signedOut_ = makeEmptyLabel(this);
        column->addWidget(signedOut_);
        retranslate();
        return;
    }
    column->setContentsMargins(5, 8, 5, 0);
    auto header = new QHBoxLayout;
    auto icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(icons::Glyph::History, QColor(0x61, 0x61, 0x61), 20));
    header->addWidget(icon);
    title_ = new QLabel(QStringLiteral("Recent Searches"), this);
    QFont f = title_->font();
    f.setPointSizeF(14);
    f.setBold(true);
    title_->setFont(f);
    header->addWidget(title_);
    header->addStretch(1);
    clear_ = new QPushButton(this);
    clear_->setObjectName(QStringLiteral("searchHistoryClear"));
    clear_->setFlat(true);
    clear_->setCursor(Qt::PointingHandCursor);
    clear_->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(widgets::brandGreen().name()));
    header->addWidget(clear_);
    column->addLayout(header);

    refresh_ = new PaginateRefreshedChangeListener(this);
    PaginateFirestore::Options o;
    o.query = service_.getSearchHistoryQuery();
    o.documents = service_.documents();
    o.watchIntervalMs = watchIntervalMs;
    o.listeners = {refresh_};
    // The label is made on demand, so it gets its text here and not from the constructor's own
    // retranslate call. empty_ is a QPointer and turns null if the label is deleted later.
    o.emptyView = [this] {
        empty_ = makeEmptyLabel(nullptr);
        retranslate();
        return empty_.data();
    };
    o.itemBuilder = [this](const std::vector<nlohmann::ordered_json>& documents, int index) {
        return buildRow(documents[size_t(index)]);
    };
    list_ = new PaginateFirestore(std::move(o), this);
    column->addWidget(list_, 1);

    connect(clear_, &QPushButton::clicked, this, [this] {
        // The service may answer after this area is gone, and the guarded pointer turns such a
        // late answer into nothing. A failed clear leaves the list as it stands.
        QPointer<SearchHistoryArea> self(this);
        service_.clearAllHistory([self](bool ok) {
            if (self && ok) self->refresh();
        });
    });
    retranslate();
}

SearchHistoryArea::~SearchHistoryArea() = default;

QLabel* SearchHistoryArea::makeEmptyLabel(QWidget* parent) {
    auto label = new QLabel(parent);
    label->setObjectName(QStringLiteral("searchHistoryEmpty"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QWidget* SearchHistoryArea::buildRow(const nlohmann::ordered_json& document) {
    const SearchHistory h = SearchHistory::fromMap(document);
    // The handlers hold copies of the text and the id, because they run after this call has
    // returned and must not rely on the document reference.
    const QString term = h.text, id = h.id;
    QPointer<SearchHistoryArea> self(this);
    return new SingleSearchHistory(
        h, [self, term] { if (self && self->onSearch_) self->onSearch_(term); },
        [self, id] {
            if (!self) return;
            self->service_.deleteSearchHistoryItem(id, [self](bool ok) {
                if (self && ok) self->refresh();  // a failed delete leaves the row
            });
        });
}

void SearchHistoryArea::retranslate() {
    const QString invite = translation().enterAWordOrPhraseToSearchFor();
    if (signedOut_) signedOut_->setText(invite);
    if (empty_) empty_->setText(invite);
    if (clear_) clear_->setText(translation().clearSelection());
}

// Raises the flag on the listener that the list was given in its options. Signed out there is no
// listener, and the call does nothing.
void SearchHistoryArea::refresh() {
    if (refresh_) refresh_->setRefreshed(true);
}

QStringList SearchHistoryArea::shownTerms() const {
    QStringList out;
    if (!list_) return out;
    for (const auto& doc : list_->cubit()->state().documents) out << SearchHistory::fromMap(doc).text;
    return out;
}

}  // namespace app

#include "search_history_area.h"

#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "search/search_history.h"
#include "services_and_utils/cloud/cloud_documents.h"
#include "services_and_utils/lenient_json.h"
#include "single_search_history.h"
#include "widgets/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/widget_colors.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

SearchHistoryArea::SearchHistoryArea(SearchHistoryService service, std::function<void(const QString&)> onSearch,
                                     QWidget* parent)
    : QWidget(parent), service_(std::move(service)), onSearch_(std::move(onSearch)), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("searchHistoryArea"));
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("searchHistoryEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    stack_->addWidget(empty_);

    if (service_.currentUid()) {
        listPage_ = new QWidget(this);
        auto column = new QVBoxLayout(listPage_);
        column->setContentsMargins(5, 8, 5, 0);
        auto header = new QHBoxLayout;
        auto icon = new QLabel(listPage_);
        icon->setPixmap(icons::pixmap(icons::Glyph::History, QColor(0x61, 0x61, 0x61), 20));
        header->addWidget(icon);
        title_ = new QLabel(QStringLiteral("Recent Searches"), listPage_);
        QFont f = title_->font();
        f.setPointSizeF(14);
        f.setBold(true);
        title_->setFont(f);
        header->addWidget(title_);
        header->addStretch(1);
        clear_ = new QPushButton(listPage_);
        clear_->setObjectName(QStringLiteral("searchHistoryClear"));
        clear_->setFlat(true);
        clear_->setCursor(Qt::PointingHandCursor);
        clear_->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(widgets::brandGreen().name()));
        header->addWidget(clear_);
        column->addLayout(header);
        auto scroll = new QScrollArea(listPage_);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto inner = new QWidget(scroll);
        rows_ = new QVBoxLayout(inner);
        rows_->setContentsMargins(0, 0, 0, 0);
        rows_->setSpacing(0);
        rows_->addStretch(1);
        scroll->setWidget(inner);
        column->addWidget(scroll, 1);
        stack_->addWidget(listPage_);
        loading_ = new LoadingWidget(widgets::brandGreen(), this);
        stack_->addWidget(loading_);
        stack_->setCurrentWidget(loading_);
        connect(clear_, &QPushButton::clicked, this, [this] {
            QPointer<SearchHistoryArea> self(this);
            service_.clearAllHistory([self](bool ok) {
                if (self && ok) self->refresh();
            });
        });
        refresh();
    }
    retranslate();
}

SearchHistoryArea::~SearchHistoryArea() = default;

void SearchHistoryArea::retranslate() {
    empty_->setText(translation().enterAWordOrPhraseToSearchFor());
    if (clear_) clear_->setText(translation().clearSelection());
}

void SearchHistoryArea::refresh() {
    if (!listPage_) return;
    nlohmann::ordered_json query = service_.getSearchHistoryQuery();
    query["limit"] = SearchHistoryService::kMaxTerms;
    QPointer<SearchHistoryArea> self(this);
    watch_ = service_.documents()->watchQuery(query, [self](const CloudReply& reply) {
        if (!self || !reply.ok()) return;  // a failing read leaves the list as it was
        self->show(lenient::at(reply.value(), "documents"));
    });
}

void SearchHistoryArea::show(const nlohmann::ordered_json& documents) {
    while (rows_->count() > 1) {
        QLayoutItem* item = rows_->takeAt(0);
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    terms_.clear();
    int index = 0;
    if (documents.is_array()) {
        for (const auto& doc : documents) {
            SearchHistory h = SearchHistory::fromMap(doc);
            terms_ << h.text;
            const QString term = h.text, id = h.id;
            QPointer<SearchHistoryArea> self(this);
            auto row = new SingleSearchHistory(
                h, [self, term] { if (self && self->onSearch_) self->onSearch_(term); },
                [self, id] {
                    if (!self) return;
                    self->service_.deleteSearchHistoryItem(id, [self](bool ok) {
                        if (self && ok) self->refresh();
                    });
                });
            rows_->insertWidget(index++, row);
        }
    }
    stack_->setCurrentWidget(terms_.isEmpty() ? static_cast<QWidget*>(empty_) : listPage_);
}

QStringList SearchHistoryArea::shownTerms() const { return terms_; }

}  // namespace app

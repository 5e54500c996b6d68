#include "paginate_firestore.h"

#include "api_list_states.h"
#include "api_pagination_model.h"
#include "lazy_cell_view.h"
#include "pagination/paginate_change_listeners.h"
#include "theming/app_theme.h"
#include "widgets/loading_widget.h"

#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace app {
using Json = nlohmann::ordered_json;

namespace paginate_firestore_detail {

std::string docId(const Json& d) {
    return d.is_object() && d.contains("id") && d["id"].is_string() ? d["id"].get<std::string>() : std::string();
}

// Whether `now` is `before` with documents added at its end.
bool extends(const std::vector<Json>& before, const std::vector<Json>& now) {
    if (now.size() < before.size()) return false;
    for (size_t i = 0; i < before.size(); ++i)
        if (docId(before[i]) != docId(now[i]) || before[i] != now[i]) return false;
    return true;
}

}  // namespace paginate_firestore_detail

PaginateFirestore::PaginateFirestore(Options options, QWidget* parent)
    : QWidget(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("paginateFirestore"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    cubit_ = new PaginationCubit(o_.query, o_.documents, o_.watchIntervalMs, this);
    connect(cubit_, &PaginationCubit::stateChanged, this, &PaginateFirestore::onState);
    for (PaginateChangeListener* l : o_.listeners) {
        auto refresh = qobject_cast<PaginateRefreshedChangeListener*>(l);
        if (!refresh) continue;  // only refresh listeners act on the list
        QPointer<PaginateRefreshedChangeListener> listener(refresh);
        connect(refresh, &PaginateChangeListener::changed, this, [this, listener] {
            if (listener && listener->refreshed()) cubit_->refreshPaginatedList();
        });
    }
    onState();
    cubit_->getLiveDocuments();
}

PaginateFirestore::~PaginateFirestore() { cubit_->dispose(); }

int PaginateFirestore::cellCount() const { return model_ ? model_->rowCount() : 0; }

void PaginateFirestore::showView(QWidget* view, const QString& name) {
    showing_ = name;
    if (current_ == view) return;
    if (current_ && current_ != cells_) current_->deleteLater();
    if (stack_->indexOf(view) < 0) stack_->addWidget(view);
    stack_->setCurrentWidget(view);
    current_ = view;
}

void PaginateFirestore::onState() {
    const PaginationState& s = cubit_->state();
    if (!s.loaded) {
        auto loader = new QWidget;
        auto column = new QVBoxLayout(loader);
        column->addWidget(new LoadingWidget(AppTheme::brandGreen(), loader), 0, Qt::AlignCenter);
        return showView(loader, QStringLiteral("loader"));
    }
    if (s.documents.empty()) {
        shown_.clear();
        if (model_) model_->update(0, false);
        return showView(o_.emptyView ? o_.emptyView() : new QWidget, QStringLiteral("empty"));
    }
    if (!cells_) {
        model_ = new APIPaginationModel(true, this);
        cells_ = new LazyCellView(model_, [this](int row) { return buildCell(row); });
        cells_->setInsets(QMargins(5, 0, 5, 0));
        cells_->setObjectName(QStringLiteral("liveListCells"));
    }
    // Rows already built stay when documents were only added; anything
    // else (a new first window) builds the rows again.
    if (!paginate_firestore_detail::extends(shown_, s.documents)) model_->update(0, false);
    shown_ = s.documents;
    model_->update(int(s.documents.size()), !s.hasReachedEnd);
    showView(cells_, QStringLiteral("list"));
}

QWidget* PaginateFirestore::buildCell(int row) {
    switch (model_->kindOf(row)) {
    case APIPaginationModel::CellKind::separator: return new APIEmptySeparator;
    case APIPaginationModel::CellKind::trailing: {
        // Reaching the end asks for the next window.
        QPointer<PaginationCubit> cubit(cubit_);
        QTimer::singleShot(0, this, [cubit] {
            if (cubit) cubit->getLiveDocuments();
        });
        return new APIBottomLoader;
    }
    case APIPaginationModel::CellKind::item: break;
    }
    const int index = model_->itemIndexOf(row);
    if (!o_.itemBuilder || index < 0 || index >= int(shown_.size())) return new QWidget;
    return o_.itemBuilder(shown_, index);
}

}  // namespace app

/*
 * Shows expense categories as a paged two-column grid of cards, with a details sheet from which a
 * category can be edited or deleted. Each row from the list endpoint is parsed into an
 * ExpenseCategory and becomes a card; a tap opens the sheet, whose buttons lead to the editor or
 * to a confirmation and then the delete request. Both paths end in _refresh(), which signals the
 * list through refresh_, so no card is changed in place. The edit, delete and request callbacks
 * hold the tab through a QPointer and carry their own copy of what they need.
 */
#include "expense_management/ui/expense_categories_tab.h"
#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "constants/app_constants.h"
#include "expense_management/models/expense.h"
#include "expense_management/expense_rules.h"
#include "expense_management/ui/add_edit_category_view.h"
#include "expense_management/ui/expense_ui.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

QString categoryRgba(const QColor& c, int alpha) {
    return QStringLiteral("categoryRgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// A category without a total shows as zero money, so the text alone does not tell a missing total
// from a real zero.
QString categoryTotalText(const ExpenseCategory& c, const Business* business) {
    return MoneyText::of(c.totalSpent.value_or(0), expenses::businessCurrencyCode(business));
}

}  // namespace

// Fills in all the options before the list is made, since PaginateLaravel takes them in its
// constructor. The three listeners are children of the tab and go with it.
ExpenseCategoriesTab::ExpenseCategoriesTab(APIPaginateRefreshChangeListener* refreshListener, QWidget* parent)
    : QWidget(parent),
      refresh_(new APIPaginateRefreshChangeListener(this)),
      reset_(new APIPaginateResetChangeListener(this)),
      filter_(new APIPaginateFilterChangeListener(this)) {
    setObjectName(QStringLiteral("expenseCategoriesTab"));
    const auto& t = translation();
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("expense_categories/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    // With two columns, a full page of 10 makes five whole rows.
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.builderType = APIPaginateBuilderType::gridView;
    o.gridDelegate.crossAxisCount = 2;
    o.gridDelegate.mainAxisSpacing = 10;
    o.gridDelegate.crossAxisSpacing = 10;
    o.gridDelegate.childAspectRatio = 1.1;
    // Left, top, right, bottom: the 80 leaves room under the last row of cards.
    o.insets = QMargins(10, 10, 10, 80);
    o.listeners = {refresh_};
    // The caller's listener is optional, and the check keeps a null pointer out of the list. It
    // stands beside refresh_, so the grid can be refreshed from outside as well as by the tab
    // itself.
    if (refreshListener) o.listeners.append(refreshListener);
    o.listeners.append(reset_);
    o.listeners.append(filter_);
    // Without a parent the lookup starts from the tab itself. When no id is found, business_id is
    // still sent, as JSON null.
    const auto id = expense_ui::businessId(parent ? parent : this);
    o.setExtraParams({{"business_id", id ? Json(*id) : Json(nullptr)}, {"app_mode", constants::kAppMode.toStdString()}});
    o.initialLoader = [t = &t] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("categoriesLoading"));
        auto col = new QVBoxLayout(w);
        // Stretches of 1 above and 2 below set the content above the middle: of 300 spare pixels,
        // about 100 go above it and 200 below.
        col->addStretch(1);
        col->addWidget(new CircularSpinner(32, 3, expense_ui::kGreen, w), 0, Qt::AlignCenter);
        auto l = new QLabel(t->loadingCategories(), w);
        l->setAlignment(Qt::AlignCenter);
        col->addWidget(l);
        col->addStretch(2);
        return w;
    };
    o.emptyView = [t = &t] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("categoriesEmpty"));
        auto col = new QVBoxLayout(w);
        col->addStretch(1);
        auto icon = new QLabel(w);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(expense_ui::iconPixmap(QStringLiteral("category"), QColor(0xBDBDBD), 72));
        col->addWidget(icon);
        auto title = expense_ui::label(t->noCategoriesFound(), w, true, 3);
        title->setAlignment(Qt::AlignCenter);
        col->addWidget(title);
        auto text = expense_ui::label(t->createCategoryToOrganize(), w, false, 0, QStringLiteral("color: #757575;"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        col->addWidget(text);
        col->addStretch(2);
        return w;
    };
    o.onLoaded = [](const APIPaginationLoaded& s) {
        qDebug().noquote() << "Loaded" << s.data.size() << "categories, page" << s.page;
    };
    // The colour follows the position in the list, not the category: once the card at index 2 is
    // gone, the category that moves up to index 2 takes over its colour. A row that cannot be
    // parsed still gives a widget with the reason, so it keeps its place and the rows after it
    // keep their indexes.
    o.itemBuilder = [this](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto c = ExpenseCategory::fromJson(items.at(index), &why);
        if (!c) return unreadableRow(QStringLiteral("This category could not be read"), why);
        // The local holds the business while the card is built; the card uses the raw pointer for
        // its total text and does not keep it.
        const auto business = expense_ui::business(this);
        return _buildCategoryCard(*c, QColor::fromRgba(expenses::paletteColor(index)), business.get());
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("categoriesGrid"));
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // finished() is called as soon as _refresh() returns, so the indicator's end does not depend
    // on how the request turns out.
    col->addWidget(new DesktopRefreshIndicator(list_, [this](std::function<void()> finished) {
        _refresh();
        finished();
    }), 1);
}

void ExpenseCategoriesTab::_refresh() { refresh_->setRefreshed(true); }

// The name is the only input, so two categories of the same name share an icon, and a rename may
// change it.
QString ExpenseCategoriesTab::_getCategoryIcon(const QString& name) { return expenses::categoryIconName(name); }

// Both conditions must hold: a system category is closed to everyone, and a director may change
// none, not even one the business added. It decides whether the details sheet gets its edit and
// delete buttons.
bool ExpenseCategoriesTab::mayChange(const ExpenseCategory& category) const {
    return !category.isSystemCategory() && !expense_ui::rights(this).isDirector();
}

// Returns the card without a parent, for the list to place. A missing name becomes empty text and
// a missing count 0, so a partly filled category still gets a card.
QWidget* ExpenseCategoriesTab::_buildCategoryCard(const ExpenseCategory& c, const QColor& color, const Business* business) {
    auto card = new expense_ui::TapCard(QStringLiteral("categoryCard"));
    card->setProperty("cardColor", color.name());
    auto col = new QVBoxLayout(card);
    col->setContentsMargins(10, 12, 10, 12);
    col->setSpacing(4);
    col->addStretch(1);
    auto icon = expense_ui::iconSquare(_getCategoryIcon(c.name.value_or(QString())), color, 52, 28, card, true);
    icon->setObjectName(QStringLiteral("categoryIcon"));
    col->addWidget(icon, 0, Qt::AlignCenter);
    auto name = new ElidedLabel(c.name.value_or(QString()), 1, card);
    name->setObjectName(QStringLiteral("categoryName"));
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    // The card's whole width: centred by the label, cut only when it does not fit.
    name->setAlignment(Qt::AlignCenter);
    col->addWidget(name);
    auto total = expense_ui::label(categoryTotalText(c, business), card, true, 0, QStringLiteral("color: %1;").arg(color.name()));
    total->setObjectName(QStringLiteral("categoryTotal"));
    total->setAlignment(Qt::AlignCenter);
    col->addWidget(total);
    auto count = expense_ui::label(QString::number(c.expensesCount.value_or(0)) + QLatin1Char(' ') + translation().expenses(),
                                   card, false, -1, QStringLiteral("color: #9E9E9E;"));
    count->setObjectName(QStringLiteral("categoryCount"));
    count->setAlignment(Qt::AlignCenter);
    col->addWidget(count);
    col->addStretch(1);
    // The tap comes long after this call, when the item builder's parsed value that c refers to is
    // gone, so the handler needs its own copy.
    const ExpenseCategory category = c;
    QPointer<ExpenseCategoriesTab> self(this);
    connect(card, &expense_ui::TapCard::tapped, this, [self, category, color] {
        if (!self) return;
        // Looked up again at each tap, so the sheet formats its total with the business of that
        // moment, not the one the card was built with.
        auto business = expense_ui::business(self);
        UIServices::showFittedSheet(self->_showCategoryDetails(category, color, business.get()), self);
    });
    return card;
}

QWidget* ExpenseCategoriesTab::_buildStatRow(const QString& label, const QString& value, const QColor& color,
                                             QWidget* parent) {
    auto row = new QWidget(parent);
    row->setObjectName(QStringLiteral("statRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("QWidget#statRow { background: %1; border-radius: 10px; }").arg(categoryRgba(color, 15)));
    auto l = new QHBoxLayout(row);
    l->setContentsMargins(12, 10, 12, 10);
    l->addWidget(expense_ui::label(label, row, false, 0, QStringLiteral("color: #757575;")));
    l->addStretch(1);
    auto v = expense_ui::label(value, row, true, 1, QStringLiteral("color: %1;").arg(color.name()));
    v->setObjectName(QStringLiteral("statValue"));
    l->addWidget(v);
    return row;
}

// Only builds the sheet; the caller shows it. The business is read while the texts are made and is
// not kept, so it need not outlive this call.
QWidget* ExpenseCategoriesTab::_showCategoryDetails(const ExpenseCategory& c, const QColor& color, const Business* business) {
    const auto& t = translation();
    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("categoryDetailsSheet"));
    sheet->setAutoFillBackground(true);
    auto col = new QVBoxLayout(sheet);
    col->setContentsMargins(20, 16, 20, 20);
    col->setSpacing(10);
    auto header = new QHBoxLayout;
    header->addWidget(expense_ui::iconSquare(_getCategoryIcon(c.name.value_or(QString())), color, 48, 26, sheet));
    auto names = new QVBoxLayout;
    names->addWidget(expense_ui::label(c.name.value_or(QString()), sheet, true, 4));
    if (c.isSystemCategory()) {
        auto badge = new QLabel(QStringLiteral("System"), sheet);
        badge->setObjectName(QStringLiteral("systemBadge"));
        badge->setStyleSheet(QStringLiteral("color: white; background: #2196F3; border-radius: 6px; padding: 1px 6px; font-size: 11px;"));
        names->addWidget(badge, 0, Qt::AlignLeft);
    }
    header->addLayout(names, 1);
    auto close = new QPushButton(expense_ui::iconPixmap(QStringLiteral("close"), QColor(0x757575), 18), QString(), sheet);
    close->setObjectName(QStringLiteral("closeSheet"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, sheet, [sheet] { NavigationService::pop(sheet); });
    header->addWidget(close, 0, Qt::AlignTop);
    col->addLayout(header);
    col->addWidget(_buildStatRow(t.totalSpent(), categoryTotalText(c, business), color, sheet));
    col->addWidget(_buildStatRow(t.numberOfExpenses(), QString::number(c.expensesCount.value_or(0)), QColor(0x757575), sheet));
    // Either reason for refusal ends the sheet here with a notice in place of the buttons. A
    // director opening an ordinary category sees the notice without the system badge above.
    if (!mayChange(c)) {
        col->addWidget(expense_ui::notice(QStringLiteral("globalCategoryNotice"), QStringLiteral("settings"), expense_ui::kBlue,
                                          t.globalCategoryNotice(), sheet));
        return sheet;
    }
    auto actions = new QHBoxLayout;
    auto edit = new QPushButton(expense_ui::iconPixmap(QStringLiteral("edit"), color, 18), t.edit(), sheet);
    edit->setObjectName(QStringLiteral("editCategory"));
    edit->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; color: %1; border-radius: 8px; padding: 10px; }").arg(color.name()));
    auto del = new QPushButton(expense_ui::iconPixmap(QStringLiteral("delete"), QColor(0xF44336), 18), t.delete_(), sheet);
    del->setObjectName(QStringLiteral("deleteCategory"));
    del->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #F44336; color: #F44336; border-radius: 8px; padding: 10px; }"));
    actions->addWidget(edit, 1);
    actions->addWidget(del, 1);
    col->addLayout(actions);
    QPointer<ExpenseCategoriesTab> self(this);
    // The sheet is popped first, so the editor does not open on top of it, and it is not touched
    // again afterwards. The captured c is a copy, not the reference this method was given.
    connect(edit, &QPushButton::clicked, sheet, [self, sheet, c] {
        NavigationService::pop(sheet);
        if (!self) return;
        NavigationService::push(self, new AddEditCategoryView(c), [self](const QVariant& result) {
            // Only a result of true refreshes the grid; false, or an invalid QVariant when the
            // editor gives no result, leaves it as it is.
            if (self && result.isValid() && result.toBool()) self->_refresh();
        });
    });
    connect(del, &QPushButton::clicked, sheet, [self, sheet, c] {
        NavigationService::pop(sheet);
        if (self) self->_confirmDeleteCategory(c);
    });
    return sheet;
}

// The answer arrives through a callback, so the category is captured by value. Anything but a
// confirmation ends here, with no request sent.
void ExpenseCategoriesTab::_confirmDeleteCategory(const ExpenseCategory& category) {
    const auto& t = translation();
    QPointer<ExpenseCategoriesTab> self(this);
    DialogService::confirm(this, t.deleteCategory(), t.confirmDeleteCategory(), t.delete_(), t.cancel(),
                           [self, category](bool confirmed) {
                               if (self && confirmed) self->_deleteCategory(category);
                           },
                           true);
}

// Sends the delete without asking; the question belongs to _confirmDeleteCategory(), so new
// callers should go through that. A category with id 7 posts {"id": 7}, one without an id posts
// null.
void ExpenseCategoriesTab::_deleteCategory(const ExpenseCategory& category) {
    QPointer<ExpenseCategoriesTab> self(this);
    ApiService(this).post(QStringLiteral("expense_categories/delete"),
                          Json{{"id", category.id ? Json(*category.id) : Json(nullptr)}}, [self](const ApiResponse& r) {
                              // The tab may be closed while the request is under way; the answer
                              // is then dropped, toast included.
                              if (!self) return;
                              const auto& t = translation();
                              // The grid is refreshed only when the answer says the category was
                              // deleted. Every other answer shows an error and leaves the card
                              // where it is.
                              if (r.deleted()) {
                                  CommunicationServices::showSuccessToast(t.categoryDeletedSuccessfully());
                                  self->_refresh();
                                  return;
                              }
                              CommunicationServices::showErrorToast(r.messageToShow(t.errorDeletingCategory()));
                          });
}

}  // namespace app

/*
 * Builds the screen for one expense from the copy it holds and runs that expense's edit and
 * delete. The constructor calls build(), which lays out the cards and decides from the rights, the
 * expense's state and the clock which notice and buttons appear. A delete goes through
 * _confirmDelete and then _deleteExpense, which share deleting_ and the delete button's enabled
 * state as their busy mark. An edit that reports success and a completed delete both pop this view
 * with true, so the screen that opened it can tell that something changed.
 */
#include "expense_management/ui/expense_details_view.h"
#include "services_and_utils/money_text.h"

#include "expense_management/expense_rules.h"
#include "expense_management/ui/add_edit_expense_view.h"
#include "expense_management/ui/expense_ui.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/back_bar.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace {


}  // namespace

ExpenseDetailsView::ExpenseDetailsView(Expense expense, QWidget* parent) : QWidget(parent), expense_(std::move(expense)) {
    setObjectName(QStringLiteral("expenseDetailsView"));
    // A plain child widget paints no background of its own, so without this whatever lies behind
    // the view would show through.
    setAutoFillBackground(true);
    build();
}

// The answer depends on the current time as well as on the expense, so two calls may differ.
// build() therefore asks once and keeps the result.
bool ExpenseDetailsView::_canEdit() const { return expenses::canEditExpense(expense_, expense_ui::now()); }

bool ExpenseDetailsView::_isDirector() const { return expense_ui::rights(this).isDirector(); }

// A missing amount counts as 0, so the header and the amount row show a zero sum in the expense's
// currency instead of staying blank.
QString ExpenseDetailsView::_formattedAmount() const {
    return MoneyText::of(expense_.amount.value_or(0), _currencyCode());
}

// Returns a row without a parent. The caller must add it to a widget's layout, which then takes
// ownership, as build() does with the info card.
QWidget* ExpenseDetailsView::infoRow(const QString& icon, const QString& label, const QString& value,
                                     const QString& valueStyle) {
    auto row = new QWidget;
    auto l = new QHBoxLayout(row);
    l->setContentsMargins(0, 8, 0, 8);
    auto i = new QLabel(row);
    // QColor reads a plain number as RGB and ignores the alpha bits, so six hex digits give an
    // opaque grey.
    i->setPixmap(expense_ui::iconPixmap(icon, QColor(0x9E9E9E), 20));
    l->addWidget(i);
    l->addWidget(expense_ui::label(label, row, false, 0, QStringLiteral("color: #757575;")));
    l->addStretch(1);
    auto v = expense_ui::label(value, row, true, 0, valueStyle);
    // Each row uses this same name for its value, so a lookup has to start from the row
    // (authorRow, dateRow) and not from the whole view.
    v->setObjectName(QStringLiteral("value"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long name or list of categories wraps here instead of forcing the card wider than the
    // scroll area.
    v->setWordWrap(true);
    l->addWidget(v, 2);
    return row;
}

// Meant to run once: a widget accepts only one layout, so a second call could not replace the
// first. edit_ and delete_ stay null when access is denied, when the expense is locked and for a
// director, which is why the delete code tests delete_ before using it.
void ExpenseDetailsView::build() {
    const auto& t = translation();
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BackBar::Options bar;
    bar.title = t.expenseDetails();
    col->addWidget(new BackBar(bar, this));
    // The back bar is already in place at this point, so a user who is refused can still leave the
    // screen.
    if (!expense_ui::mayManageExpenses(this)) {
        col->addWidget(expense_ui::deniedView(this), 1);
        return;
    }

    // Has no parent yet; scroll->setWidget(body) below hands it over to the scroll area.
    auto body = new QWidget;
    auto bl = new QVBoxLayout(body);
    bl->setContentsMargins(16, 16, 16, 16);
    bl->setSpacing(12);

    // Header.
    auto header = expense_ui::card(body, QStringLiteral("expenseHeader"));
    auto hl = new QHBoxLayout(header);
    hl->setContentsMargins(14, 14, 14, 14);
    hl->addWidget(expense_ui::iconSquare(QStringLiteral("receipt"), expense_ui::kRed, 50, 26, header));
    auto names = new QVBoxLayout;
    names->addWidget(expense_ui::label(expense_.name.value_or(QString()), header, true, 3));
    // Used twice with different handling of an empty text: the header leaves the line out, while
    // the category row falls back to the uncategorized label.
    const QString joined = expense_.joinedCategoryNames();
    if (!joined.isEmpty()) {
        auto c = expense_ui::label(joined, header, false, 0, QStringLiteral("color: #757575;"));
        c->setObjectName(QStringLiteral("headerCategories"));
        names->addWidget(c);
    }
    hl->addLayout(names, 1);
    auto amount = expense_ui::label(_formattedAmount(), header, true, 3, QStringLiteral("color: #F44336;"));
    amount->setObjectName(QStringLiteral("headerAmount"));
    hl->addWidget(amount);
    bl->addWidget(header);

    // Rows.
    auto info = expense_ui::card(body, QStringLiteral("expenseInfo"));
    auto il = new QVBoxLayout(info);
    il->setContentsMargins(14, 4, 14, 4);
    il->setSpacing(0);
    // The rows are collected first because their number varies, and the separators go only between
    // them: four rows get three lines, and five, with the date row, get four.
    QList<QWidget*> rows;
    rows << infoRow(QStringLiteral("label"), t.name(), expense_.name.value_or(QString()));
    rows << infoRow(QStringLiteral("receipt"), t.amount(), _formattedAmount(), QStringLiteral("color: #F44336;"));
    // A missing category list and an empty one mean the same here. The test looks at the list
    // itself, not at the joined names.
    const bool noCategories = !expense_.expenseCategories || expense_.expenseCategories->isEmpty();
    rows << infoRow(QStringLiteral("category"), t.category(), noCategories ? t.uncategorized() : joined);
    // The presence of an operator id picks the icon and the caption only; the name comes from
    // effectiveCreatorName() in both cases.
    const bool byOperator = expense_.posOperatorId.has_value();
    rows << infoRow(byOperator ? QStringLiteral("point_of_sale") : QStringLiteral("person"),
                    byOperator ? QStringLiteral("Processed By") : t.createdBy(), expense_.effectiveCreatorName());
    // rows.last() is the row just added, so the naming must follow directly after the append.
    rows.last()->setObjectName(QStringLiteral("authorRow"));
    if (expense_.createdAt) {
        // An unreadable stamp shows no invented date: the expense is locked
        // and the row says the time is unknown.
        const auto at = expenses::expenseCreatedAt(expense_);
        const QString when = at ? DateService().getCoolTime(at->toMSecsSinceEpoch()) : QStringLiteral("Unknown");
        rows << infoRow(QStringLiteral("today"), t.date(), when);
        rows.last()->setObjectName(QStringLiteral("dateRow"));
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto line = new QFrame(info);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
            il->addWidget(line);
        }
        il->addWidget(rows[i]);
    }
    bl->addWidget(info);

    // The custom order the expense belongs to.
    if (expense_.customOrder) {
        auto order = new expense_ui::TapCard(QStringLiteral("customOrderCard"), body);
        auto ol = new QHBoxLayout(order);
        ol->setContentsMargins(14, 12, 14, 12);
        ol->addWidget(expense_ui::iconSquare(QStringLiteral("folder"), expense_ui::kIndigo, 40, 22, order));
        auto texts = new QVBoxLayout;
        texts->addWidget(expense_ui::label(t.customOrder(), order, false, -1, QStringLiteral("color: #757575;")));
        texts->addWidget(expense_ui::label(expense_.customOrder->name.value_or(QString()), order, true));
        ol->addLayout(texts, 1);
        auto chevron = new QLabel(order);
        chevron->setPixmap(expense_ui::iconPixmap(QStringLiteral("chevron"), QColor(0x9E9E9E), 16));
        ol->addWidget(chevron);
        // The tap handler captures its own copy of the order, so it does not reach back into
        // expense_ when it runs. Passing this as the context ends the connection when the view is
        // destroyed.
        const CustomOrderModel o = *expense_.customOrder;
        connect(order, &expense_ui::TapCard::tapped, this, [this, o] {
            NavigationService::push(this, PageFactory::create(QStringLiteral("CustomOrderDetailsView"),
                                                              {{QStringLiteral("order"), QVariant::fromValue(o)},
                                                               {QStringLiteral("title"), o.name.value_or(QString())}}));
        });
        bl->addWidget(order);
    }

    // Read once, so the locked notice and the action bar work from the same answer even if the
    // time limit passes while the screen is being built.
    const bool editable = _canEdit();
    // Tested before the lock, so a system-made expense gets the notice that gives the real reason
    // and never both notices.
    if (expense_.isSystemCreated) {
        bl->addWidget(expense_ui::notice(QStringLiteral("systemNotice"), QStringLiteral("settings"), expense_ui::kBlue,
                                         t.systemCreatedExpenseNotice(), body));
    } else if (!editable) {
        bl->addWidget(expense_ui::notice(QStringLiteral("lockedNotice"), QStringLiteral("lock"), expense_ui::kOrange,
                                         t.expenseLockedNotice(), body));
    }
    // Takes up the spare height, so the cards stay at the top when they are shorter than the
    // viewport.
    bl->addStretch(1);

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    // Only the scroll area stretches, so the action bar added after it keeps its height at the
    // bottom and does not scroll away.
    col->addWidget(scroll, 1);

    // The notices above depend on the expense alone. A director looking at a fresh expense
    // therefore sees neither a notice nor buttons.
    if (editable && !_isDirector()) {
        auto barW = new QWidget(this);
        barW->setObjectName(QStringLiteral("expenseActions"));
        auto bar = new QHBoxLayout(barW);
        bar->setContentsMargins(16, 10, 16, 16);
        edit_ = new QPushButton(expense_ui::iconPixmap(QStringLiteral("edit"), expense_ui::kGreen, 18), t.edit(), barW);
        edit_->setObjectName(QStringLiteral("editExpense"));
        edit_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #00AD30; color: #00AD30; border-radius: 8px; padding: 10px; }"));
        delete_ = new QPushButton(expense_ui::iconPixmap(QStringLiteral("delete"), expense_ui::kRed, 18), t.delete_(), barW);
        delete_->setObjectName(QStringLiteral("deleteExpense"));
        // This button needs a disabled look because it is switched off from the moment the
        // question is asked until the delete is cancelled or fails.
        delete_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #F44336; color: #F44336; border-radius: 8px; padding: 10px; }"
                                              "QPushButton:disabled { color: #BDBDBD; border-color: #BDBDBD; }"));
        bar->addWidget(edit_, 1);
        bar->addWidget(delete_, 1);
        connect(edit_, &QPushButton::clicked, this, [this] { edit(); });
        connect(delete_, &QPushButton::clicked, this, [this] { _confirmDelete(); });
        col->addWidget(barW);
    }
}

void ExpenseDetailsView::edit() {
    // The form gets the expense as this view holds it. When it reports true, expense_ is out of
    // date, so the view closes instead of redrawing; an invalid or false result leaves it open
    // unchanged.
    NavigationService::push(this, new AddEditExpenseView(expense_), [this](const QVariant& result) {
        if (result.isValid() && result.toBool()) NavigationService::pop(this, true);
    });
}

void ExpenseDetailsView::_confirmDelete() {
    if (deleting_) return;
    const auto& t = translation();
    // Busy from the question on: a second press asks nothing more.
    deleting_ = true;
    if (delete_) delete_->setEnabled(false);
    // The answer may arrive after the view is gone. The QPointer turns null then, and the callback
    // returns before touching any member.
    QPointer<ExpenseDetailsView> self(this);
    DialogService::confirm(this, t.deleteExpense(), t.confirmDeleteExpense(), t.delete_(), t.cancel(),
                           [self](bool confirmed) {
                               if (!self) return;
                               // deleting_ stays true on this path and passes straight to
                               // _deleteExpense, leaving no gap in which a second press could open
                               // another question.
                               if (confirmed) return self->_deleteExpense();
                               self->deleting_ = false;
                               if (self->delete_) self->delete_->setEnabled(true);
                           },
                           true);
}

// Sets the busy mark itself because it is public and can be called without the question. It does
// not test deleting_, which is already true when it comes from _confirmDelete.
void ExpenseDetailsView::_deleteExpense() {
    deleting_ = true;
    if (delete_) delete_->setEnabled(false);
    // An expense without an id still sends the "id" key, with null as its value. Both branches are
    // wrapped in ordered_json because the conditional operator needs a common type.
    const nlohmann::ordered_json body{{"id", expense_.id ? nlohmann::ordered_json(*expense_.id) : nlohmann::ordered_json(nullptr)}};
    QPointer<ExpenseDetailsView> self(this);
    ApiService(this).post(QStringLiteral("expenses/delete"), body, [self](const ApiResponse& r) {
        if (!self) return;
        const auto& t = translation();
        // On success deleting_ stays true and the button stays disabled, since the view is closing
        // and must not start another delete.
        if (r.deleted()) {
            CommunicationServices::showSuccessToast(t.expenseDeletedSuccessfully());
            NavigationService::pop(self, true);
            return;
        }
        // After a failure the view returns to its idle state so the user can try again; the
        // toast's text comes from the response, with the translated error handed over as its
        // argument.
        self->deleting_ = false;
        if (self->delete_) self->delete_->setEnabled(true);
        CommunicationServices::showErrorToast(r.messageToShow(t.errorDeletingExpense()));
    });
}

}  // namespace app

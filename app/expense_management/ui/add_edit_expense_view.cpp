/*
 * Shows the expense form, with its category and custom-order choosers, and saves it. The
 * constructor builds the widgets, then, if the user may manage expenses, fills them from a stored
 * expense and starts loading categories and orders. Choices live in chosenIds_ and chosenOrderId_;
 * a change there is followed by a refresh of the boxes on the form. One open chooser at a time is
 * tracked by sheet_, and sheetRefresh_ redraws it when an answer arrives. _saveExpense checks the
 * fields, compares them with the stored expense and posts the body.
 */
#include "expense_management/ui/add_edit_expense_view.h"
#include "services_and_utils/money_text.h"
#include "widgets/amount_field.h"

#include "business/business.h"
#include "expense_management/expense_rules.h"
#include "expense_management/ui/add_edit_category_view.h"
#include "expense_management/ui/expense_ui.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/flow_layout.h"
#include "widgets/shared_kit.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

QLabel* expenseFieldLabel(const QString& text, QWidget* parent) { return expense_ui::label(text, parent, true); }

// Compares exact texts; a status other than these two, an empty one included, gets the orange.
QColor orderStatusColour(const QString& status) {
    if (status == QLatin1String("completed")) return QColor(0x4CAF50);
    if (status == QLatin1String("failed")) return QColor(0xF44336);
    return QColor(0xFF9800);
}

// The title takes the spare width, which pushes the buttons to the far edge. They arrive as
// children of the sheet and become children of this header when the row takes them.
QWidget* expenseSheetHeader(const QString& title, QWidget* parent, QList<QPushButton*> buttons) {
    auto w = new QWidget(parent);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(16, 12, 16, 8);
    row->addWidget(expense_ui::label(title, w, true, 3), 1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return w;
}

QFrame* expenseSheetDivider(QWidget* parent) {
    auto line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

}  // namespace

// The given order id is a preset from the opener: while it is set, no orders are loaded and the
// order section stays hidden, yet it is still what a new expense is saved with.
AddEditExpenseView::AddEditExpenseView(std::optional<Expense> expense, std::optional<int64_t> customOrderId,
                                       const QString& customOrderName, QWidget* parent)
    : QWidget(parent), expense_(std::move(expense)), customOrderId_(customOrderId), customOrderName_(customOrderName) {
    setObjectName(QStringLiteral("addEditExpenseView"));
    setAutoFillBackground(true);
    build();
    // Without the permission no field is filled and no request is sent.
    if (!expense_ui::mayManageExpenses(this)) return;
    // Comes after build, because it writes straight into the name and amount fields created there.
    _initializeForm();
    _loadCategories();
    _loadCustomOrders();
}

void AddEditExpenseView::build() {
    const auto& t = translation();
    // The result tells whether the form was really shown. If it was not, the widget pointers may
    // be null, which the refresh methods and _saveExpense check for.
    const bool shown = expense_ui::formPage(this, isEditing() ? t.editExpense() : t.addExpense(), [&](QWidget* body, QVBoxLayout* bl) {
        bl->addWidget(expense_ui::formHeader(QStringLiteral("formHeader"), QStringLiteral("receipt"),
                                             isEditing() ? t.updateExpense() : t.recordNewExpense(),
                                             isEditing() ? t.updateDetailsBelow() : t.fillExpenseDetails(), body));
        bl->addSpacing(8);

        bl->addWidget(expenseFieldLabel(t.expenseName() + QStringLiteral(" *"), body));
        name_ = new QLineEdit(body);
        name_->setObjectName(QStringLiteral("expenseNameField"));
        name_->setPlaceholderText(t.enterExpenseName());
        name_->setStyleSheet(expense_ui::fieldStyle());
        bl->addWidget(name_);
        nameError_ = expense_ui::errorLabel(body);
        nameError_->setObjectName(QStringLiteral("nameError"));
        bl->addWidget(nameError_);

        // The same code goes into the label and into the amount rules, so the currency named above
        // the field is the one its input is checked for.
        const QString code = expenses::businessCurrencyCode(expense_ui::business(this).get());
        auto amountLabel = expenseFieldLabel(MoneyText::titled(t.amount(), code) + QStringLiteral(" *"), body);
        amountLabel->setObjectName(QStringLiteral("amountLabel"));
        bl->addWidget(amountLabel);
        amount_ = new AmountField(expenses::expenseAmountRules(code), body);
        amount_->setObjectName(QStringLiteral("expenseAmountField"));
        amount_->setPlaceholderText(t.enterAmount());
        amount_->setStyleSheet(expense_ui::fieldStyle());
        bl->addWidget(amount_);
        amountError_ = expense_ui::errorLabel(body);
        amountError_->setObjectName(QStringLiteral("amountError"));
        bl->addWidget(amountError_);
        amount_->adoptSentenceLabel(amountError_);

        bl->addWidget(expenseFieldLabel(t.categories() + QStringLiteral(" *"), body));
        auto box = new expense_ui::TapCard(QStringLiteral("categoryBox"), body);
        categoryBox_ = box;
        auto cbl = new QHBoxLayout(box);
        cbl->setContentsMargins(12, 10, 12, 10);
        auto ci = new QLabel(box);
        ci->setPixmap(expense_ui::iconPixmap(QStringLiteral("category"), expense_ui::kGreen, 20));
        cbl->addWidget(ci, 0, Qt::AlignTop);
        categoryChips_ = new QWidget(box);
        chipsLayout_ = new FlowLayout(categoryChips_, 6);
        cbl->addWidget(categoryChips_, 1);
        auto arrow = new QLabel(box);
        arrow->setPixmap(expense_ui::iconPixmap(QStringLiteral("arrow_drop_down"), QColor(0x757575), 18));
        cbl->addWidget(arrow, 0, Qt::AlignTop);
        connect(box, &expense_ui::TapCard::tapped, this, [this] {
            // While the categories are loading the tap is ignored, since the chooser would say
            // that no categories were found before the answer had come.
            if (!categoriesLoading_) _showCategorySelector();
        });
        bl->addWidget(box);

        orderSection_ = new QWidget(body);
        orderSection_->setObjectName(QStringLiteral("customOrderSection"));
        auto ol = new QVBoxLayout(orderSection_);
        ol->setContentsMargins(0, 8, 0, 0);
        ol->addWidget(expenseFieldLabel(t.customOrder(), orderSection_));
        auto obox = new expense_ui::TapCard(QStringLiteral("customOrderBox"), orderSection_);
        auto obl = new QHBoxLayout(obox);
        obl->setContentsMargins(12, 10, 12, 10);
        auto oi = new QLabel(obox);
        oi->setPixmap(expense_ui::iconPixmap(QStringLiteral("folder"), QColor(0x3F51B5), 20));
        obl->addWidget(oi);
        orderText_ = new QLabel(obox);
        orderText_->setObjectName(QStringLiteral("customOrderText"));
        obl->addWidget(orderText_, 1);
        orderClear_ = new QPushButton(expense_ui::iconPixmap(QStringLiteral("close"), QColor(0x757575), 14), QString(), obox);
        orderClear_->setObjectName(QStringLiteral("clearCustomOrder"));
        orderClear_->setFlat(true);
        connect(orderClear_, &QPushButton::clicked, this, [this] { clearCustomOrder(); });
        obl->addWidget(orderClear_);
        connect(obox, &expense_ui::TapCard::tapped, this, [this] { _showCustomOrderSelector(); });
        ol->addWidget(obox);
        // Hidden until refreshOrderSection finds a reason to show it, so a business without custom
        // orders does not see an empty chooser.
        orderSection_->hide();
        bl->addWidget(orderSection_);

        // The notice about the limited time for changes is given when an expense is made, not
        // while one is being edited.
        if (!isEditing()) {
            bl->addSpacing(8);
            bl->addWidget(expense_ui::notice(QStringLiteral("editWindowNotice"), QStringLiteral("info"), expense_ui::kBlue,
                                             t.expenseEditWindowNotice(), body));
        }
        bl->addSpacing(12);
        save_ = expense_ui::saveButton(isEditing() ? t.updateExpense() : t.addExpense(), QStringLiteral("saveExpense"), body,
                                       saveSpinner_);
        connect(save_, &QPushButton::clicked, this, [this] { _saveExpense(); });
        // Enter in either field saves just like the button; the saving_ guard in _saveExpense
        // covers all three ways in.
        connect(name_, &QLineEdit::returnPressed, this, [this] { _saveExpense(); });
        connect(amount_, &QLineEdit::returnPressed, this, [this] { _saveExpense(); });
        bl->addWidget(save_);
    });
    if (shown) refreshCategoryBox();
}

namespace {
// What the form shows when it opens on a stored expense.
expenses::ExpenseFormInput storedInput(const Expense& e, std::optional<int64_t> presetOrderId) {
    // Must mirror _initializeForm: the same rounding of the amount, the same skipping of
    // categories without an id and the same precedence of orders. If the two drift apart, an
    // untouched form looks changed and gets sent.
    expenses::ExpenseFormInput in{e.name.value_or(QString()), expenses::amountFieldText(e.amount), {}, presetOrderId};
    if (e.expenseCategories)
        for (const ExpenseCategory& c : *e.expenseCategories)
            if (c.id) in.categoryIds.append(*c.id);
    // The expense's own order wins over the preset one.
    if (e.customOrder && e.customOrder->id) in.customOrderId = e.customOrder->id;
    return in;
}
}  // namespace

// Fills the choices first and redraws the two boxes last, since both draw from those choices.
void AddEditExpenseView::_initializeForm() {
    // Set before the early return, so that a new expense opened from an order keeps that order.
    chosenOrderId_ = customOrderId_;
    // A new expense needs nothing more; its fields start empty.
    if (!expense_) return;
    name_->setText(expense_->name.value_or(QString()));
    amount_->setText(expenses::amountFieldText(expense_->amount));
    // Categories without an id are left out of the choice, because the choice is kept and sent as
    // ids.
    chosenIds_.clear();
    if (expense_->expenseCategories)
        for (const ExpenseCategory& c : *expense_->expenseCategories)
            if (c.id) chosenIds_.append(*c.id);
    // An edit keeps the expense's custom order: saving sends it back as it was.
    if (expense_->customOrder && expense_->customOrder->id) {
        chosenOrderId_ = expense_->customOrder->id;
        // The order is copied so that its name can be shown even when it is on none of the loaded
        // pages.
        linkedOrder_ = *expense_->customOrder;
    }
    refreshCategoryBox();
    refreshOrderSection();
}

// Runs when the form opens, on Retry and after a category was added. A failed reload keeps the
// categories loaded earlier.
void AddEditExpenseView::_loadCategories() {
    const auto id = expense_ui::businessId(this);
    QPointer<AddEditExpenseView> self(this);
    ApiService(this).post(QStringLiteral("expense_categories/all"),
                          Json{{"business_id", id ? Json(*id) : Json(nullptr)}}, [self](const ApiResponse& r) {
                              // The form may have been closed while the request was under way.
                              if (!self) return;
                              self->categoriesError_.reset();
                              // Stays null for a failed request, for an answer without data and
                              // for data that holds no list. The first two show the answer's
                              // message, the last the text for unreadable answers.
                              const Json* list = r.succeeded() && r.hasData() ? expenses::answerList(r.data()) : nullptr;
                              if (!r.succeeded() || !r.hasData())
                                  self->categoriesError_ = r.messageToShow(translation().errorLoadingData());
                              else if (!list)
                                  self->categoriesError_ = AnswerReader::unreadableText();
                              if (list) {
                                  // Two lists are kept: categoryRows_ includes the rows that could
                                  // not be read, for the chooser to show, while categories_ holds
                                  // the readable ones, where chips look up their names.
                                  self->categoryRows_ = readRows<ExpenseCategory>(*list);
                                  self->categories_.clear();
                                  for (const auto& row : self->categoryRows_)
                                      if (row.record) self->categories_.append(*row.record);
                              }
                              // Cleared before the redraw, since refreshCategoryBox would
                              // otherwise stop at the loading hint.
                              self->categoriesLoading_ = false;
                              self->refreshCategoryBox();
                              // Set while a chooser is open, which is then redrawn with the new
                              // rows.
                              if (self->sheetRefresh_) self->sheetRefresh_();
                              // Sent last, when state and widgets already agree, and after a
                              // failure as well.
                              Q_EMIT self->categoriesLoaded();
                          });
}

void AddEditExpenseView::_loadCustomOrders() {
    // With a preset order there is nothing to choose, so no list is fetched.
    if (customOrderId_) return;
    const auto business = expense_ui::business(this);
    // A business without an id or without the custom-orders module makes no request, and the
    // section stays hidden unless the expense itself has an order.
    if (!business || !business->id || !business->hasModule(QStringLiteral("custom_orders"))) return;
    fetchOrders(1, {});
}

void AddEditExpenseView::loadMoreCustomOrders() {
    // Counts on from the last page that was loaded and keeps the search in force, so the new rows
    // continue the list on screen.
    if (ordersMore_) fetchOrders(ordersPage_ + 1, ordersSearch_);
}

void AddEditExpenseView::searchCustomOrders(const QString& search) {
    // ordersSearch_ is held trimmed, so "oak " after "oak" sends nothing; pressing Enter twice
    // does not reload either.
    if (search.trimmed() == ordersSearch_) return;
    fetchOrders(1, search.trimmed());
}

// The one way in for first load, search, Load More and Retry. Rows are replaced or added after a
// good answer, so the old ones stay visible while the request runs.
void AddEditExpenseView::fetchOrders(int page, const QString& search) {
    const auto business = expense_ui::business(this);
    if (!business || !business->id) return;
    // Numbers the requests so that the latest one wins whatever the order of arrival. If Load More
    // was run 4 and a search then starts run 5, the answer to run 4 finds 5 in ordersRun_ and is
    // dropped.
    const int run = ++ordersRun_;
    QPointer<AddEditExpenseView> self(this);
    CustomOrderModel::fetchCustomOrders(this, *business->id, [self, run, page, search](const ApiResponse& r) {
        if (!self || run != self->ordersRun_) return;  // a later page or search replaced this one
        const Json* list = r.succeeded() && r.hasData() ? expenses::answerList(r.data()) : nullptr;
        if (!list) {
            // A failure is said with Retry, never as no orders; the orders on screen stay.
            self->ordersError_ = r.succeeded() && r.hasData() ? AnswerReader::unreadableText()
                                                               : r.messageToShow(translation().errorLoadingData());
            // A later page that failed is fetched again with Retry, so Load More is taken away and
            // there is one button for the same page.
            if (page > 1) self->ordersMore_ = false;
            // Remembered together with the page because Retry reads both. If the search "oak"
            // fails on page 1, Retry asks for "oak", page 1, and not for the search before it.
            self->ordersSearch_ = search;
            self->ordersFailedPage_ = page;
            self->refreshOrderSection();
            if (self->sheetRefresh_) self->sheetRefresh_();
            Q_EMIT self->customOrdersLoaded();
            return;
        }
        // A good answer removes the message and, with it, the Retry button from the chooser.
        self->ordersError_.clear();
        const auto loaded = readRows<CustomOrderModel>(*list);
        // The end of the orders: the last page, a short page, more pages
        // than the total allows, or a page that repeats the one before. An
        // unreadable row counts: it is a row of the page.
        QByteArray key;
        // Builds a fingerprint of the page to compare with the page before. Orders 7 and 9
        // followed by an unreadable row give "7,9," and then that row's text and a comma; an order
        // without an id counts as -1.
        for (const auto& o : loaded)
            key += (o.record ? QByteArray::number(qlonglong(o.record->id.value_or(-1))) : o.unreadable.toUtf8()) + ',';
        const Json& body = r.data();
        // The paging numbers may sit in a "meta" object or beside the list at the top. When the
        // body is itself a list there are none, and the end must be told from the page size and
        // the fingerprint.
        const Json& meta = body.is_object() && lenient::at(body, "meta").is_object() ? lenient::at(body, "meta") : body;
        const auto lastPage = meta.is_object() ? lenient::optIntAt(meta, "last_page") : std::nullopt;
        const auto total = meta.is_object() ? lenient::optIntAt(meta, "total") : std::nullopt;
        const auto served = meta.is_object() ? lenient::optIntAt(meta, "per_page") : std::nullopt;
        // Page 1 starts a new list, so rows and the end detector are reset together; a detector
        // that still remembered the previous list would judge the new one wrongly. This waits for
        // a good answer, which leaves the old rows in place after a failure.
        if (page == 1) {
            self->ordersEnd_ = PageLoopEnd(CustomOrderModel::kPageSize);
            self->orders_.clear();
            self->orderRows_.clear();
        }
        const auto verdict = self->ordersEnd_.afterPage(page, loaded.size(), lastPage, total, key, served);
        // A repeated page is not added, since its orders would then stand twice in the chooser.
        if (verdict != PageLoopEnd::Verdict::Repeat) {
            self->orderRows_.append(loaded);
            for (const auto& row : loaded)
                if (row.record) self->orders_.append(*row.record);
        }
        // Other verdicts than More end the list and remove the Load More button.
        const bool more = verdict == PageLoopEnd::Verdict::More;
        // Page and search are recorded once the rows are in, so the next Load More asks for the
        // page after this one.
        self->ordersPage_ = page;
        self->ordersSearch_ = search;
        self->ordersMore_ = more;
        self->refreshOrderSection();
        if (self->sheetRefresh_) self->sheetRefresh_();
        Q_EMIT self->customOrdersLoaded();
    }, page, search);
}

// Redraws the box from scratch and shows one of four states, tested in this order: loading, failed
// with nothing to show, nothing chosen, and the chosen chips.
void AddEditExpenseView::refreshCategoryBox() {
    // The layout is missing when the form itself was not shown.
    if (!chipsLayout_) return;
    const auto& t = translation();
    widgets::clearLayout(chipsLayout_);
    if (categoriesLoading_) {
        auto l = new QLabel(t.loadingCategories(), categoryChips_);
        l->setObjectName(QStringLiteral("categoryHint"));
        l->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        chipsLayout_->addWidget(l);
        return;
    }
    // If a reload fails but earlier categories are still there, the error is passed over and the
    // chips stay usable.
    if (categoriesError_ && categories_.isEmpty()) {
        auto l = new QLabel(*categoriesError_, categoryChips_);
        l->setObjectName(QStringLiteral("categoryError"));
        l->setStyleSheet(QStringLiteral("color: #F44336;"));
        l->setWordWrap(true);
        chipsLayout_->addWidget(l);
        auto retry = new QPushButton(t.retry(), categoryChips_);
        retry->setObjectName(QStringLiteral("retryCategories"));
        connect(retry, &QPushButton::clicked, this, [this] {
            // Set before the redraw, so the error and its Retry button give way to the loading
            // hint and the chooser cannot be opened meanwhile.
            categoriesLoading_ = true;
            refreshCategoryBox();
            _loadCategories();
        });
        chipsLayout_->addWidget(retry);
        return;
    }
    if (chosenIds_.isEmpty()) {
        auto l = new QLabel(t.tapToSelectCategories(), categoryChips_);
        l->setObjectName(QStringLiteral("categoryHint"));
        l->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        chipsLayout_->addWidget(l);
        return;
    }
    for (int64_t id : chosenIds_) {
        // The dots remain when the chosen id is not among the loaded categories, for example after
        // a stored category was removed. The id is still kept and sent. A category that is found
        // but has no name gives an empty chip text.
        QString name = QStringLiteral("...");
        for (const ExpenseCategory& c : categories_)
            if (c.id == id) name = c.name.value_or(QString());
        auto chip = new QPushButton(expense_ui::iconPixmap(QStringLiteral("close"), expense_ui::kGreen, 12), name, categoryChips_);
        chip->setObjectName(QStringLiteral("categoryChip"));
        chip->setProperty("categoryId", qlonglong(id));
        // The reversed direction puts the closing cross after the name instead of before it.
        chip->setLayoutDirection(Qt::RightToLeft);
        chip->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0,173,48,26); color: #00802A; border-radius: 12px; "
                                           "padding: 4px 10px; }"));
        // The whole chip is the remove button, not just its cross.
        connect(chip, &QPushButton::clicked, this, [this, id] { toggleCategory(id, false); });
        chipsLayout_->addWidget(chip);
    }
}

void AddEditExpenseView::refreshOrderSection() {
    if (!orderSection_) return;
    // Shown without a preset order when there are rows, when the expense has an order, or when
    // loading failed. The last case matters because Retry is inside the chooser, which is opened
    // from this section.
    const bool show = !customOrderId_ && (!orderRows_.isEmpty() || linkedOrder_ || !ordersError_.isEmpty());
    orderSection_->setVisible(show);
    if (!chosenOrderId_) {
        orderText_->setText(translation().selectCustomOrder());
        orderText_->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        orderClear_->hide();
        return;
    }
    QString name = QStringLiteral("...");
    bool found = false;
    // A loaded order is looked for first, so its current name is preferred to the copy that came
    // with the expense.
    for (const CustomOrderModel& o : orders_)
        if (o.id == chosenOrderId_) {
            name = o.name && !o.name->isEmpty() ? *o.name : QStringLiteral("...");
            found = true;
        }
    // The copy steps in when the chosen order is not loaded, for instance because a search has
    // replaced the list. With no usable name in either place the dots remain.
    if (!found && linkedOrder_ && linkedOrder_->id == chosenOrderId_ && linkedOrder_->name && !linkedOrder_->name->isEmpty())
        name = *linkedOrder_->name;
    orderText_->setText(name);
    orderText_->setStyleSheet(QString());
    orderClear_->show();
}

void AddEditExpenseView::toggleCategory(int64_t id, bool chosen) {
    // Adding checks for the id first, so a repeated tick makes no second chip. Chips keep the
    // order in which categories were chosen, and removing an id that is absent changes nothing.
    if (chosen && !chosenIds_.contains(id)) chosenIds_.append(id);
    if (!chosen) chosenIds_.removeAll(id);
    refreshCategoryBox();
    // Keeps the ticks in an open chooser in step with the chips on the form.
    if (sheetRefresh_) sheetRefresh_();
}

void AddEditExpenseView::chooseCustomOrder(const CustomOrderModel& order) {
    // Choosing the chosen order again clears the choice.
    chosenOrderId_ = chosenOrderId_ == order.id ? std::nullopt : order.id;
    refreshOrderSection();
    // Closes the chooser after one choice, unlike the category chooser, where several can be
    // ticked. The callback given when the sheet was shown then clears sheet_.
    if (sheet_) NavigationService::pop(sheet_);
}

// Drops the choice on the form alone; for an expense stored with an order, the removal reaches the
// back end with the next save.
void AddEditExpenseView::clearCustomOrder() {
    chosenOrderId_.reset();
    refreshOrderSection();
}

// Builds the chooser and installs sheetRefresh_, which redraws its rows from categoryRows_ and
// chosenIds_. The sheet has no parent yet; _showCategorySelector hands it on for display.
QWidget* AddEditExpenseView::categorySheet() {
    const auto& t = translation();
    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("categoryChooser"));
    sheet->setAutoFillBackground(true);
    auto col = new QVBoxLayout(sheet);
    col->setContentsMargins(0, 0, 0, 0);
    auto add = new QPushButton(expense_ui::iconPixmap(QStringLiteral("add"), expense_ui::kGreen, 16), t.addCategory(), sheet);
    add->setObjectName(QStringLiteral("chooserAddCategory"));
    add->setFlat(true);
    auto done = new QPushButton(t.done(), sheet);
    done->setObjectName(QStringLiteral("chooserDone"));
    done->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border-radius: 8px; padding: 6px 14px; }"));
    col->addWidget(expenseSheetHeader(t.selectCategories(), sheet, {add, done}));
    col->addWidget(expenseSheetDivider(sheet));
    auto scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    col->addWidget(scroll, 1);
    // The view may still hold sheetRefresh_ when the sheet is already destroyed, so the scroll
    // area is held by a guarded pointer that the refresh tests first.
    QPointer<QScrollArea> area(scroll);
    sheetRefresh_ = [this, area] {
        if (!area) return;
        auto rows = new QWidget;
        auto rl = new QVBoxLayout(rows);
        rl->setContentsMargins(16, 8, 16, 8);
        // Tests the rows including unreadable ones, so an answer that has nothing but unreadable
        // rows shows those rows instead of claiming there are no categories.
        if (categoryRows_.isEmpty()) {
            rl->addStretch(1);
            auto icon = new QLabel(rows);
            icon->setAlignment(Qt::AlignCenter);
            icon->setPixmap(expense_ui::iconPixmap(QStringLiteral("category"), QColor(0xBDBDBD), 64));
            rl->addWidget(icon);
            auto l = expense_ui::label(translation().noCategoriesFound(), rows, true, 2);
            l->setAlignment(Qt::AlignCenter);
            rl->addWidget(l);
        }
        for (const auto& read : categoryRows_) {
            if (!read.record) {
                rl->addWidget(unreadableRow(QStringLiteral("This category could not be read"), read.unreadable, rows));
                continue;
            }
            const ExpenseCategory& c = *read.record;
            auto row = new QWidget(rows);
            row->setObjectName(QStringLiteral("chooserRow"));
            auto h = new QHBoxLayout(row);
            h->setContentsMargins(0, 4, 0, 4);
            h->addWidget(expense_ui::iconSquare(QStringLiteral("category"), expense_ui::kGreen, 36, 20, row));
            h->addWidget(expense_ui::label(c.name.value_or(QString()), row), 1);
            auto tick = new QCheckBox(row);
            tick->setObjectName(QStringLiteral("chooserTick"));
            // Set before the signal is connected, so drawing a ticked row does not count as a tap.
            // A category without an id is drawn unticked.
            tick->setChecked(c.id && chosenIds_.contains(*c.id));
            const auto id = c.id;
            connect(tick, &QCheckBox::toggled, this, [this, id](bool on) {
                // Queued on purpose: toggleCategory redraws the chooser, which replaces the rows
                // along with the very checkbox that is still sending its signal. Waiting for the
                // event loop lets that signal finish first. A category without an id cannot be
                // chosen, so nothing is sent on for it.
                if (id) QMetaObject::invokeMethod(this, [this, id = *id, on] { toggleCategory(id, on); }, Qt::QueuedConnection);
            });
            h->addWidget(tick);
            rl->addWidget(row);
        }
        rl->addStretch(1);
        // The scroll area deletes its previous content when it gets a new widget, so old rows do
        // not pile up.
        area->setWidget(rows);
    };
    // The first fill; later calls come from answers and from toggleCategory.
    sheetRefresh_();
    connect(done, &QPushButton::clicked, sheet, [sheet] { NavigationService::pop(sheet); });
    connect(add, &QPushButton::clicked, this, [this, sheet] {
        // The chooser is closed before the category form opens, so the new form does not lie
        // beneath or beside it.
        NavigationService::pop(sheet);
        NavigationService::push(this, new AddEditCategoryView(), [this](const QVariant& result) {
            // The list is fetched again after a real save and not after a form that was closed
            // unchanged. The new category appears in the list but is not chosen for the person.
            if (result.isValid() && result.toBool()) _loadCategories();
        });
    });
    return sheet;
}

void AddEditExpenseView::_showCategorySelector() {
    // Both choosers share sheet_ and sheetRefresh_, so a second one must not open while the first
    // is up; it would take over the refresh of the other.
    if (sheet_) return;
    auto sheet = categorySheet();
    sheet_ = sheet;
    // The sheet takes 60 percent of the window's height, so 1000 pixels give 600; 800 is assumed
    // when there is no window.
    const int area = window() ? window()->height() : 800;
    UIServices::showDatSheet(sheet, true, this, int(area * 0.6), [this](const QVariant&) {
        // Both are cleared on closing: answers that come later then have no chooser to redraw, and
        // the next tap can open a new one.
        sheetRefresh_ = {};
        sheet_ = nullptr;
    });
}

// Works like the category sheet, with a search field, Retry and Load More added. Its refresh reads
// ordersError_, orderRows_, ordersMore_ and chosenOrderId_, so those are set before it is called.
QWidget* AddEditExpenseView::orderSheet() {
    const auto& t = translation();
    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("customOrderChooser"));
    sheet->setAutoFillBackground(true);
    auto col = new QVBoxLayout(sheet);
    col->setContentsMargins(0, 0, 0, 0);
    auto done = new QPushButton(t.done(), sheet);
    done->setObjectName(QStringLiteral("chooserDone"));
    done->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border-radius: 8px; padding: 6px 14px; }"));
    col->addWidget(expenseSheetHeader(t.selectCustomOrder(), sheet, {done}));
    // The field stands outside the scrolled part, so its text and cursor survive when the rows are
    // redrawn.
    auto search = new QLineEdit(sheet);
    search->setObjectName(QStringLiteral("customOrderSearch"));
    search->setPlaceholderText(QStringLiteral("Search custom orders"));
    // A chooser opened again shows the search that the kept rows belong to.
    search->setText(ordersSearch_);
    search->setStyleSheet(expense_ui::fieldStyle());
    auto sw = new QWidget(sheet);
    auto swl = new QHBoxLayout(sw);
    swl->setContentsMargins(16, 0, 16, 8);
    swl->addWidget(search);
    col->addWidget(sw);
    // Searches on Enter, so typing does not send a request per letter.
    connect(search, &QLineEdit::returnPressed, this, [this, search] { searchCustomOrders(search->text()); });
    col->addWidget(expenseSheetDivider(sheet));
    auto scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    col->addWidget(scroll, 1);
    QPointer<QScrollArea> area(scroll);
    sheetRefresh_ = [this, area] {
        if (!area) return;
        auto rows = new QWidget;
        auto rl = new QVBoxLayout(rows);
        rl->setContentsMargins(16, 8, 16, 8);
        // The error stands above the rows that are still there. While it shows, the "no results"
        // text is left out, because a failed request says nothing about whether orders exist.
        if (!ordersError_.isEmpty()) {
            auto error = expense_ui::label(ordersError_, rows, false, 1, QStringLiteral("color: #F44336;"));
            error->setObjectName(QStringLiteral("customOrdersError"));
            error->setWordWrap(true);
            rl->addWidget(error);
            auto retry = new QPushButton(translation().retry(), rows);
            retry->setObjectName(QStringLiteral("retryCustomOrders"));
            connect(retry, &QPushButton::clicked, this, [this, retry] {
                // Stops a second tap while the request runs; the redraw after the answer brings a
                // fresh button if one is still needed.
                retry->setEnabled(false);
                fetchOrders(ordersFailedPage_, ordersSearch_);
            });
            rl->addWidget(retry, 0, Qt::AlignCenter);
        } else if (orderRows_.isEmpty()) {
            auto l = expense_ui::label(translation().noResultsFound(), rows, false, 1, QStringLiteral("color: #757575;"));
            l->setAlignment(Qt::AlignCenter);
            rl->addWidget(l);
        }
        for (const auto& read : orderRows_) {
            if (!read.record) {
                rl->addWidget(unreadableRow(QStringLiteral("This custom order could not be read"), read.unreadable, rows));
                continue;
            }
            const CustomOrderModel& o = *read.record;
            auto row = new expense_ui::TapCard(QStringLiteral("customOrderRow"), rows);
            row->setProperty("orderId", qlonglong(o.id.value_or(-1)));
            auto h = new QHBoxLayout(row);
            h->setContentsMargins(10, 6, 10, 6);
            h->addWidget(expense_ui::iconSquare(QStringLiteral("folder"), orderStatusColour(o.status), 36, 20, row));
            auto texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(expense_ui::label(o.name.value_or(QString()), row, true));
            texts->addWidget(expense_ui::label(o.getStatusLabel(), row, false, -1, QStringLiteral("color: #9E9E9E;")));
            h->addLayout(texts, 1);
            // The id is tested first because two empty optionals compare equal: with no order
            // chosen, an order without an id would otherwise carry the tick.
            if (o.id && o.id == chosenOrderId_) {
                auto tick = new QLabel(row);
                tick->setObjectName(QStringLiteral("chosenMark"));
                tick->setPixmap(expense_ui::iconPixmap(QStringLiteral("check"), expense_ui::kGreen, 20));
                h->addWidget(tick);
            }
            // The order is captured as a copy, since orderRows_ can be cleared by an answer while
            // the row is still on screen.
            connect(row, &expense_ui::TapCard::tapped, this, [this, o] { chooseCustomOrder(o); });
            rl->addWidget(row);
        }
        if (ordersMore_) {
            auto more = new QPushButton(QStringLiteral("Load More"), rows);
            more->setObjectName(QStringLiteral("customOrdersLoadMore"));
            connect(more, &QPushButton::clicked, this, [this, more] {
                // Disabled until the answer redraws the list, so one tap asks for one page.
                more->setEnabled(false);
                loadMoreCustomOrders();
            });
            rl->addWidget(more, 0, Qt::AlignCenter);
        }
        // The stretch at the end keeps a few rows together at the top instead of spreading them
        // over the height.
        rl->addStretch(1);
        area->setWidget(rows);
    };
    sheetRefresh_();
    connect(done, &QPushButton::clicked, sheet, [sheet] { NavigationService::pop(sheet); });
    return sheet;
}

void AddEditExpenseView::_showCustomOrderSelector() {
    // The same guard as for the category chooser, as sheet_ stands for whichever of the two is
    // open.
    if (sheet_) return;
    auto sheet = orderSheet();
    sheet_ = sheet;
    const int area = window() ? window()->height() : 800;
    UIServices::showDatSheet(sheet, true, this, int(area * 0.5), [this](const QVariant&) {
        sheetRefresh_ = {};
        sheet_ = nullptr;
    });
}

void AddEditExpenseView::setSaving(bool saving) {
    // The flag stops repeated saves by Enter, and the call below gives the button the matching
    // look and, when done, the label for adding or updating.
    saving_ = saving;
    const auto& t = translation();
    expense_ui::showSaving(save_, saveSpinner_, saving, isEditing() ? t.updateExpense() : t.addExpense());
}

void AddEditExpenseView::_saveExpense() {
    // save_ is null when the form was not built, and then the fields used below do not exist
    // either.
    if (saving_ || !save_) return;
    const auto nameProblem = expenses::checkExpenseName(name_->text());
    // The field judges its own text and returns a sentence, empty when the amount is acceptable.
    const QString amountSentence = amount_->problem();
    const auto amountProblem = amountSentence.isEmpty() ? std::nullopt : std::optional<QString>(amountSentence);
    // Both messages are set or cleared before the method gives up, so a bad name and a bad amount
    // are reported together and a corrected field loses its old message.
    showFieldSentence(name_, nameError_, nameProblem.value_or(QString()));
    amountError_->setText(amountProblem.value_or(QString()));
    amountError_->setVisible(amountProblem.has_value());
    if (nameProblem || amountProblem) return;
    // Checked after the typed fields and told by a toast, since the category box has no error line
    // of its own.
    if (chosenIds_.isEmpty()) {
        CommunicationServices::showErrorToast(translation().pleaseSelectCategory());
        return;
    }
    expenses::ExpenseFormInput in{name_->text(), amount_->text(), chosenIds_, chosenOrderId_};
    if (isEditing()) {
        // Rebuilt from the stored expense for each save, so the comparison is with what was opened
        // and not with an earlier attempt.
        const expenses::ExpenseFormInput before = storedInput(*expense_, customOrderId_);
        // Categories are compared as sets: choosing 5 and then 3 where 3 and 5 were stored is no
        // change.
        const auto asSet = [](const QList<int64_t>& ids) { return QSet<int64_t>(ids.begin(), ids.end()); };
        // An edit that changes nothing sends nothing.
        if (in.name.trimmed() == before.name.trimmed() && in.amount.trimmed() == before.amount &&
            asSet(in.categoryIds) == asSet(before.categoryIds) && in.customOrderId == before.customOrderId) {
            CommunicationServices::showInfoToast(QStringLiteral("Nothing to update"));
            // Closed without a result, which tells the opener that nothing was saved.
            NavigationService::pop(this);
            return;
        }
    }
    // An untouched amount goes back as stored, decimals and all.
    const bool amountUntouched = isEditing() && expense_->amount && in.amount.trimmed() == storedInput(*expense_, customOrderId_).amount;
    // From here on a second save is turned away until the answer arrives.
    setSaving(true);
    const auto business = expense_ui::business(this);
    // Missing business, currency or expense ids are passed as none. The currency is the business's
    // present one, not the one stored with the expense.
    Json body = expenses::expenseBody(
        in, business ? business->id : std::nullopt,
        business && business->currency ? business->currency->id : std::nullopt,
        expense_ui::attribution(this).toApiParams(), isEditing() ? expense_->id : std::nullopt);
    // The field holds a whole number, so a stored 1234.56 stands there as 1235. Renaming such an
    // expense would round its amount; writing the stored value over the key prevents that.
    // Assigning to an existing key keeps its place in the body.
    if (amountUntouched) body["amount"] = *expense_->amount;
    // A link the person took away is sent as null, so it is really undone.
    if (isEditing() && !in.customOrderId && storedInput(*expense_, customOrderId_).customOrderId) body["custom_order_id"] = nullptr;
    const bool editing = isEditing();
    // Guards against the form being closed before the answer comes.
    QPointer<AddEditExpenseView> self(this);
    // An edit under the form's key: the same change sent again is harmless.
    ActionKey::post(this, editing ? QStringLiteral("expenses/update") : QStringLiteral("expenses/create"), body,
                          editing ? updateKey_ : createKey_, [self, editing](const ApiResponse& r) {
                              if (!self) return;
                              // Unlocks in both outcomes, so a failed save can be repeated with
                              // the fields as they were typed.
                              self->setSaving(false);
                              const auto& t = translation();
                              if (r.created()) {
                                  CommunicationServices::showSuccessToast(editing ? t.expenseUpdatedSuccessfully()
                                                                                  : t.expenseCreatedSuccessfully());
                                  // Closing with true marks a real save for the opener, in
                                  // contrast to the unchanged edit above.
                                  NavigationService::pop(self, true);
                                  return;
                              }
                              // The form stays open here, so nothing that was typed or chosen is
                              // lost.
                              CommunicationServices::showErrorToast(r.messageToShow(t.errorSavingExpense()));
                          });
}

}  // namespace app

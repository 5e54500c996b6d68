/*
 * Builds the shared scaffolding of the procurement forms: a standalone page for a failed load, and
 * a stack of loading, failed and form states whose last page a form fills with its fields.
 * addProcurementFormStates() returns raw pointers to objects owned through the Qt parent tree, so
 * they are valid only while the owner lives. addSaveFoot() needs that result, since it appends to
 * the page column made there. Switching between the states is left to the caller.
 */
#include "procurement/widgets/form_states.h"

#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/proceed_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

QWidget* loadFailedPage(QWidget* parent, const QString& title, QLabel** text, std::function<void()> retry) {
    auto page = new QWidget(parent);
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = title;
    column->addWidget(new BackBar(bar, page));
    column->addStretch(1);
    // Starts empty; the caller writes the reason through the label handed back in text.
    auto why = look::text(QString(), 12, 400, look::argb(look::kTextGrey), page);
    why->setObjectName(QStringLiteral("loadError"));
    why->setWordWrap(true);
    why->setAlignment(Qt::AlignCenter);
    column->addWidget(why);
    auto again = look::outlinedButton(QStringLiteral("Retry"), icons::Glyph::Refresh, look::argb(look::kGreen), page);
    again->setObjectName(QStringLiteral("loadRetry"));
    // With page as the context, the connection and its copy of retry go away with the page.
    QObject::connect(again, &QPushButton::clicked, page, [retry = std::move(retry)] {
        if (retry) retry();
    });
    column->addWidget(again, 0, Qt::AlignHCenter);
    column->addStretch(1);
    if (text) *text = why;
    return page;
}

ProcurementFormStates addProcurementFormStates(QWidget* owner, QVBoxLayout* column, std::function<void()> retry) {
    ProcurementFormStates s;
    auto holder = new QWidget(owner);
    // The order of adding fixes the indexes: loading 0, failed 1, page 2. The first widget added
    // becomes current, so a new form opens on loading.
    s.states = new QStackedLayout(holder);
    column->addWidget(holder, 1);

    auto loading = new QWidget(holder);
    auto lv = new QVBoxLayout(loading);
    lv->addStretch(1);
    lv->addWidget(new LoadingWidget(look::argb(look::kGreen), loading), 0, Qt::AlignHCenter);
    lv->addStretch(1);
    s.states->addWidget(loading);

    auto failed = new QWidget(holder);
    auto fv = new QVBoxLayout(failed);
    fv->addStretch(1);
    s.failedText = look::text(QStringLiteral("Could not load the document"), 11, 400, look::argb(look::kTextGrey), failed);
    s.failedText->setObjectName(QStringLiteral("formLoadFailed"));
    s.failedText->setWordWrap(true);
    s.failedText->setAlignment(Qt::AlignCenter);
    fv->addWidget(s.failedText);
    auto again = look::outlinedButton(QStringLiteral("Retry"), icons::Glyph::Refresh, look::argb(look::kGreen), failed);
    again->setObjectName(QStringLiteral("formRetry"));
    QObject::connect(again, &QPushButton::clicked, owner, [retry = std::move(retry)] {
        if (retry) retry();
    });
    fv->addWidget(again, 0, Qt::AlignHCenter);
    fv->addStretch(1);
    s.states->addWidget(failed);

    s.page = new QWidget(holder);
    s.pageColumn = new QVBoxLayout(s.page);
    s.pageColumn->setContentsMargins(0, 0, 0, 0);
    s.pageColumn->setSpacing(0);
    // Only the fields scroll; what is later added to pageColumn stays fixed below them.
    auto scroll = new QScrollArea(s.page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    s.body = new QWidget(scroll);
    s.fields = new QVBoxLayout(s.body);
    s.fields->setContentsMargins(16, 16, 16, 16);
    s.fields->setSpacing(8);
    scroll->setWidget(s.body);
    s.pageColumn->addWidget(scroll, 1);
    s.states->addWidget(s.page);
    return s;
}

// Meant for one call per form, as each call adds another foot. The foot belongs to the page, so it
// is hidden along with it while the loading or failed state is current.
ProceedButton* addSaveFoot(const ProcurementFormStates& s, bool editing, std::function<void()> save) {
    ProceedButton::Options b;
    b.label = editing ? QStringLiteral("Update") : QStringLiteral("Save Draft");
    b.onTap = std::move(save);
    auto button = new ProceedButton(b, s.page);
    button->setObjectName(QStringLiteral("saveProcurementDocument"));
    auto foot = new QWidget(s.page);
    auto fl = new QVBoxLayout(foot);
    fl->setContentsMargins(16, 8, 16, 14);
    fl->addWidget(button);
    s.pageColumn->addWidget(foot);
    return button;
}

}  // namespace app

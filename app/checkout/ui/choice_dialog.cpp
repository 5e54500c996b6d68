/*
 * Shows a question with one button per choice and turns the button pressed into a string. ask()
 * gives DialogService a description, a function that shows the dialog and one that takes the
 * answer; a press reaches the latter through NavigationService::pop.
 */
#include "checkout/ui/choice_dialog.h"

#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

ChoiceDialog::ChoiceDialog(const QString& title, const QString& text, const QList<Choice>& choices, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("choiceDialog"));
    setAutoFillBackground(true);
    setMinimumWidth(380);
    setMaximumWidth(520);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    auto heading = new QLabel(title, this);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: 600;"));
    column->addWidget(heading);
    // A caller with a single sentence passes it twice and gets just the heading.
    if (text != title) {
        auto body = new QLabel(text, this);
        body->setWordWrap(true);
        column->addWidget(body);
    }
    auto row = new QHBoxLayout;
    row->addStretch(1);
    for (const Choice& c : choices) {
        auto b = new QPushButton(c.label, this);
        b->setProperty("primary", c.primary);
        const QString value = c.value;
        // A choice without a value pops an invalid QVariant, which ask() turns into an empty
        // string.
        connect(b, &QPushButton::clicked, this, [this, value] {
            NavigationService::pop(this, value.isEmpty() ? QVariant() : QVariant(value));
        });
        row->addWidget(b);
    }
    column->addLayout(row);
}

void ChoiceDialog::ask(QWidget* context, const QString& title, const QString& text, const QList<Choice>& choices,
                       std::function<void(const QString&)> done) {
    DialogService::ask(
        context, {QStringLiteral("choice"), title, text},
        [context, title, text, choices](DialogService::Completion answer) {
            // When the dialog is not shown no button can answer, so an empty answer is given here.
            if (!DialogService::showDialog(context, new ChoiceDialog(title, text, choices), answer)) answer({});
        },
        [done](const QVariant& answer) { done(answer.toString()); });
}

}  // namespace app

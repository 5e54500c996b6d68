/*
 * Fills a list widget from the built-in countries once, then narrows it by hiding items as the
 * search text changes. Each item shows flag, name and calling code but carries the two-letter code
 * as hidden data. A click or an activation passes that code to choose, which closes the sheet with
 * it as the result.
 */
#include "country_picker.h"

#include "country/list/country_list.h"
#include "services_and_utils/ui/navigation_service.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace app {

CountryPicker::CountryPicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("countryPicker"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    auto search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("countrySearch"));
    search->setPlaceholderText(QStringLiteral("Search"));
    search->setMinimumHeight(40);
    column->addWidget(search);
    // Giving focus to the picker puts the cursor in the search box.
    setFocusProxy(search);
    auto list = new QListWidget(this);
    list->setObjectName(QStringLiteral("countryList"));
    list->setFrameShape(QFrame::NoFrame);
    for (const Country& c : CountryList::all()) {
        auto item = new QListWidgetItem(c.flagEmoji + QStringLiteral("   ") + c.name + QStringLiteral("   +") + c.phoneCode,
                                        list);
        item->setData(Qt::UserRole, c.countryCode);
    }
    column->addWidget(list, 1);
    connect(search, &QLineEdit::textChanged, list, [list](const QString& text) {
        const QString needle = text.trimmed();
        for (int i = 0; i < list->count(); ++i) {
            auto item = list->item(i);
            // The match runs over the whole visible text, so "ugan", "256" and "+256" all find
            // Uganda. Blanks around the input are dropped, and an empty search shows every item
            // again.
            item->setHidden(!needle.isEmpty() && !item->text().contains(needle, Qt::CaseInsensitive));
        }
    });
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
    // Activation covers the keyboard, such as Enter on the current item, which itemClicked does
    // not report.
    connect(list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
}

void CountryPicker::choose(const QString& isoCode) { NavigationService::pop(this, isoCode); }

}  // namespace app

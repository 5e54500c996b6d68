#pragma once
// "Select Dietary Preferences": picks dietary preferences from the back end's list; answers a
// QList<DietaryPreference> after "Done", nothing after the back button.

#include "products/dietary_preference.h"
#include "products/ui/shared/reference_picker_page.h"

#include <QList>
#include <QMetaType>

namespace app {

class SelectDietaryPreferencesView : public ReferencePickerPage {
    Q_OBJECT
public:
    explicit SelectDietaryPreferencesView(const QList<DietaryPreference>& initial, QWidget* parent = nullptr);
    QList<DietaryPreference> chosen() const;

protected:
    void answer() override;
};

}  // namespace app

Q_DECLARE_METATYPE(QList<app::DietaryPreference>)

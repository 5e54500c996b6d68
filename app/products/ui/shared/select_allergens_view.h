#pragma once
// "Select Allergens": picks allergens from the back end's list; answers a
// QList<Allergen> after "Done", nothing after the back button.

#include "products/allergen.h"
#include "products/ui/shared/reference_picker_page.h"

#include <QList>
#include <QMetaType>

namespace app {

class SelectAllergensView : public ReferencePickerPage {
    Q_OBJECT
public:
    explicit SelectAllergensView(const QList<Allergen>& initial, QWidget* parent = nullptr);
    QList<Allergen> chosen() const;

protected:
    void answer() override;
};

}  // namespace app

Q_DECLARE_METATYPE(QList<app::Allergen>)

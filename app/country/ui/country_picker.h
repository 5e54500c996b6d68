#pragma once
// The built-in country list shown in a sheet, with a search box: phone
// inputs pick their calling code here. The chosen country's two-letter code
// is the sheet's result.

#include <QWidget>

namespace app {

class CountryPicker : public QWidget {
    Q_OBJECT
public:
    explicit CountryPicker(QWidget* parent = nullptr);
    void choose(const QString& isoCode);
};

}  // namespace app

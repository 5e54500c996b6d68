#pragma once
// The languages a user can choose on the language page.

#include <QList>
#include <QString>

namespace app {

struct Language {
    int id = 0;
    QString flag;
    QString name;
    QString languageCode;
    QString imageUrl;  // an asset path such as "assets/images/uganda.png"

    // English, Somali, Luganda, Kinyarwanda, Kiswahili, in that order.
    static QList<Language> languageList();
};

}  // namespace app

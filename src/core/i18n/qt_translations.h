#pragma once

#include "core/i18n/language.h"

#include <QString>
#include <QStringList>

// Qt's own texts (the buttons and labels of its file dialogs and message
// boxes, the edit menu of a text field) in the interface language: Qt's
// translation catalog "qtbase_<code>" is installed in the application for
// every language but English, Qt's own. The catalog is looked for in Qt's
// translations folder, then in "translations" beside the program (where a
// Windows delivery keeps it); without one Qt's texts stay English.
class QtTranslations {
public:
    // Installs the catalog of `language` in place of the one before.
    // False when a catalog was wanted and none was found.
    static bool install(const Language &language);

    // Where the catalogs are looked for, in order.
    static QStringList folders();
};

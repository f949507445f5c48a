/*
 * Swaps Qt's own translation catalog when the interface language changes, holding the one it
 * installed in a QPointer that lasts as long as the process.
 */
#include "core/i18n/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTranslator>

Q_DECLARE_LOGGING_CATEGORY(lcLanguage)

namespace {

// Owned by the application, which removes and deletes it on exit.
QPointer<QTranslator> &installedTranslator() {
    // Empties itself when the application deletes the translator, so no later call touches a dead
    // object.
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

QStringList QtTranslations::folders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
}

bool QtTranslations::install(const Language &language) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The old catalog goes first, so English and a failed search both end with none installed from
    // here.
    if (QTranslator *old = installedTranslator()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const QString code = language.code();
    if (code == QLatin1String("en"))
        return true;
    auto *translator = new QTranslator(app);
    for (const QString &folder : folders()) {
        // For Russian the name is qtbase_ru; the first folder with a loadable catalog wins.
        if (translator->load(QStringLiteral("qtbase_") + code, folder)) {
            QCoreApplication::installTranslator(translator);
            installedTranslator() = translator;
            return true;
        }
    }
    delete translator;
    qCWarning(lcLanguage).noquote() << "Qt's own texts stay English: no qtbase_" + code + " catalog in"
                                    << folders().join(QStringLiteral(", "));
    return false;
}

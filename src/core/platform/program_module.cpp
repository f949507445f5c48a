/*
 * Loads one library when an entry of it is first asked for and answers with the entry's address,
 * or null after logging why. Each call of entry() asks path() afresh, so setPath decides where the
 * next call looks.
 */
#include "core/platform/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProgramModule, "morlan.module")

ProgramModule::ProgramModule(QString baseName) : _baseName(std::move(baseName)) {}

QString ProgramModule::path() const
{
    // An empty path means the program's folder, so setPath with an empty text goes back to it.
    if (!_path.isEmpty())
        return _path;
    return QDir(QCoreApplication::applicationDirPath()).filePath(_baseName);
}

void ProgramModule::setPath(const QString &path)
{
    _path = path;
}

void *ProgramModule::entry(const char *name)
{
    // A new QLibrary for each call is enough, since its destructor does not unload, and a load
    // that failed is tried again by the next call.
    QLibrary library(path());
    // What these libraries start (WebEngine among them) cannot be unloaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        qCWarning(lcProgramModule).noquote() << _baseName << "is not available:" << library.errorString();
        return nullptr;
    }
    // Set before the lookup: isLoaded tells of the library, even when the entry is missing.
    _loaded = true;
    void *function = reinterpret_cast<void *>(library.resolve(name));
    if (!function)
        qCWarning(lcProgramModule).noquote() << _baseName << "has no entry" << name << ":" << library.errorString();
    return function;
}

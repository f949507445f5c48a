#pragma once

#include <QString>

// A library of the program's own, shipped beside it and loaded the first
// time one of its features is used, so what it links (WebEngine, Qt Pdf)
// costs nothing at start-up. It is looked for at its one path (the
// program's folder unless set), never along a search path, and stays
// loaded once loaded. Used from the UI thread.
class ProgramModule {
public:
    // `baseName`: the library's file name without prefix or suffix.
    explicit ProgramModule(QString baseName);
    ProgramModule(const ProgramModule &) = delete;
    ProgramModule &operator=(const ProgramModule &) = delete;

    // The library's path without prefix or suffix.
    QString path() const;
    void setPath(const QString &path);

    // The named entry of the library, loading it first; none when the
    // library or the entry cannot be found (the reason is logged). A
    // library that failed to load is tried again next time (it may have
    // been put in place since).
    void *entry(const char *name);
    bool isLoaded() const { return _loaded; }

private:
    const QString _baseName;
    QString _path;
    bool _loaded = false;
};

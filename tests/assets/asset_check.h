#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What the key check reads: the keys marked in the sources and the texts of
// the asset files. Every function reports problems as readable lines
// ("file:line: ...") rather than stopping at the first.
namespace assetcheck {

enum class KeyKind { translation, error, event };

struct KeyUse {
    KeyKind kind;
    QString key;
    QString where; // "src/ui/frame/left_bar.cpp:115"
};

// A string literal outside a marker that is shaped like a key (lower-case
// words joined by "_" or "."): where a key is kept as a constant or in a
// table without its marker, the test finds it among the asset files' keys.
struct Literal {
    QString text;
    QString where;
};

struct Scan {
    QList<KeyUse> keys;
    QStringList problems; // markers without a literal, lookups without a marker
    QList<Literal> unmarked;
};

// Every TR_KEY, ERR_KEY and EVENT_KEY under `srcDir` (*.h, *.cpp), with the
// places where a key is looked up directly from a literal without a marker,
// and the key-shaped literals outside markers (comments, includes and lines
// ending in "// not a key" left out).
Scan scanSources(const QString &srcDir);
// The same over one file's text (exposed for the test of the scanner).
void scanText(const QString &text, const QString &fileName, Scan &scan);

// The texts of one language kind: key -> {"en": text, "ru": text}.
using Texts = QHash<QString, QHash<QString, QString>>;

// Reads one JSON file; a problem when it cannot be read or is no JSON object.
bool readObject(const QString &path, QJsonObject &object, QStringList &problems);

// The entries of a translation file: a JSON object with non-empty "en" and
// "ru" texts, or a list whose first two elements are those texts.
void checkTranslationFile(const QString &name, const QJsonObject &object, Texts &texts, QStringList &problems);
// The entries of an error or event catalog: objects with non-empty "en" and
// "ru"; in an event catalog "view" is true or false and "stat" a status.
void checkCatalogFile(const QString &name, const QJsonObject &object, bool events, Texts &texts,
                      QStringList &problems);
// A permission caption file, checked strictly: numeric bit keys 0..63, each an
// object with "en" and "ru" objects holding non-empty "name" and
// "description". The first fault, in the words the program reports it, or
// an empty text.
QString permissionFault(const QString &fileName, const QJsonObject &object);

} // namespace assetcheck

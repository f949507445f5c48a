#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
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

// One top-level entry of an asset file as it is written. A JSON reader
// keeps one of two entries with the same key and drops the other unseen;
// this list keeps both.
struct WrittenEntry {
    QString key;
    QJsonValue value;
    int line = 0;
};
// The top-level entries of a JSON object in the order written; false when
// the text is no JSON object.
bool writtenEntries(const QByteArray &json, QList<WrittenEntry> &entries);

// Where each key of one kind of asset got its text: key -> (value, "file:line").
using Definitions = QHash<QString, std::pair<QJsonValue, QString>>;
// A problem for every key of the file that is given a text other than the
// one it had in the same file or an earlier file of its kind (`seen`).
void checkOneTextPerKey(const QString &name, const QByteArray &json, Definitions &seen, QStringList &problems);

// The stems of the keys of one kind: each key without its last word
// ("ws_document_preview_archive_" of "ws_document_preview_archive_failed",
// "issues." of "issues.created"); keys of fewer than three words give none.
QSet<QString> keyStems(const QStringList &keys);
// True when a key-shaped literal reads as another key of a family that has
// texts: it shares the stem of one of them.
bool looksLikeKeyOf(const QString &literal, const QSet<QString> &stems);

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

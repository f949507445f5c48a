/*
 * Independent helpers for archive names: one cleans an entry's path, one decodes its raw bytes,
 * and one names the content of a compressed single file.
 */
#include "core/archive/archive_entry_path.h"

#include "core/text/code_pages.h"

#include <QStringList>

std::optional<QString> sanitizeArchiveEntryPath(const QString &path) {
    QString text = path;
    text.replace(u'\\', u'/');
    text = text.trimmed();
    while (text.startsWith(u"./"))
        text.remove(0, 2);
    QStringList segments;
    for (const QString &segment : text.split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        // A ".." is refused, not resolved: "a/../b" gives none, while "/a//./b" gives "a/b".
        if (segment == u"..")
            return std::nullopt;
        segments.append(segment);
    }
    if (segments.isEmpty())
        return std::nullopt;
    return segments.join(u'/');
}

QString decodeArchiveEntryName(const QByteArray &raw) {
    // UTF-8 is tested first because CP866 has a character for every byte and could not rule itself
    // out.
    if (CodePages::isValidUtf8(raw))
        return QString::fromUtf8(raw);
    return CodePages::decodeCp866(raw);
}

QString strippedArchiveName(const QString &fileName) {
    const QString trimmed = fileName.trimmed();
    const qsizetype cut = qMax(trimmed.lastIndexOf(u'/'), trimmed.lastIndexOf(u'\\'));
    const QString base = trimmed.mid(cut + 1);
    const QString lower = base.toLower();
    // Longer endings come before their tails; with ".gz" first, "a.tar.gz" would become "a.tar".
    for (const auto ending : {u".tar.gz", u".tar.bz2", u".tar.xz", u".tgz", u".tbz2", u".tbz", u".txz", u".gz",
                              u".bz2", u".xz"}) {
        const QString e = QString::fromUtf16(ending);
        if (lower.endsWith(e)) {
            const QString stripped = base.left(base.size() - e.size()).trimmed();
            return stripped.isEmpty() ? QStringLiteral("file") : stripped;
        }
    }
    return base.isEmpty() ? QStringLiteral("file") : base;
}

/*
 * Registers the icon font and Inter with Qt's font database and hands out QFont objects for them.
 * The icon family name is read from the loaded font and kept in a static, while Inter's presence
 * is asked of the database each time. load() has to run before icons() is useful; until then
 * icons() returns a font without the icon family.
 */
#include "ui/theme/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QResource>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcFonts, "morlan.fonts")

namespace {

QString& iconFamilyName()
{
    static QString name;
    return name;
}

// A resource's bytes: in place when stored uncompressed, so only the
// pages the font engine reads are touched; else unpacked.
QByteArray resourceBytes(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    // fromRawData does not copy: the array points at the resource's own memory, which must stay
    // registered while the array is in use.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    return resource.uncompressedData();
}

bool interKnown()
{
    return QFontDatabase::families().contains(AppFonts::interFamily());
}

void tryLoadInterFiles()
{
    const QStringList dirs = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"),
        QStringLiteral("/usr/share/fonts/opentype/inter"),
        QStringLiteral("/usr/share/fonts/truetype/inter"),
    };
    for (const QString& dir : dirs) {
        // Every matching file in a folder is added before the check, so all its weights are
        // available. The search ends at the first folder that makes Inter known; a missing folder
        // just lists no files.
        const QStringList files = QDir(dir).entryList({QStringLiteral("Inter-*.otf"), QStringLiteral("Inter-*.ttf")}, QDir::Files);
        for (const QString& f : files) {
            QFontDatabase::addApplicationFont(dir + QLatin1Char('/') + f);
        }
        if (interKnown()) {
            return;
        }
    }
}

} // namespace

void AppFonts::preload()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The font database is shared and locked by Qt; reading the system's
    // list is its slow part.
    (void)QtConcurrent::run([] { (void)QFontDatabase::families(); });
}

bool AppFonts::load()
{
    // An empty name means not loaded yet, so a repeated call skips a loaded font but tries a
    // failed one again.
    if (iconFamilyName().isEmpty()) {
        const int id = QFontDatabase::addApplicationFontFromData(resourceBytes(QStringLiteral(":/fonts/lucide.ttf")));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            qCWarning(lcFonts) << "the icon font could not be loaded";
        } else {
            iconFamilyName() = families.first();
        }
    }
    // An installed Inter takes precedence; font files are searched only without it.
    if (!interKnown()) {
        tryLoadInterFiles();
        if (!interKnown()) {
            qCWarning(lcFonts) << "Inter is not installed; using the default font";
        }
    }
    return hasInter() && hasIcons();
}

bool AppFonts::hasInter()
{
    return interKnown();
}

bool AppFonts::hasIcons()
{
    return !iconFamilyName().isEmpty();
}

QString AppFonts::iconFamily()
{
    return iconFamilyName();
}

QFont AppFonts::text(double pointSize, QFont::Weight weight)
{
    QFont f;
    if (hasInter()) {
        f.setFamilies({interFamily()});
    }
    // The default of -1 keeps the default font's size.
    if (pointSize > 0) {
        f.setPointSizeF(pointSize);
    }
    f.setWeight(weight);
    return f;
}

QFont AppFonts::icons(int pixelSize)
{
    QFont f;
    if (hasIcons()) {
        f.setFamilies({iconFamily()});
    }
    // Qt needs a positive pixel size, so 0 or less becomes 16.
    f.setPixelSize(pixelSize > 0 ? pixelSize : 16);
    // Without merging, a glyph missing from the icon font is not borrowed from another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString AppFonts::icon(char32_t codePoint)
{
    // U+E178 gives one UTF-16 unit; a code point above U+FFFF gives a surrogate pair.
    return QString::fromUcs4(&codePoint, 1);
}

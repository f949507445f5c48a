// The key check. Every translation key (TR_KEY), error key (ERR_KEY) and
// event key (EVENT_KEY) marked in src/ must have its English and Russian
// text in the files under assets/, and every file there must be valid for
// the program that reads it. A failure lists every problem with its file
// and line, so a new screen's missing texts show up at once.

#include "asset_check.h"

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"

#include "support/coro.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace assetcheck;
using morlan::test::runSync;

namespace {

const QString kRoot = QStringLiteral(MORLAN_SOURCE_ROOT);

QString assetPath(const QString &relative) {
    return kRoot + QLatin1Char('/') + relative;
}

QString report(const QStringList &problems) {
    return QLatin1Char('\n') + problems.join(QLatin1Char('\n'));
}

// The asset files of one folder with one ending, as paths from the root.
QStringList assetFiles(const QString &dir, const QString &ending) {
    QStringList out;
    QDirIterator it(assetPath(dir), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(ending))
            out << QDir(kRoot).relativeFilePath(path);
    }
    out.sort();
    return out;
}

struct Catalogs {
    Texts translations, errors, events;
    QStringList problems;
};

Catalogs readCatalogs() {
    Catalogs c;
    const QStringList translationFiles = Translator::files();
    for (const QString &file : translationFiles) {
        QJsonObject object;
        if (readObject(assetPath(file), object, c.problems))
            checkTranslationFile(file, object, c.translations, c.problems);
    }
    // A translation file outside the fixed list is never read.
    for (const QString &file : assetFiles(QStringLiteral("assets/lang"), QStringLiteral("_tr.json"))) {
        if (!translationFiles.contains(file))
            c.problems << file + QStringLiteral(": not one of the translation files the program reads");
    }
    for (const QString &file : assetFiles(QStringLiteral("assets/errors"), QStringLiteral("_err.json"))) {
        QJsonObject object;
        if (readObject(assetPath(file), object, c.problems))
            checkCatalogFile(file, object, false, c.errors, c.problems);
    }
    for (const QString &file : assetFiles(QStringLiteral("assets/event"), QStringLiteral("_event.json"))) {
        QJsonObject object;
        if (readObject(assetPath(file), object, c.problems))
            checkCatalogFile(file, object, true, c.events, c.problems);
    }
    return c;
}

} // namespace

TEST(AssetKeys, EveryMarkedKeyHasEnglishAndRussianText) {
    const Scan scan = scanSources(assetPath(QStringLiteral("src")));
    ASSERT_FALSE(scan.keys.isEmpty()) << "no marked key found under " << kRoot.toStdString() << "/src";
    const Catalogs catalogs = readCatalogs();

    QStringList problems = scan.problems;
    for (const KeyUse &use : scan.keys) {
        switch (use.kind) {
        case KeyKind::translation:
            if (!catalogs.translations.contains(use.key))
                problems << use.where + QStringLiteral(": translation key \"") + use.key +
                                QStringLiteral("\" has no English and Russian text in assets/lang/*_tr.json");
            break;
        case KeyKind::error:
            if (!catalogs.errors.contains(use.key))
                problems << use.where + QStringLiteral(": error key \"") + use.key +
                                QStringLiteral("\" has no English and Russian text in assets/errors/*_err.json");
            break;
        case KeyKind::event:
            if (!catalogs.events.contains(use.key))
                problems << use.where + QStringLiteral(": event key \"") + use.key +
                                QStringLiteral("\" has no English and Russian text in assets/event/*_event.json");
            break;
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
}

// A key kept in a constant, a table or a comparison still needs its marker,
// or the check above cannot tell when its text is missing. A literal that
// is a message key, or a translation key of three words or more, counts as
// such a key (shorter keys such as "full_name" double as field names).
TEST(AssetKeys, KeysKeptOutsideMarkersAreMarked) {
    const Scan scan = scanSources(assetPath(QStringLiteral("src")));
    const Catalogs catalogs = readCatalogs();
    QStringList problems;
    for (const Literal &literal : scan.unmarked) {
        const bool messageKey = catalogs.errors.contains(literal.text) || catalogs.events.contains(literal.text);
        const bool longTranslationKey =
            literal.text.count(QLatin1Char('_')) >= 2 && catalogs.translations.contains(literal.text);
        if (messageKey || longTranslationKey)
            problems << literal.where + QStringLiteral(": key \"") + literal.text +
                            QStringLiteral("\" kept without TR_KEY/ERR_KEY/EVENT_KEY (or end the line with \"// not a key\")");
    }
    EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
}

TEST(AssetKeys, TranslationAndCatalogFilesAreValid) {
    const Catalogs catalogs = readCatalogs();
    QStringList problems = catalogs.problems;
    for (const QString &file : Translator::files()) {
        if (!QFileInfo::exists(assetPath(file)))
            problems << file + QStringLiteral(": missing");
    }
    for (const QString &file : AppMessageCatalog::fallbackErrorFiles() + AppMessageCatalog::fallbackEventFiles()) {
        if (!QFileInfo::exists(assetPath(file)))
            problems << file + QStringLiteral(": missing (read when the folder cannot be listed)");
    }
    EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
}

TEST(AssetKeys, PermissionFilesPassTheStrictCheck) {
    for (const char *file : {"assets/perm/acl_perm.json", "assets/perm/ws_perm.json"}) {
        QJsonObject object;
        QStringList problems;
        ASSERT_TRUE(readObject(assetPath(QLatin1String(file)), object, problems)) << report(problems).toStdString();
        EXPECT_EQ(permissionFault(QFileInfo(QLatin1String(file)).fileName(), object), QString()) << file;
    }
}

TEST(AssetKeys, PicturesLoad) {
    QStringList problems;
    QStringList svgs = {QStringLiteral("assets/images/logo/Morlan_logo.svg"),
                        QStringLiteral("assets/images/brand/yandex_id.svg"),
                        QStringLiteral("assets/images/brand/vk_id.svg")};
    for (const QString &code : Language::getLanguagesCodes())
        svgs << QStringLiteral("assets/lang/") + code + QStringLiteral(".svg");
    for (const QString &svg : svgs) {
        QSvgRenderer renderer(assetPath(svg));
        if (!renderer.isValid() || renderer.defaultSize().isEmpty())
            problems << svg + QStringLiteral(": not a picture");
    }
    const QImage background(assetPath(QStringLiteral("assets/images/dummy/auth.jpg")));
    if (background.isNull() || background.width() < 1280)
        problems << QStringLiteral("assets/images/dummy/auth.jpg: not a picture of at least 1280 pixels across");
    EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
}

// The program's own loaders read the delivered files in both languages.
TEST(AssetKeys, ProgramLoadsTheFilesInBothLanguages) {
    AppAssets::setBaseDir(kRoot);
    for (const char *code : {"en", "ru"}) {
        const Language language = Language::getLanguageFromCode(QLatin1String(code));
        EXPECT_TRUE(runSync(Translator::changeLanguage(language))) << code;
        EXPECT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(language))) << code;
        EXPECT_EQ(Translator::translate(QStringLiteral("app_name")),
                  QLatin1String(code) == QLatin1String("ru") ? QStringLiteral("Морлан") : QStringLiteral("Morlan"));
        EXPECT_TRUE(AppMessageCatalog::instance().textByErrorKey(QStringLiteral("common.unknown_error")).has_value());
        const auto event = AppMessageCatalog::instance().eventByKey(QStringLiteral("issues.created"));
        ASSERT_TRUE(event.has_value());
        EXPECT_TRUE(event->view);
    }
    AppAssets::setBaseDir({});
    Translator::reset();
    AppMessageCatalog::instance().clear();
}

// The scanner itself: what it takes as a key and what it reports.
TEST(AssetKeys, ScannerFindsMarkedKeysAndUnmarkedLookups) {
    Scan scan;
    scanText(QStringLiteral("auto a = ShellText::tr(TR_KEY(\"app_name\"));\n"
                            "notifier.showErrorFromException(e, ERR_KEY(\"common.timeout\"));\n"
                            "notifier.showEvent(EVENT_KEY(\"issues.created\"));\n"
                            "auto b = ShellText::tr(QStringLiteral(\"forgotten\"));\n"
                            "auto c = new MyText(QStringLiteral(\"forgotten_too\"));\n"
                            "auto d = MyText::data(QStringLiteral(\"scan_01.pdf\"));\n"
                            "auto e = TR_KEY(someVariable);\n"
                            "#define TR_KEY(key) QStringLiteral(key)\n"
                            "const QString k = QStringLiteral(\"ws_kept_key\"); // was \"old_key\"\n"
                            "auto f = TR_KEY(\"app_name\") + QLatin1String(\"root.load.failed\") + u\"Plain text\";\n"
                            "auto g = QStringLiteral(\"table_id_v1\"); // not a key\n"),
             QStringLiteral("x.cpp"), scan);
    ASSERT_EQ(scan.keys.size(), 4);
    EXPECT_EQ(scan.keys.at(0).key, QStringLiteral("app_name"));
    EXPECT_EQ(scan.keys.at(0).where, QStringLiteral("x.cpp:1"));
    EXPECT_EQ(scan.keys.at(1).kind, KeyKind::error);
    EXPECT_EQ(scan.keys.at(2).kind, KeyKind::event);
    ASSERT_EQ(scan.problems.size(), 3) << report(scan.problems).toStdString();
    EXPECT_TRUE(scan.problems.at(0).startsWith(QStringLiteral("x.cpp:4: a key looked up without")));
    EXPECT_TRUE(scan.problems.at(1).startsWith(QStringLiteral("x.cpp:5: a key looked up without")));
    EXPECT_TRUE(scan.problems.at(2).startsWith(QStringLiteral("x.cpp:7: a key marker holds no string literal")));
    // Key-shaped literals outside markers; the marked one, the comment, the
    // plain text and the line that says it holds no key are left out.
    QStringList unmarked;
    for (const Literal &l : scan.unmarked)
        unmarked << l.where + QLatin1Char(' ') + l.text;
    EXPECT_EQ(unmarked, QStringList({QStringLiteral("x.cpp:5 forgotten_too"), QStringLiteral("x.cpp:6 scan_01.pdf"),
                                     QStringLiteral("x.cpp:9 ws_kept_key"), QStringLiteral("x.cpp:10 root.load.failed")}));
}

// The file checks catch what the program would read wrongly.
TEST(AssetKeys, FileChecksReportBrokenEntries) {
    QStringList problems;
    Texts texts;
    checkTranslationFile(QStringLiteral("t.json"),
                         QJsonDocument::fromJson(R"({"ok": {"en": "OK", "ru": "ОК"}, "only_en": {"en": "A"},
                                                     "list": ["Save", "Сохранить"], "short": ["Save"], "n": 5})")
                             .object(),
                         texts, problems);
    EXPECT_EQ(texts.keys().size(), 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("ok")) && texts.contains(QStringLiteral("list")));
    EXPECT_EQ(problems.size(), 3) << report(problems).toStdString();

    problems.clear();
    texts.clear();
    checkCatalogFile(QStringLiteral("e.json"),
                     QJsonDocument::fromJson(R"({"a.shown": {"en": "A", "ru": "А", "view": true, "stat": "WARNING"},
                                                 "a.text_view": {"en": "A", "ru": "А", "view": "true"},
                                                 "a.bad_stat": {"en": "A", "ru": "А", "view": true, "stat": "error"},
                                                 "Not_Dotted": {"en": "A", "ru": "А", "view": false}})")
                         .object(),
                     true, texts, problems);
    EXPECT_EQ(problems.size(), 3) << report(problems).toStdString();

    struct Case {
        const char *json;
        const char *fault;
    } cases[] = {
        {"{}", "acl_perm.json is empty"},
        {R"({"admin": {}})", "ACL key must be numeric bit value: admin"},
        {R"({"64": {}})", "ACL key must be numeric bit value: 64"},
        {R"({"1": []})", "ACL bit 1 must be an object"},
        {R"({"1": {"en": {"name": "Root", "description": "All"}}})", "ACL bit 1 must contain \"ru\" object"},
        {R"({"1": {"en": {"name": "Root", "description": "All"}, "ru": {"name": "  ", "description": "Всё"}}})",
         "ACL bit 1 locale \"ru\" must contain non-empty \"name\""},
        {R"({"1": {"en": {"name": "Root"}, "ru": {"name": "Рут", "description": "Всё"}}})",
         "ACL bit 1 locale \"en\" must contain non-empty \"description\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(permissionFault(QStringLiteral("acl_perm.json"), QJsonDocument::fromJson(c.json).object()),
                  QString::fromUtf8(c.fault))
            << c.json;
    }
}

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
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace assetcheck;
using morlan::test::runSync;

namespace {

// The macro has to expand to a string literal. Every path below is built on this root.
const QString kRoot = QStringLiteral(MORLAN_SOURCE_ROOT);

QString assetPath(const QString &relative) {
    return kRoot + QLatin1Char('/') + relative;
}

// The leading newline starts the list on a line of its own under the test framework's message.
QString report(const QStringList &problems) {
    return QLatin1Char('\n') + problems.join(QLatin1Char('\n'));
}

// The asset files of one folder with one ending, as paths from the root.
QStringList assetFiles(const QString &dir, const QString &ending) {
    // Subfolders are included. A folder that is missing or empty gives an empty list and no
    // failure, so a caller that needs certain files has to ask for them by name.
    QStringList out;
    QDirIterator it(assetPath(dir), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Paths from the root can be compared with the names in Translator::files() and read well
        // in reports.
        if (path.endsWith(ending))
            out << QDir(kRoot).relativeFilePath(path);
    }
    // The order matters beyond tidy output: when two files disagree on a key, the earlier one is
    // named as the place of the first text.
    out.sort();
    return out;
}

// The three kinds are kept apart because a marker is looked up only among texts of its own kind.
// Each map holds just the entries with both languages; what was wrong with the rest is in the
// problems.
struct Catalogs {
    Texts translations, errors, events;
    QStringList problems;
};

// Reads on past faults, so the maps hold what the good entries gave. Translations come from a
// fixed list of files, error and event texts from whatever the folders hold.
Catalogs readCatalogs() {
    Catalogs c;
    const QStringList translationFiles = Translator::files();
    for (const QString &file : translationFiles) {
        QJsonObject object;
        // On failure readObject has already noted why, and the file adds no texts.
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
        // The false leaves out the "view" and "stat" rules, which hold for events only.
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
    // With no keys the loop below would have nothing to test and the check would pass, for
    // instance when the root is wrong.
    ASSERT_FALSE(scan.keys.isEmpty()) << "no marked key found under " << kRoot.toStdString() << "/src";
    const Catalogs catalogs = readCatalogs();

    // Starts from the scanner's own reports. The faults of the asset files are left to
    // TranslationAndCatalogFilesAreValid, so they are not listed twice.
    QStringList problems = scan.problems;
    for (const KeyUse &use : scan.keys) {
        // A key must have its text in the catalog of its marker: one marked ERR_KEY that is found
        // only among the events is still a problem.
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
// such a key (shorter keys such as "full_name" double as field names); so
// does one without any text that differs from a key with texts only in its
// last word ("ws_document_preview_archive_empty" beside
// "ws_document_preview_archive_failed"): a key whose texts were forgotten.
TEST(AssetKeys, KeysKeptOutsideMarkersAreMarked) {
    const Scan scan = scanSources(assetPath(QStringLiteral("src")));
    const Catalogs catalogs = readCatalogs();
    // The keys of all kinds are put together, since an unmarked literal does not tell which kind
    // it would be.
    QStringList keys = catalogs.translations.keys();
    keys += catalogs.errors.keys();
    keys += catalogs.events.keys();
    const QSet<QString> stems = keyStems(keys);
    QStringList problems;
    for (const Literal &literal : scan.unmarked) {
        // Error and event keys count whatever their length, as their dotted form is seldom used
        // for anything else in a literal.
        const bool messageKey = catalogs.errors.contains(literal.text) || catalogs.events.contains(literal.text);
        // Two underscores make three words: "ws_kept_key" counts when it has texts, "full_name"
        // does not.
        const bool longTranslationKey =
            literal.text.count(QLatin1Char('_')) >= 2 && catalogs.translations.contains(literal.text);
        // A short translation key with texts falls through both branches and is not reported. The
        // second branch asks first that the literal has no texts, because looksLikeKeyOf is also
        // true of a known key.
        if (messageKey || longTranslationKey)
            problems << literal.where + QStringLiteral(": key \"") + literal.text +
                            QStringLiteral("\" kept without TR_KEY/ERR_KEY/EVENT_KEY (or end the line with \"// not a key\")");
        else if (!catalogs.translations.contains(literal.text) && looksLikeKeyOf(literal.text, stems))
            problems << literal.where + QStringLiteral(": \"") + literal.text +
                            QStringLiteral("\" reads as a key of a family with texts but has neither its marker nor a "
                                           "text (mark it and add its texts, or end the line with \"// not a key\")");
    }
    EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
}

// A key given two different texts, in one file or in two files of its
// kind, shows one of them and loses the other without a word.
TEST(AssetKeys, EveryKeyHasOneText) {
    QStringList problems;
    // Each call begins with an empty map, so files of one kind are compared with each other, and a
    // key found both among errors and among events is no clash.
    const auto check = [&problems](const QStringList &files) {
        Definitions seen;
        for (const QString &file : files) {
            QFile f(assetPath(file));
            // A file that cannot be opened is passed over here; readCatalogs reports it in the
            // test of file validity.
            if (f.open(QIODevice::ReadOnly))
                checkOneTextPerKey(file, f.readAll(), seen, problems);
        }
    };
    check(Translator::files());
    check(assetFiles(QStringLiteral("assets/errors"), QStringLiteral("_err.json")));
    check(assetFiles(QStringLiteral("assets/event"), QStringLiteral("_event.json")));
    EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
}

TEST(AssetKeys, TranslationAndCatalogFilesAreValid) {
    const Catalogs catalogs = readCatalogs();
    QStringList problems = catalogs.problems;
    for (const QString &file : Translator::files()) {
        if (!QFileInfo::exists(assetPath(file)))
            problems << file + QStringLiteral(": missing");
    }
    // These names are held by the program and not taken from the folder. Reading the folder cannot
    // show that one of them is gone, so each is looked up by name.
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
        // Stops the test here on failure: the object would still be empty, and the check below
        // would call the file empty and hide the real reason.
        ASSERT_TRUE(readObject(assetPath(QLatin1String(file)), object, problems)) << report(problems).toStdString();
        // An empty text means no fault. Only the bare file name is passed, as it becomes part of
        // the message.
        EXPECT_EQ(permissionFault(QFileInfo(QLatin1String(file)).fileName(), object), QString()) << file;
    }
}

TEST(AssetKeys, PicturesLoad) {
    QStringList problems;
    QStringList svgs = {QStringLiteral("assets/images/logo/Morlan_logo.svg"),
                        QStringLiteral("assets/images/brand/yandex_id.svg"),
                        QStringLiteral("assets/images/brand/vk_id.svg")};
    // Every language code needs a picture of the same name beside the translations, so adding a
    // language means adding its file too.
    for (const QString &code : Language::getLanguagesCodes())
        svgs << QStringLiteral("assets/lang/") + code + QStringLiteral(".svg");
    for (const QString &svg : svgs) {
        // A file can be read as SVG and still have no width or height, so the size is tested as
        // well.
        QSvgRenderer renderer(assetPath(svg));
        if (!renderer.isValid() || renderer.defaultSize().isEmpty())
            problems << svg + QStringLiteral(": not a picture");
    }
    // A picture that fails to load has a width of 0; the null test states that case outright.
    const QImage background(assetPath(QStringLiteral("assets/images/dummy/auth.jpg")));
    if (background.isNull() || background.width() < 1280)
        problems << QStringLiteral("assets/images/dummy/auth.jpg: not a picture of at least 1280 pixels across");
    EXPECT_TRUE(problems.isEmpty()) << report(problems).toStdString();
}

// The program's own loaders read the delivered files in both languages.
TEST(AssetKeys, ProgramLoadsTheFilesInBothLanguages) {
    // Has to come before the language changes, which read their files from this folder.
    AppAssets::setBaseDir(kRoot);
    for (const char *code : {"en", "ru"}) {
        const Language language = Language::getLanguageFromCode(QLatin1String(code));
        // runSync hands back the finished result, so the lookups below already see the new
        // language.
        EXPECT_TRUE(runSync(Translator::changeLanguage(language))) << code;
        EXPECT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(language))) << code;
        // The name differs between the languages, so this shows that the texts were really
        // exchanged and not merely that the change reported success.
        EXPECT_EQ(Translator::translate(QStringLiteral("app_name")),
                  QLatin1String(code) == QLatin1String("ru") ? QStringLiteral("Морлан") : QStringLiteral("Morlan"));
        EXPECT_TRUE(AppMessageCatalog::instance().textByErrorKey(QStringLiteral("common.unknown_error")).has_value());
        const auto event = AppMessageCatalog::instance().eventByKey(QStringLiteral("issues.created"));
        // Stops here when there is no event, because the next line reads through it.
        ASSERT_TRUE(event.has_value());
        EXPECT_TRUE(event->view);
    }
    // The folder, the texts and the catalog are shared by the whole process; they are put back so
    // that tests run later do not find them loaded.
    AppAssets::setBaseDir({});
    Translator::reset();
    AppMessageCatalog::instance().clear();
}

// The scanner itself: what it takes as a key and what it reports.
TEST(AssetKeys, ScannerFindsMarkedKeysAndUnmarkedLookups) {
    // One case per line of the sample. The expected places below are line numbers in this text, so
    // a new case belongs at its end, or the numbers after it shift.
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
    // "ok" and "list" have both languages. The three problems come from "only_en" without a
    // Russian text, "short" with one element, and "n", which is a number.
    EXPECT_EQ(texts.keys().size(), 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("ok")) && texts.contains(QStringLiteral("list")));
    EXPECT_EQ(problems.size(), 3) << report(problems).toStdString();

    // The checks only append, so both containers are emptied before the second file is counted.
    problems.clear();
    texts.clear();
    checkCatalogFile(QStringLiteral("e.json"),
                     QJsonDocument::fromJson(R"({"a.shown": {"en": "A", "ru": "А", "view": true, "stat": "WARNING"},
                                                 "a.text_view": {"en": "A", "ru": "А", "view": "true"},
                                                 "a.bad_stat": {"en": "A", "ru": "А", "view": true, "stat": "error"},
                                                 "Not_Dotted": {"en": "A", "ru": "А", "view": false}})")
                         .object(),
                     true, texts, problems);
    // One problem each for "view" given as a text, for the status "error" and for the key
    // "Not_Dotted". The first entry passes because "WARNING" is compared in lower case.
    EXPECT_EQ(problems.size(), 3) << report(problems).toStdString();

    // Each sample is matched against the whole message, so the wording is checked too. For {"64":
    // {}} the range fault comes before the look at the empty object, and a name of two spaces
    // counts as empty.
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

// Entries as written, a key given twice included, and which repetitions
// count as a second text.
TEST(AssetKeys, OneTextPerKeyCheckSeesRepeatedKeys) {
    // The sample puts commas, braces and escaped quotes inside texts and nested lists, where a
    // search for the next comma or brace alone would cut an entry short.
    QList<WrittenEntry> entries;
    ASSERT_TRUE(writtenEntries(QByteArrayLiteral("{\n  \"a\": {\"en\": \"A, \\\"b\\\"}\", \"ru\": \"\u0410\"},\n"
                                                 "  \"list\": [\"x\", [1, {\"y\": \"}\"}]],\n\n  \"a\": 5\n}"),
                               entries));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(0).key, QStringLiteral("a"));
    // The value comes back decoded: the escaped quotes are plain, and the brace inside the text
    // did not end the object.
    EXPECT_EQ(entries.at(0).value.toObject().value(QStringLiteral("en")).toString(), QStringLiteral("A, \"b\"}"));
    EXPECT_EQ(entries.at(0).line, 2);
    // Two elements, the text and the inner list; the commas inside the inner list did not split
    // the entry.
    EXPECT_EQ(entries.at(1).value.toArray().size(), 2);
    // The empty line before the second "a" is counted, and both entries named "a" are kept.
    EXPECT_EQ(entries.at(2).line, 5);
    EXPECT_EQ(entries.at(2).value.toInt(), 5);
    QList<WrittenEntry> none;
    EXPECT_FALSE(writtenEntries(QByteArrayLiteral("[1]"), none));
    // The value has no comma or brace after it, so its end is not found and the text is refused.
    EXPECT_FALSE(writtenEntries(QByteArrayLiteral("{\"a\": 1"), none));

    // Shared by the three calls below, as it is for the files of one kind, so a text from an
    // earlier file is still known later.
    Definitions seen;
    QStringList problems;
    checkOneTextPerKey(QStringLiteral("one.json"),
                       QByteArrayLiteral("{\"date\": {\"en\": \"Date\", \"ru\": \"\u0414\u0430\u0442\u0430\"},\n"
                                         "\"same\": {\"en\": \"S\", \"ru\": \"\u0421\"},\n"
                                         "\"date\": {\"en\": \"Created\", \"ru\": \"\u0421\"}}"),
                       seen, problems);
    // Gives no problem: "same" has its members in another order but equal texts, and "pick"
    // appears for the first time.
    checkOneTextPerKey(QStringLiteral("two.json"),
                       QByteArrayLiteral("{\"same\": {\"ru\": \"\u0421\", \"en\": \"S\"},\n"
                                         "\"pick\": {\"en\": \"Pick\", \"ru\": \"\u0410\"}}"),
                       seen, problems);
    // Only the Russian text of "pick" differs, which is enough to make it a second text.
    checkOneTextPerKey(QStringLiteral("three.json"), QByteArrayLiteral("{\"pick\": {\"en\": \"Pick\", \"ru\": \"\u0411\"}}"),
                       seen, problems);
    ASSERT_EQ(problems.size(), 2) << report(problems).toStdString();
    EXPECT_TRUE(problems.at(0).startsWith(QStringLiteral("one.json:3: \"date\" is given"))) << problems.at(0).toStdString();
    EXPECT_TRUE(problems.at(0).endsWith(QStringLiteral("at one.json:1 (the program keeps one of them)")));
    EXPECT_TRUE(problems.at(1).startsWith(QStringLiteral("three.json:1: \"pick\" is given"))) << problems.at(1).toStdString();
}

// Which literals without a text read as forgotten keys.
TEST(AssetKeys, ForgottenKeysAreTheSiblingsOfKeysWithTexts) {
    // Leaves two stems, "ws_document_preview_archive_" and "issues."; "full_name" has a single
    // underscore and adds none.
    const QSet<QString> stems = keyStems({QStringLiteral("ws_document_preview_archive_failed"),
                                          QStringLiteral("issues.created"), QStringLiteral("full_name")});
    struct Case {
        const char *literal;
        bool key;
    } cases[] = {
        {"ws_document_preview_archive_empty", true}, // the forgotten archive refusal
        {"issues.reopened", true},
        {"ws_document_preview_table_v1", false}, // another family
        {"full_title", false},                   // two words: field names look alike
        {"created_at", false},
        {"morlan.screens.stocks", false},         // a logging category
        {"archive", false},
    };
    // "ws_document_preview_table_v1" has the stem "ws_document_preview_table_", and
    // "morlan.screens.stocks" has "morlan.screens."; neither is in the set. "full_title",
    // "created_at" and "archive" have no stem at all, so they are turned down before the set is
    // searched.
    for (const Case &c : cases)
        EXPECT_EQ(looksLikeKeyOf(QLatin1String(c.literal), stems), c.key) << c.literal;
}

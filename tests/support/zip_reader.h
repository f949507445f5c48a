#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morlan::test {

// An archive as Python's zipfile reads it: member names in order, their
// text, compression, permissions and whether every CRC checks out.
struct ZipListing {
    QStringList names;
    QJsonObject texts;        // name -> content decoded as UTF-8
    QJsonObject compressions; // name -> compress_type (8 = DEFLATE)
    QJsonObject modes;        // name -> Unix permission bits
    QJsonObject utf8Flags;    // name -> whether the UTF-8 name flag is set
    bool crcOk = false;
};

inline ZipListing readZipWithPython(const QByteArray &zip) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.zip"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip);
    f.close();
    const QString script = QStringLiteral(
        "import json, sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "infos = z.infolist()\n"
        "print(json.dumps({'names': [i.filename for i in infos],\n"
        "  'texts': {i.filename: z.read(i).decode('utf-8', 'replace') for i in infos},\n"
        "  'compressions': {i.filename: i.compress_type for i in infos},\n"
        "  'modes': {i.filename: (i.external_attr >> 16) & 0o777 for i in infos},\n"
        "  'utf8': {i.filename: bool(i.flag_bits & 0x800) for i in infos},\n"
        "  'crcOk': z.testzip() is None}))\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    ZipListing listing;
    for (const auto &v : o.value(QStringLiteral("names")).toArray())
        listing.names << v.toString();
    listing.texts = o.value(QStringLiteral("texts")).toObject();
    listing.compressions = o.value(QStringLiteral("compressions")).toObject();
    listing.modes = o.value(QStringLiteral("modes")).toObject();
    listing.utf8Flags = o.value(QStringLiteral("utf8")).toObject();
    listing.crcOk = o.value(QStringLiteral("crcOk")).toBool();
    return listing;
}

} // namespace morlan::test

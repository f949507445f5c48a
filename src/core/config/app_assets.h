#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The asset files delivered beside the program ("assets/lang/...",
// "assets/errors/...", ...). Paths are written relative to the program's
// folder, as "assets/lang/1_general_tr.json". Set and read the base folder
// on the UI thread; loaders resolve paths there before reading elsewhere.
class AppAssets {
public:
    // The environment variable that names another folder holding "assets/"
    // (tests and runs from a build folder without the tree beside them).
    static constexpr const char *baseDirVariable = "MORLAN_ASSET_ROOT";

    // The folder that holds "assets/": the one set through setBaseDir, else
    // the one named by MORLAN_ASSET_ROOT, else the program's folder.
    static QString baseDir();
    // Points asset lookups at another folder (tests); empty restores the default.
    static void setBaseDir(const QString &dir);

    static QString absolutePath(const QString &assetPath);

    // Every asset whose path starts with `dirPrefix` (such as "assets/errors/")
    // and ends with `suffix`, as relative paths sorted ascending.
    static QStringList list(const QString &dirPrefix, const QString &suffix);

    // The asset's bytes, or none when it cannot be read.
    static std::optional<QByteArray> read(const QString &assetPath);
};

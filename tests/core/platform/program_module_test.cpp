#include "core/platform/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

// Looked for beside the program unless another path is set; a missing
// library or entry gives none (and the library is tried again next time),
// a present one its entry.
TEST(ProgramModule, LoadsFromItsOnePath)
{
    ProgramModule module(QStringLiteral("morlan_test_module"));
    EXPECT_EQ(module.path(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("morlan_test_module")));

    QTemporaryDir empty;
    module.setPath(empty.filePath(QStringLiteral("morlan_test_module")));
    EXPECT_EQ(module.entry("zlibVersion"), nullptr);
    EXPECT_FALSE(module.isLoaded());

    // A library at a set path (zlib standing in for one of the program's).
    module.setPath(QStringLiteral(MORLAN_ZLIB_PATH));
    void *entry = module.entry("zlibVersion");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(module.isLoaded());
    EXPECT_STREQ(reinterpret_cast<const char *(*)()>(entry)(), zlibVersion());
    EXPECT_EQ(module.entry("no_such_entry"), nullptr);
}

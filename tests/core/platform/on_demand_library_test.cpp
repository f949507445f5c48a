#include "core/platform/on_demand_library.h"

#include <archive.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// The program's archive functions open libarchive on their first call; the
// calls then reach the library itself.
TEST(OnDemandLibrary, LibarchiveOpensOnTheFirstCall)
{
    EXPECT_FALSE(mapped("/libarchive.so"));
    struct archive *a = archive_read_new();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(mapped("/libarchive.so"));
    EXPECT_EQ(archive_read_support_format_zip(a), ARCHIVE_OK);
    const char junk[] = "not an archive";
    EXPECT_EQ(archive_read_open_memory(a, junk, sizeof junk), ARCHIVE_FATAL);
    EXPECT_NE(archive_error_string(a), nullptr);
    EXPECT_EQ(archive_read_free(a), ARCHIVE_OK);
}

TEST(OnDemandLibrary, OpensByNameAndResolvesFunctions)
{
    OnDemandLibrary zlib("libz.so.1");
    EXPECT_FALSE(zlib.isLoaded());
    using Version = const char *(*)();
    const auto version = reinterpret_cast<Version>(zlib.function("zlibVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(zlib.isLoaded());
    EXPECT_EQ(version()[0], '1');
}

// A library or function that cannot be found, or a name that is a path,
// ends the program with the reason, as a missing library at start would.
TEST(OnDemandLibraryDeathTest, MissingLibraryFunctionOrPathEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char *library;
        const char *function;
        const char *reason;
    } cases[] = {
        {"libmorlan-missing.so.1", "f", "libmorlan-missing.so.1 cannot be loaded"},
        {"libz.so.1", "no_such_function", "libz.so.1 has no function no_such_function"},
        {"./libz.so.1", "zlibVersion", "is not a library name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.library);
        EXPECT_DEATH(
            {
                OnDemandLibrary library(c.library);
                library.function(c.function);
            },
            c.reason);
    }
}

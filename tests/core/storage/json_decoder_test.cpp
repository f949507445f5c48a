/*
 * Checks that the decoder reads a member as text or as one of a list of named values, and gives
 * nothing instead of failing when the input does not fit.
 */
#include "core/storage/json_decoder.h"

#include <gtest/gtest.h>

namespace {

enum class Mode { a, b };
const QList<std::pair<QString, Mode>> kModes = {{"a", Mode::a}, {"b", Mode::b}};

TEST(JSONDecoder, ReadsMembersLeniently) {
    struct Case {
        const char *json;
        std::optional<QString> text;
        std::optional<Mode> mode;
    };
    // The text nuLL counts as absent, like a real null, and the number 12 reads as text. Names
    // match by exact case, so B is a text but no mode.
    const Case cases[] = {
        {R"({"m": "b"})", "b", Mode::b},
        {R"({"m": "B"})", "B", std::nullopt},
        {R"({"m": "nuLL"})", std::nullopt, std::nullopt},
        {R"({"m": null})", std::nullopt, std::nullopt},
        {R"({"m": 12})", "12", std::nullopt},
        {R"({"x": "a"})", std::nullopt, std::nullopt},
        {R"(["a"])", std::nullopt, std::nullopt},
        {"not json", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const JSONDecoder d(QString::fromUtf8(c.json));
        EXPECT_EQ(d.getStringOrNull("m"), c.text) << c.json;
        EXPECT_EQ(d.getEnumOrNull("m", kModes), c.mode) << c.json;
        EXPECT_EQ(d.getEnum("m", kModes, Mode::a), c.mode.value_or(Mode::a)) << c.json;
    }
    EXPECT_TRUE(JSONDecoder("[1]").list.has_value());
    EXPECT_TRUE(JSONDecoder("{}").object.has_value());
}

} // namespace

#include "core/logs/morlan_log_highlighter.h"
#include "core/logs/morlan_log_marker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const MorlanLogPalette kPalette = MorlanLogPalette::fromTextColor(0xFF313A46);

QString joined(const QList<MorlanLogRun> &runs) {
    QString text;
    for (const MorlanLogRun &r : runs)
        text += r.text;
    return text;
}

// The run that holds `piece` (the first one whose text contains it).
MorlanLogRun runWith(const QList<MorlanLogRun> &runs, const QString &piece) {
    for (const MorlanLogRun &r : runs) {
        if (r.text.contains(piece))
            return r;
    }
    ADD_FAILURE() << "no run holds " << piece.toStdString();
    return {};
}

TEST(MorlanLogMarker, RecognisesTheMarker) {
    EXPECT_EQ(morlanLogMarkerLine(), QStringLiteral("{morlan=\"1.5.3\"}\n"));
    EXPECT_EQ(parseMorlanLogMarker(QStringLiteral("{morlan=\"1.5.3\"}\nREQ")), QStringLiteral("1.5.3"));
    EXPECT_EQ(parseMorlanLogMarker(QStringLiteral("\uFEFF{morlan=\"2\"}")), QStringLiteral("2"));
    EXPECT_FALSE(parseMorlanLogMarker(QStringLiteral("\uFEFF\uFEFF{morlan=\"1.5.3\"}")));
    EXPECT_FALSE(parseMorlanLogMarker(QStringLiteral(" {morlan=\"1.5.3\"}")));
    EXPECT_FALSE(parseMorlanLogMarker(QStringLiteral("{morlan=\"\"}")));
    EXPECT_FALSE(parseMorlanLogMarker(QStringLiteral("{Morlan=\"1.5.3\"}")));
    EXPECT_TRUE(isMorlanHighlightableLog(QStringLiteral("{morlan=\"1.5.3\"}")));
    EXPECT_FALSE(isMorlanHighlightableLog(QStringLiteral("{morlan=\"1.5.4\"}\nREQ x")));
}

TEST(MorlanLogHighlighter, UnmarkedOrUnknownLogsAreOnePlainRun) {
    for (const QString &text : {QStringLiteral("REQ 01.01.2026\ngRPC a b"), QStringLiteral("{morlan=\"9.9\"}\nREQ x")}) {
        const auto runs = highlightMorlanLog(text, kPalette);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0], (MorlanLogRun{text, MorlanLogRole::text, kPalette.text, MorlanLogWeight::normal}));
    }
}

TEST(MorlanLogHighlighter, StylesEntriesLineByLine) {
    const QString log = QStringLiteral(
        "{morlan=\"1.5.3\"}\n"
        "REQ 13.03.2026 14:05:09.000007000\n"
        "gRPC AuthService.Login AuthService.Login\n"
        "{\n"
        "  \"email\": \"a@b.c\",\n"
        "  \"n\": -1.5e+3,\n"
        "  \"ok\": true, \"x\": nullish\n"
        "}\n"
        "\n"
        "RES 13.03.2026 14:05:10.000000000\n"
        "gRPC AuthService.Login AuthService.Login [16 UNAUTHENTICATED]\n"
        "UNAUTHENTICATED: bad password\n"
        "\n"
        "MSG 13.03.2026 14:05:11.000000000\n"
        "UI snackbar \n"
        "[ERROR] server.20003: Session expired\n"
        "served in [200]  \n"
        "ERR 13.03.2026 14:05:12.000000000\n"
        "AUTH REFRESH [500 Internal]");
    const auto runs = highlightMorlanLog(log, kPalette);
    EXPECT_EQ(joined(runs), log); // nothing lost, every line break kept

    const auto expect = [&](const char *piece, MorlanLogRole role, MorlanLogWeight weight) {
        const MorlanLogRun r = runWith(runs, QString::fromUtf8(piece));
        EXPECT_EQ(r.role, role) << piece;
        EXPECT_EQ(r.weight, weight) << piece;
        EXPECT_EQ(r.color, kPalette.color(role)) << piece;
    };
    expect("{morlan=\"1.5.3\"}", MorlanLogRole::marker, MorlanLogWeight::bold);
    expect("REQ 13.03.2026", MorlanLogRole::request, MorlanLogWeight::bold);
    expect("gRPC AuthService.Login AuthService.Login\n", MorlanLogRole::call, MorlanLogWeight::semiBold);
    expect("\"email\"", MorlanLogRole::jsonKey, MorlanLogWeight::semiBold);
    expect("\"a@b.c\"", MorlanLogRole::jsonString, MorlanLogWeight::normal);
    expect("-1.5e+3", MorlanLogRole::jsonNumber, MorlanLogWeight::normal);
    expect("true", MorlanLogRole::jsonLiteral, MorlanLogWeight::semiBold);
    expect("nullish", MorlanLogRole::text, MorlanLogWeight::normal); // not the literal null
    expect("RES 13.03.2026", MorlanLogRole::response, MorlanLogWeight::bold);
    expect("[16 UNAUTHENTICATED]", MorlanLogRole::failStatus, MorlanLogWeight::bold);
    expect("UNAUTHENTICATED: bad password", MorlanLogRole::text, MorlanLogWeight::normal);
    expect("MSG 13.03.2026", MorlanLogRole::message, MorlanLogWeight::bold);
    expect("UI snackbar", MorlanLogRole::call, MorlanLogWeight::semiBold);
    // A line that starts with a bracket counts as JSON.
    expect("ERROR", MorlanLogRole::text, MorlanLogWeight::normal);
    expect("20003", MorlanLogRole::jsonNumber, MorlanLogWeight::normal);
    expect("[200]", MorlanLogRole::muted, MorlanLogWeight::medium);
    expect("ERR 13.03.2026", MorlanLogRole::error, MorlanLogWeight::bold);
    expect("AUTH REFRESH ", MorlanLogRole::call, MorlanLogWeight::semiBold);
    expect("[500 Internal]", MorlanLogRole::failStatus, MorlanLogWeight::bold);
    const auto closing = std::find_if(runs.cbegin(), runs.cend(), [](const MorlanLogRun &r) { return r.text == "}\n"; });
    ASSERT_NE(closing, runs.cend());
    EXPECT_EQ(closing->role, MorlanLogRole::jsonPunctuation);
}

TEST(MorlanLogHighlighter, ClosingMoreThanOpenedNeverDrivesTheDepthBelowZero) {
    const QString log = QStringLiteral(
        "{morlan=\"1.5.3\"}\n"
        "]]]\n"
        "plain words\n"
        "[\n"
        "plain inside a list\n");
    const auto runs = highlightMorlanLog(log, kPalette);
    EXPECT_EQ(joined(runs), log);
    EXPECT_EQ(runWith(runs, QStringLiteral("plain words")).role, MorlanLogRole::text);
    // At depth 1 a line counts as JSON: its words are plain characters.
    EXPECT_EQ(runWith(runs, QStringLiteral("plain inside")).role, MorlanLogRole::text);
    EXPECT_EQ(runWith(runs, QStringLiteral("[\n")).role, MorlanLogRole::jsonPunctuation);
}

TEST(MorlanLogHighlighter, FailureStatuses) {
    struct Case {
        const char *bracket;
        bool failure;
    };
    const Case cases[] = {
        {"[16 UNAUTHENTICATED]", true}, {"[200]", false},        {"[ 404 ]", true},
        {"[4040]", false},              {"[503 x]", true},       {"[Permission DENIED]", true},
        {"[invalid token]", true},      {"[failed]", true},      {"[3 ok]", false},
        {"[grpc error]", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isMorlanFailureStatus(QString::fromUtf8(c.bracket)), c.failure) << c.bracket;
}

TEST(MorlanLogPalette, MutedIsTheTextColourAtAlpha140) {
    EXPECT_EQ(MorlanLogPalette::fromTextColor(0xFFF1F1F2).muted, 0x8CF1F1F2u);
    EXPECT_EQ(MorlanLogPalette::fromTextColor(0xFFF1F1F2).color(MorlanLogRole::call), 0xFF7B1FA2u);
}

} // namespace

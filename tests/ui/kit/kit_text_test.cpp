/*
 * Checks that the kit's text widgets translate only keys, show data as it was given and measure
 * correctly. Font styles and storage are static state, so the first two tests reset what they rely
 * on before they build a widget. The tests on kept measures share one pattern: measure a widget,
 * change it, then compare it with a reference given the same changes. The last test feeds markup
 * to a chip, a field error and a tooltip and expects to read it back.
 */
#include "core/i18n/translator.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "app/forms/form_text_controller.h"
#include "ui/kit/app_page_header.h"
#include "ui/kit/kit_data_tool_tip.h"
#include "ui/kit/kit_status_chip.h"
#include "ui/kit/kit_rich_label.h"
#include "ui/kit/my_responsive.h"
#include "ui/kit/my_text.h"
#include "ui/kit/my_text_style.h"
#include "ui/kit/morlan_text_field.h"

#include "support/coro.h"
#include "support/shown_as_written.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

TEST(MyTextTest, KeysAreTranslatedDataIsShownAsItIs)
{
    QTemporaryDir dir;
    // The storage is static and may still be open from an earlier test, so it is closed before it
    // is opened on this test's own file.
    LocalStorage::close();
    morlan::test::runSync(
        LocalStorage::init({dir.filePath(QStringLiteral("prefs.json")), std::make_shared<InMemorySecretStore>()}));
    Translator::reset();
    MyTextStyle::resetFontStyles();

    MyText key(QStringLiteral("ws_document_title"), MyTextType::labelSmall);
    EXPECT_EQ(key.shownText(), "Ws Document Title"); // a missing key shows its words
    EXPECT_EQ(key.style().font.pixelSize(), 11);
    EXPECT_EQ(key.style().font.weight(), QFont::Weight(500));

    // data() hands back a widget without a parent, so the test has to delete it.
    auto* email = MyText::data(QStringLiteral("anna_smith@example.com"));
    auto* file = MyText::data(QStringLiteral("order_42_final.pdf"));
    EXPECT_EQ(email->shownText(), "anna_smith@example.com");
    EXPECT_EQ(file->shownText(), "order_42_final.pdf");
    // Missing keys are recorded in this list. The key is checked first: were nothing recorded,
    // value_or would give an empty list and the two negative checks would pass without proving
    // anything.
    const QStringList recorded = LocalStorage::getStringList(QStringLiteral("test_tr")).value_or(QStringList());
    EXPECT_TRUE(recorded.contains("ws_document_title"));
    EXPECT_FALSE(recorded.contains("anna_smith@example.com"));
    EXPECT_FALSE(recorded.contains("order_42_final.pdf"));
    delete email;
    delete file;

    MyText muted(QStringLiteral("x"), MyTextType::bodyMedium);
    muted.setMuted(true);
    muted.setExtraMuted(true);
    muted.setColor(QColor(Qt::black));
    // Black starts with alpha 255, so 160 shows that the muting still applies to a colour set
    // after it.
    EXPECT_EQ(muted.style().color.alpha(), 160);
    LocalStorage::close();
}

TEST(MyTextTest, OneLineEllipsisAndPageHeader)
{
    MyTextStyle::resetFontStyles();
    AppPageHeader header(QStringLiteral("admin_orgs_title"), new QWidget);
    EXPECT_EQ(header.titleText()->style().font.pixelSize(), 18);
    EXPECT_EQ(header.titleText()->style().font.weight(), QFont::Weight(500)); // logical 600
    header.resize(120, 40);
    header.show();
    QApplication::processEvents();
    // One line whatever the width.
    EXPECT_FALSE(header.titleText()->hasHeightForWidth());
    // The title font is 18 px, so the bound is 36 px, which two lines of text would not fit under.
    EXPECT_LT(header.titleText()->sizeHint().height(), 2 * header.titleText()->style().font.pixelSize());
}

TEST(MyResponsiveTest, BuildsAgainOnlyWhenTheWidthClassChanges)
{
    int builds = 0;
    QList<MyScreenMediaType> seen;
    MyResponsive responsive([&](MyResponsive*, QSize, MyScreenMediaType type) -> QWidget* {
        ++builds;
        seen << type;
        return new QWidget;
    });
    responsive.resize(500, 300);
    responsive.show();
    QApplication::processEvents();
    responsive.resize(560, 300); // still xs
    QApplication::processEvents();
    responsive.resize(800, 300); // md
    QApplication::processEvents();
    // 500 gives the first build, 560 stays in xs and gives none, 800 enters md and gives the
    // second.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(seen, QList<MyScreenMediaType>({MyScreenMediaType::xs, MyScreenMediaType::md}));
    responsive.setBuilder([&](MyResponsive*, QSize, MyScreenMediaType) -> QWidget* {
        ++builds;
        return new QWidget;
    });
    // No events are processed after setBuilder, so the third build has to happen inside that call.
    EXPECT_EQ(builds, 3);
}

// A caller's text of several paragraphs (a name, a blank line, a warning)
// keeps its line breaks; they were drawn as nothing, running the name into
// the warning.
TEST(MyTextTest, NewlinesBreakTheLines)
{
    const std::unique_ptr<MyText> text(MyText::data(QStringLiteral("Bolt M8\n\nThe product is removed.")));
    const std::unique_ptr<MyText> one(MyText::data(QStringLiteral("Bolt M8 The product is removed.")));
    const int threeLines = text->heightForWidth(400);
    // The first text has a name, an empty line and a warning, so at 400 px it needs three line
    // heights against one for the joined text; breaks drawn as nothing would make the two equal.
    EXPECT_GT(threeLines, 2 * one->heightForWidth(400)); // three lines, not one
    EXPECT_EQ(text->sizeHint().height(), threeLines);
}

// Measures are kept between layout passes; after each change the kept
// widget measures as a new one built with the same settings.
TEST(MyTextTest, KeptMeasuresFollowTheTextItsStyleAndItsLimits)
{
    using Step = std::function<void(MyText&)>;
    const QString longer = QStringLiteral("Receipt of goods from the central warehouse, second delivery of the week");
    const std::vector<std::pair<const char*, Step>> steps = {
        {"text", [&](MyText& t) { t.setText(longer); }},
        {"font size", [](MyText& t) { t.setFontSize(22); }},
        {"line height", [](MyText& t) { t.setLineHeight(2.0); }},
        {"type", [](MyText& t) { t.setType(MyTextType::titleLarge); }},
        {"line limit", [](MyText& t) { t.setMaxLines(2); }},
        {"no wrap", [](MyText& t) { t.setSoftWrap(false); }},
    };
    MyText kept(QString(), MyTextType::bodyMedium);
    kept.setTranslates(false);
    kept.setText(QStringLiteral("Bolt M8 zinc plated"));
    std::vector<Step> applied;
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        // Both widths and the hint are measured before the change so that kept values exist;
        // without this a stale value could not show up.
        for (const int width : {90, 240}) {
            (void)kept.heightForWidth(width);
        }
        (void)kept.sizeHint();
        step(kept);
        applied.push_back(step);

        MyText fresh(QString(), MyTextType::bodyMedium);
        fresh.setTranslates(false);
        fresh.setText(QStringLiteral("Bolt M8 zinc plated"));
        // Replays every step so far: in the third round the new widget gets the text, the font
        // size and the line height.
        for (const Step& s : applied) {
            s(fresh);
        }
        for (const int width : {90, 240}) {
            EXPECT_EQ(kept.heightForWidth(width), fresh.heightForWidth(width)) << width;
        }
        EXPECT_EQ(kept.sizeHint(), fresh.sizeHint());
    }
}

// The rich label keeps its sizes; after each change it measures as a plain
// rich label that was measured and changed the same way.
TEST(KitRichLabelTest, KeptSizesFollowTextFontMarginsAlignmentAndWrapping)
{
    using Step = std::function<void(QLabel&)>;
    const std::vector<std::pair<const char*, Step>> steps = {
        {"text",
         [](QLabel& l) {
             l.setText(QStringLiteral("By signing in you accept the <a href=\"/terms\">terms of service</a> and the "
                                      "<a href=\"/privacy\">privacy policy</a> of the warehouse service."));
         }},
        {"font", [](QLabel& l) { l.setStyleSheet(QStringLiteral("font-size: 19px;")); }},
        {"margins", [](QLabel& l) { l.setContentsMargins(30, 4, 30, 4); }},
        {"indent", [](QLabel& l) { l.setIndent(25); }},
        {"alignment", [](QLabel& l) { l.setAlignment(Qt::AlignRight); }},
        {"minimum width", [](QLabel& l) { l.setMinimumWidth(260); }},
        {"no wrap", [](QLabel& l) { l.setWordWrap(false); }},
    };
    KitRichLabel kept;
    QLabel plain;
    // Only the plain label is told to wrap and read rich text; the kit label has to do both by
    // itself to measure the same.
    plain.setWordWrap(true);
    plain.setTextFormat(Qt::RichText);
    for (QLabel* label : {static_cast<QLabel*>(&kept), &plain}) {
        label->setText(QStringLiteral("Read the <a href=\"/terms\">terms</a>."));
    }
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        for (QLabel* label : {static_cast<QLabel*>(&kept), &plain}) {
            label->ensurePolished();
            for (const int width : {120, 300}) {
                (void)label->heightForWidth(width);
            }
            (void)label->sizeHint();
            (void)label->minimumSizeHint();
            step(*label);
            // A style sheet's font takes effect on polishing, and these labels are never shown, so
            // they are polished by hand before they are measured.
            label->ensurePolished();
        }
        for (const int width : {120, 300}) {
            EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width)) << width;
        }
        EXPECT_EQ(kept.sizeHint(), plain.sizeHint());
        EXPECT_EQ(kept.minimumSizeHint(), plain.minimumSizeHint());
    }
}

// The kit's texts that carry data show markup as written: the status chip,
// a field's error message and a data tooltip (MyText draws its text itself
// and never reads markup).
TEST(KitDataTextTest, MarkupInDataIsShownAsWritten)
{
    using morlan::test::markupData;
    KitStatusChip chip(markupData(), Qt::red);
    EXPECT_TRUE(morlan::test::shownAsWritten(&chip));

    FormTextController controller;
    MorlanTextField field(&controller, [](const std::optional<QString>&) { return std::optional<QString>(markupData()); },
                          {});
    EXPECT_FALSE(field.validate());
    auto* error = field.findChild<QLabel*>(QStringLiteral("MorlanTextFieldError"));
    ASSERT_NE(error, nullptr);
    // The label holds the raw markup, not an escaped copy, so showing it as written depends on how
    // the label reads its text.
    EXPECT_EQ(error->text(), markupData());
    EXPECT_TRUE(morlan::test::shownAsWritten(error));

    // A tooltip reads what looks like markup as such: the data reaches it
    // escaped, and what it shows is the data; a plain text stays as it is.
    QTextDocument shown;
    // The document reads the tooltip as rich text, so getting the data back proves that it was
    // escaped exactly once: unescaped tags would vanish and double escaping would leave entities.
    shown.setHtml(kitDataToolTip(markupData()));
    EXPECT_EQ(shown.toPlainText(), markupData());
    // Without markup even the ampersand is left alone, as an escaped one would be shown literally
    // in a plain tooltip.
    EXPECT_EQ(kitDataToolTip(QStringLiteral("Shelf 3 & 4")), QStringLiteral("Shelf 3 & 4"));
}

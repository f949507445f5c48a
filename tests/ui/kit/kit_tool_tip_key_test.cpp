// Texts the kit is given by key follow a change of language at once: a
// widget's tooltip, a linked item's badge, a page's title.

#include "core/i18n/text_keys.h"
#include "core/storage/theme_customizer.h"
#include "ui/kit/app_page_header.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/linked_item_badge.h"
#include "ui/kit/my_text.h"

#include "support/coro.h"
#include "support/languages.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

void switchTo(const Language& language)
{
    morlan::test::runSync(ThemeCustomizer::changeLanguage(language));
    ThemeCustomizer::notify();
}

} // namespace

TEST(KitToolTipKeyTest, KeyedTextsFollowALanguageChange)
{
    ThemeCustomizer::resetForTesting();
    morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);

    QToolButton refresh;
    KitToolTipKey::set(&refresh, TR_KEY("refresh"));
    refresh.setAccessibleName(refresh.toolTip());
    QToolButton plain;
    KitToolTipKey::set(&plain, TR_KEY("ws_stock_block"));
    plain.setAccessibleName(QStringLiteral("lock"));
    LinkedItemBadge badge(TR_KEY("ws_stock_provider"), Qt::darkYellow);
    AppPageHeader header(TR_KEY("ws_supply_plan_title"));
    EXPECT_EQ(refresh.toolTip(), "Refresh");
    EXPECT_EQ(badge.text(), "Supplier");
    EXPECT_EQ(header.titleText()->shownText(), "Supply plans");
    const int englishBadgeWidth = badge.sizeHint().width();

    switchTo(morlan::test::kRu);
    EXPECT_EQ(refresh.toolTip(), QStringLiteral("Обновить"));
    // The badge and the title after the frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return badge.text() == QStringLiteral("Поставщик"); }));
    // The accessible name that was the tooltip follows it; another stays.
    EXPECT_EQ(refresh.accessibleName(), QStringLiteral("Обновить"));
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Заблокировать склад"));
    EXPECT_EQ(plain.accessibleName(), "lock");
    EXPECT_GT(badge.sizeHint().width(), englishBadgeWidth) << "the badge is measured for its new text";
    EXPECT_EQ(header.titleText()->shownText(), QStringLiteral("Планы поставок"));

    // A new key replaces the one followed; an empty one clears the tooltip.
    KitToolTipKey::set(&plain, TR_KEY("ws_stock_unblock"));
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Разблокировать склад"));
    switchTo(morlan::test::kEn);
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Unblock stock"));
    KitToolTipKey::set(&plain, QString());
    EXPECT_TRUE(plain.toolTip().isEmpty());
    ThemeCustomizer::resetForTesting();
}

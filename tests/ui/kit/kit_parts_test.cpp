#include "core/i18n/text_keys.h"
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/app_time_picker.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/inbox_count_badge.h"
#include "ui/kit/kit_drop_down.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/my_text.h"
#include "ui/kit/kit_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/inbox_count_badge_host.h"
#include "ui/kit/linked_item_badge.h"
#include "ui/kit/linked_item_form_scaffold.h"
#include "ui/kit/linked_items_list_body.h"
#include "ui/kit/overlay_host.h"
#include "ui/kit/pin_scroll_bottom_on_shrink.h"

#include "../when_open.h"
#include "settle.h"
#include "support/coro.h"
#include "support/icon_ink.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using morlan::test::whenOpen;
using morlan::test::kWaitMs;

namespace {

} // namespace

TEST(InboxCountBadge, PulseAndRingsOverTime)
{
    struct Case
    {
        double t;
        double pulse;
    } cases[] = {{-0.1, 1.0}, {0.0, 1.0}, {0.28, 1.28}, {1.0, 1.0}, {1.5, 1.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(InboxCountBadgeHost::badgePulse(c.t), c.pulse, 1e-9) << c.t;
    }
    EXPECT_GT(InboxCountBadgeHost::badgePulse(0.14), 1.0);
    EXPECT_LT(InboxCountBadgeHost::badgePulse(0.14), 1.28);
    EXPECT_GT(InboxCountBadgeHost::badgePulse(0.5), InboxCountBadgeHost::badgePulse(0.9)); // shrinking back

    EXPECT_TRUE(InboxCountBadgeHost::rippleRings(0).isEmpty());
    // At 0.1 only the first ring has started; at 0.5 all three.
    EXPECT_EQ(InboxCountBadgeHost::rippleRings(0.1).size(), 1);
    EXPECT_EQ(InboxCountBadgeHost::rippleRings(0.5).size(), 3);
    const auto first = InboxCountBadgeHost::rippleRings(0.36).first(); // local 0.5
    EXPECT_NEAR(first.radius, 15, 1e-9);
    EXPECT_NEAR(first.stroke, 2.2 * (1 - 0.275), 1e-9);
    EXPECT_NEAR(first.opacity, 0.275, 1e-9);
    EXPECT_EQ(InboxCountBadgeHost::rippleRings(0.99).size(), 1); // the first two are done
}

TEST(InboxCountBadge, LabelAndRippleOnlyWhenTheCountGrows)
{
    EXPECT_EQ(InboxCountBadge::labelFor(99), QStringLiteral("99"));
    EXPECT_EQ(InboxCountBadge::labelFor(100), QStringLiteral("99+"));

    QWidget window;
    window.resize(200, 100);
    Observable<int> count(3);
    auto* host = new InboxCountBadgeHost(&count, nullptr, false, true, &window);
    host->move(50, 40);
    window.show();
    settle();
    EXPECT_TRUE(host->mark()->isVisible());
    EXPECT_EQ(host->sizeHint(), QSize(16, 16)); // the compact form's whole layout size
    EXPECT_FALSE(host->rippleRunning());

    count.set(4);
    settle();
    EXPECT_TRUE(host->rippleRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->rippleValue() > 0.0; }, kWaitMs));
    // Half-way through (however slowly the machine got there), rising again
    // restarts it.
    auto* ripple = host->findChild<QVariantAnimation*>();
    ASSERT_NE(ripple, nullptr);
    ripple->setCurrentTime(InboxCountBadgeHost::kRippleMs / 2);
    const double during = host->rippleValue();
    EXPECT_GT(during, 0.0);
    count.set(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->rippleRunning() && host->rippleValue() < during; }, kWaitMs));

    EXPECT_TRUE(QTest::qWaitFor([&] { return !host->rippleRunning(); }, kWaitMs));
    count.set(2); // falling: no ripple
    settle();
    EXPECT_FALSE(host->rippleRunning());
    EXPECT_EQ(host->shownCount(), 2);

    Observable<int> other(50);
    host->setCount(&other); // a new number, higher, without a ripple
    settle();
    EXPECT_FALSE(host->rippleRunning());
    EXPECT_EQ(host->shownCount(), 50);
    count.set(80); // the old number is no longer watched
    settle();
    EXPECT_EQ(host->shownCount(), 50);

    other.set(0);
    settle();
    EXPECT_FALSE(host->mark()->isVisible());
}

TEST(InboxCountBadge, IconForms)
{
    Observable<int> count(0);
    auto* icon = new QLabel(QStringLiteral("bell"));
    icon->setFixedSize(24, 24);
    InboxCountBadgeHost host(&count, icon, true, false);
    host.show();
    settle();
    EXPECT_FALSE(host.mark()->isVisible()); // the bare icon
    count.set(7);
    settle();
    // The ripple's layer draws the circle while it swells, then the mark is back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.mark()->isVisible(); }, kWaitMs));
    // The circle's centre lies 4 px inside the icon's top right corner.
    const QPoint centre = host.mark()->geometry().center();
    EXPECT_NEAR(centre.x(), icon->geometry().right() - 3, 1);
    EXPECT_NEAR(centre.y(), icon->geometry().top() + 4, 1);
}

// The rings are drawn on the window: while they run the badge keeps its
// place in its row, they stay under the window's popups and dialogs, and a
// badge that is not on screen draws none over what is.
TEST(InboxCountBadge, TheRippleKeepsTheRowStillAndStaysWithAShownBadge)
{
    QWidget window;
    window.resize(300, 120);
    OverlayHost* overlay = OverlayHost::install(&window);
    overlay->insert(new QLabel(QStringLiteral("an open menu")));
    auto* row = new QHBoxLayout(&window);
    row->addWidget(new QLabel(QStringLiteral("Issues")));
    Observable<int> count(3);
    auto* host = new InboxCountBadgeHost(&count, nullptr, false, true);
    row->addWidget(host);
    auto* after = new QLabel(QStringLiteral("after"));
    row->addWidget(after);
    row->addStretch(1);
    window.show();
    settle();
    const int afterX = after->x();
    const auto ringsShown = [&window] {
        auto* layer = window.findChild<QWidget*>(QStringLiteral("InboxCountBadgeRipple"));
        return layer && layer->isVisible();
    };

    count.set(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->rippleRunning() && ringsShown(); }, kWaitMs));
    settle();
    EXPECT_EQ(host->width(), 16);
    EXPECT_EQ(after->x(), afterX) << "the neighbour moved while the rings ran";
    const QObjectList stack = window.children();
    EXPECT_LT(stack.indexOf(window.findChild<QWidget*>(QStringLiteral("InboxCountBadgeRipple"))),
              stack.indexOf(overlay))
        << "the rings are drawn over the open menu";

    // Hidden with its page midway: the rings go too.
    auto* page = new QWidget(&window);
    Observable<int> other(1);
    auto* onPage = new InboxCountBadgeHost(&other, nullptr, false, true, page);
    page->show();
    settle();
    other.set(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onPage->rippleRunning(); }, kWaitMs));
    page->hide();
    EXPECT_FALSE(onPage->rippleRunning());
    // Growing while hidden starts nothing.
    other.set(3);
    settle();
    EXPECT_FALSE(onPage->rippleRunning());
    EXPECT_EQ(onPage->shownCount(), 3);
}

TEST(AclRolesSelectorBox, RowsCaptionsAndToggles)
{
    QList<QSet<int>> changes;
    AclRolesSelectorBox::Params params;
    params.roles = {AclRole{QStringLiteral("admin"), 1}, AclRole{QStringLiteral("  "), 7},
                    AclRole{QStringLiteral("viewer"), 3}};
    params.selectedBits = {1};
    params.onChanged = [&changes](QSet<int> bits) { changes << bits; };
    params.emptyKey = TR_KEY("no_data");
    params.resolveBitName = [](int bit) -> std::optional<QString> {
        return bit == 1 ? std::optional<QString>(QStringLiteral("Administrator")) : std::nullopt;
    };
    EXPECT_EQ(AclRolesSelectorBox::resolveRoleText(params.roles[0], params.resolveBitName),
              QStringLiteral("Administrator"));
    EXPECT_EQ(AclRolesSelectorBox::resolveRoleText(params.roles[1], params.resolveBitName), QStringLiteral("7"));
    EXPECT_EQ(AclRolesSelectorBox::resolveRoleText(params.roles[2], {}), QStringLiteral("viewer"));

    AclRolesSelectorBox box(params);
    box.resize(300, 196);
    box.show();
    settle();
    QWidget* row = box.findChild<QWidget*>(QStringLiteral("role_3"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], (QSet<int>{1, 3}));
    EXPECT_EQ(box.selectedBits(), QSet<int>{1}); // shown only when the owner hands it back
    box.toggle(1);
    EXPECT_EQ(changes[1], QSet<int>{});

    // Many roles scroll inside the box; none show the empty text.
    for (int i = 10; i < 40; ++i) {
        params.roles << AclRole{QStringLiteral("role %1").arg(i), i};
    }
    AclRolesSelectorBox many(params);
    many.resize(300, 400);
    many.show();
    settle();
    EXPECT_LE(many.height(), 196);
    ASSERT_NE(many.scrollArea(), nullptr);
    EXPECT_GT(many.scrollArea()->verticalScrollBar()->maximum(), 0);

    params.roles.clear();
    AclRolesSelectorBox empty(params);
    EXPECT_EQ(empty.scrollArea(), nullptr);
    // The empty text is the key's text, not the key.
    auto* none = empty.findChild<MyText*>(QStringLiteral("rolesEmpty"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->translates());
    EXPECT_EQ(none->text(), QStringLiteral("no_data"));

    // A list that could not be read: the failed state, whose retry asks the
    // owner, and the roles once the owner hands them over.
    int retries = 0;
    params.loadFailed = true;
    params.onRetry = [&retries] { ++retries; };
    AclRolesSelectorBox failed(params);
    failed.show();
    ASSERT_NE(failed.loadFailedView(), nullptr);
    EXPECT_EQ(failed.findChild<MyText*>(QStringLiteral("rolesEmpty")), nullptr);
    failed.loadFailedView()->retryButton()->click();
    EXPECT_EQ(retries, 1);
    failed.setRoles({AclRole{QStringLiteral("admin"), 1}});
    settle();
    EXPECT_EQ(failed.loadFailedView(), nullptr);
    EXPECT_FALSE(failed.loadFailed());
    EXPECT_NE(failed.findChild<QWidget*>(QStringLiteral("role_1")), nullptr);
}

TEST(LinkedItems, BodyStatesButtonsAndFormSubmit)
{
    int adds = 0;
    int cancels = 0;
    LinkedItemsListBody::Params p;
    p.loading = true;
    p.isEmpty = true;
    p.emptyKey = TR_KEY("no_data");
    p.onCancel = [&cancels] { ++cancels; };
    LinkedItemsListBody body(p);
    EXPECT_EQ(body.shownState(), QStringLiteral("loading")); // loading wins over empty
    // Without items: the text of its key, in the interface language.
    p.loading = false;
    body.update(p);
    auto* empty = body.findChild<MyText*>(QStringLiteral("linkedEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->translates());
    EXPECT_EQ(empty->text(), QStringLiteral("no_data"));
    EXPECT_EQ(body.findChild<QAbstractButton*>(QStringLiteral("addButton")), nullptr);
    auto* cancel = body.findChild<QAbstractButton*>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->width(), 260);
    cancel->click();
    EXPECT_EQ(cancels, 1);

    p.loading = false;
    p.isEmpty = false;
    p.itemCount = 3;
    p.itemBuilder = [](int i) { return new LinkedItemBadge(QStringLiteral("item %1").arg(i), Qt::darkGreen); };
    p.canAdd = true;
    p.addLabel = QStringLiteral("Add analog");
    p.onAdd = [&adds] { ++adds; };
    body.update(p);
    settle();
    EXPECT_EQ(body.shownState(), QStringLiteral("list"));
    EXPECT_EQ(body.findChildren<LinkedItemBadge*>().size(), 3);
    body.findChild<QAbstractButton*>(QStringLiteral("addButton"))->click();
    EXPECT_EQ(adds, 1);

    // Enter in a field saves, as the button does; not while saving.
    QWidget host;
    host.resize(1000, 700);
    host.show();
    int saves = 0;
    auto* field = new QLineEdit;
    LinkedItemFormScaffold::Params fp;
    fp.title = QStringLiteral("Analog");
    fp.fields = {field};
    fp.onSave = [&saves] { ++saves; };
    fp.onCancel = [] {};
    auto* form = new LinkedItemFormScaffold(&host, fp);
    form->show();
    settle();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    form->setSaving(true);
    QTest::keyClick(field, Qt::Key_Return);
    form->saveButton()->click();
    EXPECT_EQ(saves, 1);
    form->setSaving(false);
    form->saveButton()->click();
    EXPECT_EQ(saves, 2);
    delete form;
}

TEST(AppTimePicker, TwentyFourHoursAndCancel)
{
    QWidget host;
    host.resize(1000, 700);
    host.show();
    settle();
    whenOpen<FormModalTemplate>([](FormModalTemplate* d) {
        auto* hours = d->findChild<QSpinBox*>(QStringLiteral("hours"));
        EXPECT_EQ(hours->maximum(), 23);
        EXPECT_EQ(hours->text(), QStringLiteral("09"));
        hours->setValue(21);
        d->findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
    });
    EXPECT_EQ(morlan::test::runSync(showAppTimePicker(&host, QTime(9, 5))), QTime(21, 5));

    whenOpen<FormModalTemplate>(
        [](FormModalTemplate* d) { d->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click(); });
    EXPECT_EQ(morlan::test::runSync(showAppTimePicker(&host, QTime(9, 5))), std::nullopt);
}

TEST(SoftKeyboardHelpers, ScrollKeepsItsBottomWhenItShrinks)
{
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    PinScrollBottomOnShrink scroll(content);
    scroll.resize(300, 800);
    scroll.show();
    settle();
    scroll.verticalScrollBar()->setValue(100);
    scroll.resize(300, 500);
    settle();
    EXPECT_EQ(scroll.verticalScrollBar()->value(), 400);
    scroll.resize(300, 500); // no change, no move
    settle();
    EXPECT_EQ(scroll.verticalScrollBar()->value(), 400);
}

// New content in place of the old keeps the reader's place: at the bottom,
// the area stays there while the new content grows to its height (the
// moment the area is empty does not count as a move of the user's);
// elsewhere the offset stays.
TEST(SoftKeyboardHelpers, ReplacedContentKeepsTheReadersPlace)
{
    const auto tall = [](int height) {
        auto* content = new QWidget;
        content->setMinimumHeight(height);
        return content;
    };
    PinScrollBottomOnShrink scroll(tall(2000));
    QScrollBar* bar = scroll.verticalScrollBar();
    scroll.resize(300, 500);
    scroll.show();
    settle();
    bar->setValue(bar->maximum());

    QWidget* next = tall(1000);
    scroll.replaceWidget(next);
    settle();
    next->setMinimumHeight(2600); // it settles taller later
    settle();
    EXPECT_EQ(bar->maximum(), 2100);
    EXPECT_EQ(bar->value(), 2100);

    bar->setValue(700);
    scroll.replaceWidget(tall(2600));
    settle();
    EXPECT_EQ(bar->value(), 700);
}

// The dialogs' drop-down is a box in the field fill of either theme (it was
// the platform's plain box, dark in the light theme), with its chevron.
TEST(KitDropDown, IsAFilledBoxWithAChevronInEitherTheme)
{
    AppFonts::load();
    for (const AppThemeData* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
        AppTheme::setTheme(*theme);
        KitDropDown box;
        box.addItems({QStringLiteral("pcs"), QStringLiteral("box")});
        box.resize(300, box.sizeHint().height());
        box.show();
        EXPECT_EQ(box.height(), 44);
        const QImage picture = box.grab().toImage();
        const QColor fill = KitPalette::current().fieldFill;
        const char* name = theme->dark ? "dark" : "light";
        EXPECT_EQ(picture.pixelColor(6, picture.height() / 2).rgb(), fill.rgb()) << name;
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() - 4).rgb(), fill.rgb()) << name;
        // Something other than the fill is drawn where the chevron stands.
        bool chevron = false;
        for (int x = picture.width() - 30; x < picture.width() - 12; ++x) {
            for (int y = 13; y < 31; ++y) {
                chevron = chevron || picture.pixelColor(x, y).rgb() != fill.rgb();
            }
        }
        EXPECT_TRUE(chevron) << name;
        // The list opens below the box, in the card colour, not over it.
        box.showPopup();
        QWidget* popup = box.view()->window();
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, kWaitMs)) << name;
        EXPECT_GE(popup->geometry().top(), box.mapToGlobal(QPoint(0, box.height())).y()) << name;
        EXPECT_TRUE(box.view()->styleSheet().contains(KitPalette::current().card.name())) << name;
        box.hidePopup();
    }
    AppTheme::setTheme(AppTheme::lightTheme());
}

TEST(KitGlyphIcon, DrawsItsColourFadesWhenDisabledAndFollowsTheTheme)
{
    AppFonts::load();
    ASSERT_TRUE(AppFonts::hasIcons());
    AppTheme::setTheme(AppTheme::lightTheme());
    const QColor amber = QColor::fromRgb(0xFFA000);
    const QIcon coloured = kitGlyphIcon(KitGlyphs::save, amber);
    const QColor drawn = morlan::test::iconInk(coloured, QIcon::Normal);
    EXPECT_EQ(drawn.alpha(), 255);
    EXPECT_EQ(drawn.rgb(), amber.rgb());
    // Disabled: the theme's faded text colour, not the action's colour.
    const QColor disabled = morlan::test::iconInk(coloured, QIcon::Disabled);
    EXPECT_GT(disabled.alpha(), 0);
    EXPECT_LT(disabled.alpha(), 255);
    EXPECT_NE(disabled.rgb(), amber.rgb());

    // Without a colour: the theme's text colour of the moment, so one icon
    // serves both themes.
    const QIcon plain = kitGlyphIcon(KitGlyphs::refresh);
    for (const AppThemeData* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
        AppTheme::setTheme(*theme);
        EXPECT_EQ(morlan::test::iconInk(plain, QIcon::Active).rgb(), KitPalette::current().onSurface.rgb())
            << (theme->dark ? "dark" : "light");
    }
    AppTheme::setTheme(AppTheme::lightTheme());

    // The toolbar button built on it carries its tooltip and glyph.
    std::unique_ptr<QToolButton> button(kitGlyphToolButton(KitGlyphs::trash, QStringLiteral("delete"), amber));
    EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_EQ(morlan::test::iconInk(button->icon(), QIcon::Normal).rgb(), amber.rgb());
}

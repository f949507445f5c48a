// The role lists of the user and workspace dialogs, built by the functions
// the dialogs build them with, in both languages: without roles a list
// says "No data" in the interface language and follows a switch; a
// workspace role list that could not be read says so with a retry, which
// reads it and shows its roles to every dialog that shares the list.
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "screens/users/user_role_selector.h"
#include "screens/workspaces/workspace_member_add_dialog.h"
#include "screens/workspaces/workspace_roles.h"
#include "screens/workspaces/workspace_roles_selector.h"
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/my_text.h"

#include "support/coro.h"
#include "support/languages.h"
#include "support/wait.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using morlan::test::kEn;
using morlan::test::kRu;
using morlan::test::kWaitMs;

namespace {

// The language change is run to its end before notify(), so that widgets told to refresh find the
// new texts already loaded.
void switchTo(const Language& language)
{
    morlan::test::runSync(ThemeCustomizer::changeLanguage(language));
    ThemeCustomizer::notify();
}

QString shownIn(AclRolesSelectorBox* box, const QString& name)
{
    auto* text = box->findChild<MyText*>(name);
    return text ? text->shownText() : QStringLiteral("<none>");
}

struct Caller
{
    const char* name;
    // Returns a widget without a parent that the caller has to delete; the test hands it to a
    // unique_ptr.
    std::function<AclRolesSelectorBox*()> make;
};

// Theme and language are shared by the whole process, so they are reset on both sides of a test:
// no test inherits them from an earlier one or leaves them to the next.
class RoleLists : public ::testing::Test
{
protected:
    void SetUp() override { ThemeCustomizer::resetForTesting(); }
    void TearDown() override { ThemeCustomizer::resetForTesting(); }
};

} // namespace

TEST_F(RoleLists, AListWithoutRolesSaysNoDataInTheInterfaceLanguageAndFollowsASwitch)
{
    const QList<Caller> callers{
        {"user dialogs", [] { return makeUserRoleSelector({}, {}); }},
        {"workspace dialogs", [] { return makeWorkspaceRolesSelector(WorkspaceRoles(), {}, {}); }},
    };
    // Both languages take a turn as the first, so the switch is tried from English to Russian and
    // back the other way.
    for (const Language& first : {kEn, kRu}) {
        const Language& other = first.code() == kEn.code() ? kRu : kEn;
        morlan::test::ScopedLanguage language(first);
        ASSERT_TRUE(language.loaded);
        const QString firstText = Translator::translate(TR_KEY("no_data"));
        for (const Caller& caller : callers) {
            SCOPED_TRACE(std::string(caller.name) + " in " + first.code().toStdString());
            // The pass before left the other language switched on, so every caller has to start by
            // going back to the first.
            switchTo(first);
            std::unique_ptr<AclRolesSelectorBox> box(caller.make());
            box->show();
            EXPECT_EQ(shownIn(box.get(), QStringLiteral("rolesEmpty")), firstText);
            // The label was compared with the translator's own answer; this line pins that answer
            // to the real words, so a text missing from the translations cannot pass by being
            // equal on both sides.
            EXPECT_EQ(firstText, first.code() == kEn.code() ? QStringLiteral("No data") : QStringLiteral("Нет данных"));
            switchTo(other);
            const QString otherText = Translator::translate(TR_KEY("no_data"));
            // If both languages gave the same text, the wait below would succeed without the label
            // having changed.
            EXPECT_NE(otherText, firstText);
            // The label is looked up again on each poll, so the check also holds if the box
            // replaces the label when the language changes.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return shownIn(box.get(), QStringLiteral("rolesEmpty")) == otherText; }, kWaitMs))
                << shownIn(box.get(), QStringLiteral("rolesEmpty")).toStdString();
        }
    }
}

TEST_F(RoleLists, AWorkspaceRoleListNotReadSaysSoAndItsRetryReadsItForEveryDialog)
{
    for (const Language& language : {kEn, kRu}) {
        SCOPED_TRACE(language.code().toStdString());
        morlan::test::ScopedLanguage scoped(language);
        ASSERT_TRUE(scoped.loaded);
        switchTo(language);
        // The service fails the first read again, then answers.
        auto reads = std::make_shared<int>(0);
        // The list starts out as not read, and this function is what a retry calls. The counter is
        // shared by pointer, so the function and the test see the same number however the function
        // is stored.
        const WorkspaceRoles roles = WorkspaceRoles::unread([reads]() -> QCoro::Task<std::optional<QList<AclRole>>> {
            ++*reads;
            if (*reads == 1) {
                // nullopt means the read failed; an empty list would be a successful read without
                // roles and belongs to the "No data" case.
                co_return std::nullopt;
            }
            co_return QList<AclRole>{AclRole{QStringLiteral("member"), 0}, AclRole{QStringLiteral("manager"), 1}};
        });
        QWidget host;
        host.resize(900, 700);
        host.show();
        auto* form = new WorkspaceMemberAddDialog(&host, {}, roles);
        form->show();
        AclRolesSelectorBox* box = form->roles();
        // The failure shows at once, before any read has been made; the counter only moves with
        // the first click.
        ASSERT_NE(box->loadFailedView(), nullptr);
        EXPECT_TRUE(box->loadFailedView()->isVisible());
        EXPECT_EQ(box->loadFailedView()->text()->shownText(), Translator::translate(TR_KEY("acl_roles_failed")));
        EXPECT_EQ(box->loadFailedView()->text()->shownText(), language.code() == kEn.code()
                                                                  ? QStringLiteral("The roles could not be loaded.")
                                                                  : QStringLiteral("Не удалось загрузить роли."));
        EXPECT_EQ(box->findChild<MyText*>(QStringLiteral("rolesEmpty")), nullptr) << "a list not read is no empty one";

        // A retry that fails says so again; the next one shows the roles.
        box->loadFailedView()->retryButton()->click();
        // The counter alone would be reached while the read is still being handled, so the wait
        // also asks for the failure view to be visible again. The view is fetched anew each time
        // because the box does not keep it for good.
        ASSERT_TRUE(QTest::qWaitFor([&] { return *reads == 1 && box->loadFailedView() && box->loadFailedView()->isVisible(); },
                                    kWaitMs));
        box->loadFailedView()->retryButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->roles().size() == 2 && box->scrollArea(); }, kWaitMs));
        // Two clicks, two reads: the first failed and the second gave the roles, with no further
        // read behind them.
        EXPECT_EQ(*reads, 2);
        EXPECT_EQ(box->loadFailedView(), nullptr);
        EXPECT_NE(box->findChild<QWidget*>(QStringLiteral("role_1")), nullptr);

        // The next form of the same list shows them without reading again.
        std::unique_ptr<AclRolesSelectorBox> next(makeWorkspaceRolesSelector(roles, {}, {}));
        // This selector is built from the same roles object as the form, so what the form's retry
        // read reaches it directly, and the counter stays at 2.
        EXPECT_EQ(next->roles().size(), 2);
        EXPECT_FALSE(next->loadFailed());
        EXPECT_EQ(*reads, 2);
        delete form;
    }
}

// The broadcast create, view and template dialogs: the order of their
// input checks (a table of cases each), what they send, the draft of a
// repeated broadcast, a template applied to the form, and which actions
// the view dialog offers.

#include "broadcast_fixture.h"

#include "app/forms/form_text_controller.h"
#include "screens/notifications/broadcast_create_dialog.h"
#include "screens/notifications/broadcast_markdown_field.h"
#include "screens/notifications/broadcast_select_field.h"
#include "screens/notifications/broadcast_template_edit_dialog.h"
#include "screens/notifications/broadcast_view_dialog.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/my_text.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

using morlan::test::runSync;

namespace {

// Reads the dialogs' refusals back from the fixture's message log. Tests clear the log before a
// save, so what errors() then returns belongs to that save.
class BroadcastDialogsTest : public BroadcastFixture {
protected:
    // Returns every logged text in order. Comparing it with a list of one checks the message and
    // also that no second check spoke up after the first.
    QStringList errors() const {
        QStringList out;
        for (const auto &m : log.messages)
            out << m.text;
        return out;
    }
    // Lets the cases name a text by its key, so that they do not depend on the wording.
    static QString text(const char *key) { return Translator::translate(QString::fromLatin1(key)); }

    QWidget host;
};

// One input and its outcome. fill starts from a blank form, and error is the key of the one
// message expected.
struct CreateCase {
    const char *name;
    std::function<void(BroadcastCreateDialog &)> fill;
    const char *error; // nullptr: sent
};

// Fills just what the text check asks for, so that a case can get past it to the check it is
// about.
void english(BroadcastCreateDialog &d) {
    d.titleEn()->setText(QStringLiteral("Maintenance"));
    d.bodyEn()->setText(QStringLiteral("Sunday **02:00**"));
}

} // namespace

// Each refused case breaks one rule and meets those checked before it. A refusal must show one
// message, send nothing and leave the dialog open; a passing case must send once and close it.
TEST_F(BroadcastDialogsTest, CreateDialogChecksItsInputInOrder) {
    const QList<CreateCase> cases = {
        {"english body blank", [](BroadcastCreateDialog &d) { d.titleEn()->setText(QStringLiteral("T")); },
         "admin_broadcast_en_required"},
        {"russian texts alone",
         [](BroadcastCreateDialog &d) {
             // Both Russian texts are complete, and the form still refuses: English is required,
             // and Russian does not stand in for it.
             d.titleRu()->setText(QStringLiteral("Т"));
             d.bodyRu()->setText(QStringLiteral("Б"));
         },
         "admin_broadcast_en_required"},
        {"chosen users, none picked",
         [](BroadcastCreateDialog &d) {
             english(d);
             // The audience is switched to chosen users, but no one is picked.
             d.setTarget(QStringLiteral("ids"));
         },
         "admin_broadcast_users_required"},
        {"scheduled without a time",
         [](BroadcastCreateDialog &d) {
             english(d);
             d.setSchedule(true);
         },
         "admin_broadcast_send_at_required"},
        {"scheduled in the past",
         [](BroadcastCreateDialog &d) {
             english(d);
             d.setSchedule(true);
             // A full minute back, so the result does not hang on how long the test takes to reach
             // the check.
             d.setSendAt(QDateTime::currentDateTime().addSecs(-60));
         },
         "admin_broadcast_send_at_past"},
        {"two numbers", [](BroadcastCreateDialog &d) { english(d); d.version()->setText(QStringLiteral("1.2")); },
         "admin_broadcast_version_invalid"},
        {"four numbers", [](BroadcastCreateDialog &d) { english(d); d.version()->setText(QStringLiteral("1.2.3.4")); },
         "admin_broadcast_version_invalid"},
        {"leading letter", [](BroadcastCreateDialog &d) { english(d); d.version()->setText(QStringLiteral("v1.2.3")); },
         "admin_broadcast_version_invalid"},
        {"version with blanks", [](BroadcastCreateDialog &d) { english(d); d.version()->setText(QStringLiteral(" 1.6.0 ")); },
         nullptr},
        {"scheduled in the future",
         [](BroadcastCreateDialog &d) {
             english(d);
             d.setSchedule(true);
             d.setSendAt(QDateTime::currentDateTime().addDays(1));
         },
         nullptr},
    };
    for (const CreateCase &c : cases) {
        SCOPED_TRACE(c.name);
        log.messages.clear();
        // Stays empty until the create callback runs, so an empty value after save() shows that
        // the callback was never called.
        std::optional<CreateBroadcastInput> sent;
        auto *dialog = new BroadcastCreateDialog(
            &host, {}, [](QString) -> QCoro::Task<BroadcastTemplate> { co_return BroadcastTemplate{}; },
            [&sent](CreateBroadcastInput input) -> QCoro::Task<bool> {
                sent = input;
                co_return true;
            },
            std::nullopt, true);
        // Becomes null if the dialog is destroyed on its way, and deleting null at the end of the
        // loop does nothing. The refused cases also use it to check that the dialog is still
        // there.
        QPointer<BroadcastCreateDialog> alive(dialog);
        c.fill(*dialog);
        runSync(dialog->save());
        if (c.error) {
            EXPECT_EQ(errors(), QStringList{text(c.error)});
            EXPECT_FALSE(sent);
            ASSERT_TRUE(alive);
            // The saving state has to end after a refusal too, or the user could not correct the
            // input and try again.
            EXPECT_FALSE(dialog->isSaving());
            EXPECT_EQ(dialog->result(), 0); // still open with its input
            // Asks for one title, not both, because the Russian case leaves the English one blank
            // and the others leave the Russian one blank.
            EXPECT_FALSE(dialog->titleEn()->text().isEmpty() && dialog->titleRu()->text().isEmpty());
        } else {
            EXPECT_TRUE(errors().isEmpty());
            ASSERT_TRUE(sent);
            // The blanks are taken off only in what is sent: " 1.6.0 " in the field goes out as
            // "1.6.0", and the check on three numbers has to allow for that.
            EXPECT_EQ(sent->version, dialog->version()->text().trimmed());
            // A time is sent exactly when the schedule is switched on; otherwise the broadcast
            // goes out at once.
            EXPECT_EQ(sent->sendAt.has_value(), dialog->schedule());
            EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
        }
        delete alive.data();
    }
}

// Takes one dialog through choosing a template, a save that is refused and going back to no
// template, then opens a second one from an earlier broadcast. The first part relies on its order,
// as each step starts from the fields the last one left.
TEST_F(BroadcastDialogsTest, TemplateDraftAndRepeatFillTheForm) {
    BroadcastTemplate tpl;
    tpl.id = QStringLiteral("tpl-1");
    tpl.name = QStringLiteral("Maintenance");
    tpl.title = {{QStringLiteral("en"), QStringLiteral("Downtime")}, {QStringLiteral("ru"), QStringLiteral("Простой")}};
    tpl.body = {{QStringLiteral("en"), QStringLiteral("Sunday")}};
    tpl.target = QStringLiteral("admins");
    // One platform with a capital and a trailing blank, one plain and one unknown. The form must
    // end up with "windows" and "web" and drop "amiga".
    tpl.platforms = {QStringLiteral("Windows "), QStringLiteral("web"), QStringLiteral("amiga")};
    tpl.version = QStringLiteral("2.0.0");
    int loads = 0;
    std::optional<CreateBroadcastInput> sent;
    // Captured by reference and left false, so the create callback answers as a service that
    // refuses.
    bool accept = false;
    BroadcastCreateDialog dialog(
        &host, {tpl},
        [&](QString id) -> QCoro::Task<BroadcastTemplate> {
            ++loads;
            EXPECT_EQ(id, tpl.id);
            BroadcastTemplate copy = tpl; // co_return of a captured lvalue would move it
            co_return copy;
        },
        [&](CreateBroadcastInput input) -> QCoro::Task<bool> {
            sent = input;
            co_return accept;
        },
        std::nullopt, false);
    EXPECT_EQ(dialog.templateField()->shownText(), text("admin_broadcast_template_none"));
    // The last constructor argument is false here, which takes "roots" out of the audiences
    // offered.
    EXPECT_FALSE(dialog.targetField()->items().contains(QStringLiteral("roots"))); // not root

    runSync(dialog.onTemplateChanged(tpl.id));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(dialog.templateField()->shownText(), tpl.name);
    EXPECT_EQ(dialog.titleRu()->text(), QStringLiteral("Простой"));
    EXPECT_EQ(dialog.target(), QStringLiteral("admins"));
    EXPECT_EQ(dialog.platforms(), (QSet<QString>{QStringLiteral("web"), QStringLiteral("windows")}));

    // With a template the text checks are skipped: blank fields go out as
    // empty maps with the template's id. A refused create keeps the dialog.
    dialog.titleEn()->setText({});
    dialog.titleRu()->setText({});
    dialog.bodyEn()->setText({});
    runSync(dialog.save());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->templateId, tpl.id);
    EXPECT_TRUE(sent->title.isEmpty());
    EXPECT_TRUE(sent->body.isEmpty());
    // The platforms are held as a set, which has no order of its own, so the list sent has to be
    // put in a fixed one.
    EXPECT_EQ(sent->platforms, (QStringList{QStringLiteral("web"), QStringLiteral("windows")}));
    EXPECT_FALSE(dialog.isSaving());
    // The create callback returned false, so the dialog neither closes nor stays in its saving
    // state.
    EXPECT_EQ(dialog.result(), 0);

    // Back to no template: the texts stay and the English check applies.
    runSync(dialog.onTemplateChanged(QString()));
    EXPECT_EQ(loads, 1);
    log.messages.clear();
    runSync(dialog.save());
    EXPECT_EQ(errors(), QStringList{text("admin_broadcast_en_required")});

    // Repeat: texts, audience, user ids, platforms and version, sent now.
    NotificationBroadcast b;
    b.title = {{QStringLiteral("en"), QStringLiteral("Again")}};
    b.body = {{QStringLiteral("en"), QStringLiteral("Body")}};
    b.target = QStringLiteral("ids");
    // The blank id in the middle is dropped, which leaves two picked users out of three.
    b.userIds = {QStringLiteral("u1"), QStringLiteral(" "), QStringLiteral("u2")};
    b.platforms = {QStringLiteral("linux")};
    b.version = QStringLiteral("1.0.0");
    // Two days ahead, and deliberately not carried over: a repeat starts unscheduled and is sent
    // without a time.
    b.sendAt = QDateTime::currentDateTime().addDays(2);
    BroadcastCreateDialog repeat(
        &host, {}, [](QString) -> QCoro::Task<BroadcastTemplate> { co_return BroadcastTemplate{}; },
        [&](CreateBroadcastInput input) -> QCoro::Task<bool> {
            sent = input;
            co_return true;
        },
        b.toRepeatDraft(), true);
    EXPECT_FALSE(repeat.schedule());
    EXPECT_EQ(repeat.pickedUsers().size(), 2);
    EXPECT_EQ(repeat.version()->text(), QStringLiteral("1.0.0"));
    // Still holds the input of the first dialog's save, so it has to be emptied for the check
    // below to prove that this save sent something.
    sent.reset();
    runSync(repeat.save());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->userIds, (QStringList{QStringLiteral("u1"), QStringLiteral("u2")}));
    EXPECT_EQ(sent->target, QStringLiteral("ids"));
    EXPECT_FALSE(sent->sendAt);
    // Away from "ids" the picked users stay but are not sent.
    repeat.setTarget(QStringLiteral("all"));
    // The ids are left out when the input is built, not removed from the form, so going back to
    // "ids" would find both users still picked.
    EXPECT_EQ(repeat.buildInput().userIds, QStringList{});
    EXPECT_EQ(repeat.pickedUsers().size(), 2);
}

// An action is offered only if the status allows it and the dialog was given a callback for it.
// The loop checks both conditions, and the rest looks at the content and at what happens when an
// action is not carried through.
TEST_F(BroadcastDialogsTest, ViewDialogOffersWhatTheStatusAllows) {
    auto yes = []() -> QCoro::Task<bool> { co_return true; };
    NotificationBroadcast b;
    b.title = {{QStringLiteral("ru"), QStringLiteral("Только русский")}};
    b.body = {{QStringLiteral("en"), QStringLiteral("line 1\nline 2\nline 3\nline 4")}};
    b.target = QStringLiteral("all");
    b.recipientCount = 3;
    struct Case {
        const char *status;
        bool cancel;
        bool purge;
    };
    // Pending can be cancelled but not purged, sent the other way round, and canceled allows
    // neither.
    for (const Case c : {Case{"pending", true, false}, Case{"sent", false, true}, Case{"canceled", false, false}}) {
        SCOPED_TRACE(c.status);
        b.status = QString::fromLatin1(c.status);
        BroadcastViewDialog withActions(&host, b, yes, yes);
        EXPECT_EQ(withActions.cancelButton() != nullptr, c.cancel);
        EXPECT_EQ(withActions.purgeButton() != nullptr, c.purge);
        // An empty callback hides the button even when the status would allow the action.
        BroadcastViewDialog without(&host, b, {}, {});
        EXPECT_EQ(without.cancelButton(), nullptr);
        EXPECT_EQ(without.purgeButton(), nullptr);
    }
    BroadcastViewDialog view(&host, b, yes, yes);
    // The last line of information ends with the number of recipients, 3 as set above.
    EXPECT_TRUE(view.infoLines().last().endsWith(QStringLiteral(": 3")));
    auto *field = view.findChild<BroadcastMarkdownField *>(QStringLiteral("bodyEn"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isReadOnly());
    // The body has four lines and the preview stops after the third.
    EXPECT_EQ(field->previewText(), QStringLiteral("line 1\nline 2\nline 3"));

    // Cancelling asks about this one broadcast, its count filled in.
    b.status = QStringLiteral("pending");
    BroadcastViewDialog pending(&host, b, yes, {});
    QStringList asked;
    // cancelBroadcast waits for an answer to its question and runSync returns only when that is
    // done, so the answer has to come from a timer that fires while the test is waiting.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<FormModalTemplate *>(w);
            // Passes over everything but the question: other kinds of window, hidden ones and the
            // view dialog itself, which may be of the same base type.
            if (!d || !d->isVisible() || d == &pending)
                continue;
            // The texts have to be read before the question is rejected, while it is still open.
            for (MyText *t : d->findChildren<MyText *>())
                asked << t->shownText();
            // The timer repeats until the question is found, as it may not be up at the first
            // tick. It is stopped before the answer, so that no later tick answers again.
            answer.stop();
            d->reject();
        }
    });
    answer.start(20);
    runSync(pending.cancelBroadcast());
    // The expected text is made with a count of 1, for this one broadcast, not with its 3
    // recipients.
    EXPECT_TRUE(asked.contains(Translator::translate(QStringLiteral("admin_broadcast_cancel_warning"),
                                                     {{QStringLiteral("count"), 1}})))
        << asked.join(u'|').toStdString();
    EXPECT_FALSE(asked.join(u'|').contains(QStringLiteral("{count}")));

    // A purge that fails (or is cancelled) leaves the dialog open and usable.
    b.status = QStringLiteral("sent");
    // The purge callback returns false, so the dialog must stop being busy and keep a result of 0,
    // which is that of a dialog not yet accepted.
    BroadcastViewDialog failing(&host, b, {}, []() -> QCoro::Task<bool> { co_return false; });
    runSync(failing.purgeInbox());
    EXPECT_FALSE(failing.isBusy());
    EXPECT_EQ(failing.result(), 0);
}

// Checks the name first, then the English texts, then the version. The same rules hold as in the
// create dialog, with a required name added and no schedule.
TEST_F(BroadcastDialogsTest, TemplateDialogChecksItsInputInOrder) {
    struct Case {
        const char *name;
        const char *title;
        const char *body;
        const char *bodyRu;
        const char *version;
        const char *error;
    };
    // The second row has a Russian body and is still refused for lack of an English one. A version
    // may be left blank, but "1.2" is refused because three numbers are needed.
    const QList<Case> table = {
        {"", "T", "B", "", "", "admin_broadcast_name_required"},
        {"N", "T", "", "Б", "", "admin_broadcast_en_required"},
        {"N", "", "B", "", "", "admin_broadcast_en_required"},
        {"N", "T", "B", "", "1.2", "admin_broadcast_version_invalid"},
        {"N", "T", "B", "", "1.2.3", nullptr},
        {"N", "T", "B", "", "", nullptr},
    };
    for (const Case &c : table) {
        // The table's name is often the same "N", so the trace joins several fields to tell which
        // row failed.
        SCOPED_TRACE(std::string(c.name) + "/" + c.title + "/" + c.body + "/" + c.version);
        log.messages.clear();
        std::optional<BroadcastTemplateInput> sent;
        auto *dialog = new BroadcastTemplateEditDialog(
            &host,
            [&sent](BroadcastTemplateInput input) -> QCoro::Task<bool> {
                sent = input;
                co_return true;
            },
            std::nullopt, true);
        dialog->name()->setText(QString::fromUtf8(c.name));
        dialog->titleEn()->setText(QString::fromUtf8(c.title));
        dialog->bodyEn()->setText(QString::fromUtf8(c.body));
        dialog->bodyRu()->setText(QString::fromUtf8(c.bodyRu));
        dialog->version()->setText(QString::fromUtf8(c.version));
        // Given in the opposite order to the one expected below, which shows that the order sent
        // does not follow the order of choice.
        dialog->setPlatforms({QStringLiteral("windows"), QStringLiteral("web")});
        runSync(dialog->save());
        if (c.error) {
            EXPECT_EQ(errors(), QStringList{text(c.error)});
            EXPECT_FALSE(sent);
        } else {
            ASSERT_TRUE(sent);
            EXPECT_EQ(sent->platforms, (QStringList{QStringLiteral("web"), QStringLiteral("windows")}));
            EXPECT_EQ(sent->title, en(QStringLiteral("T"))); // no Russian entry
            EXPECT_EQ(sent->bodyFormat, QStringLiteral("markdown"));
            // No audience was chosen, and a template may be saved that way: the target goes out
            // empty, with no default put in.
            EXPECT_EQ(sent->target, QString());
        }
        delete dialog;
    }
}

#include "app/controller_registry.h"
#include "app/my_controller.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/delete_confirm_content.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/my_text.h"
#include "ui/kit/report_modal_template.h"

#include "../when_open.h"
#include "settle.h"
#include "support/coro.h"
#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using morlan::test::button;
using morlan::test::kWaitMs;
using morlan::test::whenOpen;

namespace {

class Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setGeometry(0, 0, 1280, 800);
        host.show();
        settle();
    }

    template <typename T>
    T* openDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                return d;
            }
        }
        return nullptr;
    }

    QWidget host;
};

// Where a key typed into the dialog goes.
QWidget* focused(QWidget* dialog)
{
    QWidget* f = dialog->focusWidget();
    return f ? f : dialog;
}

class BusyController : public MyController
{
public:
    bool busy = false;
};

} // namespace

using DialogTest = Host;

TEST_F(DialogTest, ConfirmationsAnswerFalseUnlessConfirmed)
{
    // Escape on a delete confirmation.
    whenOpen<FormModalTemplate>([](FormModalTemplate* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(morlan::test::runSync(showDeleteConfirmDialog(&host, "Delete?", "Really?")));

    // The window's close icon gives no confirmation.
    whenOpen<FormModalTemplate>([](FormModalTemplate* d) { d->closeButton()->click(); });
    EXPECT_FALSE(morlan::test::runSync(showDeleteConfirmDialog(&host, "Delete?", "Really?", QStringLiteral("Purge"))));

    // Enter closes an information dialog.
    bool closed = false;
    whenOpen<FormModalTemplate>([](FormModalTemplate* d) { QTest::keyClick(focused(d), Qt::Key_Enter, Qt::KeypadModifier); });
    [&]() -> void {
        morlan::test::runSync(showInfoDialog(&host, "Saved", "Info"));
        closed = true;
    }();
    EXPECT_TRUE(closed);
}

// In every confirmation the highlighted cancel button is the default: it
// has the focus when the dialog opens and Enter, wherever it is typed,
// answers no. Only the confirming button (pressed, or given the focus by
// the keyboard and then Enter) answers yes.
TEST_F(DialogTest, EnterInAConfirmationDoesWhatTheHighlightedCancelSays)
{
    using Show = std::function<QCoro::Task<bool>()>;
    const std::vector<std::pair<const char*, Show>> kinds{
        {"delete", [this] { return showDeleteConfirmDialog(&host, "Delete entry", "Delete it?"); }},
        {"action", [this] { return showActionConfirmDialog(&host, "Cancel 3 broadcasts?", "Cancel broadcasts"); }},
    };
    for (const auto& [kind, show] : kinds) {
        SCOPED_TRACE(kind);
        // Enter as the dialog opens goes to the focused cancel button.
        whenOpen<FormModalTemplate>([](FormModalTemplate* d) {
            EXPECT_EQ(d->focusWidget(), button(d, "cancelButton"));
            QTest::keyClick(focused(d), Qt::Key_Return);
        });
        EXPECT_FALSE(morlan::test::runSync(show()));
        // Enter anywhere else in the dialog cancels too.
        whenOpen<FormModalTemplate>([](FormModalTemplate* d) {
            QTest::keyClick(d->findChild<FormSubmitScope*>(), Qt::Key_Enter, Qt::KeypadModifier);
        });
        EXPECT_FALSE(morlan::test::runSync(show()));
        // The user moves the focus onto the confirming button: Enter presses it.
        whenOpen<FormModalTemplate>([](FormModalTemplate* d) {
            QWidget* confirm = button(d, "confirmButton");
            confirm->setFocus(Qt::TabFocusReason);
            QTest::keyClick(confirm, Qt::Key_Return);
        });
        EXPECT_TRUE(morlan::test::runSync(show()));
        whenOpen<FormModalTemplate>([](FormModalTemplate* d) { button(d, "confirmButton")->click(); });
        EXPECT_TRUE(morlan::test::runSync(show()));
    }
}

TEST_F(DialogTest, KeysAreLookedUpAndOtherTextsShownAsGiven)
{
    FormModalTemplate* dialog = createDeleteConfirmDialog(&host, "order_42.pdf", "anna_smith@example.com");
    QStringList shown;
    for (MyText* t : dialog->findChildren<MyText*>()) {
        shown << t->shownText();
    }
    EXPECT_TRUE(shown.contains("order_42.pdf"));
    EXPECT_TRUE(shown.contains("anna_smith@example.com"));
    EXPECT_TRUE(shown.contains("Delete")); // the key "delete" looked up
    EXPECT_TRUE(shown.contains("Cancel"));
    delete dialog;

    // Callers also pass keys: a key-shaped text is looked up.
    dialog = createActionConfirmDialog(&host, "Cancel 3 broadcasts?", "admin_broadcast_cancel_title",
                                       QStringLiteral("admin_broadcast_cancel"));
    shown.clear();
    for (MyText* t : dialog->findChildren<MyText*>()) {
        shown << t->shownText();
    }
    EXPECT_TRUE(shown.contains("Admin Broadcast Cancel Title"));
    EXPECT_TRUE(shown.contains("Cancel 3 broadcasts?"));
    EXPECT_TRUE(shown.contains("Admin Broadcast Cancel"));
    delete dialog;
}

TEST_F(DialogTest, ReactiveDeleteFollowsTheControllersBusyState)
{
    // Each dialog registers its controller until it closes, then deletes it.
    BusyController* controller = nullptr;
    int confirmed = 0;
    QPointer<FormModalTemplate> seen;
    const auto content = [&] { return seen->findChild<DeleteConfirmContent*>(); };
    auto onConfirm = [&](QDialog* dialog) -> QCoro::Task<void> {
        ++confirmed;
        if (confirmed == 1) {
            // The deletion starts: busy, the dialog shows its spinner.
            controller->busy = true;
            controller->update({QStringLiteral("dlg")});
            QTimer::singleShot(50, [&] {
                EXPECT_TRUE(content()->busy());
                EXPECT_TRUE(content()->confirmButton()->isLoading());
                EXPECT_FALSE(content()->cancelButton()->isEnabled());
                QTest::keyClick(seen->findChild<FormSubmitScope*>(), Qt::Key_Return); // ignored while busy
                content()->confirmButton()->click();
                EXPECT_EQ(confirmed, 1);
                EXPECT_TRUE(seen->isVisible());
                controller->busy = false;
                controller->update({QStringLiteral("other")}); // another id: no refresh
                QTimer::singleShot(50, [&] {
                    EXPECT_TRUE(content()->busy());
                    controller->update({QStringLiteral("dlg")});
                    QTimer::singleShot(50, [&] {
                        // The deletion failed and the dialog stays: cancel
                        // is the default again.
                        EXPECT_FALSE(content()->busy());
                        EXPECT_EQ(seen->focusWidget(), content()->cancelButton());
                        content()->confirmButton()->click();
                    });
                });
            });
            co_return;
        }
        dialog->accept(); // the second confirmation closes it
    };
    const auto show = [&] {
        controller = new BusyController;
        morlan::test::runSync(showReactiveDeleteConfirmDialog<BusyController>(
            &host, [](BusyController* c) { return c->busy; }, onConfirm, QStringLiteral("Delete member"),
            QStringLiteral("Remove the member?"),
            ReactiveDeleteConfirmOptions<BusyController>{std::nullopt, QStringLiteral("dlg"), controller, {}}));
    };

    // Enter answers the highlighted cancel button: nothing is deleted.
    whenOpen<FormModalTemplate>([&](FormModalTemplate* d) {
        seen = d;
        EXPECT_EQ(d->focusWidget(), content()->cancelButton());
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    show();
    EXPECT_EQ(confirmed, 0);
    whenOpen<FormModalTemplate>([&](FormModalTemplate* d) {
        seen = d;
        QTest::keyClick(d->findChild<FormSubmitScope*>(), Qt::Key_Return);
    });
    show();
    EXPECT_EQ(confirmed, 0);

    // Its delete action deletes.
    whenOpen<FormModalTemplate>([&](FormModalTemplate* d) {
        seen = d;
        content()->confirmButton()->click();
    });
    show();
    EXPECT_EQ(confirmed, 2);
    // The controller was registered for the dialog only.
    EXPECT_FALSE(ControllerRegistry::instance().isRegistered<BusyController>());
}

TEST_F(DialogTest, SubmitScopeTakesPlainEnterOnly)
{
    int submitted = 0;
    int pressed = 0;
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    auto* field = new QLineEdit;
    layout->addWidget(field);
    auto* save = new FormPrimaryButton(new MyText("save"), [&] { ++pressed; });
    layout->addWidget(save);
    auto* scope = new FormSubmitScope(inner, [&] { ++submitted; });
    FormModalTemplate dialog(&host, scope, {QStringLiteral("Form"), nullptr, {640, 520, std::nullopt, 300}});
    dialog.show();
    settle();
    EXPECT_TRUE(scope->hasFocus()); // Enter works before any click
    QTest::keyClick(scope, Qt::Key_Return);
    EXPECT_EQ(submitted, 1);

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(submitted, 3);
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(submitted, 3);

    // A focused button takes Enter itself.
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    // The press comes after the button's click animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == 1; }, kWaitMs));
    EXPECT_EQ(submitted, 3);

    // Without a submit action Enter does nothing (and does not close).
    scope->setOnSubmit({});
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(submitted, 3);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogTest, FormButtonsBusyState)
{
    int pressed = 0;
    FormPrimaryButton primary(new MyText("save"), [&] { ++pressed; });
    primary.show();
    primary.setLoading(true);
    settle();
    auto* spinner = primary.findChild<KitProgressRing*>(QStringLiteral("formButtonSpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(primary.child()->isVisible());
    EXPECT_FALSE(primary.isEnabled());
    primary.click();
    EXPECT_EQ(pressed, 0);
    primary.setLoading(false);
    settle();
    EXPECT_EQ(primary.findChild<KitProgressRing*>(QStringLiteral("formButtonSpinner")), nullptr);
    primary.click();
    EXPECT_EQ(pressed, 1);

    // With a fixed height the outlined button shows the spinner alone.
    FormOutlinedButton outlined(new MyText("save"), [] {}, FormOutlinedButton::Options{.height = 40});
    outlined.show();
    outlined.setLoading(true);
    settle();
    EXPECT_FALSE(outlined.child()->isVisible());
    EXPECT_NE(outlined.findChild<KitProgressRing*>(), nullptr);

    // Fixed widths whatever the label; a 40 x 40 icon square.
    FormOutlinedButton wide(new MyText("a_much_longer_label_than_fits"), [] {}, FormOutlinedButton::Options{.width = 260});
    wide.show();
    FormOutlinedButton square(new MyText("x"), [] {}, FormOutlinedButton::Options{.width = 40, .height = 40, .padding = QMargins()});
    square.show();
    settle();
    EXPECT_EQ(wide.width(), 260);
    EXPECT_EQ(square.size(), QSize(40, 40));

    // Without an action a button is disabled.
    FormTextActionButton text(new MyText("delete"));
    EXPECT_FALSE(text.isEnabled());
    MyButton elevated(MyButtonType::elevated, new MyText("x"));
    EXPECT_EQ(elevated.currentElevation(), 0);
    EXPECT_EQ(elevated.currentBackground().alpha(), 100);
}

TEST_F(DialogTest, FormWindowSizeAndDrag)
{
    auto* headerAction = new QWidget;
    FormModalTemplate wide(&host, new QLabel("body"), {QStringLiteral("Member"), headerAction, {760, 640, 720, 480}});
    wide.show();
    settle();
    EXPECT_EQ(wide.width(), 720);
    EXPECT_EQ(wide.height(), 480); // short content: the minimum height
    EXPECT_TRUE(headerAction->isVisible());
    // Dragged far to the right and down: stops at the host's edges.
    wide.dragBy({5000, 5000});
    EXPECT_EQ(wide.geometry().right() + 1, host.mapToGlobal(QPoint(1280, 0)).x());
    EXPECT_EQ(wide.geometry().bottom() + 1, host.mapToGlobal(QPoint(0, 800)).y());
    // The host shrinks: the window is brought back inside.
    host.resize(1000, 700);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return wide.geometry().right() + 1 <= host.mapToGlobal(QPoint(1000, 0)).x(); }, kWaitMs));

    // Without a title: only the close icon, the header action is not shown.
    auto* hidden = new QWidget;
    FormModalTemplate bare(&host, new QLabel("body"), {std::nullopt, hidden, {380, 320, std::nullopt, 200}});
    bare.show();
    settle();
    EXPECT_EQ(bare.titleText(), nullptr);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(bare.closeButton()->isVisible());

    // Content taller than 0.9 of the host scrolls inside the body.
    auto* tall = new QWidget;
    tall->setMinimumHeight(3000);
    FormModalTemplate scroll(&host, tall, {QStringLiteral("Long"), nullptr, {380, 320, std::nullopt, 200}});
    scroll.show();
    settle();
    EXPECT_EQ(scroll.height(), int(0.9 * 700));
    EXPECT_GT(scroll.scrollArea()->verticalScrollBar()->maximum(), 0);
}

// A form as users meet it: labelled fields in a submit scope, taller than
// the window. A click beside a field takes the focus off it; after the
// application window changes size the focused field is in view, and one
// already seen whole is not moved.
TEST_F(DialogTest, FormFocusLeavesAFieldClickedBesideAndStaysInViewAfterAResize)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    QList<QLabel*> labels;
    QList<QLineEdit*> fields;
    for (int i = 0; i < 14; ++i) {
        labels << new QLabel(QStringLiteral("Field %1").arg(i + 1));
        fields << new QLineEdit;
        fields.last()->setMinimumHeight(40);
        column->addWidget(labels.last());
        column->addWidget(fields.last());
        column->addSpacing(12);
    }
    int submitted = 0;
    auto* scope = new FormSubmitScope(inner, [&] { ++submitted; });
    FormModalTemplate dialog(&host, scope, {QStringLiteral("Form"), nullptr, {640, 520, std::nullopt, 300}});
    dialog.show();
    settle();
    QApplication::setActiveWindow(&dialog);
    fields[0]->setFocus();
    settle();
    if (!fields[0]->hasFocus()) {
        GTEST_SKIP() << "the platform gives no focus";
    }
    QScrollBar* bar = dialog.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    // Beside the field, on a label: the field loses the focus, Enter still
    // submits; on another field: that one takes it.
    QTest::mouseClick(labels[1], Qt::LeftButton);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(submitted, 1);
    QTest::mouseClick(fields[1], Qt::LeftButton);
    EXPECT_TRUE(fields[1]->hasFocus());

    auto seenWhole = [&](QWidget* w) {
        QWidget* viewport = dialog.scrollArea()->viewport();
        return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
    };
    auto resizeHost = [&](int height) {
        host.resize(1280, height);
        return QTest::qWaitFor([&] { return dialog.height() == int(0.9 * height); }, 30000);
    };
    // Seen whole after the window shrinks: left where it is.
    ASSERT_TRUE(resizeHost(600));
    settle();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(fields[1]->hasFocus());

    // The last field at the bottom of the body, then the window shrinks
    // under it: the body scrolls it back into view.
    bar->setValue(bar->maximum());
    fields.last()->setFocus();
    settle();
    ASSERT_TRUE(seenWhole(fields.last()));
    ASSERT_TRUE(resizeHost(400));
    EXPECT_TRUE(QTest::qWaitFor([&] { return seenWhole(fields.last()); }, 30000));
    EXPECT_TRUE(fields.last()->hasFocus());
}

TEST_F(DialogTest, FormWindowHoldsContentThatFitsWithoutScrolling)
{
    // A picker's column: a search row, a fixed list area and its two
    // buttons in a column of their own under a title, well within 0.9 of an
    // 800 px window. The buttons' minimum (with their tap margins) is taller
    // than their height for the width.
    const auto pickerBody = [] {
        auto* body = new QWidget;
        auto* column = kitBareColumn(body);
        for (const int height : {48, 340}) {
            auto* part = new QWidget;
            part->setFixedHeight(height);
            column->addWidget(part);
            column->addSpacing(12);
        }
        auto* buttons = new QWidget;
        buttons->setFixedWidth(260);
        auto* buttonColumn = kitBareColumn(buttons);
        buttonColumn->addWidget(new FormPrimaryButton(kitKeyLabel(QStringLiteral("add"), Qt::white), [] {}));
        buttonColumn->addSpacing(10);
        buttonColumn->addWidget(new FormOutlinedButton(kitKeyLabel(QStringLiteral("cancel"), Qt::blue), [] {}));
        column->addLayout(kitCentred(buttons));
        return body;
    };
    FormModalTemplate picker(&host, pickerBody(), {QStringLiteral("Choose a product"), nullptr, {600, 340, 440, 500}});
    picker.show();
    settle(12); // the nested layouts take a few passes
    EXPECT_LT(picker.height(), int(0.9 * 800));
    EXPECT_EQ(picker.scrollArea()->verticalScrollBar()->maximum(), 0) << picker.height();
    EXPECT_FALSE(picker.scrollArea()->verticalScrollBar()->isVisible());

    // A window too short for it: the body scrolls.
    host.resize(1280, 500);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return picker.height() == int(0.9 * 500) && picker.scrollArea()->verticalScrollBar()->maximum() > 0;
        },
        kWaitMs))
        << picker.height();
}

TEST_F(DialogTest, ReportWindowMaximiseRestoreAndFit)
{
    host.resize(1280, 720);
    settle();
    ReportModalTemplate report(&host, QStringLiteral("Stock report"), new QLabel("table"),
                               {1100, 600, 240, 420, true});
    report.show();
    settle();
    const QPoint origin = host.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(report.geometry(), QRect(origin + QPoint(90, 60), QSize(1100, 600)));
    EXPECT_TRUE(report.resizeHandle("corner")->isVisible());

    report.maximizeButton()->click();
    EXPECT_EQ(report.geometry(), QRect(origin + QPoint(8, 8), QSize(1264, 704)));
    EXPECT_FALSE(report.resizeHandle("corner")->isVisible());
    EXPECT_EQ(report.maximizeButton()->toolTip(), "Rpt Modal Restore");

    QTest::mouseDClick(report.header(), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(report.geometry(), QRect(origin + QPoint(90, 60), QSize(1100, 600)));

    // The right edge grows up to the host's edge only.
    report.resizeBy("right", {500, 0});
    EXPECT_EQ(report.geometry().right() + 1, origin.x() + 1280);

    host.resize(900, 720);
    EXPECT_TRUE(QTest::qWaitFor([&] { return report.width() == 884; }, kWaitMs)) << report.width();
    EXPECT_LE(report.geometry().right() + 1, origin.x() + 900);
}

TEST_F(DialogTest, BothWindowsAreDraggedByTheirHeader)
{
    FormModalTemplate form(&host, new QLabel("body"), {QStringLiteral("Form"), nullptr, {380, 320, std::nullopt, 200}});
    ReportModalTemplate report(&host, QStringLiteral("Report"), new QLabel("table"), {600, 400, 240, 300, true});
    for (KitModalFrame* dialog : {static_cast<KitModalFrame*>(&form), static_cast<KitModalFrame*>(&report)}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        settle();
        const QPoint before = dialog->pos();
        QTest::mousePress(dialog->header(), Qt::LeftButton, {}, QPoint(40, 10));
        QTest::mouseMove(dialog->header(), QPoint(70, 30));
        QTest::mouseRelease(dialog->header(), Qt::LeftButton, {}, QPoint(70, 30));
        EXPECT_EQ(dialog->pos(), before + QPoint(30, 20));
        // Released: a move without a press drags no more.
        QTest::mouseMove(dialog->header(), QPoint(90, 40));
        EXPECT_EQ(dialog->pos(), before + QPoint(30, 20));
    }
}

// A dialog closed and destroyed in one pass (its screen deleted right after
// the answer) completes its run once, as rejected or with its answer, and
// nothing reaches the finished run afterwards.
TEST_F(DialogTest, RunnerCompletesOnceWhenTheDialogIsClosedAndDestroyedTogether)
{
    struct Case {
        const char* name;
        std::function<void(QDialog*)> close;
        int expected;
    };
    const QList<Case> cases{
        {"rejected then deleted", [](QDialog* d) { d->reject(); delete d; }, QDialog::Rejected},
        {"accepted then deleted", [](QDialog* d) { d->accept(); delete d; }, QDialog::Accepted},
        {"deleted while open", [](QDialog* d) { delete d; }, QDialog::Rejected},
        {"parent deleted after the answer", [](QDialog* d) { d->reject(); delete d->parentWidget(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> host = new QWidget;
        auto* dialog = new QDialog(host);
        QPointer<QDialog> guard(dialog);
        auto run = KitDialogRunner::run(dialog);
        QTimer::singleShot(0, [guard, c] {
            if (guard)
                c.close(guard);
        });
        EXPECT_EQ(morlan::test::runSync(std::move(run)), c.expected);
        settle();
        delete host.data();
        settle();
    }
}

/*
 * Works the markdown input, its toolbar, menus and dialogs, the submitting text field and the
 * editor dialog through real widgets with simulated clicks and keys. InputTest shows one input in
 * a host window and lends the tests a way to select text and read the cursor. Dialog tests first
 * state with whenOpen what to do in the open dialog and then run it to its end with runSync; in
 * the other order nothing would answer the dialog.
 */
#include "ui/kit/form_modal_template.h"
#include "ui/kit/shift_enter_text_field.h"
#include "ui/markdown/broadcast_markdown_body.h"
#include "ui/markdown/markdown_editor_dialog.h"
#include "ui/markdown/markdown_text_input.h"

#include "../kit/settle.h"
#include "support/wait.h"
#include "../when_open.h"
#include "support/coro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using morlan::test::button;
using morlan::test::whenOpen;

namespace {

// The input is a child of host and is deleted with it, so the fixture needs no TearDown.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setGeometry(0, 0, 1100, 700);
        input = new MarkdownTextInput(MarkdownTextInput::allActions(), &host);
        input->setGeometry(10, 10, 900, 300);
        host.show();
        settle();
    }

    // The anchor may lie behind the position: select(11, 6) selects backwards and leaves the
    // cursor at 6. Equal values place the cursor with nothing selected.
    void select(int anchor, int position)
    {
        QTextCursor c = input->editor()->textCursor();
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        input->editor()->setTextCursor(c);
    }

    int cursor() const { return input->editor()->textCursor().position(); }

    QWidget host;
    MarkdownTextInput* input = nullptr;
};

} // namespace

TEST_F(InputTest, ToolbarActionsRewriteTheSelectionAndPlaceTheCursor)
{
    input->setText(QStringLiteral("hello world"));
    // With nothing selected both markers go in at 5 and the cursor lands between them, at 5 + 2 =
    // 7.
    select(5, 5);
    static_cast<QAbstractButton*>(input->toolbarButton(MarkdownType::bold))->click();
    EXPECT_EQ(input->text(), QStringLiteral("hello**** world"));
    EXPECT_EQ(cursor(), 7);
    // No widget has the focus while the application has no active window, so the second half lets
    // the check pass there.
    EXPECT_TRUE(input->editor()->hasFocus() || !QApplication::focusWidget());

    input->setText(QStringLiteral("hello world"));
    // A backward selection is wrapped like a forward one, and the cursor ends behind the closing
    // marker: 6 + 2 + 5 + 2 = 15.
    select(11, 6);
    static_cast<QAbstractButton*>(input->toolbarButton(MarkdownType::bold))->click();
    EXPECT_EQ(input->text(), QStringLiteral("hello **world**"));
    EXPECT_EQ(cursor(), 15);

    // The heading strip expands and stays expanded.
    input->setText(QStringLiteral("Title"));
    select(0, 5);
    button(input, "headingCollapsed")->click();
    button(input, "heading3")->click();
    EXPECT_EQ(input->text(), QStringLiteral("### Title"));
    EXPECT_TRUE(input->findChild<QWidget*>(QStringLiteral("headingExpanded"))->isVisible());

    // Alignment puts the cursor at the end of the fenced block.
    input->setText(QStringLiteral("one\ntwo"));
    // Position 5 lies within the word two, which starts at 4; the whole line is fenced, not just
    // the spot at the cursor.
    select(5, 5);
    static_cast<QAbstractButton*>(input->toolbarButton(MarkdownType::alignCenter))->click();
    EXPECT_EQ(input->text(), QStringLiteral("one\n:::center\ntwo\n:::"));
    EXPECT_EQ(cursor(), int(input->text().size()));
}

TEST_F(InputTest, ActionBeforeAnySelectionActsAtTheStart)
{
    MarkdownTextInput fresh;
    fresh.editor()->setPlainText(QStringLiteral("abc"));
    // setPlainText moves nothing the user chose; the remembered selection is 0.
    fresh.onTap(MarkdownType::italic);
    // The italic marker is one underscore, so an empty range at 0 gives the opening and the
    // closing one side by side before abc.
    EXPECT_EQ(fresh.text(), QStringLiteral("__abc"));
}

TEST_F(InputTest, MenusActOnTheSelectionTheyTookTheFocusFrom)
{
    input->setText(QStringLiteral("a word"));
    // The menu may take the focus from the editor; the range from 2 to 6 must still be what gets
    // wrapped.
    select(2, 6);
    static_cast<QAbstractButton*>(input->toolbarButton(MarkdownType::color))->click();
    settle();
    auto* menu = input->findChild<QMenu*>(QStringLiteral("colorMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 6);
    // Entries are picked by position, here and in the size menu below, so adding or moving one
    // changes what these checks expect.
    menu->actions().at(3)->trigger(); // danger
    EXPECT_EQ(input->text(), QStringLiteral("a <span style=\"color:#DC3545\">word</span>"));

    input->setText(QStringLiteral("a word"));
    select(2, 6);
    static_cast<QAbstractButton*>(input->toolbarButton(MarkdownType::fontSize))->click();
    settle();
    auto* sizes = input->findChild<QMenu*>(QStringLiteral("sizeMenu"));
    ASSERT_NE(sizes, nullptr);
    sizes->actions().at(2)->trigger(); // 18
    EXPECT_EQ(input->text(), QStringLiteral("a <span style=\"font-size:18px\">word</span>"));
}

TEST_F(InputTest, LinkAndTableDialogs)
{
    input->setText(QStringLiteral("see site"));
    select(4, 8);
    whenOpen<FormModalTemplate>([](FormModalTemplate* d) {
        auto* text = d->findChild<QLineEdit*>(QStringLiteral("linkText"));
        // The selected word is offered as the link's text. An empty address is accepted and leaves
        // empty parentheses behind.
        EXPECT_EQ(text->text(), QStringLiteral("site"));
        button(d, "confirmButton")->click(); // empty URL
    });
    morlan::test::runSync(input->openLinkDialog());
    EXPECT_EQ(input->text(), QStringLiteral("see [site]()"));

    // Cancel changes nothing.
    whenOpen<FormModalTemplate>([](FormModalTemplate* d) { button(d, "cancelButton")->click(); });
    morlan::test::runSync(input->openLinkDialog());
    EXPECT_EQ(input->text(), QStringLiteral("see [site]()"));

    // Letters in the rows field keep 3 rows; Enter confirms.
    input->setText(QString());
    whenOpen<FormModalTemplate>([](FormModalTemplate* d) {
        auto* rows = d->findChild<QLineEdit*>(QStringLiteral("tableRows"));
        auto* cols = d->findChild<QLineEdit*>(QStringLiteral("tableColumns"));
        rows->selectAll();
        QTest::keyClicks(rows, QStringLiteral("ab"));
        // Without selecting first, the typed 2 would be added to whatever the field already holds.
        cols->selectAll();
        QTest::keyClicks(cols, QStringLiteral("2"));
        QTest::keyClick(cols, Qt::Key_Return);
    });
    morlan::test::runSync(input->openTableDialog());
    // The three rows include the header, so two lines of cells follow, and their numbers start at
    // 2.
    EXPECT_EQ(input->text(), QStringLiteral("| Header 1 | Header 2 |\n| --- | --- |\n| Cell 2:1 | Cell 2:2 |\n"
                                            "| Cell 3:1 | Cell 3:2 |\n"));
}

TEST_F(InputTest, ToolbarOverflowHintsAndWheel)
{
    // At 260 pixels the buttons no longer fit, so there is more to the right while the toolbar
    // stands at its start.
    input->resize(260, 300);
    // The toolbar's new width shows once it has been laid out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return input->moreRight(); }, morlan::test::kWaitMs));
    EXPECT_FALSE(input->moreLeft());
    QScrollBar* bar = input->toolbar()->horizontalScrollBar();
    // The hints follow the bar's value at once, so no waiting is needed after this step.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(input->moreLeft());
    EXPECT_FALSE(input->moreRight());

    bar->setValue(0);
    // An angle of -120 is one notch of a common wheel, here on the vertical axis only. The event
    // goes to the viewport, where a scroll area receives its wheel events.
    QWheelEvent wheel(QPointF(10, 10), input->toolbar()->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(input->toolbar()->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0); // a vertical wheel scrolls the toolbar sideways
}

TEST(ShiftEnterTextField, EnterSubmitsShiftEnterBreaksTheLine)
{
    int submits = 0;
    ShiftEnterTextField field([&submits] { ++submits; });
    field.setPlainText(QStringLiteral("ab"));
    // Puts the later line break behind ab and not before it.
    field.moveCursor(QTextCursor::End);
    // The main key and the one on the keypad have different key codes, and the second comes with a
    // modifier that must not be taken for Shift.
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(submits, 2);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("ab"));
    QTest::keyClick(&field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("ab\n"));
    EXPECT_EQ(submits, 2);
}

TEST(MarkdownEditorDialog, ModesTasksSaveAndCancel)
{
    QWidget host;
    host.setGeometry(0, 0, 1200, 800);
    host.show();
    settle();

    const QString text = QStringLiteral("- [ ] a\n\n:::center\n- [ ] b\n:::");
    // A tick in the preview is part of the saved text.
    whenOpen<MarkdownEditorDialog>([](MarkdownEditorDialog* d) {
        EXPECT_EQ(d->mode(), MarkdownEditorMode::split);
        // Index 1 is the box in the centred block. The tick is written into the input's text,
        // which is what saving then returns.
        d->preview()->activateAnchor(QStringLiteral("task:1"));
        EXPECT_EQ(d->input()->text(), QStringLiteral("- [ ] a\n\n:::center\n- [x] b\n:::"));
        d->modeChip(MarkdownEditorMode::edit)->click();
        EXPECT_EQ(d->mode(), MarkdownEditorMode::edit);
        // Asks whether the preview itself is hidden within the dialog, whatever the dialog's own
        // state on screen.
        EXPECT_FALSE(d->preview()->isVisibleTo(d));
        button(d, "saveButton")->click();
    });
    // The result is optional: the text after saving, nothing after cancelling or closing.
    EXPECT_EQ(morlan::test::runSync(showMarkdownEditorDialog(&host, MarkdownEditorMode::split, text, false,
                                                             QStringLiteral("Body"))),
              QStringLiteral("- [ ] a\n\n:::center\n- [x] b\n:::"));

    // Cancel after an edit gives nothing.
    whenOpen<MarkdownEditorDialog>([](MarkdownEditorDialog* d) {
        d->input()->setText(QStringLiteral("changed"));
        // The preview's text follows the input without any wait in between.
        EXPECT_EQ(d->previewText(), QStringLiteral("changed"));
        button(d, "cancelButton")->click();
    });
    EXPECT_EQ(morlan::test::runSync(showMarkdownEditorDialog(&host, MarkdownEditorMode::edit, text, false,
                                                             QStringLiteral("Body"))),
              std::nullopt);

    // Read-only: view mode, no chips, inert boxes, one close button.
    whenOpen<MarkdownEditorDialog>([](MarkdownEditorDialog* d) {
        // Read-only outweighs the split mode asked for below. The editing widgets are then absent
        // and not just hidden, so their accessors give null and callers must check.
        EXPECT_EQ(d->mode(), MarkdownEditorMode::view);
        EXPECT_EQ(d->modeChip(MarkdownEditorMode::edit), nullptr);
        EXPECT_EQ(d->input(), nullptr);
        d->preview()->activateAnchor(QStringLiteral("task:0"));
        EXPECT_EQ(d->previewText(), QStringLiteral("- [ ] a\n\n:::center\n- [ ] b\n:::"));
        EXPECT_EQ(button(d, "saveButton"), nullptr);
        button(d, "closeButton")->click();
    });
    EXPECT_EQ(morlan::test::runSync(showMarkdownEditorDialog(&host, MarkdownEditorMode::split, text, true,
                                                             QStringLiteral("Body"))),
              std::nullopt);

    // Saving without a change returns the initial text; the split ratio is bounded.
    whenOpen<MarkdownEditorDialog>([](MarkdownEditorDialog* d) {
        d->setSplitRatio(0.95);
        // A ratio of 0.95 is cut to the upper bound of 0.8 and not refused, and moving the split
        // does not touch the saved text.
        EXPECT_DOUBLE_EQ(d->splitRatio(), 0.8);
        d->save();
    });
    EXPECT_EQ(morlan::test::runSync(showMarkdownEditorDialog(&host, MarkdownEditorMode::split, text, false,
                                                             QStringLiteral("Body"))),
              text);
}

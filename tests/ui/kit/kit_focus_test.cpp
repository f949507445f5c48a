// Every control of the kit that takes the focus shows it, in both themes:
// Enter and Space act on the control that has the focus, so a focus that
// cannot be seen runs an action the user did not see coming.
#include "support/focus_ink.h"

#include "core/storage/theme_customizer.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_drop_down.h"
#include "ui/kit/kit_glyph.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "ui/kit/shift_enter_text_field.h"
#include "ui/kit/table/generic_table_search_field.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"

#include "support/languages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// One row of the table below. `make` runs once per theme, after that theme is set, so a control is
// built anew under the palette it is measured in.
struct FocusCase {
    const char* name;
    // Puts the control into `column`; answers the widget that takes the focus.
    std::function<QWidget*(QVBoxLayout* column)> make;
};

} // namespace

// Each control stands alone in a small active window while the pixels its focus draws are counted.
// The focus checks are EXPECTs, so one run can report several failing controls, each named by its
// trace.
TEST(KitFocus, EveryControlThatTakesTheFocusShowsItInBothThemes)
{
    // The theme is static state shared by the tests of a process, so the test starts from a reset
    // and ends with one.
    ThemeCustomizer::resetForTesting();
    morlan::test::ScopedLanguage english(morlan::test::kEn);
    AppStyle::init();
    // The theme switches as the program's does: the application's palette
    // and style sheet follow it.
    AppNotifier themeRoot;
    // The lambdas read KitPalette::current() when called, not when this list is built; a colour
    // read out here would stay that of one theme for both rounds.
    const QList<FocusCase> cases = {
        {"primary button",
         [](QVBoxLayout* c) {
             auto* b = new FormPrimaryButton(kitCallerLabel(QStringLiteral("Sign in"), Qt::white), [] {});
             c->addWidget(b);
             return b;
         }},
        {"outlined button",
         [](QVBoxLayout* c) {
             auto* b = new FormOutlinedButton(kitCallerLabel(QStringLiteral("Cancel"), KitPalette::current().primary),
                                              [] {});
             c->addWidget(b);
             return b;
         }},
        {"text action",
         [](QVBoxLayout* c) {
             auto* b = new FormTextActionButton(
                 kitCallerLabel(QStringLiteral("Forgot password?"), KitPalette::current().primary), [] {});
             c->addWidget(b);
             return b;
         }},
        {"text field",
         [](QVBoxLayout* c) {
             auto* f = new MorlanTextField(nullptr, {}, MorlanTextField::Options{QStringLiteral("E-mail")});
             c->addWidget(f);
             // The field is a frame around a line edit, and the line edit is what Tab reaches, so
             // that inner widget is the one measured.
             return static_cast<QWidget*>(f->lineEdit());
         }},
        {"check box without a text",
         [](QVBoxLayout* c) {
             auto* b = new QCheckBox;
             // The alignment keeps the box at its own size. Stretched over the column it would be
             // 388 px wide (420 less two margins of 16), and the pixel threshold below grows with
             // the width.
             c->addWidget(b, 0, Qt::AlignLeft);
             return b;
         }},
        {"drop-down",
         [](QVBoxLayout* c) {
             auto* d = new KitDropDown;
             d->addItems({QStringLiteral("One"), QStringLiteral("Two")});
             c->addWidget(d);
             return d;
         }},
        {"table search field",
         [](QVBoxLayout* c) {
             auto* s = new GenericTableSearchField;
             c->addWidget(s);
             return static_cast<QWidget*>(s->lineEdit());
         }},
        {"multi-line text field",
         [](QVBoxLayout* c) {
             auto* t = new ShiftEnterTextField;
             c->addWidget(t);
             return t;
         }},
        {"glyph tool button",
         [](QVBoxLayout* c) {
             QToolButton* b = kitGlyphToolButton(KitGlyphs::refresh, QStringLiteral("refresh"));
             c->addWidget(b, 0, Qt::AlignLeft);
             return b;
         }},
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        ThemeCustomizer::setTheme(mode);
        for (const FocusCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == ThemeMode::light ? ", light" : ", dark"));
            // The layout makes the control a child of this window, which deletes it at the end of
            // the round, so no earlier control is left to hold the focus.
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(16, 16, 16, 16);
            QWidget* control = c.make(column);
            window.resize(420, 160);
            window.show();
            window.activateWindow();
            // Qt gives the keyboard focus to a widget of the active window only, so counting
            // pixels before this would measure nothing.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << "Tab does not reach it";
            const int ink = morlan::test::focusInk(&window, control);
            // Width plus height is half the outline: a 100 x 40 control needs 140 pixels, and a
            // full one-pixel frame has 276. A line along two sides passes, a few stray pixels do
            // not.
            EXPECT_GE(ink, control->width() + control->height()) << "focus shown by " << ink << " pixels";
        }
    }
    ThemeCustomizer::resetForTesting();
}

/*
 * Builds the parts of a form straight into a column layout that the caller passes in. Each
 * function appends its widgets at the end of that column, so the order of the calls is the order
 * on the screen. Both input builders pass their widget through styleInput, whose disabled look is
 * what setReadOnly later brings out. The pointers handed back are for wiring and reading; the
 * widgets belong to the Qt parent that the layout gives them.
 */
#include "screens/shared/catalogue/catalogue_fields.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace CatalogueFields {

// The selector name has to match the widget's class, because the disabled rule is written for that
// type. Anything that is not a QPlainTextEdit is treated as a QLineEdit.
void styleInput(QWidget* input)
{
    // Filled, with the kit's focus frame.
    const QString type =
        qobject_cast<QPlainTextEdit*>(input) ? QStringLiteral("QPlainTextEdit") : QStringLiteral("QLineEdit");
    KitFieldStyle::Look look;
    look.fill = QStringLiteral("rgba(30,136,229,18)");
    look.paddingX = 8;
    look.paddingY = 6;
    look.more = QStringLiteral("font-weight: 500;");
    look.rules = QStringLiteral("%1:disabled { color: palette(mid); background: rgba(127,127,127,18); }").arg(type);
    KitFieldStyle::apply(input, type, look);
}

// Without the label, the placeholder is the only text that names the input, and it disappears once
// something is typed.
QLineEdit* lineField(QVBoxLayout* column, const QString& key, bool showLabel)
{
    if (showLabel) {
        auto* label = new MyText(key, MyTextType::labelMedium);
        label->setMuted(true);
        column->addWidget(label);
        column->addSpacing(4);
    }
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(kitTranslate(key));
    edit->setMinimumHeight(40);
    styleInput(edit);
    column->addWidget(edit);
    return edit;
}

QPlainTextEdit* multiLineField(QVBoxLayout* column, const QString& key, int minLines, int maxLines)
{
    auto* label = new MyText(key, MyTextType::labelMedium);
    label->setMuted(true);
    column->addWidget(label);
    column->addSpacing(4);
    auto* edit = new QPlainTextEdit;
    edit->setPlaceholderText(kitTranslate(key));
    edit->setTabChangesFocus(true);
    // Heights follow the font: with a line spacing of 16 px, 3 to 6 lines give 68 to 116 px, the
    // extra 20 px being room around the text.
    const int line = QFontMetrics(edit->font()).lineSpacing();
    edit->setMinimumHeight(line * minLines + 20);
    edit->setMaximumHeight(line * maxLines + 20);
    styleInput(edit);
    column->addWidget(edit);
    return edit;
}

void sectionHeader(QVBoxLayout* column, const QString& key)
{
    column->addSpacing(16);
    auto* text = new MyText(key, MyTextType::titleSmall);
    text->setFontWeight(600);
    column->addWidget(text);
    rule(column);
    column->addSpacing(8);
}

void rule(QVBoxLayout* column)
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain QFrame line is drawn in the foreground colour, so setting `color` is enough to tint
    // it.
    line->setStyleSheet(QStringLiteral("color: rgba(127,127,127,60);"));
    column->addWidget(line);
}

void setReadOnly(QLineEdit* edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    // Disabling is what triggers the `:disabled` rule from styleInput; it also keeps the input
    // from taking focus.
    edit->setEnabled(!readOnly);
}

FormFoot formFoot(QVBoxLayout* column, const QString& copyKey, std::function<void()> onCopy,
                  std::function<void()> onSave, std::function<void()> onCancel)
{
    FormFoot foot;
    // An empty function means no copy action: `foot.copy` then stays null, so callers must check
    // it before use.
    if (onCopy) {
        auto* copyLine = new QHBoxLayout;
        copyLine->addStretch();
        foot.copy = new FormTextActionButton(kitKeyLabel(copyKey, QColor::fromRgba(0xFF1E88E5)), std::move(onCopy));
        copyLine->addWidget(foot.copy);
        column->addLayout(copyLine);
    }
    column->addSpacing(16);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    foot.save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), std::move(onSave));
    buttonColumn->addWidget(foot.save);
    buttonColumn->addSpacing(12);
    foot.cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), QColor::fromRgba(0xFF1E88E5)),
                                         std::move(onCancel), FormOutlinedButton::Options{260});
    buttonColumn->addWidget(foot.cancel);
    column->addLayout(kitCentred(buttons));
    return foot;
}

} // namespace CatalogueFields

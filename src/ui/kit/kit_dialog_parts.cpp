/*
 * Builds the labels, rows and button groups of confirmation dialogs. Text takes one of two paths:
 * kitKeyLabel hands a key straight to MyText, while kitCallerText first passes the text through
 * kitTranslateIfKey; for button labels, both end in buttonLabel, which sets weight and colour.
 * kitAddDeleteConfirmation joins these pieces in the caller's layout and returns both buttons, so
 * the caller can go on working with them.
 */
#include "ui/kit/kit_dialog_parts.h"
#include "core/i18n/text_keys.h"

#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_spacing.h"
#include "ui/kit/my_text.h"
#include "ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

MyText* buttonLabel(MyText* label, const QColor& color)
{
    label->setFontWeight(600);
    label->setColor(color);
    return label;
}

} // namespace

QVBoxLayout* kitBareColumn(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The row is created without a parent, so the caller has to add it to a layout. The equal
// stretches share the spare width: a 260 px widget in a 400 px row gets 70 px on each side.
QHBoxLayout* kitCentred(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(widget);
    row->addStretch(1);
    return row;
}

MyText* kitCallerText(const QString& text)
{
    return MyText::data(kitTranslateIfKey(text), MyTextType::bodyMedium);
}

MyText* kitKeyLabel(const QString& key, const QColor& color)
{
    return buttonLabel(new MyText(key, MyTextType::bodyMedium), color);
}

MyText* kitCallerLabel(const QString& text, const QColor& color)
{
    return buttonLabel(kitCallerText(text), color);
}

QWidget* kitIconKeyLabel(char32_t glyph, const QString& key, const QColor& color)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    auto* icon = new QLabel(AppFonts::icon(glyph));
    icon->setObjectName(QStringLiteral("kitLabelIcon"));
    icon->setFont(AppFonts::icons(18));
    QPalette palette = icon->palette();
    // QLabel draws its text, here the glyph, in the WindowText role.
    palette.setColor(QPalette::WindowText, color);
    icon->setPalette(palette);
    row->addWidget(icon);
    row->addWidget(kitKeyLabel(key, color));
    row->addStretch(1);
    return content;
}

std::pair<FormTextActionButton*, FormPrimaryButton*>
kitAddDeleteConfirmation(QVBoxLayout* layout, const QString& message, const std::optional<QString>& confirmLabel,
                         std::function<void()> onConfirm, std::function<void()> onCancel)
{
    layout->addWidget(kitCallerText(message));
    layout->addWidget(MySpacing::height(20));
    // The colour is given twice: the label draws its text in it, and the button keeps its own copy
    // for the spinner.
    auto* confirm = new FormTextActionButton(confirmLabel ? kitCallerLabel(*confirmLabel, kitDestructiveColor)
                                                          : kitKeyLabel(TR_KEY("delete"), kitDestructiveColor),
                                             std::move(onConfirm), kitDestructiveColor);
    auto* confirmRow = new QHBoxLayout;
    // A single stretch before the button pushes it to the far end of the row.
    confirmRow->addStretch(1);
    confirmRow->addWidget(confirm);
    layout->addLayout(confirmRow);
    layout->addWidget(MySpacing::height(10));
    auto* cancel = new FormPrimaryButton(kitKeyLabel(TR_KEY("cancel"), Qt::white), std::move(onCancel),
                                         FormPrimaryButton::Options{260, std::nullopt, std::nullopt});
    layout->addLayout(kitCentred(cancel));
    return {confirm, cancel};
}

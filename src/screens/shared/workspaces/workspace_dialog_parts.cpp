/*
 * Builds labels, filled fields, chips and a two-button row as ready-styled widgets for a dialog to
 * place in its layouts. The editable and the read-only fields both take their look from
 * workspaceStyleField, so a change there reaches both. WorkspaceButtonRow turns its box layout
 * from horizontal to vertical as its width crosses 420; heightForWidth and arrange each test that
 * limit and must agree, or the row would reserve the height of the wrong arrangement.
 */
#include "screens/shared/workspaces/workspace_dialog_parts.h"

#include "core/utils/date_texts.h"
#include "ui/kit/form_button.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

void workspaceRelayoutWhenShown(FormModalTemplate* dialog)
{
    QPointer<FormModalTemplate> guard(dialog);
    // A zero timer fires once control is back in the event loop, not inside this call. With
    // `dialog` as its context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [guard] {
        if (guard) {
            guard->relayout();
        }
    });
}

QString workspaceDateTime(const std::optional<QDateTime>& time)
{
    return morlan::yearMonthDayMinutes(time);
}

MyText* workspaceLabel(const QString& key)
{
    auto* label = new MyText(key);
    label->setFontWeight(600);
    return label;
}

QLineEdit* workspaceFilledEdit(const QString& hintKey, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(kitTranslate(hintKey));
    edit->setMinimumHeight(44);
    workspaceStyleField(edit, QStringLiteral("QLineEdit"));
    return edit;
}

void workspaceStyleField(QWidget* field, const QString& type, int fillAlpha, int paddingY, int paddingX)
{
    KitFieldStyle::Look look;
    // Only the opacity varies between fields: the default 36 gives rgba(74, 96, 120, 36), and the
    // read-only field passes 18 for half of that.
    look.fill = QStringLiteral("rgba(74, 96, 120, %1)").arg(fillAlpha);
    look.paddingX = paddingX;
    look.paddingY = paddingY;
    KitFieldStyle::apply(field, type, look);
}

QWidget* workspaceReadOnlyField(const QString& labelKey, const QString& value, QWidget* trailing)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(workspaceLabel(labelKey));
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* edit = new QLineEdit(value);
    edit->setReadOnly(true);
    edit->setMinimumHeight(44);
    // Puts a value wider than the field at its beginning instead of its end.
    edit->setCursorPosition(0);
    workspaceStyleField(edit, QStringLiteral("QLineEdit"), 18);
    row->addWidget(edit, 1);
    // `trailing` may be null; the field, with the row's only stretch, then takes the full width.
    if (trailing) {
        row->addWidget(trailing);
    }
    column->addLayout(row);
    return box;
}

QWidget* workspaceChip(const QString& text, const QColor& color, int alpha, int radius)
{
    auto* chip = new QLabel(text);
    chip->setTextFormat(Qt::PlainText); // a status the service names is shown as it comes
    QColor back = color;
    back.setAlpha(alpha);
    // The text keeps the full colour, since name() leaves the alpha out, and only the background
    // is translucent. For workspaceBlue at alpha 30 this gives the text #1e88e5 on rgba(30, 136,
    // 229, 30).
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border-radius: %6px; "
                                       "padding: 2px 6px; font-weight: 600; }")
                            .arg(color.name())
                            .arg(back.red())
                            .arg(back.green())
                            .arg(back.blue())
                            .arg(back.alpha())
                            .arg(radius));
    // Maximum keeps the chip from growing wider than its text and padding when a layout has room
    // to spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

WorkspaceButtonRow::WorkspaceButtonRow(FormButton* confirm, FormButton* cancel, QWidget* parent)
    : QWidget(parent), _layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(12);
    confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _layout->addWidget(confirm, 1);
    _layout->addWidget(cancel, 1);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The layout asks heightForWidth only when the size policy says that the height depends on the
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
}

int WorkspaceButtonRow::heightForWidth(int width) const
{
    int tallest = 0;
    int both = 0;
    for (int i = 0; i < _layout->count(); ++i) {
        if (QWidget* w = _layout->itemAt(i)->widget()) {
            tallest = std::max(tallest, w->sizeHint().height());
            both += w->sizeHint().height();
        }
    }
    // With two buttons there is one gap. Buttons 44 high need 44 + 44 + 12 = 100 at a width of
    // 400, but 44 at 420.
    return width < 420 ? both + _layout->spacing() : tallest;
}

void WorkspaceButtonRow::arrange(int width)
{
    const bool stacked = width < 420;
    // `_stacked` starts false, matching the LeftToRight layout of the constructor, so the
    // direction is set only when the limit is crossed.
    if (stacked == _stacked) {
        return;
    }
    _stacked = stacked;
    _layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void WorkspaceButtonRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

#include "moc_workspace_dialog_parts.cpp"

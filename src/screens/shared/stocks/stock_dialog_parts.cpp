/*
 * Supplies the pieces that stock dialogs share: the button pair, a labelled field, the quantity
 * check, an error line, the chosen-item row and a scrolling list of tree rows. The builders return
 * the widgets a dialog has to keep, and the dialog places and drives them. Quantity checking works
 * on text and returns a translated reason, so a dialog can show it in its own error line. The row
 * and list builders replace their earlier contents and delete old widgets later, since a
 * replacement can be started from a click inside one of them.
 */
#include "screens/shared/stocks/stock_dialog_parts.h"

#include "app/forms/typed_input.h"
#include "core/i18n/text_keys.h"
#include "core/text/exact_decimal.h"
#include "screens/shared/stocks/stock_toolbar_button.h"
#include "screens/shared/stocks/stock_tree_row.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

StockSaveCancelButtons::StockSaveCancelButtons(const QString& saveLabelKey, bool labelIsText, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The fallback to "save" is for keys; with labelIsText the given text is used as it is, even
    // when empty.
    const QString key = saveLabelKey.isEmpty() ? TR_KEY("save") : saveLabelKey;
    _save = new FormPrimaryButton(labelIsText ? kitCallerLabel(saveLabelKey, Qt::white) : kitKeyLabel(key, Qt::white),
                                  {}, FormPrimaryButtonOptions{.width = 260});
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), stockBlue), {},
                                     FormOutlinedButtonOptions{.width = 260, .color = stockBlue});
    _save->setObjectName(QStringLiteral("stockSaveButton"));
    _cancel->setObjectName(QStringLiteral("stockCancelButton"));
    column->addWidget(_save, 0, Qt::AlignHCenter);
    column->addWidget(_cancel, 0, Qt::AlignHCenter);
}

// Replaces both handlers on each call, so a dialog can call it again whenever its state changes.
// Passing an empty function takes the earlier action away.
void StockSaveCancelButtons::set(std::function<void()> onSave, std::function<void()> onCancel, bool loading)
{
    _save->setAction(std::move(onSave));
    _save->setLoading(loading);
    _cancel->setAction(std::move(onCancel));
}

// The caller puts box into its layout and keeps edit to read and set the text; edit is a child of
// box and is destroyed with it.
StockStyledField stockStyledField(const QString& labelKey, const QString& hintKey, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = kitBareColumn(box);
    auto* label = new MyText(labelKey, MyTextType::bodyMedium);
    label->setFontWeight(600);
    column->addWidget(label);
    column->addSpacing(8);
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(kitTranslate(hintKey));
    edit->setMinimumHeight(44);
    // Filled in the theme's colours, with the kit's focus frame.
    KitFieldStyle::apply(edit, QStringLiteral("QLineEdit"), [] {
        // The palette is read inside the function, so each call picks up the colours current at
        // that moment.
        const KitPalette pal = KitPalette::current();
        KitFieldStyle::Look look;
        look.fill = pal.fieldFill.name();
        look.paddingX = 10;
        look.more = QStringLiteral("color: %1; font-size: 14px;").arg(pal.contentText.name());
        return look;
    });
    column->addWidget(edit);
    return {box, edit};
}

QString stockQuantityRefusal(const QString& typed, const StockQuantityRule& rule)
{
    // Read as every form reads a decimal; the quantity's own words.
    TypedInput::DecimalRule read;
    // The rule's two flags are handed to the shared decimal reader, which reports what is wrong;
    // the switch below just picks the words.
    read.required = rule.required;
    read.zeroAllowed = rule.allowZero;
    const TypedInput::Reading<ExactDecimal> q = TypedInput::decimal(typed, read);
    switch (q.fault) {
    case TypedInput::Fault::none:
        break;
    case TypedInput::Fault::empty:
        return kitTranslate(TR_KEY("ws_stock_qty_required"));
    case TypedInput::Fault::tooLong:
        return kitTranslate(TR_KEY("ws_stock_qty_too_long"));
    case TypedInput::Fault::negative:
        return kitTranslate(TR_KEY("ws_stock_qty_negative"));
    case TypedInput::Fault::zero:
        return kitTranslate(TR_KEY("ws_stock_qty_zero"));
    // A fault without its own case above is worded as not being a number.
    default:
        return kitTranslate(TR_KEY("ws_stock_qty_not_number"));
    }
    if (!q.value)
        return QString(); // empty, and may be
    // The limit itself is allowed: with a balance of "10", "10" passes and "10.5" is refused with
    // "10" in the message.
    if (rule.atMost) {
        // A balance that does not parse falls back to a default ExactDecimal instead of lifting
        // the limit; a blank one is written as "0" in the message.
        const ExactDecimal limit = ExactDecimal::parse(*rule.atMost).value_or(ExactDecimal());
        if (*q.value > limit)
            return kitTranslate(TR_KEY("ws_stock_qty_over_balance"))
                .replace(QStringLiteral("{balance}"), rule.atMost->trimmed().isEmpty() ? QStringLiteral("0") : *rule.atMost);
    }
    return QString();
}

// Created without a field to belong to, so the dialog places the line itself and updates it
// through setStockFieldError.
MyText* stockFieldError(QWidget* parent)
{
    auto* line = new KitFieldError(nullptr, parent);
    line->setObjectName(QStringLiteral("stockFieldError"));
    return line;
}

void setStockFieldError(MyText* line, const QString& text)
{
    line->setText(text);
    // Visibility follows the text, so an empty text removes the line from the layout as well as
    // clearing it.
    line->setVisible(!text.isEmpty());
}

StockToolbarButton* setStockChoiceRow(QVBoxLayout* column, const QString& boxName,
                                      const std::optional<StockChosenItem>& item, const QString& emptyKey,
                                      const QString& chooseKey, std::function<void()> onChoose,
                                      std::function<void()> onClear)
{
    // takeAt hands over the layout item but not its widget, so each is released separately. The
    // widget goes through deleteLater because the click that led here may come from a button
    // inside it.
    while (QLayoutItem* old = column->takeAt(0)) {
        if (QWidget* w = old->widget())
            w->deleteLater();
        delete old;
    }
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* box = new QWidget;
    box->setObjectName(boxName);
    // boxName is also the style selector, so it must be usable as a style sheet id; the labels
    // inside the box are left unstyled by this rule.
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                           .arg(boxName, KitPalette::current().fieldFill.name()));
    auto* boxColumn = kitBareColumn(box);
    boxColumn->setContentsMargins(12, 10, 12, 10);
    StockToolbarButton* clear = nullptr;
    if (item) {
        boxColumn->setSpacing(item->lineSpacing);
        auto* name = MyText::data(item->name, MyTextType::bodyMedium);
        name->setFontWeight(600);
        boxColumn->addWidget(name);
        for (const QString& line : item->details) {
            auto* detail = MyText::data(line, MyTextType::bodySmall);
            detail->setMuted(true);
            boxColumn->addWidget(detail);
        }
        // The stretch gives the box the spare width and leaves the buttons at their own size.
        h->addWidget(box, 1);
        auto* buttons = new QVBoxLayout;
        auto* again = new StockToolbarButton(StockGlyph::edit, StockColors::blue, chooseKey);
        again->setAction(std::move(onChoose));
        clear = new StockToolbarButton(StockGlyph::remove, StockColors::red, QString());
        // onClear is used in this branch alone; with no item there is nothing to clear and the
        // function returns null.
        clear->setAction(std::move(onClear));
        buttons->addWidget(again);
        buttons->addWidget(clear);
        h->addLayout(buttons);
    } else {
        auto* none = new MyText(emptyKey, MyTextType::bodyMedium);
        none->setMuted(true);
        boxColumn->addWidget(none);
        h->addWidget(box, 1);
        auto* add = new StockToolbarButton(StockGlyph::add, StockColors::blue, chooseKey);
        add->setAction(std::move(onChoose));
        h->addWidget(add);
    }
    column->addWidget(row);
    return clear;
}

StockTreeRowList::StockTreeRowList(int minContentWidth, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = kitBareColumn(this);
    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    // The content follows the viewport's width but does not shrink below its minimum. With a
    // minimum of 600 in a viewport 400 wide, 200 remain to scroll sideways; with no minimum the
    // bar stays off.
    _scroll->setHorizontalScrollBarPolicy(minContentWidth > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("stockTreeRows"));
    _content->setAutoFillBackground(false);
    if (minContentWidth > 0)
        _content->setMinimumWidth(minContentWidth);
    _column = kitBareColumn(_content);
    // The trailing stretch takes the spare height and keeps a short list at the top. setLines
    // inserts in front of it and does not remove it.
    _column->addStretch(1);
    _scroll->setWidget(_content);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"
                                          " #stockTreeRows { background: transparent; }"));
    _scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(_scroll);
}

void StockTreeRowList::setRows(const QList<StockTreeRow*>& rows)
{
    setLines(QList<QWidget*>(rows.cbegin(), rows.cend()));
}

// Takes over the given widgets and schedules the previous ones for deletion, so the lines must be
// new: a widget reused from the last call would be deleted after being inserted again.
void StockTreeRowList::setLines(const QList<QWidget*>& lines)
{
    // A row may be running its own click handler: let it finish first.
    for (QWidget* old : std::as_const(_lines)) {
        // deleteLater leaves the widget alive until the event loop runs, so it is hidden now to
        // keep old rows from showing among the new.
        old->hide();
        _column->removeWidget(old);
        old->deleteLater();
    }
    _lines = lines;
    _rows.clear();
    int i = 0;
    for (QWidget* line : lines) {
        // Counting from 0 puts three lines at 0, 1 and 2 and pushes the stretch to 3.
        _column->insertWidget(i++, line);
        // Lines of another type are shown but left out of rows().
        if (auto* row = qobject_cast<StockTreeRow*>(line))
            _rows.append(row);
    }
}

#include "moc_stock_dialog_parts.cpp"

/*
 * Builds a small form that either names a new child stock or renames an existing one; whether a
 * parent name was given decides which. The constructor lays out the fields once, and refresh then
 * brings the buttons, the name field and the switch in line with the busy flag and the typed text.
 * Saving passes the trimmed name and the switch value to the caller's callback by way of
 * sendStockDialogChange. canSave is the one condition behind both the button and save.
 */
#include "screens/shared/stocks/stock_name_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "ui/kit/custom_switch.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions nameOptions(bool child)
{
    FormModalTemplateOptions o;
    o.title = kitTranslate(child ? TR_KEY("ws_stock_create") : TR_KEY("ws_stock_edit"));
    o.sizing.width = 380;
    o.sizing.minWidth = 300;
    o.sizing.maxWidth = 450;
    o.sizing.minHeight = child ? 300 : 280;
    return o;
}

} // namespace

StockNameDialog::StockNameDialog(QWidget* context, std::optional<QString> parentName, QString name, bool isProvider,
                                 OnSave onSave)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), nameOptions(parentName.has_value()))
    , _child(parentName.has_value())
    , _onSave(std::move(onSave))
{
    setObjectName(_child ? QStringLiteral("CreateSubStockDialog") : QStringLiteral("EditStockDialog"));
    // The cast relies on the body being the FormSubmitScope handed to the base class above;
    // another widget type there would make it undefined.
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());
    if (_child) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* label = new MyText(TR_KEY("ws_stock_parent"), MyTextType::bodyMedium);
        label->setFontWeight(600);
        auto* parent = MyText::data(*parentName, MyTextType::bodyMedium);
        parent->setFontWeight(500);
        parent->setMaxLines(1);
        parent->setOverflow(MyTextOverflow::ellipsis);
        row->addWidget(label);
        row->addWidget(parent, 1);
        column->addLayout(row);
        column->addSpacing(16);
    }
    const StockStyledField field = stockStyledField(TR_KEY("ws_stock_name"), TR_KEY("ws_stock_name_hint"));
    _name = field.edit;
    _name->setObjectName(QStringLiteral("stockNameEdit"));
    _name->setText(name);
    column->addWidget(field.box);
    if (_child) {
        column->addSpacing(16);
        auto* row = new QHBoxLayout;
        auto* label = new MyText(TR_KEY("ws_stock_provider"), MyTextType::bodyMedium);
        label->setFontWeight(600);
        // The switch draws the value it is given: a tap sets it here.
        _provider = new CustomSwitch(isProvider, [this](bool on) {
            // A tap during a save is dropped, so the switch keeps showing the value that was sent.
            if (!_busy)
                _provider->setValue(on);
        }, 56, 28, 22, 4);
        row->addWidget(label);
        row->addStretch(1);
        row->addWidget(_provider);
        column->addLayout(row);
    }
    column->addSpacing(24);
    _buttons = new StockSaveCancelButtons();
    column->addWidget(_buttons);
    // Connected only after the initial setText and once the buttons exist, because refresh uses
    // `_buttons`, which has no value before that.
    connect(_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
    QPointer<StockNameDialog> self(this);
    // Focus waits for the next turn of the event loop, as the dialog is still being constructed
    // here.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->_name->setFocus();
    });
}

bool StockNameDialog::canSave() const
{
    // A rename hands even an emptied name to its callback, which refuses it.
    return !_busy && (!_child || !_name->text().trimmed().isEmpty());
}

void StockNameDialog::refresh()
{
    setStockDialogActions(_buttons, _scope, this, &StockNameDialog::save, canSave(), _busy);
    _name->setReadOnly(_busy);
    // Only a child stock has the switch; in a rename the pointer stays null.
    if (_provider)
        _provider->setEnabled(!_busy);
}

QCoro::Task<void> StockNameDialog::save()
{
    // save is public and can be called without the button, so the condition is tested again; this
    // also turns away a second call while one is running.
    if (!canSave())
        co_return;
    // Copies the callback, name and switch value up front, so later changes to the fields do not
    // reach the request. A rename has no switch and sends false.
    const auto send = [onSave = _onSave, name = _name->text().trimmed(), provider = _provider && _provider->value()] {
        return onSave(name, provider);
    };
    auto sent = sendStockDialogChange(this, &StockNameDialog::_busy, &StockNameDialog::refresh, send);
    co_await std::move(sent);
}

#include "moc_stock_name_dialog.cpp"

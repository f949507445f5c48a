/*
 * Switches a delete and a cancel button between an idle and a busy state. The options hold that
 * state together with the callbacks, and apply() copies both to the buttons, at construction and
 * after each change in setBusy().
 */
#include "ui/kit/delete_confirm_content.h"

#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"

#include <QVBoxLayout>

#include <tuple>

DeleteConfirmContent::DeleteConfirmContent(Options options, QWidget* parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    std::tie(_confirm, _cancel) =
        kitAddDeleteConfirmation(kitBareColumn(this), _options.message, _options.confirmLabel);
    _confirm->setObjectName(QStringLiteral("deleteConfirmButton"));
    _cancel->setObjectName(QStringLiteral("deleteCancelButton"));
    apply();
}

void DeleteConfirmContent::setBusy(bool busy)
{
    // Repeated refreshes with the same state stop here; otherwise each idle one would pull the
    // focus back to cancel.
    if (_options.busy == busy) {
        return;
    }
    _options.busy = busy;
    apply();
    // The disabled cancel button lost the focus: once the deletion has
    // ended (failed, the dialog still open) it is the default again.
    if (!busy) {
        _cancel->setFocus(Qt::OtherFocusReason);
    }
}

std::function<void()> DeleteConfirmContent::submitAction() const
{
    if (_options.busy) {
        // An empty function leaves Enter without an action while the deletion runs.
        return {};
    }
    return _options.onCancel;
}

void DeleteConfirmContent::apply()
{
    const bool busy = _options.busy;
    // The callbacks stay in the options, so they can be restored after the busy phase.
    _confirm->setAction(busy ? std::function<void()>() : _options.onConfirm);
    _confirm->setLoading(busy);
    _cancel->setAction(busy ? std::function<void()>() : _options.onCancel);
}

#include "moc_delete_confirm_content.cpp"

/*
 * Switches a button between its action and a spinner. The action stays in _action while loading,
 * so ending the busy state restores it, and an action set meanwhile takes effect only then.
 */
#include "ui/kit/form_button.h"

#include "ui/kit/kit_progress_ring.h"

FormButton::FormButton(MyButtonType type, QWidget* child, std::function<void()> onPressed, QWidget* parent)
    : MyButton(type, child, parent)
    , _action(std::move(onPressed))
{
}

void FormButton::setAction(std::function<void()> onPressed)
{
    _action = std::move(onPressed);
    apply();
}

void FormButton::setLoading(bool loading)
{
    if (_loading == loading) {
        return;
    }
    _loading = loading;
    apply();
}

// Asks the virtual spinner methods while loading, so a subclass calls it only after its own fields
// are set.
void FormButton::apply()
{
    if (_loading) {
        auto* ring = new KitProgressRing(14, 2);
        ring->setObjectName(QStringLiteral("formButtonSpinner"));
        ring->setColor(spinnerColor());
        const bool alone = spinnerOnly();
        if (child()) {
            child()->setVisible(!alone);
        }
        setLeading(ring, alone ? 0 : 8);
        setOnPressed({});
    } else {
        if (child()) {
            child()->setVisible(true);
        }
        setLeading(nullptr, 0);
        setOnPressed(_action);
    }
}

#include "moc_form_button.cpp"

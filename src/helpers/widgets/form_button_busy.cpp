/*
 * Switches a button between idle and busy by changing its leading widget, label visibility and
 * press handler together.
 */
#include "helpers/widgets/form_button_busy.h"

#include "helpers/widgets/kit_progress_ring.h"
#include "helpers/widgets/my_button.h"

void applyFormButtonBusy(MyButton* button, bool loading, const QColor& spinnerColor, bool spinnerOnly,
                         const std::function<void()>& action)
{
    if (loading) {
        // Each call with loading set builds a new ring, so callers skip calls that change nothing.
        auto* ring = new KitProgressRing(14, 2);
        ring->setObjectName(QStringLiteral("formButtonSpinner"));
        ring->setColor(spinnerColor);
        if (spinnerOnly) {
            if (button->child()) {
                button->child()->setVisible(false);
            }
            button->setLeading(ring, 0);
        } else {
            // An earlier spinner-only call may have hidden the label.
            if (button->child()) {
                button->child()->setVisible(true);
            }
            button->setLeading(ring, 8);
        }
        button->setOnPressed({});
    } else {
        if (button->child()) {
            button->child()->setVisible(true);
        }
        button->setLeading(nullptr, 0);
        button->setOnPressed(action);
    }
}

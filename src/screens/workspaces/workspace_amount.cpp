/*
 * Turns the text of an amount field into either a sendable amount or a translated refusal, so a
 * caller tests the amount and shows the refusal when there is none.
 */
#include "screens/workspaces/workspace_amount.h"

#include "app/forms/typed_input.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/text/exact_decimal.h"

WorkspaceAmount WorkspaceAmount::read(const QString& typed, const QString& emptyKey)
{
    WorkspaceAmount a;
    const TypedInput::Reading<ExactDecimal> reading = TypedInput::decimal(typed, {});
    if (reading.fault == TypedInput::Fault::empty) {
        a.refusal = Translator::translate(emptyKey);
        return a;
    }
    if (reading.fault == TypedInput::Fault::notNumber || reading.fault == TypedInput::Fault::tooLong) {
        a.refusal = reading.reason();
        return a;
    }
    // Zero such as "0" parses as a number, so the positive range is what rejects it here.
    a.amount = typedDecimal(typed, TypedDecimalRange::positive);
    if (!a.amount) {
        a.refusal = Translator::translate(TR_KEY("workspace_top_up_amount_positive"));
    }
    return a;
}

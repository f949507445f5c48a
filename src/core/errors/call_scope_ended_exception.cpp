/*
 * Derives both the message and the translation key from the one `ended_` value, so the two agree.
 */
#include "core/errors/call_scope_ended_exception.h"

#include "core/i18n/text_keys.h"

// The base is built before the member `ended`, so these conditions must read the parameter.
CallScopeEndedException::CallScopeEndedException(Ended ended_)
    : ApiException(0, std::nullopt, std::nullopt,
                   ended_ == Ended::signIn ? QStringLiteral("The sign-in the call was made under has ended")
                                           : QStringLiteral("The workspace session the call was made in has ended"),
                   std::nullopt, std::nullopt,
                   ended_ == Ended::signIn ? ERR_KEY("common.call_sign_in_ended")
                                           : ERR_KEY("common.call_workspace_ended"))
    , ended(ended_)
{
}

/*
 * Keeps the message both as a QString and as UTF-8 bytes, so that what() can return a pointer
 * without converting or allocating.
 */
#include "domain/state_exception.h"

// The parameter hides the member of the same name and has been moved from by the second
// initialiser, so the bytes must come from this->message. This relies on message being declared
// before _what.
StateException::StateException(QString message)
    : message(std::move(message))
    , _what(this->message.toUtf8())
{
}

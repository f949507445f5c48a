/*
 * Rethrows the stored exception to read its text; a null pointer, which must not be rethrown, gets
 * the fallback.
 */
#include "core/errors/exception_text.h"

QString exceptionText(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown exception");
}

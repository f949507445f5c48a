/*
 * Rethrows the stored exception to sort it by type, since an exception_ptr cannot be inspected
 * directly, and picks the message accordingly.
 */
#include "screens/auth/auth_error_text.h"

#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"
#include "core/messages/app_message_resolver.h"

QString authErrorMessage(std::exception_ptr failure, const QString &fallbackKey)
{
    // The pointer must hold an exception, because rethrowing a null one is undefined.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &) {
        return AppMessageResolver::instance().resolveError(failure, fallbackKey).text;
    } catch (const GrpcCallError &) {
        return AppMessageResolver::instance().resolveError(failure, fallbackKey).text;
    } catch (...) {
        return AppMessageResolver::instance().fallbackText(fallbackKey);
    }
}

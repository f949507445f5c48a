/*
 * Sets TZ in glibc builds only; elsewhere the call does nothing.
 */
#include "core/config/local_time_zone.h"

#include <QByteArray>
#include <QtGlobal>

void pinLocalTimeZone()
{
#if defined(__GLIBC__)
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
}

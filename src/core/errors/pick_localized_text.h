#pragma once

#include "core/errors/app_error_text.h"

#include <QList>
#include <QString>

// The text for `locale` from the server's localized texts, falling back to
// English, then Russian, then the first text; "" when there is none.
QString pickLocalizedText(const QList<AppErrorText> &texts, const QString &locale);

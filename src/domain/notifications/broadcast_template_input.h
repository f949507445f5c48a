#pragma once

#include "domain/notifications/locale_texts.h"

#include <QStringList>

// The content of a broadcast template to create or replace.
struct BroadcastTemplateInput {
    QString name;
    LocaleTexts title;
    LocaleTexts body;
    QString bodyFormat;
    QString target;
    QStringList platforms;
    QString version;
};

#pragma once

#include "core/i18n/text_keys.h"

#include <QString>

// Texts that belong to the operator of a deployment rather than to the
// program: shown unchanged in the legal footer and the About dialog.
namespace DeploymentInfo {
// The operator's legal status, name and tax number with the basis of that status.
inline const QString operatorLegalIdentity = QStringLiteral("ООО «Морлан», ИНН 7700000000, ОГРН 1207700000000");
inline const QString contactEmail = QStringLiteral("info@morlan.ru");
inline const QString supportEmail = QStringLiteral("support@morlan.ru");
// The translation key whose text names a user who has no display name.
inline const QString placeholderUserNameKey = TR_KEY("user_name_placeholder");
} // namespace DeploymentInfo

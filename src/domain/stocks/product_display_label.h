#pragma once

#include <QString>

#include <optional>

// How a product is named in titles: the first of the model, the article
// and the name that is not blank, trimmed; empty when all are blank.
QString productDisplayLabel(const std::optional<QString> &article, const std::optional<QString> &model,
                            const std::optional<QString> &name);

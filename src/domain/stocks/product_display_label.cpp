/*
 * Picks a product's title text by trying its optional fields in a fixed order of preference.
 */
#include "domain/stocks/product_display_label.h"

QString productDisplayLabel(const std::optional<QString> &article, const std::optional<QString> &model,
                            const std::optional<QString> &name)
{
    // The order is model, article, name, unlike the parameter order. With model "  ", article "
    // A-1 " and name "Pump", the blank model is skipped and "A-1" is returned. The loop goes over
    // pointers so that the optionals are not copied.
    for (const auto *value : {&model, &article, &name}) {
        if (*value && !(*value)->trimmed().isEmpty()) {
            return (*value)->trimmed();
        }
    }
    return {};
}

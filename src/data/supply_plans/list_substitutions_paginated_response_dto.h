/*
 * Holds a substitutions page between the protobuf reply and the entity or map made from it.
 */
#pragma once

#include "data/supply_plans/substitution_view_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
// Declared only, so that including this header doesn't pull in the generated protobuf code.
class ListSubstitutionsPaginatedResponse;
}

// One page of substitutions, from ListSubstitutionsPaginatedResponse.
struct ListSubstitutionsPaginatedResponseDto {
    QList<SubstitutionViewModel> substitutions;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListSubstitutionsPaginatedResponseDto fromProto(const morlan::ListSubstitutionsPaginatedResponse &reply);
    QVariantMap toJson() const;
};

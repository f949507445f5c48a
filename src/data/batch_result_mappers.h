#pragma once

// The transfer object of a batch reply to its entity.

#include "data/batch_result_dto.h"
#include "domain/batch_result.h"

inline BatchResult toDomain(const BatchResultDto &dto) {
    return BatchResult{dto.count, dto.errors};
}

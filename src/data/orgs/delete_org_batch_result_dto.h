#pragma once

#include "data/deleted_batch_result_dto.h"

// The reply of OrgsService.DeleteBatch.
struct DeleteOrgBatchResultDto : DeletedBatchResultDto {};

#pragma once

#include "data/deleted_batch_result_dto.h"

// The reply of WsOrgsService.DeleteBatch.
struct DeleteWsOrgBatchResultDto : DeletedBatchResultDto {};

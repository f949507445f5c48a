#pragma once

#include "data/deleted_batch_result_dto.h"

// The reply of WsUnitsService.DeleteBatch.
struct DeleteWsUnitBatchResultDto : DeletedBatchResultDto {};

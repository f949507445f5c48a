#pragma once

// The variant of the supply fulfilment family of reports: the same result
// type is shown as fulfilment, over-supply or under-fulfilment.
enum class SupplyReportMode { fulfillment, overSupply, underFulfillment };

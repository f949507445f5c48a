#pragma once

// Each per-service client interface lists its operations once, in a macro
// MORLAN_<SERVICE>_API_OPERATIONS(OP) whose entries are OP(signature).
// The interface declares them pure virtual; GrpcApiClient and
// RefreshingApiClient declare their overrides from the same list, so an
// operation is added in one place (its service's header) and implemented
// in each client's file for that service.
#define MORLAN_API_PURE(...) virtual __VA_ARGS__ = 0;
#define MORLAN_API_OVERRIDE(...) __VA_ARGS__ override;

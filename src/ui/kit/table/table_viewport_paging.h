#pragma once

class GenericTableStateManager;
class TableScrollController;

// Keeping a scrolling table filled with server pages.

// True when the body cannot scroll (its content does not fill it), so the
// user cannot reach the next page by scrolling. False when there is no
// controller or it has no position yet, and when the extent is not a number.
bool tableViewportNeedsMoreRows(const TableScrollController* controller);

// Sends the grid the column-filter event: a grid-paged table requests its
// first page again and keeps requesting while the body cannot scroll.
void requestInfinityScrollFill(GenericTableStateManager* stateManager);

// requestInfinityScrollFill when `enabled` (more pages exist) and the body
// cannot scroll.
void fillInfinityViewportIfNeeded(bool enabled, const TableScrollController* controller,
                                  GenericTableStateManager* stateManager);

#pragma once

#include <QString>

class ListTableController;

// The texts of a list's bulk actions, each naming the rows the actions take
// (the selected rows the list shows, ListTableController::bulkCount).

// The toolbar's count: "Selected - 3"; "Selected - …" while the list checks
// its ticks with the service.
QString listSelectionCountText(const ListTableController& list);

// The message of a confirmation of a bulk action: the number of rows it
// takes ("Selected: 3."), a blank line, then the text of `warningKey`.
// The count leads the message, where no width cuts it off.
QString listBulkMessage(int count, const QString& warningKey);

// The text of `key` with its "{count}" filled in.
QString listCountedText(const QString& key, int count);

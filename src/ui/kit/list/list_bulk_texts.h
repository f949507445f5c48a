#pragma once

#include <QString>

class ListTableController;

// The texts of a list's bulk actions, each naming the rows the actions take
// (the selected rows the list shows, ListTableController::bulkCount).

// The toolbar's count: "Selected - 3".
QString listSelectionCountText(const ListTableController& list);

// The title of a confirmation of a bulk action: the text of `titleKey` and
// the number of rows it takes, "Delete selected (3)".
QString listBulkTitle(const QString& titleKey, int count);

// The text of `key` with its "{count}" filled in.
QString listCountedText(const QString& key, int count);

/*
 * Opens the product journal window, starts its first load without waiting for it, and completes
 * when the dialog runner finishes.
 */
#include "screens/shared/journal/product_journal_dialog.h"

#include "core/utils/detach_task.h"
#include "screens/shared/journal/product_journal_window.h"
#include "ui/kit/kit_dialog_runner.h"

QCoro::Task<void> showProductJournalDialog(QWidget* parent, ProductJournalArgs args)
{
    auto* window = new ProductJournalWindow(parent, std::move(args));
    detachTask(window->load());
    co_await KitDialogRunner::run(window);
}

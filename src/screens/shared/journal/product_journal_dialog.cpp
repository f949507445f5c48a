#include "screens/shared/journal/product_journal_dialog.h"

#include "screens/shared/journal/product_journal_window.h"
#include "ui/kit/kit_dialog_runner.h"

QCoro::Task<void> showProductJournalDialog(QWidget* parent, const ProductJournalArgs& args)
{
    // Copied before the first suspension: the caller's value may be gone
    // when the window closes.
    ProductJournalArgs copy = args;
    auto* window = new ProductJournalWindow(parent, std::move(copy));
    window->load();
    co_await KitDialogRunner::run(window);
}

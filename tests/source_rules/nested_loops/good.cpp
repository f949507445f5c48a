// Samples the rule passes.

QCoro::Task<> pickAndSave(QWidget* parent, QMenu* menu)
{
    // A static QFileDialog::getOpenFileName(parent) would run a loop; so
    // would dialog.exec() or QCoro::connect(task, ...) drop a failure.
    /* menu->exec(pos) and QMessageBox::warning(parent, a, b) */
    const QString hint = QStringLiteral("dialog.exec() QFileDialog::getSaveFileName(");
    const char* raw = R"(menu->exec(p); QCoro::connect()";
    const QStringList paths = co_await KitFileDialog::chooseToOpen(parent, true, options);
    menu->popup(QCursor::pos());
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setIcon(QMessageBox::Warning);
    co_await KitDialogRunner::run(box);
    detachTask(load(), this, [] {});
    executor.execute();
    return QApplication::exec();
}

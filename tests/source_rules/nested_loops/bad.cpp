// Samples the rule reports: each line marked "flagged".

void pickAndSave(QWidget* parent, QMenu* menu, QDialog& dialog)
{
    const QString path = QFileDialog::getOpenFileName(parent); // flagged
    const QString target = QFileDialog :: getSaveFileName(parent, title, dir); // flagged
    const QStringList many = QFileDialog::getOpenFileNames(parent); // flagged
    QFileDialog::getExistingDirectory(parent); // flagged
    const QString text = QInputDialog::getText(parent, title, label); // flagged
    QMessageBox::warning(parent, title, text); // flagged
    if (QMessageBox::question(parent, title, text) == QMessageBox::Yes) { // flagged
    }
    dialog.exec(); // flagged
    menu->exec(QCursor::pos()); // flagged
    QEventLoop loop;
    loop.exec(); // flagged
    box
        ->exec(); // flagged
    QCoro::connect(load(), this, [] {}); // flagged
}

#pragma once

#include "core/archive/document_archive_entry.h"
#include "screens/shared/documents/document_preview_dialog.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QVBoxLayout;

// The file list of an archive. It decodes after its first frame, off the UI
// thread, and asks for a password when the archive needs one; each
// previewable entry opens in a preview window of its own.
class ArchivePreviewList : public QWidget
{
    Q_OBJECT

public:
    ArchivePreviewList(const QString& name, const QString& contentType, const QByteArray& bytes, int depth,
                       QWidget* parent = nullptr);

    bool isLoading() const { return _loading; }
    bool passwordNeeded() const { return _passwordNeeded; }
    QString errorText() const { return _error; }
    const QList<DocumentArchiveEntry>& entries() const { return _entries; }
    void openEntry(int index);
    // How an opened entry is read: extracted only when its window loads, on
    // a worker thread, so that the window shows its progress meanwhile (and
    // drops the result when it has closed).
    static DocumentPreviewDialog::Loader entryLoader(DocumentArchiveEntry entry);
    QCoro::Task<void> unlockWithPassword();

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> decode();
    void rebuild();

    QString _name;
    QString _contentType;
    QByteArray _bytes;
    int _depth;
    QList<DocumentArchiveEntry> _entries;
    QString _error;
    bool _loading = true;
    bool _passwordNeeded = false;
    bool _started = false;
    QVBoxLayout* _layout;
    QWidget* _view = nullptr;
};

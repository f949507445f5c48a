#pragma once

#include "app/files/picked_attachment.h"
#include "domain/issues/issue_attachment.h"
#include "domain/issues/issue_file.h"
#include "domain/issues/issue_log_file.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

#include <QSet>

#include <memory>
#include <optional>

class FormOutlinedButton;
class IssuesUseCases;
class QVBoxLayout;

// The files of a support issue. Draft mode collects files to send (pick,
// rename, preview, save back, remove; at most 10, each 1 byte to 25 MiB);
// remote mode shows files stored with an issue (preview, download one,
// download all as one ZIP). Nothing is uploaded here.
class IssueFilesDialog : public ReportModalTemplate {
    Q_OBJECT
public:
    static constexpr int kMaxDrafts = 10;
    static constexpr qint64 kMaxFileBytes = 26214400;

    // Draft mode.
    IssueFilesDialog(QWidget *context, const QString &title, QList<IssueAttachment> drafts);
    // Remote mode.
    IssueFilesDialog(QWidget *context, QList<IssueFile> remote, QString issueId,
                     std::shared_ptr<IssuesUseCases> useCases);

    bool isDraft() const { return _draftMode; }
    const QList<IssueAttachment> &drafts() const { return _drafts; }
    bool isBusy() const { return _attaching || _downloadingAll; }

    // Picks files and adds them under the limits; each file refused (empty,
    // unreadable, too large, past the tenth) is named with why in one
    // message, and the others are added all the same.
    QCoro::Task<void> attachFiles();
    QCoro::Task<void> downloadRemote(int index);
    QCoro::Task<void> downloadAll();
    QCoro::Task<void> renameDraft(int index);
    QCoro::Task<void> deleteDraft(int index);

Q_SIGNALS:
    void stateChanged();

private:
    void addDrafts(const QList<PickedAttachment> &picked);
    void build();
    void rebuildList();
    QCoro::Task<IssueLogFile> fetchRemote(IssueFile file);

    bool _draftMode = true;
    QString _issueId;
    std::shared_ptr<IssuesUseCases> _useCases;
    QList<IssueAttachment> _drafts;
    QList<IssueFile> _remote;
    bool _attaching = false;
    bool _downloadingAll = false;
    QSet<QString> _downloadingIds;
    QVBoxLayout *_listHost = nullptr;
    QWidget *_list = nullptr;
    FormOutlinedButton *_downloadAllButton = nullptr;
    FormOutlinedButton *_addButton = nullptr;
    QList<QWidget *> _footerButtons;
};

// Draft mode: the new list on continue, none when cancelled.
QCoro::Task<std::optional<QList<IssueAttachment>>> showIssueAttachmentsDialog(
    QWidget *context, QList<IssueAttachment> attachments, std::optional<QString> title = std::nullopt);
// Remote mode.
QCoro::Task<void> showIssueRemoteFilesDialog(QWidget *context, QList<IssueFile> files, QString issueId);

#pragma once

#include "core/logs/support_log_archive.h"
#include "domain/issues/issue_attachment.h"
#include "screens/support/issue_card_services.h"

#include <QObject>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class CheckUseCases;

// The state of the create issue dialog without widgets: the support log
// archive of the last 24 hours (built once per opening, again only when the
// user asks after a failure), its size limit, the consent and the request.
class CreateIssueController : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxArchiveBytes = 20971520;

    struct Env {
        IssueCardServices services = IssueCardServices::current()();
        // The server version for the archive; empty or failing: "unknown".
        std::function<QCoro::Task<QString>()> serverVersion;
        std::function<QCoro::Task<SupportLogArchive>(QString)> buildArchive;
        std::function<QString()> workspaceId;
        static Env application();
    };

    explicit CreateIssueController(Env env = Env::application(), QObject *parent = nullptr);
    ~CreateIssueController() override;

    // Builds the archive (the dialog calls it when it opens, and on retry).
    QCoro::Task<void> prepareArchive();
    void close() { _closed = true; }

    bool preparing() const { return _preparing; }
    bool sending() const { return _sending; }
    bool consent() const { return _consent; }
    void setConsent(bool consent);
    const std::optional<SupportLogArchive> &archive() const { return _archive; }
    bool archiveFailed() const { return bool(_archiveError); }
    // The archive failed or is over the limit: sending is blocked until a
    // retry builds one that fits.
    bool archiveBlocked() const;
    const QList<IssueAttachment> &attachments() const { return _attachments; }
    void setAttachments(QList<IssueAttachment> attachments);
    bool canSubmit(const QString &summary) const;

    // Sends the issue; true when it was created (the dialog then closes).
    QCoro::Task<bool> submit(QString summary, QString description);

Q_SIGNALS:
    void changed();

private:
    Env _env;
    std::optional<SupportLogArchive> _archive;
    std::exception_ptr _archiveError;
    QList<IssueAttachment> _attachments;
    bool _consent = false;
    bool _preparing = true;
    bool _sending = false;
    bool _closed = false;
};

/*
 * Runs a support desk: users report issues with a log and files, both sides comment, and
 * privileged users list, resolve and reopen them. Each method of IssuesService passes its request
 * to serveSignedIn with a free handler, which reaches the shared state through its SignedInCaller.
 * Access and status are checked before an issue is changed, so a refusal leaves it as it was.
 * IssuesState keeps issues by id, plus a list of ids in creation order; file bytes lie beside
 * their issue, keyed by file id. New issues, comments, resolutions and reopenings are told to the
 * other side.
 */
#include "issues_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "demo_seed.h"
#include "issues_state.h"
#include "notifications_state.h"
#include "service_text.h"
#include "signed_in_caller.h"

#include <google/protobuf/util/time_util.h>

#include <algorithm>
#include <chrono>

namespace testservice {

namespace {

using google::protobuf::Timestamp;
using google::protobuf::util::TimeUtil;

// The other side counts as present while it polled within this time.
constexpr std::int64_t kPresenceMs = 15000;

// Wall-clock milliseconds since the epoch, used only for the presence marks of polling; the
// timestamps stored in issues come from TimeUtil.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Also the answer for an issue the caller may not see, so the reply does not tell whether such an
// id exists.
grpc::Status issueNotFound()
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "30000", "Issue not found", "Обращение не найдено");
}

grpc::Status notActive()
{
    return appErrorStatus(grpc::StatusCode::FAILED_PRECONDITION, 409, "30002", "The issue is closed",
                          "Обращение закрыто");
}

// Of the four statuses set here, "resolved" and "withdrawn" are the closed ones. Commenting,
// resolving and withdrawing need an active issue; deleting and polling do not.
bool active(const morlan::Issue& issue)
{
    return issue.status() == "open" || issue.status() == "in_progress";
}

// The issue, when the caller may see it: its reporter or a privileged user.
StoredIssue* visible(SignedInCaller& who, const std::string& id, grpc::Status* failure)
{
    StoredIssue* stored = who.get<IssuesState>().find(id);
    if (!stored) {
        *failure = issueNotFound();
        return nullptr;
    }
    // The same error as for an unknown id. failure is written only when null is returned, so
    // callers return it just in that case.
    if (stored->issue.reporterid() != who.userId && !who.privileged()) {
        *failure = issueNotFound();
        return nullptr;
    }
    return stored;
}

// Stores the uploads as files of the issue and returns their descriptions.
template <typename Uploads>
std::vector<morlan::IssueFile> storeFiles(StoredIssue& stored, const Uploads& uploads, const Timestamp& at)
{
    std::vector<morlan::IssueFile> out;
    // Each upload gets a fresh id that ties its two halves together: the bytes go into fileData
    // under it, and the description goes back to the caller, who must attach it to the issue or a
    // comment, since DownloadIssueFile takes the name and type from there.
    for (const morlan::IssueFileUpload& u : uploads) {
        morlan::IssueFile f;
        f.set_id(newUuid());
        f.set_filename(u.filename());
        // The size test comes first because size() - 4 would wrap around for a shorter name and
        // substr would throw. "shot.png" has 8 characters and its last 4 match; a name of only
        // ".png" has 4 and gets the binary type.
        f.set_contenttype(u.filename().size() > 4 && u.filename().substr(u.filename().size() - 4) == ".png"
                              ? "image/png"
                              : "application/octet-stream");
        f.set_size(static_cast<std::int64_t>(u.data().size()));
        *f.mutable_createdat() = at;
        stored.fileData[f.id()] = u.data();
        out.push_back(f);
    }
    return out;
}

// Pairs of id and email for the accounts that can act as support, in the form deliver takes its
// recipients.
std::vector<std::pair<std::string, std::string>> privilegedUsers(SignedInCaller& who)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [id, account] : who.get<UserAccounts>().byId) {
        // Bits 1 and 2 are the numbers InfoState lists for root and admin. The mask is 2 + 4 = 6:
        // an acl of 4 gives 4 and is taken, an acl of 8 gives 0 and is passed over.
        if (account.user.acl() & ((1LL << 1) | (1LL << 2)))
            out.emplace_back(id, account.user.email());
    }
    return out;
}

// The address now on the account comes before the one noted when the issue was made; the noted one
// serves when the account is not found.
std::string reporterEmail(SignedInCaller& who, const morlan::Issue& issue)
{
    const UserAccount* a = who.get<UserAccounts>().find(issue.reporterid());
    return a ? a->user.email() : issue.reporteremail();
}

// Tells the other side of the conversation: the support side of a user's
// action, the reporter of the support side's.
void notifyOtherSide(SignedInCaller& who, const morlan::Issue& issue, const std::string& type,
                     const std::string& titleEn, const std::string& titleRu)
{
    // The direction depends on who reported the issue, not on roles: a privileged user acting on
    // their own issue counts as the reporter, and the notice goes to the support side.
    const bool fromReporter = who.userId == issue.reporterid();
    auto recipients = fromReporter ? privilegedUsers(who)
                                   : std::vector<std::pair<std::string, std::string>>{
                                         {issue.reporterid(), reporterEmail(who, issue)}};
    // A privileged reporter is in the support list too and is not told of their own action. If
    // they are the only privileged user, the list ends up empty and nothing is sent.
    std::erase_if(recipients, [&](const auto& r) { return r.first == who.userId; });
    if (recipients.empty())
        return;
    // The first pair of texts joins the given title and the summary, such as "New reply: Report
    // export is slow"; the second pair is the summary alone.
    who.get<NotificationsState>().deliver(
        type, fromReporter ? "global_admins" : "user", "user_issue", issue.id(), who.userId, who.email,
        {{"en", titleEn + ": " + issue.summary()}, {"ru", titleRu + ": " + issue.summary()}},
        {{"en", issue.summary()}, {"ru", issue.summary()}}, recipients);
}

// Undoes what resolveOne wrote, files included, so that a later resolution starts with nothing
// left of this one. The status is left to the caller.
void clearResolution(StoredIssue& stored)
{
    morlan::Issue& issue = stored.issue;
    issue.set_resolvedby("");
    issue.set_resolvedemail("");
    issue.clear_resolvedat();
    issue.set_resolutionnote("");
    auto* files = issue.mutable_files();
    // Runs from the back because each deletion moves the later files one place down; going forward
    // would skip the file after a deleted one. Files that came with the report are not in
    // resolutionFileIds and stay.
    for (int i = files->size() - 1; i >= 0; --i) {
        if (stored.resolutionFileIds.count(files->Get(i).id())) {
            // The bytes go before the description, since their key is read from the description.
            stored.fileData.erase(files->Get(i).id());
            files->DeleteSubrange(i, 1);
        }
    }
    stored.resolutionFileIds.clear();
}

// Shared by both list calls; onlyOwn limits it to the issues the caller reported. An unusable page
// or limit is corrected rather than refused, and the reply states the values used.
template <typename Request>
void issuesPage(SignedInCaller& who, const Request& in, morlan::IssuesListResponse& out, bool onlyOwn)
{
    // A limit of 500 becomes 100; 0 or less becomes 20.
    const int limit = in.limit() > 0 ? std::min(in.limit(), 100) : 20;
    const int page = in.page() > 0 ? in.page() : 1;
    auto& state = who.get<IssuesState>();
    std::vector<const StoredIssue*> matching;
    // New ids are appended to order, so walking it backwards lists the newest issue first.
    for (auto it = state.order.rbegin(); it != state.order.rend(); ++it) {
        const StoredIssue* s = state.find(*it);
        if (!s || (onlyOwn && s->issue.reporterid() != who.userId))
            continue;
        if (!in.status().empty() && s->issue.status() != in.status())
            continue;
        matching.push_back(s);
    }
    // Counted after the filters and before the page is cut, so the client learns how many issues
    // match in all.
    const std::int64_t total = static_cast<std::int64_t>(matching.size());
    // The bounds are 64-bit so that a large page number does not overflow int. With 45 matches,
    // page 3 of 20 runs from index 40 to 44, five issues; a page past the end is empty.
    for (std::int64_t i = std::int64_t(page - 1) * limit; i < total && i < std::int64_t(page) * limit; ++i)
        *out.add_issues() = matching[std::size_t(i)]->issue;
    out.set_total(total);
    out.set_page(page);
    out.set_limit(limit);
    // Rounds up: 45 matches at 20 a page give (45 + 19) / 20 = 3 pages, and no matches give 0.
    out.set_totalpages(static_cast<int>((total + limit - 1) / limit));
}

// Appends a comment and moves an open issue to "in_progress" when the
// support side answers.
template <typename Uploads>
void addComment(SignedInCaller& who, StoredIssue& stored, const std::string& body, const Uploads& uploads)
{
    // Nothing is checked here: whoever calls this must have made sure that the comment is allowed,
    // as mayComment does. One time serves the comment and its files.
    const Timestamp now = TimeUtil::GetCurrentTime();
    morlan::IssueComment* c = stored.issue.add_comments();
    c->set_id(newUuid());
    c->set_authoruserid(who.userId);
    c->set_authoremail(who.email);
    // Whoever is not the reporter speaks for support, so a privileged user commenting on their own
    // issue is marked "user" and does not move it on.
    const bool support = who.userId != stored.issue.reporterid();
    c->set_authorkind(support ? "admin" : "user");
    c->set_body(body);
    *c->mutable_createdat() = now;
    for (const morlan::IssueFile& f : storeFiles(stored, uploads, now))
        *c->add_files() = f;
    // A further answer from support leaves "in_progress" as it is, and a comment by the reporter
    // does not change the status.
    if (support && stored.issue.status() == "open")
        stored.issue.set_status("in_progress");
    notifyOtherSide(who, stored.issue, "user_issue_reply", "New reply", "Новый ответ");
}

// The checks of a comment; OK when it may be added.
grpc::Status mayComment(SignedInCaller& who, const std::string& id, const std::string& body, int files,
                        StoredIssue** stored)
{
    // The issue is handed out through stored. For a closed issue or an empty comment that pointer
    // is already set although the result is an error, so callers must go by the status.
    grpc::Status failure;
    *stored = visible(who, id, &failure);
    if (!*stored)
        return failure;
    if (!active((*stored)->issue))
        return notActive();
    // Files alone are enough: a blank text is refused only when no file comes with it.
    if (blank(body) && files == 0)
        return invalidRequest("The comment is empty", "Комментарий пуст");
    return grpc::Status::OK;
}

// Does the work for both the single call and the batch. It does not check the caller's role; the
// handlers do that before they call it.
grpc::Status resolveOne(SignedInCaller& who, const std::string& id, const std::string& note,
                        const google::protobuf::RepeatedPtrField<morlan::IssueFileUpload>& uploads)
{
    StoredIssue* stored = who.get<IssuesState>().find(id);
    if (!stored)
        return issueNotFound();
    // An issue already resolved or withdrawn is refused here, before the first write, so an
    // earlier resolution is not overwritten.
    if (!active(stored->issue))
        return notActive();
    const Timestamp now = TimeUtil::GetCurrentTime();
    morlan::Issue& issue = stored->issue;
    issue.set_status("resolved");
    issue.set_resolvedby(who.userId);
    issue.set_resolvedemail(who.email);
    *issue.mutable_resolvedat() = now;
    issue.set_resolutionnote(note);
    // The files join the issue's own list, so they download like any other. Their ids are noted
    // because that list does not tell them apart from the reporter's files when clearResolution
    // has to remove them.
    for (const morlan::IssueFile& f : storeFiles(*stored, uploads, now)) {
        stored->resolutionFileIds.insert(f.id());
        *issue.add_files() = f;
    }
    notifyOtherSide(who, issue, "user_issue_resolved", "Issue resolved", "Обращение решено");
    return grpc::Status::OK;
}

// Reverses resolveOne; here too the role is checked by the handlers. The issue goes back to "open"
// even if it was in progress before, and its comments stay.
grpc::Status unresolveOne(SignedInCaller& who, const std::string& id)
{
    StoredIssue* stored = who.get<IssuesState>().find(id);
    if (!stored)
        return issueNotFound();
    // A withdrawn issue fails here as well, so only a resolved one can be reopened.
    if (stored->issue.status() != "resolved")
        return appErrorStatus(grpc::StatusCode::FAILED_PRECONDITION, 409, "30003", "The issue is not resolved",
                              "Обращение не решено");
    clearResolution(*stored);
    stored->issue.set_status("open");
    notifyOtherSide(who, stored->issue, "user_issue_reopened", "Issue reopened", "Обращение открыто снова");
    return grpc::Status::OK;
}

// Allowed to the reporter and to privileged users, whatever the status; anyone else gets the same
// answer as for a missing issue.
grpc::Status deleteOne(SignedInCaller& who, const std::string& id)
{
    auto& state = who.get<IssuesState>();
    StoredIssue* stored = state.find(id);
    if (!stored || (!who.privileged() && stored->issue.reporterid() != who.userId))
        return issueNotFound();
    // The id has to leave both byId and order, or the two would no longer agree. stored points to
    // the erased entry and must not be used after this.
    state.byId.erase(id);
    std::erase(state.order, id);
    return grpc::Status::OK;
}

// "<id>: <message>" for a failed item of a batch.
std::string itemError(const std::string& id, const grpc::Status& status)
{
    return id + ": " + status.error_message();
}

// Builds the whole issue aside and puts it into the state only at the end, so a refused request
// stores nothing.
grpc::Status handleCreateIssue(SignedInCaller& who, const morlan::CreateIssueRequest& in,
                               morlan::IssueResponse& out)
{
    if (blank(in.summary()))
        return invalidRequest("The summary must not be empty", "Тема не может быть пустой");
    auto& state = who.get<IssuesState>();
    const Timestamp now = TimeUtil::GetCurrentTime();
    StoredIssue stored;
    morlan::Issue& issue = stored.issue;
    issue.set_id(newUuid());
    issue.set_reporterid(who.userId);
    issue.set_reporteremail(who.email);
    issue.set_workspaceid(in.workspaceid());
    issue.set_summary(in.summary());
    issue.set_description(in.description());
    issue.set_status("open");
    // The log is optional. Without data the name and type stay empty and the size is 0, even if
    // the request named a file.
    issue.set_logfilename(in.data().empty() ? "" : in.filename());
    issue.set_logcontenttype(in.data().empty() ? "" : "application/zip");
    issue.set_logsize(static_cast<std::int64_t>(in.data().size()));
    issue.set_resolvedby("");
    issue.set_resolvedemail("");
    issue.set_resolutionnote("");
    *issue.mutable_createdat() = now;
    stored.logData = in.data();
    for (const morlan::IssueFile& f : storeFiles(stored, in.files(), now))
        *issue.add_files() = f;
    // Taken before the move, because issue refers into stored.
    const std::string id = issue.id();
    state.order.push_back(id);
    // From here on the entry in the map is the issue; stored has been moved from, so the notice
    // and the reply read kept.
    StoredIssue& kept = state.byId[id] = std::move(stored);
    notifyOtherSide(who, kept.issue, "user_issue", "New issue", "Новое обращение");
    *out.mutable_issue() = kept.issue;
    return grpc::Status::OK;
}

// Lists the issues of all reporters, which is why it needs a privileged caller.
grpc::Status handleListIssues(SignedInCaller& who, const morlan::ListIssuesRequest& in,
                              morlan::IssuesListResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    issuesPage(who, in, out, false);
    return grpc::Status::OK;
}

// Needs no role; a privileged user also gets only the issues they reported themselves.
grpc::Status handleListMyIssues(SignedInCaller& who, const morlan::ListMyIssuesRequest& in,
                                morlan::IssuesListResponse& out)
{
    issuesPage(who, in, out, true);
    return grpc::Status::OK;
}

// The reply holds the comments and the file descriptions; the log and the file bytes are fetched
// by the two download calls.
grpc::Status handleGetIssue(SignedInCaller& who, const morlan::GetIssueRequest& in, morlan::IssueResponse& out)
{
    grpc::Status failure;
    StoredIssue* stored = visible(who, in.id(), &failure);
    if (!stored)
        return failure;
    *out.mutable_issue() = stored->issue;
    return grpc::Status::OK;
}

grpc::Status handleDownloadIssueLog(SignedInCaller& who, const morlan::GetIssueRequest& in,
                                    morlan::IssueLogContentResponse& out)
{
    grpc::Status failure;
    StoredIssue* stored = visible(who, in.id(), &failure);
    if (!stored)
        return failure;
    // An issue made without a log answers OK with an empty name, type and data.
    out.set_filename(stored->issue.logfilename());
    out.set_contenttype(stored->issue.logcontenttype());
    out.set_data(stored->logData);
    return grpc::Status::OK;
}

grpc::Status handleDownloadIssueFile(SignedInCaller& who, const morlan::DownloadIssueFileRequest& in,
                                     morlan::IssueFileContentResponse& out)
{
    grpc::Status failure;
    StoredIssue* stored = visible(who, in.issueid(), &failure);
    if (!stored)
        return failure;
    // One map holds the bytes of all files of the issue, whether they came with the report, a
    // comment or the resolution, so this lookup decides whether the file exists.
    auto data = stored->fileData.find(in.fileid());
    if (data == stored->fileData.end())
        return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "30004", "File not found", "Файл не найден");
    // Fills in the name and type if this is the wanted file, and tells whether it was.
    auto describe = [&](const morlan::IssueFile& f) {
        if (f.id() != in.fileid())
            return false;
        out.set_filename(f.filename());
        out.set_contenttype(f.contenttype());
        return true;
    };
    // The description is kept on the issue itself or on one of its comments, so both are searched.
    // Once found is true, || no longer calls describe.
    bool found = false;
    for (const morlan::IssueFile& f : stored->issue.files())
        found = found || describe(f);
    for (const morlan::IssueComment& c : stored->issue.comments()) {
        for (const morlan::IssueFile& f : c.files())
            found = found || describe(f);
    }
    out.set_data(data->second);
    return grpc::Status::OK;
}

// The role is checked before the issue is looked up, so an ordinary user gets access denied for
// any id, known or not.
grpc::Status handleResolveIssue(SignedInCaller& who, const morlan::ResolveIssueRequest& in,
                                morlan::MessageResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    if (grpc::Status s = resolveOne(who, in.id(), in.note(), in.files()); !s.ok())
        return s;
    out.set_message("Issue resolved");
    return grpc::Status::OK;
}

grpc::Status handleResolveIssuesBatch(SignedInCaller& who, const morlan::ResolveIssuesBatchRequest& in,
                                      morlan::ResolveIssuesBatchResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    int done = 0;
    // A failed item is noted, the rest go on, and the call itself is OK. For three ids of which
    // one is closed, resolved is 2 with one error. An id given twice fails the second time, as the
    // first pass closed the issue. Each issue stores its own copy of the files under new ids.
    for (const std::string& id : in.ids()) {
        if (grpc::Status s = resolveOne(who, id, in.note(), in.files()); s.ok())
            ++done;
        else
            out.add_errors(itemError(id, s));
    }
    out.set_resolved(done);
    return grpc::Status::OK;
}

// Removes the resolution, not the issue, which lives on as "open".
grpc::Status handleDeleteIssueResolution(SignedInCaller& who, const morlan::GetIssueRequest& in,
                                         morlan::MessageResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    if (grpc::Status s = unresolveOne(who, in.id()); !s.ok())
        return s;
    out.set_message("Issue reopened");
    return grpc::Status::OK;
}

grpc::Status handleDeleteIssueResolutionsBatch(SignedInCaller& who,
                                               const morlan::DeleteIssueResolutionsBatchRequest& in,
                                               morlan::DeleteIssueResolutionsBatchResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    int done = 0;
    // An id given twice is counted once and then fails, since after the first pass the issue is no
    // longer resolved.
    for (const std::string& id : in.ids()) {
        if (grpc::Status s = unresolveOne(who, id); s.ok())
            ++done;
        else
            out.add_errors(itemError(id, s));
    }
    out.set_deleted(done);
    return grpc::Status::OK;
}

grpc::Status handleCreateIssueComment(SignedInCaller& who, const morlan::CreateIssueCommentRequest& in,
                                      morlan::IssueResponse& out)
{
    StoredIssue* stored = nullptr;
    if (grpc::Status s = mayComment(who, in.id(), in.body(), in.files_size(), &stored); !s.ok())
        return s;
    // The reply is copied after this, so it shows the new comment and the status that the comment
    // may have changed.
    addComment(who, *stored, in.body(), in.files());
    *out.mutable_issue() = stored->issue;
    return grpc::Status::OK;
}

grpc::Status handleCreateIssueCommentsBatch(SignedInCaller& who, const morlan::CreateIssueCommentsBatchRequest& in,
                                            morlan::CreateIssueCommentsBatchResponse& out)
{
    // No role check is needed up front: mayComment decides for each id, so users may comment on
    // several of their own issues at once. An id given twice gets the comment twice, as commenting
    // does not close the issue.
    int done = 0;
    for (const std::string& id : in.ids()) {
        StoredIssue* stored = nullptr;
        if (grpc::Status s = mayComment(who, id, in.body(), in.files_size(), &stored); !s.ok()) {
            out.add_errors(itemError(id, s));
            continue;
        }
        addComment(who, *stored, in.body(), in.files());
        ++done;
    }
    out.set_commented(done);
    return grpc::Status::OK;
}

// Serves as a sign of life as well as a read: each poll that finds its issue marks the caller's
// side as present.
grpc::Status handlePollIssueComments(SignedInCaller& who, const morlan::PollIssueCommentsRequest& in,
                                     morlan::PollIssueCommentsResponse& out)
{
    grpc::Status failure;
    StoredIssue* stored = visible(who, in.id(), &failure);
    if (!stored)
        return failure;
    const std::int64_t now = nowMs();
    // All who are not the reporter share one support mark, so the reporter sees support as present
    // whichever privileged user polls.
    const bool reporter = who.userId == stored->issue.reporterid();
    (reporter ? stored->reporterSeenMs : stored->supportSeenMs) = now;
    const std::int64_t peerSeen = reporter ? stored->supportSeenMs : stored->reporterSeenMs;
    out.set_status(stored->issue.status());
    // A mark of 0 counts as not present. With now at 100000, a mark of 85000 is 15000 old and
    // still counts; 84999 does not.
    out.set_peeropen(peerSeen > 0 && now - peerSeen <= kPresenceMs);
    // The comments after the cursor; the issue id (or an id no longer
    // there) asks for all of them.
    const auto& comments = stored->issue.comments();
    // With five comments and the cursor on the third, at index 2, from becomes 3 and the last two
    // are sent. With the cursor on the last one, nothing is sent.
    int from = 0;
    for (int i = 0; i < comments.size(); ++i) {
        if (comments.Get(i).id() == in.after())
            from = i + 1;
    }
    for (int i = from; i < comments.size(); ++i)
        *out.add_comments() = comments.Get(i);
    return grpc::Status::OK;
}

// Only the reporter may withdraw; even a privileged user gets not found for someone else's issue.
grpc::Status handleWithdrawIssue(SignedInCaller& who, const morlan::WithdrawIssueRequest& in,
                                 morlan::MessageResponse& out)
{
    StoredIssue* stored = who.get<IssuesState>().find(in.id());
    if (!stored || stored->issue.reporterid() != who.userId)
        return issueNotFound();
    if (!active(stored->issue))
        return notActive();
    // Set before the reason is added. The reason goes through addComment directly, as mayComment
    // would refuse an issue that is now closed; its author is the reporter, so the status stays
    // "withdrawn".
    stored->issue.set_status("withdrawn");
    if (!blank(in.reason())) {
        const google::protobuf::RepeatedPtrField<morlan::IssueFileUpload> none;
        addComment(who, *stored, in.reason(), none);
    }
    out.set_message("Issue withdrawn");
    return grpc::Status::OK;
}

grpc::Status handleDeleteIssue(SignedInCaller& who, const morlan::GetIssueRequest& in, morlan::MessageResponse& out)
{
    if (grpc::Status s = deleteOne(who, in.id()); !s.ok())
        return s;
    out.set_message("Issue deleted");
    return grpc::Status::OK;
}

grpc::Status handleDeleteIssuesBatch(SignedInCaller& who, const morlan::DeleteIssuesBatchRequest& in,
                                     morlan::DeleteIssuesBatchResponse& out)
{
    int done = 0;
    // deleteOne checks the caller for each id, so ordinary users can delete their own issues in a
    // batch, while the ids of others come back as errors.
    for (const std::string& id : in.ids()) {
        if (grpc::Status s = deleteOne(who, id); s.ok())
            ++done;
        else
            out.add_errors(itemError(id, s));
    }
    out.set_deleted(done);
    return grpc::Status::OK;
}

// Works on a closed issue too, and leaves the issue's status alone.
grpc::Status handleDeleteIssueComment(SignedInCaller& who, const morlan::DeleteIssueCommentRequest& in,
                                      morlan::MessageResponse& out)
{
    grpc::Status failure;
    StoredIssue* stored = visible(who, in.id(), &failure);
    if (!stored)
        return failure;
    auto* comments = stored->issue.mutable_comments();
    for (int i = 0; i < comments->size(); ++i) {
        const morlan::IssueComment& c = comments->Get(i);
        if (c.id() != in.commentid())
            continue;
        // The caller may see the issue and so the comment, hence access denied here and not the
        // not-found error.
        if (c.authoruserid() != who.userId && !who.privileged())
            return accessDenied();
        // The bytes must go first: c refers to the comment that DeleteSubrange removes, and its
        // files hold the keys.
        for (const morlan::IssueFile& f : c.files())
            stored->fileData.erase(f.id());
        comments->DeleteSubrange(i, 1);
        out.set_message("Comment deleted");
        return grpc::Status::OK;
    }
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "30005", "Comment not found", "Комментарий не найден");
}

} // namespace

IssuesService::IssuesService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeIssuesService(ServiceHost& host)
{
    return std::make_unique<IssuesService>(host);
}

// Like the methods below, this one only names its call and its handler; the work is done in the
// handler. The path, the message types and the handler must all belong to the same call.
grpc::ServerUnaryReactor* IssuesService::CreateIssue(grpc::CallbackServerContext* ctx, const morlan::CreateIssueRequest* request,
    morlan::IssueResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/CreateIssue", request, response, &handleCreateIssue);
}

grpc::ServerUnaryReactor* IssuesService::ListIssues(grpc::CallbackServerContext* ctx, const morlan::ListIssuesRequest* request,
    morlan::IssuesListResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/ListIssues", request, response, &handleListIssues);
}

grpc::ServerUnaryReactor* IssuesService::ListMyIssues(grpc::CallbackServerContext* ctx, const morlan::ListMyIssuesRequest* request,
    morlan::IssuesListResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/ListMyIssues", request, response, &handleListMyIssues);
}

grpc::ServerUnaryReactor* IssuesService::GetIssue(grpc::CallbackServerContext* ctx, const morlan::GetIssueRequest* request,
    morlan::IssueResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/GetIssue", request, response, &handleGetIssue);
}

grpc::ServerUnaryReactor* IssuesService::DownloadIssueLog(grpc::CallbackServerContext* ctx, const morlan::GetIssueRequest* request,
    morlan::IssueLogContentResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/DownloadIssueLog", request, response, &handleDownloadIssueLog);
}

grpc::ServerUnaryReactor* IssuesService::DownloadIssueFile(grpc::CallbackServerContext* ctx, const morlan::DownloadIssueFileRequest* request,
    morlan::IssueFileContentResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/DownloadIssueFile", request, response, &handleDownloadIssueFile);
}

grpc::ServerUnaryReactor* IssuesService::ResolveIssue(grpc::CallbackServerContext* ctx, const morlan::ResolveIssueRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/ResolveIssue", request, response, &handleResolveIssue);
}

grpc::ServerUnaryReactor* IssuesService::ResolveIssuesBatch(grpc::CallbackServerContext* ctx, const morlan::ResolveIssuesBatchRequest* request,
    morlan::ResolveIssuesBatchResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/ResolveIssuesBatch", request, response, &handleResolveIssuesBatch);
}

grpc::ServerUnaryReactor* IssuesService::DeleteIssueResolution(grpc::CallbackServerContext* ctx, const morlan::GetIssueRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/DeleteIssueResolution", request, response, &handleDeleteIssueResolution);
}

grpc::ServerUnaryReactor* IssuesService::DeleteIssueResolutionsBatch(grpc::CallbackServerContext* ctx, const morlan::DeleteIssueResolutionsBatchRequest* request,
    morlan::DeleteIssueResolutionsBatchResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/DeleteIssueResolutionsBatch", request, response, &handleDeleteIssueResolutionsBatch);
}

grpc::ServerUnaryReactor* IssuesService::CreateIssueComment(grpc::CallbackServerContext* ctx, const morlan::CreateIssueCommentRequest* request,
    morlan::IssueResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/CreateIssueComment", request, response, &handleCreateIssueComment);
}

grpc::ServerUnaryReactor* IssuesService::CreateIssueCommentsBatch(grpc::CallbackServerContext* ctx, const morlan::CreateIssueCommentsBatchRequest* request,
    morlan::CreateIssueCommentsBatchResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/CreateIssueCommentsBatch", request, response, &handleCreateIssueCommentsBatch);
}

grpc::ServerUnaryReactor* IssuesService::PollIssueComments(grpc::CallbackServerContext* ctx, const morlan::PollIssueCommentsRequest* request,
    morlan::PollIssueCommentsResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/PollIssueComments", request, response, &handlePollIssueComments);
}

grpc::ServerUnaryReactor* IssuesService::WithdrawIssue(grpc::CallbackServerContext* ctx, const morlan::WithdrawIssueRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/WithdrawIssue", request, response, &handleWithdrawIssue);
}

grpc::ServerUnaryReactor* IssuesService::DeleteIssue(grpc::CallbackServerContext* ctx, const morlan::GetIssueRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/DeleteIssue", request, response, &handleDeleteIssue);
}

grpc::ServerUnaryReactor* IssuesService::DeleteIssuesBatch(grpc::CallbackServerContext* ctx, const morlan::DeleteIssuesBatchRequest* request,
    morlan::DeleteIssuesBatchResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/DeleteIssuesBatch", request, response, &handleDeleteIssuesBatch);
}

grpc::ServerUnaryReactor* IssuesService::DeleteIssueComment(grpc::CallbackServerContext* ctx, const morlan::DeleteIssueCommentRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.IssuesService/DeleteIssueComment", request, response, &handleDeleteIssueComment);
}

// Seeds through the same handlers and helpers that serve real calls, so the demo issues get their
// ids, statuses and notices in the usual way.
void seedDemoIssues(ServiceState& state, const std::string& userId)
{
    // Held for the whole seed; the two callers built below carry this lock to the helpers.
    auto lock = state.lock();
    UserAccount* account = state.get<UserAccounts>(lock).find(userId);
    // Without the demo account nothing is added, not even the second user.
    if (!account)
        return;
    // A second user whose issues the demo account answers as support; it
    // has no password, so nobody signs in as it.
    const std::string otherId = state.get<UserAccounts>(lock).add("ivan@morlan.test", "Ivan Petrov", "");
    // The demo caller takes its rights from the account. The second user gets an acl of 0, so it
    // has neither of the bits that privilegedUsers looks for and acts as a plain reporter.
    SignedInCaller demo{userId, account->user.email(), account->user.acl(), state, lock};
    SignedInCaller ivan{otherId, "ivan@morlan.test", 0, state, lock};
    // Creates an issue as the given user and returns its id, by which the later steps find it.
    auto open = [](SignedInCaller& who, const std::string& summary, const std::string& description) {
        morlan::CreateIssueRequest request;
        request.set_summary(summary);
        request.set_description(description);
        request.set_filename("support-logs.zip");
        // Four signature bytes and 18 zeros make up the 22-byte end record of a ZIP archive, which
        // on its own is an archive with no entries.
        request.set_data(std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        morlan::IssueResponse reply;
        handleCreateIssue(who, request, reply);
        return reply.issue().id();
    };
    const google::protobuf::RepeatedPtrField<morlan::IssueFileUpload> none;
    // The comment from support moves this issue to "in_progress", and the reporter's answer leaves
    // it there.
    const std::string stock = open(ivan, "Stock balance does not match the journal",
                                   "After the inventory of warehouse 2 the balance of bolts M8 is off by 12.");
    // The lookup finds the issue because it was made just above under the same lock.
    addComment(demo, *state.get<IssuesState>(lock).find(stock), "Thank you, we are looking into it.", none);
    addComment(ivan, *state.get<IssuesState>(lock).find(stock), "The document is attached to the journal entry.",
               none);
    const std::string report = open(ivan, "Report export is slow", "Exporting the turnover report takes a minute.");
    // Calls resolveOne directly, so the role check in handleResolveIssue is not run here.
    resolveOne(demo, report, "Fixed in the latest release.", none);
    // Reported by the demo account itself and left "open", so the three seeded issues show every
    // status except "withdrawn".
    open(demo, "Question about tariffs", "Which tariff includes supply plans?");
}

} // namespace testservice

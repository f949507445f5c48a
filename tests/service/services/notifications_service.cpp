/*
 * Keeps an in-memory inbox, broadcasts, broadcast templates and push devices, and answers the
 * calls that read and change them. Each service method passes its request to a handler, which
 * works on the shared NotificationsState through the signed-in caller. A broadcast is stored as
 * pending, and releaseDue turns it into inbox rows once its time has come. No timer does this, so
 * handlers that need current rows or statuses must call releaseDue before they look. Rows carry
 * their broadcast's id, which is how reports, recipient lists and deletions find them again.
 */
#include "notifications_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "demo_seed.h"
#include "notifications_state.h"
#include "signed_in_caller.h"
#include "service_text.h"

#include <google/protobuf/util/time_util.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace testservice {

namespace {

using google::protobuf::Timestamp;
using google::protobuf::util::TimeUtil;

// The platforms a broadcast or template may name, in the order knownPlatforms returns them. An
// entry has to be lower case, since names are lowered before they are looked up here.
const std::vector<std::string> kPlatforms{"web", "android", "ios", "linux", "windows", "macos"};

// Not-found answers for single items share the code 30010. Only the English text is built from
// `what`; the Russian one is passed as a whole sentence, because its ending depends on the noun's
// gender.
grpc::Status missing(const std::string& what, const std::string& ru)
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "30010", what + " not found", ru);
}

// An unset protobuf timestamp reads as zero seconds and zero nanos, so the epoch itself counts as
// unset. Unread rows and broadcasts without a send time are recognised this way.
bool isSet(const Timestamp& t)
{
    return t.seconds() != 0 || t.nanos() != 0;
}

// The text for a language: its own, else English, else the first one.
std::string pick(const LocaleTexts& texts, const std::string& language)
{
    // The wanted language is the outer loop, so it wins wherever it stands in the list. With texts
    // for "ru" and "en" in that order, "de" finds nothing in the first pass and gets the English
    // text in the second.
    for (const std::string& wanted : {language, std::string("en")}) {
        for (const auto& [code, text] : texts) {
            if (code == wanted && !blank(text))
                return text;
        }
    }
    // Reached when neither the language nor English has a text that isn't blank. A list with only
    // a Russian text therefore still gives that text to a German client.
    for (const auto& entry : texts) {
        if (!blank(entry.second))
            return entry.second;
    }
    // Empty means that no language has a usable text. The content checks rely on this to refuse a
    // title or body.
    return {};
}

// Copies the key and value entries of a message into LocaleTexts, the common form that pick and
// setTexts work on. It is a template because requests, templates and broadcasts may use different
// entry types. Order and repeated codes are kept, and pick then takes the first entry of a code
// that isn't blank.
template <typename Entries>
LocaleTexts textsOf(const Entries& entries)
{
    LocaleTexts out;
    for (const auto& e : entries)
        out.emplace_back(e.key(), e.value());
    return out;
}

template <typename Entries>
void setTexts(Entries* entries, const LocaleTexts& texts)
{
    // The old entries go first, so an update replaces the whole set of texts. Without this,
    // fillTemplate on an existing template would append to the old languages.
    entries->Clear();
    for (const auto& [code, text] : texts) {
        auto* e = entries->Add();
        e->set_key(code);
        e->set_value(text);
    }
}

// Reduces the given platform names to known ones, without repeats and in the order of kPlatforms.
// For example " iOS", "web", "tv" and "web" give "web", "ios": the space is trimmed, "tv" is
// dropped and the repeat disappears in the set.
std::vector<std::string> knownPlatforms(const google::protobuf::RepeatedPtrField<std::string>& given)
{
    std::set<std::string> set;
    for (const std::string& p : given) {
        const auto begin = p.find_first_not_of(" \t");
        const auto end = p.find_last_not_of(" \t");
        // A name of only spaces and tabs, or an empty one, has no first character to find, and
        // substr must not be called with npos as its start.
        if (begin != std::string::npos)
            set.insert(lower(p.substr(begin, end - begin + 1)));
    }
    std::vector<std::string> out;
    // Walking kPlatforms instead of the set gives the fixed order; the set would give an
    // alphabetical one.
    for (const std::string& p : kPlatforms) {
        if (set.count(p))
            out.push_back(p);
    }
    return out;
}

bool isVersion(const std::string& v)
{
    if (v.empty())
        return true;
    // One group is open from the start and each dot opens another, so "1.2.3" ends with three.
    int groups = 1;
    bool digit = false;
    for (char c : v) {
        if (c == '.') {
            // A dot needs a digit since the previous dot, which rules out ".1.2" and "1..3".
            if (!digit)
                return false;
            ++groups;
            digit = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // The cast above matters because isdigit is undefined for a negative char, which a
            // byte of non-ASCII text can be.
            digit = true;
        } else {
            return false;
        }
    }
    // The last group needs a digit as well: "1.2." has three groups but ends with `digit` false.
    return digit && groups == 3;
}

// Whether a row reaches a client of this platform and version.
bool reaches(const InboxRow& row, const std::string& platform, const std::string& version)
{
    // A restriction applies only when both sides name a platform. A row without platforms reaches
    // every client, and a client that sends no platform isn't filtered by it.
    if (!row.platforms.empty() && !platform.empty() &&
        std::find(row.platforms.begin(), row.platforms.end(), platform) == row.platforms.end())
        return false;
    // Versions are compared as exact text, not as a minimum, so a row for "1.2.0" doesn't reach a
    // client that reports "1.2.1".
    return row.version.empty() || version.empty() || row.version == version;
}

// Builds the message a client sees from a copy of the stored note, so the row keeps all its
// languages and the next request can ask for another one.
morlan::Notification shown(const InboxRow& row, const std::string& language)
{
    morlan::Notification n = row.note;
    const std::string lang = language.empty() ? "en" : language;
    n.set_title(pick(row.titles, lang));
    n.set_body(pick(row.bodies, lang));
    // This is the language asked for, even where pick fell back to another. A "de" request for a
    // row with English and Russian texts carries English text and the language "de".
    n.set_language(lang);
    return n;
}

// Writes one page of row pointers and the paging figures into the answer. Rows are turned into
// messages only for the page itself, so texts are picked for at most 100 of them.
template <typename Rows>
void page(const Rows& rows, int pageIn, int limitIn, const std::string& language,
          morlan::NotificationsListResponse& out)
{
    // A missing or negative limit becomes 20 and a large one is cut to 100. The limit is thus at
    // least 1, which the division for the page count needs.
    const int limit = limitIn > 0 ? std::min(limitIn, 100) : 20;
    const int p = pageIn > 0 ? pageIn : 1;
    const std::int64_t total = static_cast<std::int64_t>(rows.size());
    // The bounds are computed in 64 bits, as a large page number times the limit could overflow an
    // int. With 45 rows, page 3 and limit 20, i runs from 40 to 44. A page past the end gives no
    // rows but still the totals.
    for (std::int64_t i = std::int64_t(p - 1) * limit; i < total && i < std::int64_t(p) * limit; ++i)
        *out.add_notifications() = shown(*rows[std::size_t(i)], language);
    out.set_total(total);
    out.set_page(p);
    out.set_limit(limit);
    // Rounds up: 45 rows at 20 per page give (45 + 19) / 20 = 3 pages, and no rows give 19 / 20 =
    // 0.
    out.set_totalpages(static_cast<int>((total + limit - 1) / limit));
}

// The same paging as page(), for items that are already messages; `add` puts one of them into the
// answer's own list field. Callers name both template arguments, because a lambda converts to this
// function pointer type only when the types needn't be deduced from it.
template <typename Items, typename Out>
void pageItems(const Items& items, int pageIn, int limitIn, Out& out, void (*add)(Out&, const typename Items::value_type&))
{
    const int limit = limitIn > 0 ? std::min(limitIn, 100) : 20;
    const int p = pageIn > 0 ? pageIn : 1;
    const std::int64_t total = static_cast<std::int64_t>(items.size());
    for (std::int64_t i = std::int64_t(p - 1) * limit; i < total && i < std::int64_t(p) * limit; ++i)
        add(out, items[std::size_t(i)]);
    out.set_total(total);
    out.set_page(p);
    out.set_limit(limit);
    out.set_totalpages(static_cast<int>((total + limit - 1) / limit));
}

// Returns a pointer into the stored list, or null for an unknown id. Changes through it change the
// state, and it mustn't be kept across an insertion into or removal from the list.
morlan::Broadcast* findBroadcast(NotificationsState& s, const std::string& id)
{
    for (morlan::Broadcast& b : s.broadcasts) {
        if (b.id() == id)
            return &b;
    }
    return nullptr;
}

// Like findBroadcast, this gives a pointer into the state: handleUpdateBroadcastTemplate edits
// through it, while handleGetBroadcastTemplate only copies from it.
morlan::BroadcastTemplate* findTemplate(NotificationsState& s, const std::string& id)
{
    for (morlan::BroadcastTemplate& t : s.templates) {
        if (t.id() == id)
            return &t;
    }
    return nullptr;
}

// The targets handleCreateBroadcast accepts. Each has its own case in inAudience, so a new target
// has to be added in both places.
const std::set<std::string> kTargets{"all", "users", "admins", "roots", "ids"};

// Whether an account belongs to a broadcast's audience: everyone, the
// holders of the global role "user" (bit 3; an account with no role at all
// is a plain user too), of "admin" (bit 2) or of "root" (bit 1), or the
// chosen ids.
bool inAudience(const morlan::Broadcast& b, const morlan::User& user, const std::set<std::string>& chosen)
{
    // Tests one bit of the role mask. An acl of 12 has bits 3 and 2 set, so that account belongs
    // to both "users" and "admins"; an acl of 4 belongs to "admins" only.
    const auto holds = [&](int bit) { return (user.acl() & (std::int64_t(1) << bit)) != 0; };
    const std::string& target = b.target();
    if (target == "all")
        return true;
    if (target == "users")
        return holds(3) || user.acl() == 0;
    if (target == "admins")
        return holds(2);
    if (target == "roots")
        return holds(1);
    // The ids count only for the target "ids"; a list sent along with another target is ignored.
    // An unknown target matches nobody.
    return target == "ids" && chosen.count(user.id()) > 0;
}

// Sends a broadcast to its recipients now.
void send(SignedInCaller& who, morlan::Broadcast& b)
{
    // The status isn't checked here: releaseDue passes only pending broadcasts. `b` has to be the
    // stored broadcast and not a copy, or the changes below would be lost and it would be sent
    // again.
    auto& s = who.get<NotificationsState>();
    std::vector<std::pair<std::string, std::string>> recipients;
    // A set, so that each account is looked up quickly and an id given twice still means one
    // recipient.
    const std::set<std::string> chosen(b.userids().begin(), b.userids().end());
    // The audience is settled at the moment of sending, so accounts added between the creation of
    // a scheduled broadcast and its release are included.
    for (const auto& [id, account] : who.get<UserAccounts>().byId) {
        if (inAudience(b, account.user, chosen))
            recipients.emplace_back(id, account.user.email());
    }
    std::vector<std::string> platforms(b.platforms().begin(), b.platforms().end());
    // deliver gets all languages, not a picked one, because the choice is made for each reader in
    // shown(). The broadcast's id and its platform and version limits go along, since reaches()
    // and the broadcast handlers look for them on the rows.
    const std::string notificationId =
        s.deliver("admin_broadcast", "users", "notification_broadcast", b.id(), b.createdby(), b.createdbyemail(),
                  textsOf(b.title()), textsOf(b.body()), recipients, b.id(), platforms, b.version());
    b.set_notificationid(notificationId);
    // The count at the time of sending. Later purges of recipients remove rows but leave this
    // number as it is.
    b.set_recipientcount(static_cast<int>(recipients.size()));
    // Leaving "pending" is what stops the next releaseDue from delivering the broadcast a second
    // time. This happens with no recipients too.
    b.set_status("sent");
    *b.mutable_sentat() = TimeUtil::GetCurrentTime();
    *b.mutable_updatedat() = b.sentat();
}

// Sends every pending broadcast whose time has come.
void releaseDue(SignedInCaller& who)
{
    // Read once, so that all broadcasts in this pass are measured against the same moment.
    const Timestamp now = TimeUtil::GetCurrentTime();
    for (morlan::Broadcast& b : who.get<NotificationsState>().broadcasts) {
        // A broadcast without a send time is due at once. One with a later time stays pending
        // until some call runs releaseDue after that time.
        if (b.status() == "pending" && (!isSet(b.sendat()) || b.sendat() <= now))
            send(who, b);
    }
}

// Collects pointers to the caller's rows that reach this platform and version, the last stored
// first. The pointers lead into the shared rows, so they must be used before anything adds or
// removes rows.
std::vector<const InboxRow*> ownRows(SignedInCaller& who, bool onlyUnread, const std::string& platform,
                                     const std::string& version)
{
    std::vector<const InboxRow*> out;
    // This must stay a reference: with a copy, the returned pointers would dangle as soon as the
    // function ends.
    const auto& rows = who.get<NotificationsState>().rows;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->note.recipientuserid() != who.userId || !reaches(*it, platform, version))
            continue;
        if (onlyUnread && isSet(it->note.readat()))
            continue;
        // `&*it` is the address of the row itself, not of the reverse iterator.
        out.push_back(&*it);
    }
    return out;
}

// Marks the caller's row of a notification read; false when there is none.
bool markRead(SignedInCaller& who, const std::string& id)
{
    for (InboxRow& row : who.get<NotificationsState>().rows) {
        // Both parts are needed. A delivery to many recipients has one notification id, so the id
        // alone could hit another user's row.
        if (row.note.id() == id && row.note.recipientuserid() == who.userId) {
            // A row that is already read keeps its first read time, and the call still counts as a
            // success.
            if (!isSet(row.note.readat()))
                *row.note.mutable_readat() = TimeUtil::GetCurrentTime();
            return true;
        }
    }
    return false;
}

// Removes the rows that match from all inboxes and returns how many went. Nothing here limits it
// to the caller, so the predicate has to name the owner wherever that matters. Row pointers taken
// earlier are no longer valid afterwards.
template <typename Pred>
int removeRows(SignedInCaller& who, Pred pred)
{
    auto& rows = who.get<NotificationsState>().rows;
    const auto before = rows.size();
    std::erase_if(rows, pred);
    return static_cast<int>(before - rows.size());
}

grpc::Status handleListNotifications(SignedInCaller& who, const morlan::ListNotificationsRequest& in,
                                     morlan::NotificationsListResponse& out)
{
    // Must come before ownRows, both to include broadcasts that have just become due and because a
    // delivery may move the rows that its pointers lead to.
    releaseDue(who);
    page(ownRows(who, in.onlyunread(), in.platform(), in.version()), in.page(), in.limit(), in.language(), out);
    return grpc::Status::OK;
}

grpc::Status handleGetUnreadCount(SignedInCaller& who, const morlan::GetUnreadCountRequest& in,
                                  morlan::UnreadCountResponse& out)
{
    releaseDue(who);
    // Uses the same filter as the list, so the count equals the total of ListNotifications with
    // onlyUnread set for the same platform and version.
    out.set_count(static_cast<std::int64_t>(ownRows(who, true, in.platform(), in.version()).size()));
    return grpc::Status::OK;
}

grpc::Status handleMarkNotificationRead(SignedInCaller& who, const morlan::MarkNotificationReadRequest& in,
                                        morlan::MessageResponse& out)
{
    // A notification that exists only in another user's inbox gets the same answer as an unknown
    // id.
    if (!markRead(who, in.id()))
        return missing("Notification", "Уведомление не найдено");
    out.set_message("Marked read");
    return grpc::Status::OK;
}

grpc::Status handleMarkNotificationsReadBatch(SignedInCaller& who, const morlan::MarkNotificationsReadBatchRequest& in,
                                              morlan::MarkNotificationsReadBatchResponse& out)
{
    int done = 0;
    // One unknown id doesn't stop the rest: it adds an error and the call still answers OK. A
    // repeated id counts each time, so two mentions of an owned row and one unknown id give 2
    // marked and one error.
    for (const std::string& id : in.ids()) {
        if (markRead(who, id))
            ++done;
        else
            out.add_errors(id + ": notification not found");
    }
    out.set_marked(done);
    return grpc::Status::OK;
}

grpc::Status handleMarkAllNotificationsRead(SignedInCaller& who, const morlan::MarkAllNotificationsReadRequest&,
                                            morlan::MessageResponse& out)
{
    // Broadcasts that are due are delivered first so that they are marked as well; otherwise they
    // would turn up as unread right after this call.
    releaseDue(who);
    const Timestamp now = TimeUtil::GetCurrentTime();
    // Platform and version play no part here, so rows that the current client doesn't show are
    // marked too. All of them get the same read time.
    for (InboxRow& row : who.get<NotificationsState>().rows) {
        if (row.note.recipientuserid() == who.userId && !isSet(row.note.readat()))
            *row.note.mutable_readat() = now;
    }
    out.set_message("All marked read");
    return grpc::Status::OK;
}

grpc::Status handleRegisterPushDevice(SignedInCaller& who, const morlan::RegisterPushDeviceRequest& in,
                                      morlan::MessageResponse& out)
{
    if (blank(in.endpoint()))
        return invalidRequest("The endpoint must not be empty", "Не указан адрес устройства");
    // The endpoint is the key, so registering it again replaces the whole entry, including its
    // owner. A device on which another user signs in thus moves to that user.
    who.get<NotificationsState>().devices[in.endpoint()] =
        PushDevice{who.userId, lower(in.platform()), in.endpoint(), in.version(), in.language(),
                   TimeUtil::GetCurrentTime()};
    out.set_message("Device registered");
    return grpc::Status::OK;
}

grpc::Status handleUnregisterPushDevice(SignedInCaller& who, const morlan::UnregisterPushDeviceRequest& in,
                                        morlan::MessageResponse& out)
{
    auto& devices = who.get<NotificationsState>().devices;
    auto it = devices.find(in.endpoint());
    // Only the owner's entry is erased. An unknown endpoint or another user's leaves the devices
    // unchanged and gets the same success message, so the call can be repeated.
    if (it != devices.end() && it->second.userId == who.userId)
        devices.erase(it);
    out.set_message("Device released");
    return grpc::Status::OK;
}

// Lists rows of all users for a privileged caller, the last stored first. Platform and version
// aren't filtered here, so it also shows rows that a recipient's own client would hide.
grpc::Status handleAdminListNotifications(SignedInCaller& who, const morlan::AdminListNotificationsRequest& in,
                                          morlan::NotificationsListResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    releaseDue(who);
    std::vector<const InboxRow*> matching;
    const auto& rows = who.get<NotificationsState>().rows;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const morlan::Notification& n = it->note;
        // An empty filter field matches everything, and the filled ones must all match. A user id
        // together with onlyUnread gives that user's unread rows.
        if ((!in.userid().empty() && n.recipientuserid() != in.userid()) ||
            (!in.type().empty() && n.type() != in.type()) ||
            (!in.entitytype().empty() && n.entitytype() != in.entitytype()) ||
            (!in.entityid().empty() && n.entityid() != in.entityid()) || (in.onlyunread() && isSet(n.readat())))
            continue;
        matching.push_back(&*it);
    }
    page(matching, in.page(), in.limit(), in.language(), out);
    return grpc::Status::OK;
}

grpc::Status handleAdminPurgeRecipientsBatch(SignedInCaller& who, const morlan::AdminPurgeRecipientsBatchRequest& in,
                                             morlan::BroadcastBatchDeletedResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    int done = 0;
    for (const morlan::AdminPurgeRecipientItem& item : in.items()) {
        // Notification id and user id together select one inbox entry, so other recipients of the
        // same notification keep theirs. A pair named twice is removed the first time and reported
        // as an error the second time.
        const int removed = removeRows(who, [&](const InboxRow& r) {
            return r.note.id() == item.notificationid() && r.note.recipientuserid() == item.userid();
        });
        if (removed > 0)
            ++done;
        else
            out.add_errors(item.notificationid() + "|" + item.userid() + ": inbox entry not found");
    }
    out.set_deleted(done);
    return grpc::Status::OK;
}

grpc::Status handlePurgeIssueInboxBatch(SignedInCaller& who, const morlan::PurgeIssueInboxBatchRequest& in,
                                        morlan::BroadcastBatchDeletedResponse& out)
{
    // A user clears only their own inbox; the support side whomever it names.
    std::set<std::string> users(in.userids().begin(), in.userids().end());
    // Replaces whatever the request named, and also fills an empty list. That matters because an
    // empty set means every user in the predicate below.
    if (!who.privileged())
        users = {who.userId};
    const std::set<std::string> issues(in.issueids().begin(), in.issueids().end());
    // The result counts rows, not issues: one issue with rows in three inboxes gives 3. Without
    // any issue ids nothing matches, even when the user set is empty.
    out.set_deleted(removeRows(who, [&](const InboxRow& r) {
        return r.note.entitytype() == "user_issue" && issues.count(r.note.entityid()) &&
               (users.empty() || users.count(r.note.recipientuserid()));
    }));
    return grpc::Status::OK;
}

// The content of a template or broadcast request, checked.
template <typename Request>
grpc::Status checkContent(const Request& in, bool needTexts)
{
    // pick falls back to any language, so one text that isn't blank is enough: a title in Russian
    // only passes. Title and body are judged separately, and each needs a text.
    if (needTexts && (blank(pick(textsOf(in.title()), "en")) || blank(pick(textsOf(in.body()), "en"))))
        return invalidRequest("A title and a text are needed", "Нужны заголовок и текст");
    if (!isVersion(in.version()))
        return invalidRequest("The version must look like 1.2.3", "Версия должна иметь вид 1.2.3");
    return grpc::Status::OK;
}

// Copies the request's content into a template, both for a new one and for an update. Id, creator
// and creation time aren't touched, so the caller sets them when it makes a template. An update is
// a full replacement: an empty target turns into "all" even if the template had another.
template <typename Request>
void fillTemplate(morlan::BroadcastTemplate& t, const Request& in)
{
    t.set_name(in.name());
    setTexts(t.mutable_title(), textsOf(in.title()));
    setTexts(t.mutable_body(), textsOf(in.body()));
    t.set_bodyformat(in.bodyformat().empty() ? "markdown" : in.bodyformat());
    t.set_target(in.target().empty() ? "all" : in.target());
    // add_platforms only appends, so without this an update would keep the old platforms beside
    // the new ones.
    t.clear_platforms();
    for (const std::string& p : knownPlatforms(in.platforms()))
        t.add_platforms(p);
    t.set_version(in.version());
    *t.mutable_updatedat() = TimeUtil::GetCurrentTime();
}

// Checks name and content before it builds anything, so a refused request leaves no template
// behind. The answer carries the new id, which seedDemoNotifications uses for its broadcast.
grpc::Status handleCreateBroadcastTemplate(SignedInCaller& who, const morlan::CreateBroadcastTemplateRequest& in,
                                           morlan::BroadcastTemplateResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    if (blank(in.name()))
        return invalidRequest("The name must not be empty", "Название не может быть пустым");
    if (grpc::Status s = checkContent(in, true); !s.ok())
        return s;
    morlan::BroadcastTemplate t;
    t.set_id(newUuid());
    t.set_createdby(who.userId);
    *t.mutable_createdat() = TimeUtil::GetCurrentTime();
    fillTemplate(t, in);
    // New templates go to the end; handleListBroadcastTemplates depends on that order when it
    // reverses the list.
    who.get<NotificationsState>().templates.push_back(t);
    *out.mutable_template_() = t;
    return grpc::Status::OK;
}

grpc::Status handleListBroadcastTemplates(SignedInCaller& who, const morlan::ListBroadcastTemplatesRequest& in,
                                          morlan::BroadcastTemplatesListResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    const auto& all = who.get<NotificationsState>().templates;
    // A reversed copy, so the stored order stays as it is and pages count from the newest
    // template.
    std::vector<morlan::BroadcastTemplate> newestFirst(all.rbegin(), all.rend());
    pageItems<std::vector<morlan::BroadcastTemplate>, morlan::BroadcastTemplatesListResponse>(
        newestFirst, in.page(), in.limit(), out,
        [](morlan::BroadcastTemplatesListResponse& o, const morlan::BroadcastTemplate& t) { *o.add_templates() = t; });
    return grpc::Status::OK;
}

grpc::Status handleGetBroadcastTemplate(SignedInCaller& who, const morlan::GetBroadcastTemplateRequest& in,
                                        morlan::BroadcastTemplateResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    morlan::BroadcastTemplate* t = findTemplate(who.get<NotificationsState>(), in.id());
    // The null check has to come before the copy into the answer, which dereferences the pointer.
    if (!t)
        return missing("Template", "Шаблон не найден");
    *out.mutable_template_() = *t;
    return grpc::Status::OK;
}

grpc::Status handleUpdateBroadcastTemplate(SignedInCaller& who, const morlan::UpdateBroadcastTemplateRequest& in,
                                           morlan::BroadcastTemplateResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    // Looked up before the content is checked, so an unknown id answers NOT_FOUND even if the
    // request is also invalid.
    morlan::BroadcastTemplate* t = findTemplate(who.get<NotificationsState>(), in.id());
    if (!t)
        return missing("Template", "Шаблон не найден");
    if (blank(in.name()))
        return invalidRequest("The name must not be empty", "Название не может быть пустым");
    if (grpc::Status s = checkContent(in, true); !s.ok())
        return s;
    // Writes straight into the stored template. All checks lie above this line, so a refused
    // update leaves the template unchanged.
    fillTemplate(*t, in);
    *out.mutable_template_() = *t;
    return grpc::Status::OK;
}

grpc::Status handleDeleteBroadcastTemplatesBatch(SignedInCaller& who, const morlan::BroadcastBatchIDsRequest& in,
                                                 morlan::BroadcastBatchDeletedResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    auto& templates = who.get<NotificationsState>().templates;
    int done = 0;
    for (const std::string& id : in.ids()) {
        // Comparing sizes tells whether the id was there. An id named twice succeeds once and then
        // adds an error, so `done` counts templates that were really removed.
        const auto before = templates.size();
        std::erase_if(templates, [&](const morlan::BroadcastTemplate& t) { return t.id() == id; });
        if (templates.size() < before)
            ++done;
        else
            out.add_errors(id + ": template not found");
    }
    out.set_deleted(done);
    return grpc::Status::OK;
}

// Merges the request with an optional template, checks the result, stores it as pending and lets
// releaseDue send it if it is due. The broadcast gets its own copy of the content, so a later
// change or deletion of the template doesn't affect it.
grpc::Status handleCreateBroadcast(SignedInCaller& who, const morlan::CreateBroadcastRequest& in,
                                   morlan::BroadcastResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    auto& s = who.get<NotificationsState>();
    morlan::Broadcast b;
    b.set_id(newUuid());
    b.set_templateid(in.templateid());
    // A template gives whatever the request leaves out.
    const morlan::BroadcastTemplate* t = nullptr;
    if (!in.templateid().empty()) {
        t = findTemplate(s, in.templateid());
        if (!t)
            return missing("Template", "Шаблон не найден");
    }
    // `!t` comes first in effect: without a template the request's texts are used even when empty,
    // and `t` isn't dereferenced. A field is taken whole, so a request with only a Russian title
    // drops the template's English title but can still use its body.
    setTexts(b.mutable_title(), in.title_size() > 0 || !t ? textsOf(in.title()) : textsOf(t->title()));
    setTexts(b.mutable_body(), in.body_size() > 0 || !t ? textsOf(in.body()) : textsOf(t->body()));
    // Each setting is chosen on its own: the request's value, else the template's, else a default.
    // A request that gives only the target "admins" keeps the template's format.
    b.set_bodyformat(!in.bodyformat().empty() ? in.bodyformat() : t ? t->bodyformat() : "markdown");
    b.set_target(!in.target().empty() ? in.target() : t ? t->target() : "all");
    // User ids come from the request alone. A template with the target "ids" therefore still needs
    // a request that names the users.
    for (const std::string& id : in.userids())
        b.add_userids(id);
    for (const std::string& p : knownPlatforms(in.platforms_size() > 0 || !t ? in.platforms() : t->platforms()))
        b.add_platforms(p);
    b.set_version(!in.version().empty() || !t ? in.version() : t->version());
    // The merged broadcast is checked, not the request, because a request with no texts is valid
    // when its template supplies them.
    if (blank(pick(textsOf(b.title()), "en")) || blank(pick(textsOf(b.body()), "en")))
        return invalidRequest("A title and a text are needed", "Нужны заголовок и текст");
    if (!isVersion(b.version()))
        return invalidRequest("The version must look like 1.2.3", "Версия должна иметь вид 1.2.3");
    if (!kTargets.count(b.target()))
        return invalidRequest("Unknown target", "Неизвестные получатели");
    // Without this check such a broadcast would be marked sent with no recipients, since
    // inAudience would match nobody.
    if (b.target() == "ids" && b.userids_size() == 0)
        return invalidRequest("Choose at least one user", "Выберите хотя бы одного пользователя");
    // With no send time the field stays unset, which releaseDue reads as due now.
    if (in.has_sendat())
        *b.mutable_sendat() = in.sendat();
    b.set_status("pending");
    b.set_createdby(who.userId);
    b.set_createdbyemail(who.email);
    *b.mutable_createdat() = TimeUtil::GetCurrentTime();
    *b.mutable_updatedat() = b.createdat();
    // The list takes a copy, so from here on the local `b` is out of date. The answer is read from
    // the stored one, which has the status and recipient count that send() sets.
    s.broadcasts.push_back(b);
    // Sends the new broadcast at once if it is due, along with any older ones whose time has come.
    // A later send time leaves it pending in the answer.
    releaseDue(who);
    *out.mutable_broadcast() = *findBroadcast(s, b.id());
    return grpc::Status::OK;
}

grpc::Status handleListBroadcasts(SignedInCaller& who, const morlan::ListBroadcastsRequest& in,
                                  morlan::BroadcastsListResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    // Brings the statuses up to date first, so a broadcast whose time has passed is listed as
    // "sent" and not under the filter "pending".
    releaseDue(who);
    std::vector<morlan::Broadcast> matching;
    const auto& all = who.get<NotificationsState>().broadcasts;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (in.status().empty() || it->status() == in.status())
            matching.push_back(*it);
    }
    pageItems<std::vector<morlan::Broadcast>, morlan::BroadcastsListResponse>(
        matching, in.page(), in.limit(), out,
        [](morlan::BroadcastsListResponse& o, const morlan::Broadcast& b) { *o.add_broadcasts() = b; });
    return grpc::Status::OK;
}

// Cancels one broadcast for both the single and the batch call. `*cancelled` is set only when the
// status is OK, and then points into the stored list; after a failure it keeps the caller's null.
grpc::Status cancelOne(SignedInCaller& who, const std::string& id, morlan::Broadcast** cancelled)
{
    morlan::Broadcast* b = findBroadcast(who.get<NotificationsState>(), id);
    if (!b)
        return missing("Broadcast", "Рассылка не найдена");
    // A sent broadcast has its rows in the inboxes already, and a cancelled one can't be cancelled
    // again. Both get the code 30011 instead of a not-found answer.
    if (b->status() != "pending")
        return appErrorStatus(grpc::StatusCode::FAILED_PRECONDITION, 409, "30011", "Only a pending broadcast can be cancelled",
                              "Отменить можно только ожидающую рассылку");
    b->set_status("canceled");
    *b->mutable_updatedat() = TimeUtil::GetCurrentTime();
    *cancelled = b;
    return grpc::Status::OK;
}

grpc::Status handleCancelBroadcast(SignedInCaller& who, const morlan::GetBroadcastRequest& in,
                                   morlan::BroadcastResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    // Decides the case at the boundary: a broadcast that is already due is sent here, and the
    // cancellation then fails as it is no longer pending.
    releaseDue(who);
    morlan::Broadcast* b = nullptr;
    if (grpc::Status s = cancelOne(who, in.id(), &b); !s.ok())
        return s;
    *out.mutable_broadcast() = *b;
    return grpc::Status::OK;
}

grpc::Status handleCancelBroadcastsBatch(SignedInCaller& who, const morlan::BroadcastBatchIDsRequest& in,
                                         morlan::BroadcastBatchCanceledResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    // Run once before the loop, so no broadcast is released between two cancellations of the same
    // batch.
    releaseDue(who);
    int done = 0;
    for (const std::string& id : in.ids()) {
        morlan::Broadcast* b = nullptr;
        // The failed status becomes a line of text in the answer, and the loop goes on. An id
        // named twice is cancelled the first time and reported as not pending the second time.
        if (grpc::Status s = cancelOne(who, id, &b); s.ok())
            ++done;
        else
            out.add_errors(id + ": " + s.error_message());
    }
    out.set_canceled(done);
    return grpc::Status::OK;
}

grpc::Status handleDeleteBroadcastsBatch(SignedInCaller& who, const morlan::BroadcastBatchIDsRequest& in,
                                         morlan::BroadcastBatchDeletedResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    // Lets a test play an expired session: while the counter is above zero, a call uses up one and
    // deletes nothing, yet answers OK with the error inside the message. Set to 2, the next two
    // calls fail this way and the third deletes. The reference is needed so that the decrement
    // reaches the state.
    if (int& expired = who.get<NotificationsState>().expiredSessionBatches; expired > 0) {
        --expired;
        out.set_deleted(0);
        out.add_errors("token expired");
        return grpc::Status::OK;
    }
    auto& all = who.get<NotificationsState>().broadcasts;
    int done = 0;
    for (const std::string& id : in.ids()) {
        const auto before = all.size();
        std::erase_if(all, [&](const morlan::Broadcast& b) { return b.id() == id; });
        if (all.size() < before) {
            // The inbox rows go with the broadcast, so it also disappears for those who received
            // it. Left behind, they would refer to a broadcast that no longer exists.
            removeRows(who, [&](const InboxRow& r) { return r.broadcastId == id; });
            ++done;
        } else {
            out.add_errors(id + ": broadcast not found");
        }
    }
    out.set_deleted(done);
    return grpc::Status::OK;
}

// Builds the recipients from the inbox rows and not from the broadcast's targets. Purged
// recipients are therefore missing, and a broadcast that is still pending has none.
grpc::Status handleListBroadcastRecipients(SignedInCaller& who, const morlan::ListBroadcastRecipientsRequest& in,
                                           morlan::BroadcastRecipientsListResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    if (!findBroadcast(who.get<NotificationsState>(), in.id()))
        return missing("Broadcast", "Рассылка не найдена");
    const std::string search = lower(in.search());
    std::vector<morlan::BroadcastRecipient> matching;
    for (const InboxRow& row : who.get<NotificationsState>().rows) {
        if (row.broadcastId != in.id())
            continue;
        morlan::BroadcastRecipient r;
        r.set_userid(row.note.recipientuserid());
        r.set_email(row.note.recipientemail());
        const UserAccount* account = who.get<UserAccounts>().find(r.userid());
        // The account may no longer exist, while the row still holds the address it was sent to.
        // The recipient is then listed with an empty name.
        r.set_name(account ? account->user.name() : "");
        // A row is skipped only if neither the address nor the name contains the search text. Both
        // sides are lowered, so "ANN" finds "Joanna"; an empty search keeps everyone.
        if (!search.empty() && lower(r.email()).find(search) == std::string::npos &&
            lower(r.name()).find(search) == std::string::npos)
            continue;
        matching.push_back(r);
    }
    pageItems<std::vector<morlan::BroadcastRecipient>, morlan::BroadcastRecipientsListResponse>(
        matching, in.page(), in.limit(), out,
        [](morlan::BroadcastRecipientsListResponse& o, const morlan::BroadcastRecipient& r) { *o.add_users() = r; });
    return grpc::Status::OK;
}

grpc::Status handlePurgeBroadcastRecipientsBatch(SignedInCaller& who,
                                                 const morlan::PurgeBroadcastRecipientsBatchRequest& in,
                                                 morlan::BroadcastBatchDeletedResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    int done = 0;
    for (const std::string& userId : in.userids()) {
        // The broadcast itself isn't looked up, so an unknown id gives one error for each user
        // instead of NOT_FOUND. The rows are removed and the broadcast with its recipient count
        // stays.
        if (removeRows(who, [&](const InboxRow& r) {
                return r.broadcastId == in.id() && r.note.recipientuserid() == userId;
            }) > 0)
            ++done;
        else
            out.add_errors("user " + userId + " is not a recipient");
    }
    out.set_deleted(done);
    return grpc::Status::OK;
}

// Works out the report afresh from the inbox rows and the devices registered now. A device added
// or released after the sending thus changes the push figures, and a purged recipient drops out of
// all of them.
grpc::Status handleGetBroadcastReport(SignedInCaller& who, const morlan::GetBroadcastReportRequest& in,
                                      morlan::BroadcastReportResponse& out)
{
    if (!who.privileged())
        return accessDenied();
    releaseDue(who);
    auto& s = who.get<NotificationsState>();
    morlan::Broadcast* b = findBroadcast(s, in.id());
    if (!b)
        return missing("Broadcast", "Рассылка не найдена");
    out.set_broadcastid(b->id());
    out.set_notificationid(b->notificationid());
    out.set_status(b->status());
    *out.mutable_platforms() = b->platforms();
    out.set_version(b->version());
    std::vector<morlan::BroadcastReportUser> users;
    std::int64_t read = 0, pushSent = 0;
    std::map<std::string, int> perPlatform;
    for (const InboxRow& row : s.rows) {
        if (row.broadcastId != b->id())
            continue;
        morlan::BroadcastReportUser u;
        u.set_userid(row.note.recipientuserid());
        u.set_email(row.note.recipientemail());
        *u.mutable_inboxat() = row.note.createdat();
        if (isSet(row.note.readat())) {
            *u.mutable_readat() = row.note.readat();
            ++read;
        }
        // One fitting device is enough for the user to count as reached. A user without devices
        // stays at false and is reported as "skipped".
        bool eligible = false;
        for (const auto& [endpoint, d] : s.devices) {
            if (d.userId != u.userid())
                continue;
            // Stricter than reaches(): when the broadcast names a platform or version, a device
            // that reported none doesn't fit. Devices that don't fit are still listed, with
            // pusheligible false.
            const bool fits = (b->platforms().empty() ||
                               std::find(b->platforms().begin(), b->platforms().end(), d.platform) !=
                                   b->platforms().end()) &&
                              (b->version().empty() || b->version() == d.version);
            morlan::BroadcastReportDevice* device = u.add_devices();
            device->set_platform(d.platform);
            device->set_appversion(d.version);
            device->set_language(d.language);
            *device->mutable_updatedat() = d.updatedAt;
            device->set_pusheligible(fits);
            eligible = eligible || fits;
            ++perPlatform[d.platform];
        }
        // The push status is derived from the devices; nothing is pushed here. That is why the
        // push time below is simply the time the row was created.
        u.set_pushstatus(eligible ? "sent" : "skipped");
        if (eligible) {
            ++pushSent;
            *u.mutable_pushat() = row.note.createdat();
        }
        u.set_pusherror("");
        users.push_back(u);
    }
    // The figures cover all recipients, before paging. With 5 rows of which 2 are read, they give
    // 5 recipients, 2 read and 3 unread, whichever page is asked for.
    const std::int64_t recipients = static_cast<std::int64_t>(users.size());
    out.set_recipients(recipients);
    out.set_read(read);
    out.set_unread(recipients - read);
    out.set_pushsent(pushSent);
    out.set_pushskipped(recipients - pushSent);
    for (const auto& [platform, count] : perPlatform) {
        morlan::BroadcastPlatformStat* stat = out.add_platformsused();
        stat->set_platform(platform);
        stat->set_users(count);
    }
    // Only the user list is cut to a page; its total equals the recipient count set above.
    pageItems<std::vector<morlan::BroadcastReportUser>, morlan::BroadcastReportResponse>(
        users, in.page(), in.limit(), out,
        [](morlan::BroadcastReportResponse& o, const morlan::BroadcastReportUser& u) { *o.add_users() = u; });
    return grpc::Status::OK;
}

} // namespace

NotificationsService::NotificationsService(ServiceHost& host)
    : HostedService(host)
{
}

// The caller owns the service, while the service keeps using `host`, which therefore has to
// outlive it.
std::unique_ptr<grpc::Service> makeNotificationsService(ServiceHost& host)
{
    return std::make_unique<NotificationsService>(host);
}

grpc::ServerUnaryReactor* NotificationsService::ListNotifications(grpc::CallbackServerContext* ctx, const morlan::ListNotificationsRequest* request,
    morlan::NotificationsListResponse* response)
{
    // The route is the gRPC name of the method, "/package.Service/Method". It is plain text the
    // compiler can't compare with the method or the handler, so all three must be kept in step in
    // the methods below.
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/ListNotifications", request, response, &handleListNotifications);
}

grpc::ServerUnaryReactor* NotificationsService::GetUnreadCount(grpc::CallbackServerContext* ctx, const morlan::GetUnreadCountRequest* request,
    morlan::UnreadCountResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/GetUnreadCount", request, response, &handleGetUnreadCount);
}

grpc::ServerUnaryReactor* NotificationsService::MarkNotificationRead(grpc::CallbackServerContext* ctx, const morlan::MarkNotificationReadRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/MarkNotificationRead", request, response, &handleMarkNotificationRead);
}

grpc::ServerUnaryReactor* NotificationsService::MarkNotificationsReadBatch(grpc::CallbackServerContext* ctx, const morlan::MarkNotificationsReadBatchRequest* request,
    morlan::MarkNotificationsReadBatchResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/MarkNotificationsReadBatch", request, response, &handleMarkNotificationsReadBatch);
}

grpc::ServerUnaryReactor* NotificationsService::MarkAllNotificationsRead(grpc::CallbackServerContext* ctx, const morlan::MarkAllNotificationsReadRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/MarkAllNotificationsRead", request, response, &handleMarkAllNotificationsRead);
}

grpc::ServerUnaryReactor* NotificationsService::RegisterPushDevice(grpc::CallbackServerContext* ctx, const morlan::RegisterPushDeviceRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/RegisterPushDevice", request, response, &handleRegisterPushDevice);
}

grpc::ServerUnaryReactor* NotificationsService::UnregisterPushDevice(grpc::CallbackServerContext* ctx, const morlan::UnregisterPushDeviceRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/UnregisterPushDevice", request, response, &handleUnregisterPushDevice);
}

grpc::ServerUnaryReactor* NotificationsService::CreateBroadcastTemplate(grpc::CallbackServerContext* ctx, const morlan::CreateBroadcastTemplateRequest* request,
    morlan::BroadcastTemplateResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/CreateBroadcastTemplate", request, response, &handleCreateBroadcastTemplate);
}

grpc::ServerUnaryReactor* NotificationsService::ListBroadcastTemplates(grpc::CallbackServerContext* ctx, const morlan::ListBroadcastTemplatesRequest* request,
    morlan::BroadcastTemplatesListResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/ListBroadcastTemplates", request, response, &handleListBroadcastTemplates);
}

grpc::ServerUnaryReactor* NotificationsService::GetBroadcastTemplate(grpc::CallbackServerContext* ctx, const morlan::GetBroadcastTemplateRequest* request,
    morlan::BroadcastTemplateResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/GetBroadcastTemplate", request, response, &handleGetBroadcastTemplate);
}

grpc::ServerUnaryReactor* NotificationsService::UpdateBroadcastTemplate(grpc::CallbackServerContext* ctx, const morlan::UpdateBroadcastTemplateRequest* request,
    morlan::BroadcastTemplateResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/UpdateBroadcastTemplate", request, response, &handleUpdateBroadcastTemplate);
}

grpc::ServerUnaryReactor* NotificationsService::DeleteBroadcastTemplatesBatch(grpc::CallbackServerContext* ctx, const morlan::BroadcastBatchIDsRequest* request,
    morlan::BroadcastBatchDeletedResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/DeleteBroadcastTemplatesBatch", request, response, &handleDeleteBroadcastTemplatesBatch);
}

grpc::ServerUnaryReactor* NotificationsService::CreateBroadcast(grpc::CallbackServerContext* ctx, const morlan::CreateBroadcastRequest* request,
    morlan::BroadcastResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/CreateBroadcast", request, response, &handleCreateBroadcast);
}

grpc::ServerUnaryReactor* NotificationsService::ListBroadcasts(grpc::CallbackServerContext* ctx, const morlan::ListBroadcastsRequest* request,
    morlan::BroadcastsListResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/ListBroadcasts", request, response, &handleListBroadcasts);
}

grpc::ServerUnaryReactor* NotificationsService::GetBroadcastReport(grpc::CallbackServerContext* ctx, const morlan::GetBroadcastReportRequest* request,
    morlan::BroadcastReportResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/GetBroadcastReport", request, response, &handleGetBroadcastReport);
}

grpc::ServerUnaryReactor* NotificationsService::ListBroadcastRecipients(grpc::CallbackServerContext* ctx, const morlan::ListBroadcastRecipientsRequest* request,
    morlan::BroadcastRecipientsListResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/ListBroadcastRecipients", request, response, &handleListBroadcastRecipients);
}

// Takes a GetBroadcastRequest because only an id is needed; there is no separate request type for
// cancelling.
grpc::ServerUnaryReactor* NotificationsService::CancelBroadcast(grpc::CallbackServerContext* ctx, const morlan::GetBroadcastRequest* request,
    morlan::BroadcastResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/CancelBroadcast", request, response, &handleCancelBroadcast);
}

grpc::ServerUnaryReactor* NotificationsService::CancelBroadcastsBatch(grpc::CallbackServerContext* ctx, const morlan::BroadcastBatchIDsRequest* request,
    morlan::BroadcastBatchCanceledResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/CancelBroadcastsBatch", request, response, &handleCancelBroadcastsBatch);
}

// The same id list message serves the deletion of templates, and of broadcasts here, and their
// cancellation, so the handler alone decides what the ids refer to.
grpc::ServerUnaryReactor* NotificationsService::DeleteBroadcastsBatch(grpc::CallbackServerContext* ctx, const morlan::BroadcastBatchIDsRequest* request,
    morlan::BroadcastBatchDeletedResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/DeleteBroadcastsBatch", request, response, &handleDeleteBroadcastsBatch);
}

grpc::ServerUnaryReactor* NotificationsService::PurgeBroadcastRecipientsBatch(grpc::CallbackServerContext* ctx, const morlan::PurgeBroadcastRecipientsBatchRequest* request,
    morlan::BroadcastBatchDeletedResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/PurgeBroadcastRecipientsBatch", request, response, &handlePurgeBroadcastRecipientsBatch);
}

grpc::ServerUnaryReactor* NotificationsService::PurgeIssueInboxBatch(grpc::CallbackServerContext* ctx, const morlan::PurgeIssueInboxBatchRequest* request,
    morlan::BroadcastBatchDeletedResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/PurgeIssueInboxBatch", request, response, &handlePurgeIssueInboxBatch);
}

grpc::ServerUnaryReactor* NotificationsService::AdminListNotifications(grpc::CallbackServerContext* ctx, const morlan::AdminListNotificationsRequest* request,
    morlan::NotificationsListResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/AdminListNotifications", request, response, &handleAdminListNotifications);
}

grpc::ServerUnaryReactor* NotificationsService::AdminPurgeRecipientsBatch(grpc::CallbackServerContext* ctx, const morlan::AdminPurgeRecipientsBatchRequest* request,
    morlan::BroadcastBatchDeletedResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.NotificationsService/AdminPurgeRecipientsBatch", request, response, &handleAdminPurgeRecipientsBatch);
}

// Fills the inbox with demo data by calling the handlers directly, so the template and broadcast
// pass the same checks as those of a client. Nothing looks for earlier demo data: a second call
// adds it all again.
void seedDemoNotifications(ServiceState& state, const std::string& userId)
{
    // Held to the end, and passed to each access to the state and to the caller object, so the
    // whole seed appears to other calls in one step.
    auto lock = state.lock();
    UserAccount* account = state.get<UserAccounts>(lock).find(userId);
    if (!account)
        return;
    // Acts as the given user with that user's own rights. If the account isn't privileged, both
    // broadcast handlers refuse and, as their statuses are ignored, only the welcome note at the
    // end is delivered.
    SignedInCaller demo{userId, account->user.email(), account->user.acl(), state, lock};
    morlan::CreateBroadcastTemplateRequest tpl;
    tpl.set_name("Maintenance");
    for (auto [code, text] : {std::pair{"en", "Scheduled maintenance"}, std::pair{"ru", "Плановые работы"}}) {
        auto* e = tpl.add_title();
        e->set_key(code);
        e->set_value(text);
    }
    for (auto [code, text] : {std::pair{"en", "The service is unavailable on **Sunday, 02:00–03:00**."},
                              std::pair{"ru", "Сервис недоступен в **воскресенье, 02:00–03:00**."}}) {
        auto* e = tpl.add_body();
        e->set_key(code);
        e->set_value(text);
    }
    tpl.set_bodyformat("markdown");
    tpl.set_target("all");
    morlan::BroadcastTemplateResponse created;
    handleCreateBroadcastTemplate(demo, tpl, created);
    morlan::CreateBroadcastRequest broadcast;
    // The template id is all the request needs: texts, format and target come from the template.
    // With the target "all" and no send time, the notice goes to every account at once.
    broadcast.set_templateid(created.template_().id());
    morlan::BroadcastResponse sent;
    handleCreateBroadcast(demo, broadcast, sent);
    // Delivered directly, since it is for one user and belongs to no broadcast. The arguments for
    // broadcast, platforms and version are left at their defaults.
    state.get<NotificationsState>(lock).deliver(
        "system", "user", "", "", "", "", {{"en", "Welcome to Morlan"}, {"ru", "Добро пожаловать в Morlan"}},
        {{"en", "Your workspace is ready."}, {"ru", "Ваше рабочее пространство готово."}},
        {{userId, account->user.email()}});
}

} // namespace testservice

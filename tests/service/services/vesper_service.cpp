/*
 * Converts uploaded Vesper exports to xlsx workbooks and keeps each conversion, with the bytes of
 * both files, in VesperState. The RPC methods at the end only join a path to a handler through
 * serveSignedIn, which provides the SignedInCaller that the handlers take the user and the state
 * from. Convert adds records; handlers that take an id find the record through ownConversion, so
 * an ordinary user gets the same answer for someone else's conversion as for a missing one.
 */
#include "vesper_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "signed_in_caller.h"
#include "vesper_state.h"
#include "vesper_workbook.h"

#include <google/protobuf/util/time_util.h>

#include <algorithm>

namespace testservice {

namespace {

using google::protobuf::util::TimeUtil;

// 20 MiB, or 20,971,520 bytes; a file of exactly this size is accepted.
constexpr std::size_t kMaxSourceBytes = 20 * 1024 * 1024;

grpc::Status conversionNotFound()
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "30020", "Conversion not found",
                          "Конвертация не найдена");
}

// The part of an uploaded name after its last folder separator.
std::string baseName(const std::string& name)
{
    // Both separators count, whichever system the name comes from: "C:\tmp\a.json" and
    // "tmp/a.json" both give "a.json". A name that ends in a separator gives an empty string.
    const auto cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string withoutExtension(const std::string& name)
{
    // Cuts only the last extension, so "plan.v2.json" becomes "plan.v2". A name whose only dot
    // comes first, such as ".json", is kept whole, as it would otherwise become empty.
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The caller's own conversion (any for a privileged user).
StoredConversion* ownConversion(SignedInCaller& who, const std::string& id)
{
    // The result points into the conversions container, so use it before anything is added or
    // erased. Null stands for both an unknown id and another user's record.
    for (StoredConversion& c : who.get<VesperState>().conversions) {
        if (c.record.id() == id && (c.record.userid() == who.userId || who.privileged()))
            return &c;
    }
    return nullptr;
}

// Nothing is stored until the workbook has been made, so a failed call leaves neither a record nor
// a used sequence number.
grpc::Status handleConvert(SignedInCaller& who, const morlan::VesperConvertRequest& in,
                           morlan::VesperConvertResponse& out)
{
    if (in.data().empty())
        return invalidRequest("The file is empty", "Файл пуст");
    if (in.data().size() > kMaxSourceBytes)
        return appErrorStatus(grpc::StatusCode::RESOURCE_EXHAUSTED, 413, "40002", "The file is too large",
                              "Файл слишком большой");
    std::string xlsx;
    std::string error;
    // The converter's own message becomes the English text; the Russian one is fixed.
    if (!VesperWorkbook::convert(in.data(), &xlsx, &error))
        return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "40001", error,
                              "Файл не является выгрузкой Vesper");
    auto& state = who.get<VesperState>();
    // The fallback covers both an empty file name and one that ends in a separator.
    const std::string source = baseName(in.filename()).empty() ? "export.json" : baseName(in.filename());
    const std::string now = TimeUtil::ToString(TimeUtil::GetCurrentTime());
    StoredConversion stored;
    // `r` refers to the record inside `stored`, so the setters below fill in what is stored later.
    morlan::VesperConversion& r = stored.record;
    // The id has to be set first because both keys below are built from it.
    r.set_id(newUuid());
    // An upload named "in/plan.json" gets the name "plan", the source "plan.json" and the result
    // "plan.xlsx".
    r.set_name(withoutExtension(source));
    r.set_sourcefilename(source);
    r.set_resultfilename(withoutExtension(source) + ".xlsx");
    r.set_sourcekey("vesper/" + r.id() + "/source.json");
    r.set_resultkey("vesper/" + r.id() + "/result.xlsx");
    r.set_sourcesize(static_cast<std::int64_t>(in.data().size()));
    r.set_resultsize(static_cast<std::int64_t>(xlsx.size()));
    r.set_userid(who.userId);
    r.set_createdat(now);
    r.set_updatedat(now);
    stored.source = in.data();
    stored.result = xlsx;
    // Gives the order of creation by number, so sorting does not depend on the text of the
    // timestamps.
    stored.sequence = ++state.lastSequence;
    // Stores a copy, so the record must be complete by now; `r` can still be used for the answer.
    state.conversions.push_back(stored);
    *out.mutable_conversion() = r;
    out.set_xlsxdata(xlsx);
    return grpc::Status::OK;
}

grpc::Status handleListConversions(SignedInCaller& who, const morlan::ListVesperConversionsRequest& in,
                                   morlan::VesperConversionsListResponse& out)
{
    // Other users' history is for privileged users only.
    const std::string owner = in.userid().empty() || !who.privileged() ? who.userId : in.userid();
    std::vector<const StoredConversion*> mine;
    for (const StoredConversion& c : who.get<VesperState>().conversions) {
        if (c.record.userid() == owner)
            mine.push_back(&c);
    }
    // Any sortby other than "name" means order of creation, and any sortorder other than "asc"
    // means descending. With both left empty the newest come first.
    const bool byName = in.sortby() == "name";
    const bool descending = in.sortorder() != "asc";
    // Descending order swaps the operands and does not negate `less`: negation would be true for
    // equal names, which std::stable_sort does not allow. Equal names thus keep their stored order
    // in both directions.
    std::stable_sort(mine.begin(), mine.end(), [&](const StoredConversion* a, const StoredConversion* b) {
        const bool less = byName ? a->record.name() < b->record.name() : a->sequence < b->sequence;
        const bool greater = byName ? b->record.name() < a->record.name() : b->sequence < a->sequence;
        return descending ? greater : less;
    });
    // A limit of 0 or less becomes 20 and one of 500 becomes 100, so the divisor below is at least
    // 1.
    const int limit = in.limit() > 0 ? std::min(in.limit(), 100) : 20;
    const int page = in.page() > 0 ? in.page() : 1;
    const std::int64_t total = static_cast<std::int64_t>(mine.size());
    // The bounds are computed in 64 bits so that a huge page number does not overflow. With 45
    // records and a limit of 20, page 3 covers indexes 40 to 44, and page 4 is empty but still OK.
    for (std::int64_t i = std::int64_t(page - 1) * limit; i < total && i < std::int64_t(page) * limit; ++i)
        *out.add_conversions() = mine[std::size_t(i)]->record;
    out.set_total(total);
    out.set_page(page);
    out.set_limit(limit);
    // Rounds up: 45 records at 20 a page give 64 / 20 = 3 pages, and no records give 0.
    out.set_totalpages(static_cast<int>((total + limit - 1) / limit));
    return grpc::Status::OK;
}

grpc::Status handleUpdateName(SignedInCaller& who, const morlan::UpdateVesperConversionNameRequest& in,
                              morlan::VesperConversionResponse& out)
{
    StoredConversion* c = ownConversion(who, in.id());
    if (!c)
        return conversionNotFound();
    if (in.name().find_first_not_of(" \t") == std::string::npos)
        return invalidRequest("The name must not be empty", "Название не может быть пустым");
    // Only the display name changes. The source and result file names stay, so downloads keep the
    // names from the upload.
    c->record.set_name(in.name());
    c->record.set_updatedat(TimeUtil::ToString(TimeUtil::GetCurrentTime()));
    *out.mutable_conversion() = c->record;
    return grpc::Status::OK;
}

grpc::Status handleDeleteConversion(SignedInCaller& who, const morlan::DeleteVesperConversionRequest& in,
                                    morlan::MessageResponse& out)
{
    // This is the access check; the erase below compares ids only and must not run without it.
    if (!ownConversion(who, in.id()))
        return conversionNotFound();
    // The file bytes are part of the stored element and go with it, so later downloads of this id
    // answer not found.
    std::erase_if(who.get<VesperState>().conversions,
                  [&](const StoredConversion& c) { return c.record.id() == in.id(); });
    out.set_message("Conversion deleted");
    return grpc::Status::OK;
}

grpc::Status handleDownloadSource(SignedInCaller& who, const morlan::DownloadVesperFileRequest& in,
                                  morlan::VesperFileResponse& out)
{
    const StoredConversion* c = ownConversion(who, in.id());
    if (!c)
        return conversionNotFound();
    // The uploaded bytes as they came, under the name without its folders.
    out.set_data(c->source);
    out.set_filename(c->record.sourcefilename());
    out.set_contenttype("application/json");
    return grpc::Status::OK;
}

grpc::Status handleDownloadResult(SignedInCaller& who, const morlan::DownloadVesperFileRequest& in,
                                  morlan::VesperFileResponse& out)
{
    const StoredConversion* c = ownConversion(who, in.id());
    if (!c)
        return conversionNotFound();
    // The workbook saved at upload time; nothing is converted again here.
    out.set_data(c->result);
    out.set_filename(c->record.resultfilename());
    out.set_contenttype("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    return grpc::Status::OK;
}

} // namespace

VesperService::VesperService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeVesperService(ServiceHost& host)
{
    return std::make_unique<VesperService>(host);
}

grpc::ServerUnaryReactor* VesperService::Convert(grpc::CallbackServerContext* ctx, const morlan::VesperConvertRequest* request,
    morlan::VesperConvertResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.VesperService/Convert", request, response, &handleConvert);
}

grpc::ServerUnaryReactor* VesperService::ListConversions(grpc::CallbackServerContext* ctx, const morlan::ListVesperConversionsRequest* request,
    morlan::VesperConversionsListResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.VesperService/ListConversions", request, response, &handleListConversions);
}

grpc::ServerUnaryReactor* VesperService::DownloadSource(grpc::CallbackServerContext* ctx, const morlan::DownloadVesperFileRequest* request,
    morlan::VesperFileResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.VesperService/DownloadSource", request, response, &handleDownloadSource);
}

// The two downloads share their request and response types, so the compiler would accept either
// handler in either method; path and handler have to be kept matched by hand.
grpc::ServerUnaryReactor* VesperService::DownloadResult(grpc::CallbackServerContext* ctx, const morlan::DownloadVesperFileRequest* request,
    morlan::VesperFileResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.VesperService/DownloadResult", request, response, &handleDownloadResult);
}

grpc::ServerUnaryReactor* VesperService::UpdateName(grpc::CallbackServerContext* ctx, const morlan::UpdateVesperConversionNameRequest* request,
    morlan::VesperConversionResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.VesperService/UpdateName", request, response, &handleUpdateName);
}

grpc::ServerUnaryReactor* VesperService::DeleteConversion(grpc::CallbackServerContext* ctx, const morlan::DeleteVesperConversionRequest* request,
    morlan::MessageResponse* response)
{
    return serveSignedIn(m_host, ctx, "/morlan.VesperService/DeleteConversion", request, response, &handleDeleteConversion);
}

} // namespace testservice

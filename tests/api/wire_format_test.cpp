// The wire format of the schema as the client relies on it: explicit
// presence (a field set to its default is written), packed id lists,
// 64-bit role masks, unknown fields, absent message fields, empty
// timestamps and ordered language and unit maps.

#include "common.pb.h"
#include "issues.pb.h"
#include "notifications.pb.h"
#include "orgs.pb.h"
#include "billing.pb.h"
#include "units.pb.h"
#include "workspaces.pb.h"
#include "ws_orgs.pb.h"
#include "ws_products.pb.h"
#include "ws_reports.pb.h"
#include "ws_stocks.pb.h"
#include "ws_supply_plans.pb.h"
#include "ws_units.pb.h"
#include "check.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/util/message_differencer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;

namespace {

// Spaces are skipped, then the remaining digits are read two at a time in base 16, so "AC 02"
// becomes the two bytes 0xAC and 0x02. Text that is not hex makes std::stoi throw, and an empty
// string gives zero bytes.
std::string fromHex(const std::string& hex)
{
    std::string out;
    std::string digits;
    for (char c : hex) {
        if (c != ' ')
            digits += c;
    }
    // Testing i + 1 against the size, rather than i against size() - 1, keeps the unsigned
    // arithmetic from wrapping when there are no digits. A single digit left over at the end is
    // dropped.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

// The result is compared as text with the hand-written hex in the tests, so the style is fixed:
// uppercase digits, one space between bytes, none at either end. Empty input gives an empty
// string.
std::string toHex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned char because a plain char of 0x80 or more may be negative,
    // and c >> 4 would then index before the start of digits.
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A length-delimited field with a one-byte tag (payloads under 128 bytes).
std::string ld(int tag, const std::string& payload)
{
    // The tag is the raw tag byte, not the field number: 0x0A is field 1 with wire type 2, so
    // ld(0x0A, "pc") gives 0A 02 70 63. Starting from a std::string makes each + append a
    // character. A size of 128 or more would need a second length byte, as its top bit means "more
    // follows".
    return std::string(1, static_cast<char>(tag)) + static_cast<char>(payload.size()) + payload;
}

// Serialised the way grpc++ sends a message.
std::string wire(const Message& m)
{
    std::string out;
    // EXPECT is used here because the ASSERT macros return without a value and so do not compile
    // in a function that returns a string. After a failure the caller still gets whatever is in
    // out.
    EXPECT_TRUE(m.SerializeToString(&out));
    return out;
}

// The hex form of a 36-character id: "11111111-1111-1111-1111-111111111111".
const std::string kId36 = "11111111-1111-1111-1111-111111111111";
std::string id36Hex()
{
    // The id is 36 bytes, which is 0x24, so the rows that use this write "24" as the length byte
    // in front of it.
    return toHex(kId36);
}

// One row of the golden table: a way to build the message and the exact bytes it must have. The
// name goes into the failure trace to show which row broke.
struct Golden {
    const char* name;
    // A factory is stored instead of a finished message because the rows are copied out of an
    // initializer list, and a unique_ptr cannot be copied.
    std::function<std::unique_ptr<Message>()> build;
    // This must be in the form toHex produces, since the comparison is on text: lowercase digits
    // or a double space would fail even with the right bytes. It is a std::string because some
    // rows join pieces at run time.
    std::string hex;
};

// T has to be named by the caller, as it cannot be deduced from a lambda. The generic auto&
// parameter of the lambda then takes the type T&.
template <typename T>
std::unique_ptr<Message> make(const std::function<void(T&)>& fill)
{
    auto m = std::make_unique<T>();
    fill(*m);
    // The unique_ptr<T> is converted to unique_ptr<Message> on return, which lets rows of
    // different message types share one table.
    return m;
}

std::vector<Golden> goldenCases()
{
    return {
        // Requests without fields are zero bytes.
        {"ListUnitIDRequest", [] { return make<morlan::ListUnitIDRequest>([](auto&) {}); }, ""},
        {"MarkAllNotificationsReadRequest", [] { return make<morlan::MarkAllNotificationsReadRequest>([](auto&) {}); }, ""},
        {"ListINNsRequest", [] { return make<morlan::ListINNsRequest>([](auto&) {}); }, ""},
        {"ListProductIDsRequest", [] { return make<morlan::ListProductIDsRequest>([](auto&) {}); }, ""},
        {"ListWsUnitIDRequest", [] { return make<morlan::ListWsUnitIDRequest>([](auto&) {}); }, ""},
        {"ReportSettlementSummaryRequest", [] { return make<morlan::ReportSettlementSummaryRequest>([](auto&) {}); }, ""},

        {"ListUnitsRequest page 1",
         [] {
             // Each tag is the field number shifted left by 3 plus the wire type. 08 is field 1 as
             // a varint, 10 14 is field 2 with 20, and 1A 00 is field 3 as a string of length
             // zero. The empty strings are set on purpose: left unset, they would add no bytes.
             return make<morlan::ListUnitsRequest>([](auto& m) {
                 m.set_page(1);
                 m.set_limit(20);
                 m.set_sortby("");
                 m.set_sortorder("");
                 m.set_search("");
             });
         },
         "08 01 10 14 1A 00 22 00 2A 00"},
        {"GetUnitBatchRequest 1 2 300",
         [] {
             // Three ids share one tag and one length: 0A, then 04 bytes. 300 needs two of them,
             // because a varint holds 7 bits per byte, lowest first: 300 & 127 is 0x2C, plus the
             // continuation bit gives AC, and 300 >> 7 is 02.
             return make<morlan::GetUnitBatchRequest>([](auto& m) {
                 m.add_ids(1);
                 m.add_ids(2);
                 m.add_ids(300);
             });
         },
         "0A 04 01 02 AC 02"},
        {"ListMyIssuesRequest without status",
         [] {
             return make<morlan::ListMyIssuesRequest>([](auto& m) {
                 m.set_page(1);
                 m.set_limit(20);
                 m.set_status("");
             });
         },
         "08 01 10 14 1A 00"},
        {"ListBroadcastsRequest without status",
         [] {
             return make<morlan::ListBroadcastsRequest>([](auto& m) {
                 m.set_page(1);
                 m.set_limit(20);
                 m.set_status("");
             });
         },
         "08 01 10 14 1A 00"},
        {"AdminListNotificationsRequest all recipients in English",
         [] {
             return make<morlan::AdminListNotificationsRequest>([](auto& m) {
                 m.set_userid("");
                 m.set_type("");
                 m.set_entitytype("");
                 m.set_entityid("");
                 // A false that was set still costs two bytes, 28 00, where 28 is field 5 as a
                 // varint. Without this call the row would go from 22 00 straight to 30 01.
                 m.set_onlyunread(false);
                 m.set_page(1);
                 m.set_limit(20);
                 m.set_language("en");
             });
         },
         "0A 00 12 00 1A 00 22 00 28 00 30 01 38 14 42 02 65 6E"},
        {"ListOrgsRequest page 1",
         [] {
             return make<morlan::ListOrgsRequest>([](auto& m) {
                 m.set_page(1);
                 m.set_limit(20);
                 m.set_sortby("");
                 m.set_sortorder("");
                 m.set_search("");
             });
         },
         "08 01 10 14 1A 00 22 00 2A 00"},
        {"SearchOrgsRequest abc",
         [] {
             return make<morlan::SearchOrgsRequest>([](auto& m) {
                 m.set_query("abc");
                 m.set_page(1);
                 m.set_limit(20);
                 // A repeated field writes one tagged item per element, here 22 06 and the six
                 // letters. With no element it would write nothing, unlike the empty singular
                 // strings after it, which appear as 2A 00, 32 00 and 3A 00.
                 m.add_status("ACTIVE");
                 m.set_type("");
                 m.set_sortby("");
                 m.set_sortorder("");
             });
         },
         "0A 03 61 62 63 10 01 18 14 22 06 41 43 54 49 56 45 2A 00 32 00 3A 00"},
        {"ListTransactionsRequest w",
         [] {
             return make<morlan::ListTransactionsRequest>([](auto& m) {
                 m.set_workspaceid("w");
                 m.set_page(1);
                 m.set_limit(50);
             });
         },
         "0A 01 77 10 01 18 32"},
        {"TopUpRequest w 100",
         [] {
             return make<morlan::TopUpRequest>([](auto& m) {
                 m.set_workspaceid("w");
                 // The amount travels as text, so "100" is three character bytes, 31 30 30, after
                 // its length, and not the varint 64.
                 m.set_amount("100");
                 m.set_description("");
             });
         },
         "0A 01 77 12 03 31 30 30 1A 00"},
        {"ListActivityJournalRequest w",
         [] {
             return make<morlan::ListActivityJournalRequest>([](auto& m) {
                 m.set_workspaceid("w");
                 m.set_page(1);
                 m.set_limit(100);
             });
         },
         "0A 01 77 10 01 18 64"},
        {"ListWorkspacesRequest page 1",
         [] {
             return make<morlan::ListWorkspacesRequest>([](auto& m) {
                 m.set_page(1);
                 m.set_limit(20);
                 m.set_sortby("");
                 m.set_sortorder("");
                 m.set_search("");
             });
         },
         "08 01 10 14 1A 00 22 00 2A 00"},
        {"CreateInviteRequest acl bit 3",
         [] { return make<morlan::CreateInviteRequest>([](auto& m) { m.set_acl(std::int64_t{1} << 3); }); },
         "10 08"},
        {"CreateInviteRequest acl bit 63",
         [] {
             return make<morlan::CreateInviteRequest>(
                 [](auto& m) { m.set_acl(static_cast<std::int64_t>(std::uint64_t{1} << 63)); });
         },
         "10 80 80 80 80 80 80 80 80 80 01"},
        {"GetWsOrgRequest 7701", [] { return make<morlan::GetWsOrgRequest>([](auto& m) { m.set_inn("7701"); }); },
         "0A 04 37 37 30 31"},
        {"ListWsOrgsRequest page 2",
         [] {
             return make<morlan::ListWsOrgsRequest>([](auto& m) {
                 m.set_page(2);
                 m.set_limit(20);
                 m.set_sortby("");
                 m.set_sortorder("");
                 m.set_search("");
             });
         },
         "08 02 10 14 1A 00 22 00 2A 00"},
        {"UpdateWsOrgRequest inn and full name only",
         [] {
             return make<morlan::UpdateWsOrgRequest>([](auto& m) {
                 m.set_inn("1");
                 m.set_fullname("A");
                 // From here on the empty strings and the false are sent rather than left out, so
                 // a receiver sees these fields as present and empty. Dropping a setter would
                 // remove its two bytes and change what the request says.
                 m.set_shortname("");
                 m.set_managementfullname("");
                 m.set_managementshortname("");
                 m.set_managementpost("");
                 m.set_addressfull("");
                 m.set_actualaddress("");
                 m.set_alias("");
                 m.set_isown(false);
                 m.set_notes("");
             });
         },
         "0A 01 31 12 01 41 1A 00 22 00 2A 00 32 00 3A 00 42 00 4A 00 50 00 5A 00"},
        {"ListProductsRequest page 1",
         [] {
             return make<morlan::ListProductsRequest>([](auto& m) {
                 m.set_page(1);
                 m.set_limit(20);
                 m.set_sortby("");
                 m.set_sortorder("");
                 m.set_search("");
                 m.set_onlyactive(false);
             });
         },
         "08 01 10 14 1A 00 22 00 2A 00 30 00"},
        {"SetActiveProductRequest deactivate p",
         [] {
             return make<morlan::SetActiveProductRequest>([](auto& m) {
                 m.set_id("p");
                 // The false must reach the wire as 10 00. If it were omitted, a reader could not
                 // tell "deactivate" from a request that does not mention the flag.
                 m.set_active(false);
             });
         },
         "0A 01 70 10 00"},
        {"SetActiveProductRequest activate p",
         [] {
             return make<morlan::SetActiveProductRequest>([](auto& m) {
                 m.set_id("p");
                 m.set_active(true);
             });
         },
         "0A 01 70 10 01"},
        {"DeleteWsUnitBatchRequest 1 2 300",
         [] {
             return make<morlan::DeleteWsUnitBatchRequest>([](auto& m) {
                 m.add_ids(1);
                 m.add_ids(2);
                 m.add_ids(300);
             });
         },
         "0A 04 01 02 AC 02"},
        {"ListJournalRequest product p",
         [] {
             return make<morlan::ListJournalRequest>([](auto& m) {
                 m.set_page(1);
                 m.set_limit(100);
                 // "created_at" has ten characters, so the 0A after tag 1A is a length here and
                 // not the tag of field 1.
                 m.set_sortby("created_at");
                 m.set_sortorder("desc");
                 m.set_productid("p");
             });
         },
         "08 01 10 64 1A 0A 63 72 65 61 74 65 64 5F 61 74 22 04 64 65 73 63 2A 01 70"},
        {"ListJournalFullRequest page 2",
         [] {
             return make<morlan::ListJournalFullRequest>([](auto& m) {
                 m.set_page(2);
                 m.set_limit(20);
                 m.set_sortby("");
                 m.set_sortorder("");
                 m.set_search("");
             });
         },
         "08 02 10 14 1A 00 22 00 2A 00"},
        {"CreateStockRequest top level",
         [] {
             return make<morlan::CreateStockRequest>([](auto& m) {
                 m.set_inn("1");
                 m.set_name("S");
                 m.set_path("");
                 m.set_isprovider(false);
             });
         },
         "0A 01 31 12 01 53 1A 00 20 00"},
        {"ListSubstitutionsPaginatedRequest for a position",
         [] {
             return make<morlan::ListSubstitutionsPaginatedRequest>([](auto& m) {
                 m.set_page(1);
                 m.set_limit(100);
                 m.set_sortby("");
                 m.set_sortorder("");
                 // The tag 2A is field 5 and the 38 after the id is field 7. The row sets nothing
                 // with a number between them, so the bytes jump from one to the other.
                 m.set_planid(kId36);
                 m.set_includecancelled(true);
             });
         },
         "08 01 10 64 1A 00 22 00 2A 24 " + id36Hex() + " 38 01"},
        {"ListSupplyPlansPaginatedRequest for a target",
         [] {
             return make<morlan::ListSupplyPlansPaginatedRequest>([](auto& m) {
                 m.set_targetid(kId36);
                 m.set_page(1);
                 // 1000 takes two varint bytes: 1000 & 127 is 0x68, sent as E8 with the
                 // continuation bit, and 1000 >> 7 is 07.
                 m.set_limit(1000);
                 m.set_sortby("");
                 m.set_sortorder("");
             });
         },
         "0A 24 " + id36Hex() + " 10 01 18 E8 07 22 00 2A 00"},
        {"ReportStornoRequest period only",
         [] {
             return make<morlan::ReportStornoRequest>([](auto& m) {
                 // The first mutable_period() call creates the nested message and the second
                 // returns the same one, so both dates land in one period. Each date takes a tag,
                 // a length and 10 characters, 12 bytes, which makes the outer length 24, or 18 in
                 // hex.
                 m.mutable_period()->set_datefrom("2024-03-05");
                 m.mutable_period()->set_dateto("2024-03-06");
             });
         },
         "0A 18 0A 0A " + toHex("2024-03-05") + " 12 0A " + toHex("2024-03-06")},
    };
}

} // namespace

// Each message built as the client builds it has exactly these bytes, and
// the bytes read back as the same message.
TEST(WireFormat, GoldenBytes)
{
    for (const auto& g : goldenCases()) {
        SCOPED_TRACE(g.name);
        auto built = g.build();
        // Comparing hex text makes a mismatch readable in the output. EXPECT lets the remaining
        // checks and rows run after a difference.
        EXPECT_EQ(toHex(wire(*built)), g.hex);

        // New() creates an empty message of the same concrete type as built, which is known here
        // only as a Message. The caller owns the result, hence the unique_ptr.
        std::unique_ptr<Message> parsed(built->New());
        // The literal bytes are parsed, not the output of the serialiser, so reading is checked
        // independently of writing. A failure here ends the whole test, including the rows still
        // to come.
        ASSERT_TRUE(parsed->ParseFromString(fromHex(g.hex)));
        // Equals also compares presence, so a field set to its default differs from one that is
        // unset.
        EXPECT_TRUE(MessageDifferencer::Equals(*parsed, *built));
        EXPECT_EQ(toHex(wire(*parsed)), g.hex);
    }
}

// The unit-set id lists go out packed; a reader accepts them packed or one
// tag per id.
TEST(WireFormat, PackedIdsReadBackPackedAndUnpacked)
{
    const std::string packed = fromHex("0A 04 01 02 AC 02");
    // The same ids 1, 2 and 300 in the other form: 08 is field 1 as a varint and is repeated
    // before each id, where the packed form uses the length-delimited tag 0A once.
    const std::string unpacked = fromHex("08 01 08 02 08 AC 02");
    std::vector<std::unique_ptr<Message>> messages;
    messages.push_back(std::make_unique<morlan::ListUnitIDResponse>());
    messages.push_back(std::make_unique<morlan::GetUnitBatchRequest>());
    messages.push_back(std::make_unique<morlan::DeleteUnitBatchRequest>());
    messages.push_back(std::make_unique<morlan::ListWsUnitIDResponse>());
    messages.push_back(std::make_unique<morlan::GetWsUnitBatchRequest>());
    messages.push_back(std::make_unique<morlan::DeleteWsUnitBatchRequest>());
    for (auto& m : messages) {
        SCOPED_TRACE(m->GetTypeName());
        // The six types share no typed accessor for ids, so the list is reached by field name
        // through reflection. A renamed field gives a null pointer, and the assertion below stops
        // before it is used.
        const auto* field = m->GetDescriptor()->FindFieldByName("ids");
        ASSERT_NE(field, nullptr);
        for (const std::string* bytes : {&packed, &unpacked}) {
            // ParseFromString clears the message first. The second pass therefore holds three ids
            // again, and not six.
            ASSERT_TRUE(m->ParseFromString(*bytes));
            const auto* refl = m->GetReflection();
            // The size is asserted because the reads below use fixed indexes, which are valid only
            // when three items exist.
            ASSERT_EQ(refl->FieldSize(*m, field), 3);
            EXPECT_EQ(refl->GetRepeatedInt32(*m, field, 0), 1);
            EXPECT_EQ(refl->GetRepeatedInt32(*m, field, 1), 2);
            EXPECT_EQ(refl->GetRepeatedInt32(*m, field, 2), 300);
            // Both input forms must end as the packed bytes: the message does not remember how the
            // ids arrived.
            EXPECT_EQ(wire(*m), packed);
        }
        // A list without items is not written.
        m->Clear();
        EXPECT_EQ(wire(*m), "");
    }
}

TEST(WireFormat, RoleMaskKeepsAll64Bits)
{
    // Each mask has bit 63 set, the one that becomes the sign of an int64. The last also sets bits
    // 0, 1 and 3, to show that the low bits survive next to it.
    for (std::uint64_t bits : {std::uint64_t{1} << 63, ~std::uint64_t{0}, (std::uint64_t{1} << 63) | 0b1011}) {
        SCOPED_TRACE(bits);
        morlan::User user;
        user.set_acl(static_cast<std::int64_t>(bits));
        morlan::UserResponse reply;
        *reply.mutable_user() = user;
        morlan::UserResponse back;
        ASSERT_TRUE(back.ParseFromString(wire(reply)));
        // A negative value is expected here and is not an error: with bit 63 set, the signed field
        // reads below zero. Code that tests roles should look at bits and not at the sign.
        EXPECT_LT(back.user().acl(), 0);
        // Casting back to unsigned restores the same 64 bits, so the mask can be compared exactly,
        // for example -1 with all bits set.
        EXPECT_EQ(static_cast<std::uint64_t>(back.user().acl()), bits);
    }
}

TEST(WireFormat, UnknownFieldsSurviveParseAndReserialise)
{
    // A reply from a newer service: field 99 (varint) and field 100 (text)
    // are not in the schema, and arrive before the declared field 1.
    const std::string reply = fromHex("98 06 2A") + fromHex("A2 06 03") + "new" + fromHex("0A 02") + "ok";
    // The tags above are two-byte varints: 98 06 is 0x18 + 6 * 128 = 792, which is 99 * 8 + 0, and
    // A2 06 is 802, which is 100 * 8 + 2.
    morlan::MessageResponse m;
    ASSERT_TRUE(m.ParseFromString(reply));
    EXPECT_EQ(m.message(), "ok");
    EXPECT_EQ(m.GetReflection()->GetUnknownFields(m).field_count(), 2);
    // Declared fields first, then the retained ones in arrival order.
    EXPECT_EQ(toHex(wire(m)), toHex(fromHex("0A 02") + "ok" + fromHex("98 06 2A A2 06 03") + "new"));

    // The same holds inside a nested message.
    morlan::UserResponse outer;
    // F8 07 is 0x78 + 7 * 128 = 1016, which is field 127 as a varint, with the value 7. The nested
    // message is 5 + 3 = 8 bytes long, so the single length byte built below is enough.
    const std::string nested = fromHex("0A 03") + "u-1" + fromHex("F8 07 07");
    ASSERT_TRUE(outer.ParseFromString(fromHex("0A") + std::string(1, static_cast<char>(nested.size())) + nested));
    EXPECT_EQ(outer.user().id(), "u-1");
    morlan::UserResponse again;
    ASSERT_TRUE(again.ParseFromString(wire(outer)));
    EXPECT_EQ(wire(again), wire(outer));
    // The unknown field belongs to the nested user, so it is counted there and not on the outer
    // reply.
    EXPECT_EQ(again.user().GetReflection()->GetUnknownFields(again.user()).field_count(), 1);
}

TEST(WireFormat, ZeroBytesAndAbsentFields)
{
    // Zero bytes are a valid message with every field unset.
    morlan::MessageResponse empty;
    ASSERT_TRUE(empty.ParseFromString(""));
    EXPECT_FALSE(empty.has_message());
    EXPECT_EQ(empty.message(), "");

    // An absent message field reads as the shared, empty default instance.
    morlan::UserResponse reply;
    ASSERT_TRUE(reply.ParseFromString(""));
    EXPECT_FALSE(reply.has_user());
    // The addresses are compared, not the contents: reading an absent message allocates nothing
    // and does not make the field present.
    EXPECT_EQ(&reply.user(), &morlan::User::default_instance());
    EXPECT_EQ(reply.user().id(), "");
    EXPECT_EQ(reply.user().acl(), 0);
    EXPECT_FALSE(reply.user().has_createdat());

    // An empty message field that is present on the wire counts as present.
    ASSERT_TRUE(reply.ParseFromString(fromHex("0A 00")));
    EXPECT_TRUE(reply.has_user());
    EXPECT_FALSE(reply.user().has_id());

    // A singular field set to its default is written and read back as present.
    morlan::User user;
    user.set_name("");
    user.set_acl(0);
    user.set_blocked(false);
    // 2A, 30 and 38 are fields 5, 6 and 7. The empty string has a zero length and the two numbers
    // a zero value, so each takes two bytes.
    EXPECT_EQ(toHex(wire(user)), "2A 00 30 00 38 00");
    morlan::User back;
    ASSERT_TRUE(back.ParseFromString(wire(user)));
    EXPECT_TRUE(back.has_name());
    EXPECT_TRUE(back.has_acl());
    EXPECT_TRUE(back.has_blocked());
    EXPECT_FALSE(back.has_email());

    // Bytes that are not a valid encoding fail to parse.
    EXPECT_FALSE(back.ParseFromString(fromHex("0A 05 61")));
    // A tag is itself a varint, and a varint has at most ten bytes. Ten bytes that each announce
    // another one pass that limit before the final 01 is reached. The line above fails for another
    // reason: it promises five bytes and brings one.
    EXPECT_FALSE(back.ParseFromString(fromHex("FF FF FF FF FF FF FF FF FF FF 01")));
}

// The client reads a timestamp of 0 s and 0 ns as "no time"; the schema
// gives it presence and both values, so it can tell that case apart.
TEST(WireFormat, EmptyTimestamp)
{
    morlan::User user;
    // Calling the mutable accessor is enough to mark the field as present, even though the
    // returned pointer is not used.
    user.mutable_createdat(); // present, 0/0
    EXPECT_EQ(toHex(wire(user)), "42 00");

    morlan::User back;
    ASSERT_TRUE(back.ParseFromString(wire(user)));
    EXPECT_TRUE(back.has_createdat());
    EXPECT_EQ(back.createdat().seconds(), 0);
    EXPECT_EQ(back.createdat().nanos(), 0);

    // The unset timestamp reads as 0 and 0, just like the present one above. Only the has_ call
    // separates the two.
    EXPECT_FALSE(back.has_updatedat());
    EXPECT_EQ(back.updatedat().seconds(), 0);
    EXPECT_EQ(back.updatedat().nanos(), 0);

    // A time before the epoch keeps its sign and a positive nanos part.
    user.mutable_createdat()->set_seconds(-1);
    // Nanos count forward from the seconds, so -1 s and 500000000 ns mean half a second before the
    // epoch, not one and a half.
    user.mutable_createdat()->set_nanos(500000000);
    ASSERT_TRUE(back.ParseFromString(wire(user)));
    EXPECT_EQ(back.createdat().seconds(), -1);
    EXPECT_EQ(back.createdat().nanos(), 500000000);
}

// Units and language maps keep the order of their entries on the wire and
// are written exactly as a map would be (key 1, value 2).
TEST(WireFormat, OrderedMapsKeepEntryOrder)
{
    morlan::UnitData units;
    units.mutable_base()->set_name("pc");
    units.mutable_base()->set_fullname("piece");
    units.mutable_base()->set_tobase("1");
    // The names are deliberately not in alphabetical order, so sorting anywhere on the way would
    // show. std::pair turns the literals into const char*, which gives both pairs one type
    // although "pack" and "box" differ in length.
    for (const auto& [name, factor] : {std::pair{"pack", "6"}, std::pair{"box", "24"}}) {
        // This appends an entry to a repeated field and does no lookup by key, which is why the
        // order is kept.
        auto* entry = units.add_additional();
        entry->set_key(name);
        entry->mutable_value()->set_name(name);
        entry->mutable_value()->set_tobase(factor);
    }
    units.set_precision(0);

    const std::string bytes = wire(units);
    // base, then "pack" before "box" (not sorted), then precision 0.
    const std::string base = ld(0x0A, ld(0x0A, "pc") + ld(0x12, "piece") + ld(0x1A, "1"));
    // The expected bytes are built from the inside out, so the lengths follow from the contents.
    // For "pack", the value is 6 + 3 = 9 bytes, 11 with its tag and length, and the key adds 6, so
    // the entry starts with 12 11.
    const std::string expected = base
                               + ld(0x12, ld(0x0A, "pack") + ld(0x12, ld(0x0A, "pack") + ld(0x1A, "6")))
                               + ld(0x12, ld(0x0A, "box") + ld(0x12, ld(0x0A, "box") + ld(0x1A, "24")))
                               + fromHex("18 00");
    EXPECT_EQ(toHex(bytes), toHex(expected));

    morlan::UnitData back;
    ASSERT_TRUE(back.ParseFromString(bytes));
    ASSERT_EQ(back.additional_size(), 2);
    EXPECT_EQ(back.additional(0).key(), "pack");
    EXPECT_EQ(back.additional(1).key(), "box");
    EXPECT_EQ(back.additional(1).value().tobase(), "24");
    EXPECT_TRUE(back.has_precision());

    // Without additional units field 2 is not written and reads back empty.
    units.clear_additional();
    EXPECT_EQ(toHex(wire(units)), toHex(base + fromHex("18 00")));
    // back still holds two entries from the earlier parse. Reading the new bytes replaces them, so
    // a size of 0 shows that nothing is carried over.
    ASSERT_TRUE(back.ParseFromString(wire(units)));
    EXPECT_EQ(back.additional_size(), 0);

    // Language maps of broadcasts likewise keep "ru" before "en" when sent so.
    morlan::CreateBroadcastRequest broadcast;
    auto* ru = broadcast.add_title();
    ru->set_key("ru");
    ru->set_value("Привет");
    auto* en = broadcast.add_title();
    en->set_key("en");
    en->set_value("Hello");
    morlan::CreateBroadcastRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(wire(broadcast)));
    ASSERT_EQ(parsed.title_size(), 2);
    EXPECT_EQ(parsed.title(0).key(), "ru");
    EXPECT_EQ(parsed.title(1).value(), "Hello");
}

// The one true map of the schema: entries keyed by name, order free.
TEST(WireFormat, HealthChecksAreAMap)
{
    // One entry is enough and also necessary for the byte check below: protobuf does not promise
    // an order for map entries, so two could be written either way round.
    morlan::HealthResponse health;
    (*health.mutable_checks())["db"] = "ok";
    morlan::HealthResponse back;
    ASSERT_TRUE(back.ParseFromString(wire(health)));
    EXPECT_EQ(back.checks().at("db"), "ok");
    // A map entry is encoded as a small message with the key in field 1 and the value in field 2.
    // Here each part takes 4 bytes, so the entry is 1A 08 followed by those 8 bytes.
    EXPECT_EQ(toHex(wire(health)), toHex(ld(0x1A, ld(0x0A, "db") + ld(0x12, "ok"))));
}

/*
 * Reads unit sets from JSON text into protobuf units. A small recursive parser first turns the
 * whole text into a Json tree; readUnitsJsonFile then takes the root, or each element of a root
 * array, and has readUnit check and convert it. Parsing gives only success or failure, while the
 * conversion step says what was wrong through the error string.
 */
#include "units_json_file.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace testservice {

namespace {

// A JSON value with the members of an object in file order.
struct Json {
    // `kind` tells which of the other fields counts. It starts as Null, so a fresh value already
    // stands for null.
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    std::string text; // the string, or the number as written
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    // Returns the first match when a key is repeated, and null when it is absent or when the value
    // is not an object, as `members` is then empty.
    const Json* member(const std::string& name) const
    {
        for (const auto& [k, v] : members)
            if (k == name)
                return &v;
        return nullptr;
    }
};

// A recursive descent parser with one position that only moves forward. A failure ends the whole
// parse, so the helpers need not restore the position, and the output may be left half filled.
class Parser {
public:
    explicit Parser(const std::string& s) : m_s(s) {}

    bool parseDocument(Json& out)
    {
        if (!value(out, 0))
            return false;
        skip();
        // After the root value only white space may follow, so "{} x" is refused.
        return m_pos == m_s.size();
    }

private:
    void skip()
    {
        while (m_pos < m_s.size() && (m_s[m_pos] == ' ' || m_s[m_pos] == '\t' || m_s[m_pos] == '\n' || m_s[m_pos] == '\r'))
            ++m_pos;
    }
    // Leaves the position alone on a mismatch, which lets value() try one word after another.
    bool literal(const char* word)
    {
        const std::string w(word);
        if (m_s.compare(m_pos, w.size(), w) != 0)
            return false;
        m_pos += w.size();
        return true;
    }
    // Writes a code point as one to four bytes, six bits in each byte after the first: 0x20AC
    // gives E2 82 AC.
    static void appendUtf8(std::string& out, std::uint32_t cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    bool hex4(std::uint32_t& v)
    {
        // Checked up front, so the loop can't read beyond the text.
        if (m_pos + 4 > m_s.size())
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_s[m_pos++];
            // Each digit makes room for the next: "00e9" ends as 0xE9.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= std::uint32_t(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    // Appends the unescaped text to `out`, which callers pass in empty, and leaves the position
    // after the closing quote.
    bool string(std::string& out)
    {
        if (m_pos >= m_s.size() || m_s[m_pos] != '"')
            return false;
        ++m_pos;
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos++];
            if (c == '"')
                return true;
            // The cast matters where char is signed: bytes of 0x80 and above would be negative
            // there, and non-ASCII text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_s.size())
                return false;
            const char e = m_s[m_pos++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00 && m_s.compare(m_pos, 2, "\\u") == 0) {
                    m_pos += 2;
                    std::uint32_t low = 0;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }
    bool value(Json& out, int depth)
    {
        // Bounds the recursion, so deeply nested input fails instead of exhausting the stack. The
        // root is at depth 0, and a value at depth 65 is refused.
        if (depth > 64)
            return false;
        skip();
        if (m_pos >= m_s.size())
            return false;
        const char c = m_s[m_pos];
        if (c == '{') {
            out.kind = Json::Object;
            ++m_pos;
            skip();
            // The empty object is handled before the loop because the loop insists on a key. For
            // the same reason a comma right before the closing brace fails.
            if (m_pos < m_s.size() && m_s[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            for (;;) {
                skip();
                std::string key;
                if (!string(key))
                    return false;
                skip();
                if (m_pos >= m_s.size() || m_s[m_pos++] != ':')
                    return false;
                Json v;
                if (!value(v, depth + 1))
                    return false;
                // Repeated keys are all kept, in file order.
                out.members.emplace_back(std::move(key), std::move(v));
                skip();
                if (m_pos >= m_s.size())
                    return false;
                if (m_s[m_pos] == ',') {
                    ++m_pos;
                    continue;
                }
                if (m_s[m_pos++] == '}')
                    return true;
                return false;
            }
        }
        if (c == '[') {
            out.kind = Json::Array;
            ++m_pos;
            skip();
            // As with objects, an empty array has to be caught here: in the loop "]" would be
            // parsed as a value and fail, which is also what refuses "[1,]".
            if (m_pos < m_s.size() && m_s[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            for (;;) {
                Json v;
                if (!value(v, depth + 1))
                    return false;
                out.items.push_back(std::move(v));
                skip();
                if (m_pos >= m_s.size())
                    return false;
                if (m_s[m_pos] == ',') {
                    ++m_pos;
                    continue;
                }
                if (m_s[m_pos++] == ']')
                    return true;
                return false;
            }
        }
        if (c == '"') {
            out.kind = Json::String;
            return string(out.text);
        }
        // Only the kind is recorded, so true and false can't be told apart afterwards.
        if (literal("true") || literal("false")) {
            out.kind = Json::Bool;
            return true;
        }
        if (literal("null"))
            return true;
        // Whatever is left must be a number. Its characters are collected as text without
        // converting them; a run of length zero means the character starts no known value.
        const std::size_t start = m_pos;
        while (m_pos < m_s.size() && std::string("+-0123456789.eE").find(m_s[m_pos]) != std::string::npos)
            ++m_pos;
        if (m_pos == start)
            return false;
        out.kind = Json::Number;
        out.text = m_s.substr(start, m_pos - start);
        return true;
    }

    // Held by reference, so the text must outlive the parser.
    const std::string& m_s;
    std::size_t m_pos = 0;
};

// Accepts null so that it can wrap member() directly. A missing member and one of another kind
// both give an empty text; a number is not turned into one.
std::string textOf(const Json* v)
{
    return v != nullptr && v->kind == Json::String ? v->text : std::string();
}

// Fills `unit` step by step, so on failure it may be partly set and the caller has to discard it.
// `error` must not be null.
bool readUnit(const Json& j, morlan::Unit& unit, std::string* error)
{
    // Looking this up before the kind check is harmless, since member() finds nothing in a value
    // that is not an object.
    const Json* units = j.member("units");
    if (j.kind != Json::Object || units == nullptr || units->kind != Json::Object) {
        *error = "a unit set needs \"name\" and \"units\"";
        return false;
    }
    unit.set_name(textOf(j.member("name")));
    morlan::UnitData& data = *unit.mutable_units();
    if (const Json* base = units->member("base"); base != nullptr && base->kind == Json::Object) {
        data.mutable_base()->set_name(textOf(base->member("name")));
        data.mutable_base()->set_fullname(textOf(base->member("full_name")));
        // Fixed here; a "to_base" given for the base unit in the file is not read.
        data.mutable_base()->set_tobase("1");
    }
    const Json* precision = units->member("precision");
    if (precision == nullptr || precision->kind != Json::Number) {
        *error = "\"precision\" must be a number";
        return false;
    }
    // stoi throws when the text doesn't start with a number or is out of the range of int; both
    // end as the same error.
    try {
        data.set_precision(std::stoi(precision->text));
    } catch (...) {
        *error = "\"precision\" must be an integer";
        return false;
    }
    // Optional: without it the unit has just its base. Each member's key becomes the entry's key,
    // and the file order is kept.
    if (const Json* additional = units->member("additional"); additional != nullptr) {
        if (additional->kind != Json::Object) {
            *error = "\"additional\" must be an object";
            return false;
        }
        for (const auto& [key, item] : additional->members) {
            auto* entry = data.add_additional();
            entry->set_key(key);
            entry->mutable_value()->set_name(textOf(item.member("name")));
            entry->mutable_value()->set_fullname(textOf(item.member("full_name")));
            entry->mutable_value()->set_tobase(textOf(item.member("to_base")));
        }
    }
    return true;
}

} // namespace

// Appends to `units` one set at a time, so when a later set fails, the sets before it are already
// there.
bool readUnitsJsonFile(const std::string& text, std::vector<morlan::Unit>* units, std::string* error)
{
    Json doc;
    if (!Parser(text).parseDocument(doc)) {
        *error = "not JSON";
        return false;
    }
    // Points into `doc`, which must stay unchanged while the list is used.
    std::vector<const Json*> sets;
    if (doc.kind == Json::Array) {
        for (const Json& item : doc.items)
            sets.push_back(&item);
    } else {
        // A single unit set needs no array around it. A root of another kind also lands here and
        // is refused by readUnit.
        sets.push_back(&doc);
    }
    if (sets.empty()) {
        *error = "no unit sets";
        return false;
    }
    for (const Json* j : sets) {
        morlan::Unit unit;
        if (!readUnit(*j, unit, error))
            return false;
        units->push_back(std::move(unit));
    }
    return true;
}

} // namespace testservice

/*
 * Turns JSON into a tree of small values whose children, names and strings lie in blocks the
 * document owns. readFast copies the text into the first block and runs a recursive reader over
 * the copy; the first thing the reader does not take ends the whole attempt, and the half-built
 * document is thrown away. fromJson instead walks a tree nlohmann has built and copies it into the
 * same layout. Either way an object's members must end up in keyLess order, because find halves
 * its way through them and operator== compares them pair by pair. Values hold bare pointers into
 * the blocks, so they are good only while the document lives.
 */
#include "json_document.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace bw::content::detail {

namespace {

// The least size of a block that allocate starts, and the spare room readFast adds to its first
// block.
constexpr size_t kBlockBytes = 64 * 1024;
// Digits of a whole number read here; longer ones may not fit 64 bits and are left to nlohmann.
constexpr size_t kMaxDigits = 18;

// std::string_view's order (bytes as unsigned char), without a call for names of a few letters.
inline bool keyLess(std::string_view a, std::string_view b) {
    // The shared length is compared first, so "bus" comes before "car" at the first letter. When
    // one name begins the other, the lengths decide: "bus" comes before "buses".
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
}

bool lessKey(const JsonMember& a, const JsonMember& b) { return keyLess(a.key, b.key); }

// Members in nlohmann's order (by name); most objects have a handful, where insertion is quickest.
void sortMembers(JsonMember* first, JsonMember* last) {
    // std::sort may reorder equal names and the insertion below does not. That makes no difference
    // here, as object() refuses an object with a repeated name straight after sorting.
    if (last - first > 16) {
        std::sort(first, last, lessKey);
        return;
    }
    // Each member is lifted out, larger ones before it move up one place, and it drops into the
    // gap. For b, c, a: the a is held in m, c and b shift right, and a lands first.
    for (JsonMember* i = first + 1; i < last; ++i) {
        JsonMember m = *i;
        JsonMember* j = i;
        for (; j > first && keyLess(m.key, (j - 1)->key); --j) *j = *(j - 1);
        *j = m;
    }
}

}  // namespace

// A number as T, cast as nlohmann's get<T>() casts it.
template <class T>
T JsonValue::as() const {
    // The stored kind picks the union field to read, since only the field last written holds the
    // value. A Float of 2.9 read as int64_t gives 2, and an Integer of -1 read as uint64_t wraps
    // to 18446744073709551615. A value that is no number gives 0.
    switch (kind_) {
        case Kind::Integer:
            return static_cast<T>(i_);
        case Kind::Unsigned:
            return static_cast<T>(u_);
        case Kind::Float:
            return static_cast<T>(d_);
        default:
            return T{};
    }
}

int64_t JsonValue::int64() const { return as<int64_t>(); }
uint64_t JsonValue::uint64() const { return as<uint64_t>(); }
double JsonValue::number() const { return as<double>(); }

// Both ends are null for anything but an object, so a range-for over another kind runs zero times
// instead of reading a union field that holds something else.
const JsonMember* JsonValue::begin() const { return kind_ == Kind::Object ? members_ : nullptr; }
const JsonMember* JsonValue::end() const { return kind_ == Kind::Object ? members_ + size_ : nullptr; }

const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    const JsonMember* first = members_;
    const JsonMember* last = members_ + size_;
    // Binary search, right only while members are sorted by the same keyLess. It stops at the
    // first name not less than the key, which may be another one: looking for "b" among "a" and
    // "c" lands on "c", hence the equality test that follows.
    auto it = std::lower_bound(first, last, key,
                               [](const JsonMember& m, std::string_view k) { return keyLess(m.key, k); });
    return it != last && it->key == key ? &it->value : nullptr;
}

nlohmann::json JsonValue::toJson() const {
    switch (kind_) {
        case Kind::Null:
            return nullptr;
        case Kind::Bool:
            return b_;
        case Kind::Integer:
            return i_;
        case Kind::Unsigned:
            return u_;
        case Kind::Float:
            return d_;
        case Kind::String:
            // Copied into a string of its own, so the result does not depend on the document's
            // blocks.
            return std::string(string());
        case Kind::Array: {
            // Started as an array explicitly, so that one without elements comes out as [] and not
            // as null; the object case does the same for {}.
            nlohmann::json a = nlohmann::json::array();
            for (size_t i = 0; i < size_; ++i) a.push_back(items_[i].toJson());
            return a;
        }
        case Kind::Object: {
            nlohmann::json o = nlohmann::json::object();
            for (const JsonMember& m : *this) o[std::string(m.key)] = m.value.toJson();
            return o;
        }
    }
    return nullptr;
}

bool JsonValue::operator==(const JsonValue& other) const {
    // Kinds must match before any content is compared, so Unsigned 1 and Float 1.0 are different
    // values, although both read as 1 through number().
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return b_ == other.b_;
        case Kind::Integer:
            return i_ == other.i_;
        case Kind::Unsigned:
            return u_ == other.u_;
        case Kind::Float:
            // Compared bit by bit: 0.0 and -0.0 differ, and a NaN equals another with the same
            // bits, the reverse of what == on doubles says.
            return std::memcmp(&d_, &other.d_, sizeof d_) == 0;
        case Kind::String:
            return string() == other.string();
        case Kind::Array:
            if (size_ != other.size_) return false;
            for (size_t i = 0; i < size_; ++i)
                if (!(items_[i] == other.items_[i])) return false;
            return true;
        case Kind::Object:
            if (size_ != other.size_) return false;
            // Position i is compared with position i, which works because both member lists are
            // sorted; the order in which the names were written has no effect.
            for (size_t i = 0; i < size_; ++i)
                if (members_[i].key != other.members_[i].key ||
                    !(members_[i].value == other.members_[i].value))
                    return false;
            return true;
    }
    return false;
}

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;
// Moving hands over the blocks without moving their bytes, so the pointers inside root_ and
// everything below it stay good.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

// Starts a new block even if the current one has room left; that remainder is not used again.
// Earlier blocks stay in blocks_, since values may point into them. The bytes are not initialized.
void JsonDocument::reserve(size_t bytes) {
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    free_ = blocks_.back().get();
    left_ = bytes;
}

// Cuts the next piece off the current block. Nothing is freed or destroyed piece by piece: the
// blocks go as a whole with the document and no destructor runs for what was put in them, so only
// types that need none belong here.
char* JsonDocument::allocate(size_t bytes, size_t align) {
    // Bytes to skip to reach a multiple of align: at address 13 with align 8 it is (8 - 5) % 8 =
    // 3. The outer remainder turns a full 8 into 0 when the address already fits.
    size_t pad = (align - reinterpret_cast<uintptr_t>(free_) % align) % align;
    if (!free_ || pad + bytes > left_) {
        // The extra align bytes leave room for whatever padding the new block's address needs. A
        // request for 100000 bytes aligned to 8 gets a block of 100008, a small one gets
        // kBlockBytes.
        size_t size = std::max(kBlockBytes, bytes + align);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        free_ = blocks_.back().get();
        left_ = size;
        pad = (align - reinterpret_cast<uintptr_t>(free_) % align) % align;
    }
    char* at = reinterpret_cast<char*>(free_ + pad);
    free_ += pad + bytes;
    left_ -= pad + bytes;
    return at;
}

// One pass over the document's own copy of the text; every value's children wait on a shared stack
// until their list closes and then move into the document's blocks in one piece. Strings are read in
// place: they point into the copy, their escapes undone where they stand (never longer than the text).
class FastReader {
public:
    // The text must be writable, as escapes are undone in it, and must live as long as doc, whose
    // strings will point into it.
    FastReader(char* text, size_t size, size_t maxDepth, JsonDocument& doc)
        : p_(text), end_(text + size), maxDepth_(maxDepth), doc_(doc) {}

    bool run() {
        skipSpace();
        if (!value(doc_.root_, 0)) return false;
        // Only white space may follow the root value, so "{} x" is refused.
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(std::string_view word) {
        // The length is checked first so that memcmp does not read past the end. Letters directly
        // after the word are not looked at here: in "truex" the x is refused by whoever reads on.
        if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
            return false;
        p_ += word.size();
        return true;
    }

    // Expects p_ on the value's first character, with white space already skipped. out may be half
    // set when this returns false, which does no harm because a failure ends the whole reading.
    bool value(JsonValue& out, size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"': {
                std::string_view s;
                if (!string(s)) return false;
                out.kind_ = JsonValue::Kind::String;
                out.s_ = s.data();
                out.size_ = static_cast<uint32_t>(s.size());
                return true;
            }
            case 't':
                out.kind_ = JsonValue::Kind::Bool;
                out.b_ = true;
                return literal("true");
            case 'f':
                out.kind_ = JsonValue::Kind::Bool;
                out.b_ = false;
                return literal("false");
            case 'n':
                out.kind_ = JsonValue::Kind::Null;
                return literal("null");
            default:
                return number(out);
        }
    }

    // The string where it stands in the text, escapes undone in place.
    bool string(std::string_view& out) {
        ++p_;
        char* start = p_;
        // The common case: plain characters up to the closing quote, with nothing written. The
        // loop also stops at a backslash, a control character or a byte outside ASCII, which the
        // slower loop below sorts out.
        while (p_ != end_) {
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++p_;
        }
        if (p_ == end_) return false;
        if (*p_ == '"') {
            out = {start, static_cast<size_t>(p_ - start)};
            ++p_;
            return true;
        }
        // From here w writes and p_ reads. w falls one byte behind with each escape and so cannot
        // overwrite text still to be read: a\nb takes four characters in the file and leaves three
        // bytes.
        char* w = p_;
        while (p_ != end_) {
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = {start, static_cast<size_t>(w - start)};
                ++p_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                *w++ = *p_++;
                continue;
            }
            if (++p_ == end_) return false;
            switch (*p_) {
                case '"':
                case '\\':
                case '/':
                    *w++ = *p_;
                    break;
                case 'b':
                    *w++ = '\b';
                    break;
                case 'f':
                    *w++ = '\f';
                    break;
                case 'n':
                    *w++ = '\n';
                    break;
                case 'r':
                    *w++ = '\r';
                    break;
                case 't':
                    *w++ = '\t';
                    break;
                default:
                    return false;  // \u and anything else
            }
            ++p_;
        }
        return false;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // JSON's number grammar; a whole number becomes Unsigned (Integer when negative), anything with a
    // fraction or an exponent a double, correctly rounded as strtod rounds it.
    bool number(JsonValue& out) {
        const char* start = p_;
        bool negative = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_ || !digit(*p_)) return false;
        const char* digits = p_;
        // A leading 0 stands alone. In 01 the number ends after the 0, and the 1 left over is
        // refused by the caller, which expects a comma, a closing bracket or the end.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        size_t wholeDigits = static_cast<size_t>(p_ - digits);
        bool isFloat = false;
        if (p_ != end_ && *p_ == '.') {
            isFloat = true;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            isFloat = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (!isFloat) {
            // Eighteen nines are below 2^63 (about 9.22 * 10^18), so neither the sum below nor its
            // negation can overflow. The limit is for whole numbers only; one with a fraction or
            // an exponent may have more digits.
            if (wholeDigits > kMaxDigits) return false;
            uint64_t n = 0;
            for (const char* d = digits; d != p_; ++d) n = n * 10 + static_cast<uint64_t>(*d - '0');
            if (negative) {
                out.kind_ = JsonValue::Kind::Integer;
                out.i_ = -static_cast<int64_t>(n);
            } else {
                out.kind_ = JsonValue::Kind::Unsigned;
                out.u_ = n;
            }
            return true;
        }
        double d = 0;
        auto [ptr, ec] = std::from_chars(start, p_, d);
        // Past a double's range either way: nlohmann decides (an error above, a zero or a tiny number below).
        if (ec != std::errc() || ptr != p_) return false;
        out.kind_ = JsonValue::Kind::Float;
        out.d_ = d;
        return true;
    }

    // The elements of a list up to its closing bracket, each read (and kept) by element().
    template <class F>
    bool elements(char close, F&& element) {
        // Steps over the opening bracket, which the caller has seen but not consumed.
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == close) {
            ++p_;
            return true;
        }
        for (;;) {
            if (!element()) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                // After a comma another element has to come: in [1,] the closing bracket goes to
                // element(), which refuses it.
                ++p_;
                skipSpace();
                continue;
            }
            if (*p_ != close) return false;
            ++p_;
            return true;
        }
    }

    bool array(JsonValue& out, size_t depth) {
        // The outermost list has depth 1, so with maxDepth 2 [[1]] is read and [[[1]]] is refused.
        // This also bounds how deep the calls nest.
        if (depth > maxDepth_) return false;
        // Entries below base belong to the lists still open around this one. In [1,[2,3],4] the
        // inner list starts at base 1, pushes 2 and 3, moves them into a block and cuts the stack
        // back to 1; then the outer one pushes the inner array as its second element.
        size_t base = items_.size();
        bool ok = elements(']', [&] {
            // Read into a local and pushed afterwards: a nested list pushes onto items_ too and
            // may make it reallocate, which would leave a reference into it dangling.
            JsonValue v;
            if (!value(v, depth)) return false;
            items_.push_back(v);
            return true;
        });
        if (!ok) return false;
        size_t n = items_.size() - base;
        out.kind_ = JsonValue::Kind::Array;
        out.size_ = static_cast<uint32_t>(n);
        auto* at = reinterpret_cast<JsonValue*>(doc_.allocate(n * sizeof(JsonValue), alignof(JsonValue)));
        std::copy(items_.begin() + static_cast<ptrdiff_t>(base), items_.end(), at);
        out.items_ = at;
        items_.resize(base);
        return true;
    }

    bool object(JsonValue& out, size_t depth) {
        if (depth > maxDepth_) return false;
        size_t base = members_.size();
        bool ok = elements('}', [&] {
            if (p_ == end_ || *p_ != '"') return false;
            JsonMember m;
            if (!string(m.key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            if (!value(m.value, depth)) return false;
            members_.push_back(m);
            return true;
        });
        if (!ok) return false;
        auto first = members_.begin() + static_cast<ptrdiff_t>(base);
        // Sorting must come before the search for repeated names, which looks only at neighbours.
        sortMembers(members_.data() + base, members_.data() + members_.size());
        // A name given twice: nlohmann keeps the last value; left to it.
        if (std::adjacent_find(first, members_.end(), [](const JsonMember& a, const JsonMember& b) {
                return a.key == b.key;
            }) != members_.end())
            return false;
        size_t n = members_.size() - base;
        out.kind_ = JsonValue::Kind::Object;
        out.size_ = static_cast<uint32_t>(n);
        auto* at = reinterpret_cast<JsonMember*>(doc_.allocate(n * sizeof(JsonMember), alignof(JsonMember)));
        std::copy(first, members_.end(), at);
        out.members_ = at;
        members_.resize(base);
        return true;
    }

    char* p_;
    char* end_;
    size_t maxDepth_;
    JsonDocument& doc_;
    // Two stacks because elements and members differ in type. Cutting them back keeps their
    // capacity, so later lists reuse the memory.
    std::vector<JsonValue> items_;
    std::vector<JsonMember> members_;

    // fromJson calls the private fill, which sits in this class because JsonValue opens its fields
    // to it.
    friend class JsonDocument;
    static void fill(JsonDocument& doc, JsonValue& out, const nlohmann::json& j);
};

std::optional<JsonDocument> JsonDocument::readFast(std::string_view text, size_t maxDepth) {
    // Lengths and counts are kept in 32 bits. None of them can exceed the length of the text, so
    // this one test covers them all.
    if (text.size() >= UINT32_MAX) return std::nullopt;
    JsonDocument doc;
    // The copy of the text and, after it, room for about as many values as a content file has.
    doc.reserve(text.size() * 3 + kBlockBytes);
    // Has to be the first allocation, to lie in the block just reserved. For a text of 10000 bytes
    // that block has 95536, leaving 85536 for values.
    char* copy = doc.allocate(text.size(), 1);
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    FastReader reader(copy, text.size(), maxDepth, doc);
    if (!reader.run()) return std::nullopt;
    return doc;
}

void FastReader::fill(JsonDocument& doc, JsonValue& out, const nlohmann::json& j) {
    using T = nlohmann::json::value_t;
    switch (j.type()) {
        case T::boolean:
            out.kind_ = JsonValue::Kind::Bool;
            out.b_ = j.get<bool>();
            break;
        case T::number_integer:
            out.kind_ = JsonValue::Kind::Integer;
            out.i_ = j.get<int64_t>();
            break;
        case T::number_unsigned:
            out.kind_ = JsonValue::Kind::Unsigned;
            out.u_ = j.get<uint64_t>();
            break;
        case T::number_float:
            out.kind_ = JsonValue::Kind::Float;
            out.d_ = j.get<double>();
            break;
        case T::string: {
            const auto& s = j.get_ref<const std::string&>();
            // An empty string takes no space: a null pointer with length 0 reads back as an empty
            // view.
            char* at = s.empty() ? nullptr : doc.allocate(s.size(), 1);
            if (at) std::memcpy(at, s.data(), s.size());
            out.kind_ = JsonValue::Kind::String;
            out.s_ = at;
            out.size_ = static_cast<uint32_t>(s.size());
            break;
        }
        case T::array: {
            // The size is known beforehand, so the slots are taken in one piece and filled in
            // place without the reader's stacks. What the children need is allocated after them.
            auto* at =
                reinterpret_cast<JsonValue*>(doc.allocate(j.size() * sizeof(JsonValue), alignof(JsonValue)));
            for (size_t i = 0; i < j.size(); ++i) {
                // The memory is raw, so each slot is made a valid null value before fill writes to
                // it.
                new (at + i) JsonValue();
                fill(doc, at[i], j[i]);
            }
            out.kind_ = JsonValue::Kind::Array;
            out.items_ = at;
            out.size_ = static_cast<uint32_t>(j.size());
            break;
        }
        case T::object: {
            auto* at = reinterpret_cast<JsonMember*>(
                doc.allocate(j.size() * sizeof(JsonMember), alignof(JsonMember)));
            size_t i = 0;
            // nlohmann's iteration is already sorted by name as unsigned bytes, the order find
            // needs, so nothing is sorted here.
            for (auto it = j.begin(); it != j.end(); ++it, ++i) {
                new (at + i) JsonMember();
                const std::string& key = it.key();
                char* k = key.empty() ? nullptr : doc.allocate(key.size(), 1);
                // Names are copied like strings, so the document does not depend on j once fill is
                // done.
                if (k) std::memcpy(k, key.data(), key.size());
                at[i].key = {k, key.size()};
                fill(doc, at[i].value, it.value());
            }
            out.kind_ = JsonValue::Kind::Object;
            out.members_ = at;
            out.size_ = static_cast<uint32_t>(j.size());
            break;
        }
        default:
            out.kind_ = JsonValue::Kind::Null;
            break;
    }
}

JsonDocument JsonDocument::fromJson(const nlohmann::json& json) {
    JsonDocument doc;
    FastReader::fill(doc, doc.root_, json);
    return doc;
}

}  // namespace bw::content::detail

// A read-only JSON document for the content loader: every value of a file in a few large blocks, objects'
// members sorted by name, read in one pass over the text. It holds what nlohmann::json would hold for the
// same text (the same kinds, numbers and member order), so the loader reads either the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bw::content::detail {

struct JsonMember;

class JsonValue {
public:
    // Whole numbers are Unsigned from 0 up and Integer below 0, as nlohmann's parser gives them.
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool isUnsigned() const { return kind_ == Kind::Unsigned; }
    bool isNumber() const { return isInteger() || kind_ == Kind::Float; }

    bool boolean() const { return b_; }
    std::string_view string() const { return {s_, size_}; }
    // A number read as each type, cast as nlohmann's get<T>() casts it.
    int64_t int64() const;
    uint64_t uint64() const;
    double number() const;

    // Elements of an array, members of an object.
    size_t size() const { return kind_ == Kind::Array || kind_ == Kind::Object ? size_ : 0; }
    const JsonValue& operator[](size_t i) const { return items_[i]; }
    const JsonMember* begin() const;
    const JsonMember* end() const;
    // The member of an object by name, or null.
    const JsonValue* find(std::string_view key) const;

    // The same value as nlohmann::json (for messages: its dump() is how a value is shown).
    nlohmann::json toJson() const;
    bool operator==(const JsonValue& other) const;

private:
    friend class JsonDocument;
    friend class FastReader;
    template <class T>
    T as() const;
    Kind kind_ = Kind::Null;
    bool b_ = false;
    uint32_t size_ = 0;
    union {
        int64_t i_ = 0;
        uint64_t u_;
        double d_;
        const char* s_;
        const JsonValue* items_;
        const JsonMember* members_;
    };
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Reads text that is plain JSON of the kind content files hold: ASCII strings without \u escapes,
    // whole numbers of up to 18 digits, no name twice in an object, at most maxDepth levels deep.
    // Anything else gives nothing, and the caller reads the text with nlohmann::json instead (which also
    // words the message for text that is not JSON).
    static std::optional<JsonDocument> readFast(std::string_view text, size_t maxDepth);
    // The same document from nlohmann's form.
    static JsonDocument fromJson(const nlohmann::json& json);

    const JsonValue& root() const { return root_; }

private:
    friend class FastReader;
    // A fresh block of this size for the allocations that follow.
    void reserve(size_t bytes);
    char* allocate(size_t bytes, size_t align);
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    size_t left_ = 0;
    JsonValue root_;
};

}  // namespace bw::content::detail

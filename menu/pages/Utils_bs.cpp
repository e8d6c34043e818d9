/*
 * Turns ints into text, from one shared table for 1 to 300 and a per-thread ring for other values,
 * and separately escapes text for XML.
 */
#include "Utils_bs.h"

#include <array>
#include <charconv>

namespace {

using Table = std::array<std::string, Utils_bs::kTableLast - Utils_bs::kTableFirst + 1>;

const Table& table() {
    // Built on the first call; the language makes this initialisation thread-safe, and afterwards
    // the table is only read.
    static const Table texts = [] {
        Table t;
        for (int v = Utils_bs::kTableFirst; v <= Utils_bs::kTableLast; ++v)
            t[static_cast<size_t>(v - Utils_bs::kTableFirst)] = std::to_string(v);
        return t;
    }();
    return texts;
}

// Eleven characters hold every int ("-2147483648"), well inside the string's own small buffer, so
// writing one of these never reaches the heap.
struct Scratch {
    std::array<std::string, Utils_bs::kScratchTexts> texts;
    size_t next = 0;
};

}  // namespace

const std::string& Utils_bs::toStringFast(int valuee) {
    if (valuee >= kTableFirst && valuee <= kTableLast)
        return table()[static_cast<size_t>(valuee - kTableFirst)];
    thread_local Scratch scratch;
    std::string& out = scratch.texts[scratch.next];
    // Slot 15 is followed by slot 0, so the seventeenth text made here overwrites the string the
    // first caller was given by reference.
    scratch.next = (scratch.next + 1) % scratch.texts.size();
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, valuee);
    // to_chars writes no terminating zero, so res.ptr marks the end.
    out.assign(buf, res.ptr);
    return out;
}

std::string Utils_bs::getEscapedString(std::string_view ToEscape) {
    std::string out;
    out.reserve(ToEscape.size());
    // Each input character is looked at once, so an inserted ampersand is not escaped again.
    for (char c : ToEscape) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

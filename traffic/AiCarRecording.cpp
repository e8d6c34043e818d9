/*
 * Converts between recording XML and two lists of vectors. parse checks the document's shape and
 * compares the two counts before it sizes the vectors; readList then fills them through
 * parseSample, which splits a line at its commas and gives each piece to parseNumber. write goes
 * the other way and rounds to fixed decimals, so a value read back is the rounded one.
 */
#include "traffic/AiCarRecording.h"

#include <charconv>
#include <cstdint>
#include <pugixml.hpp>

namespace AiCarRecording {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A plain decimal of at most 7 digits ("-123.45", the recordings' own form), read as from_chars
// reads it: its digits as a whole number and its power of ten are both exact floats, so one float
// division rounds the value once, correctly, as from_chars does. Anything else is left to it.
bool parseShortDecimal(std::string_view s, float& out) {
    // Whole numbers up to 9,999,999 lie below 2^24 (16,777,216), so a float holds each exactly.
    // The 7-digit limit rests on this, and it also keeps decimals within the table.
    static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    size_t i = 0;
    // s must not be empty; parseNumber checks that before calling.
    const bool negative = s[0] == '-';
    if (negative) ++i;
    uint32_t whole = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 7) return false;
            whole = whole * 10 + static_cast<uint32_t>(c - '0');
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    // "-123.45" arrives here as whole 12345 with 2 decimals: 12345 / 100 = 123.45, and the sign is
    // put back after.
    const float v = static_cast<float>(whole) / kPowersOfTen[decimals];
    out = negative ? -v : v;
    return true;
}

bool parseNumber(std::string_view s, float& out) {
    s = trim(s);
    // from_chars accepts no leading plus, so it is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    if (parseShortDecimal(s, out)) return true;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole piece must be used up: "12m" parses as 12 but stops before the m and is refused.
    return ec == std::errc() && end == s.data() + s.size();
}

size_t countChildren(const pugi::xml_node& list) {
    size_t n = 0;
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) ++n;
    return n;
}

// out must already have one slot per element. parse sizes it with countChildren, which skips the
// same non-element nodes, so i stays in range.
bool readList(const pugi::xml_node& list, std::vector<bw::Vec3>& out, const char* what, std::string& error) {
    size_t i = 0;
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (!parseSample(c.child_value(), out[i])) {
            error = std::string("AiCars recording: bad ") + what + " sample " + std::to_string(i);
            return false;
        }
        ++i;
    }
    return true;
}

}  // namespace

bool parseSample(std::string_view text, bw::Vec3& out) {
    float v[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        // Without a comma, substr(0, npos) takes the whole rest, which is accepted only for the
        // third number. "1, 2,3,9" gives 1, 2 and 3, and the 9 is never looked at.
        size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        if (!parseNumber(part, v[k])) return false;
        if (comma == std::string_view::npos) {
            if (k < 2) return false;
            text = {};
        } else {
            text.remove_prefix(comma + 1);
        }
    }
    // Set only once all three have parsed, so a failed sample leaves out as it was.
    out = bw::Vec3{v[0], v[1], v[2]};
    return true;
}

bool parse(std::string_view text, std::vector<bw::Vec3>& poses, std::vector<bw::Vec3>& rots,
           std::string& error) {
    poses.clear();
    rots.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(text.data(), text.size());
    if (!ok) {
        error = std::string("AiCars recording is not XML: ") + ok.description();
        return false;
    }
    pugi::xml_node root = doc.child("allparent");
    if (!root) {
        error = "AiCars recording has no allparent";
        return false;
    }
    pugi::xml_node pos = root.child("AllPOS");
    pugi::xml_node rot = root.child("AllROT");
    if (!pos || !rot) {
        error = pos ? "AiCars recording has no AllROT" : "AiCars recording has no AllPOS";
        return false;
    }
    size_t n = countChildren(pos);
    if (n != countChildren(rot)) {
        error = "AiCars Pos and Rots mismatch..!";
        return false;
    }
    poses.resize(n);
    rots.resize(n);
    // The rotations are read only if the positions succeed, so error names the first bad sample.
    // Both vectors are emptied on failure, so a caller never gets half a recording. Two empty
    // lists succeed with no samples.
    if (!readList(pos, poses, "position", error) || !readList(rot, rots, "rotation", error)) {
        poses.clear();
        rots.clear();
        return false;
    }
    return true;
}

std::string write(const std::vector<bw::Vec3>& poses, const std::vector<bw::Vec3>& rots) {
    std::string out;
    out.reserve(64 + 40 * (poses.size() + rots.size()));
    // to_chars ignores the locale, so the decimal point is always ".".
    auto number = [&](float v, int digits) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
        if (ec != std::errc()) end = buf;
        out.append(buf, end);
    };
    auto list = [&](const char* name, const char* item, const std::vector<bw::Vec3>& v, int digits) {
        out += std::string("<") + name + ">\n";
        for (const bw::Vec3& s : v) {
            out += std::string("<") + item + ">";
            number(s.x, digits);
            out += ',';
            number(s.y, digits);
            out += ',';
            number(s.z, digits);
            out += std::string("</") + item + ">\n";
        }
        out += std::string("</") + name + ">\n";
    };
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<allparent>\n";
    list("AllPOS", "p", poses, 2);
    list("AllROT", "r", rots, 1);
    out += "</allparent>\n";
    return out;
}

}  // namespace AiCarRecording

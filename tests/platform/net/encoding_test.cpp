/*
 * Takes percent encoding and JSON records there and back, and feeds both malformed input. One
 * table row drives the encoder and then the decoder, so the two must stay inverses. The records
 * use a small type that lists its members in one place, and both writing and reading work from
 * that list.
 */
#include <gtest/gtest.h>

#include "platform/net/net.h"

namespace {

TEST(PercentEncoding, EncodesEverythingButUnreservedAndDecodesBack) {
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"bus1", "bus1"},
        {"Anna Maria", "Anna%20Maria"},
        {"a/b?c=d&e#f", "a%2Fb%3Fc%3Dd%26e%23f"},
        {"-._~", "-._~"},
        {"\"userScore\"", "%22userScore%22"},
        {"Jürgen", "J%C3%BCrgen"},
        {"100%", "100%25"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bw::percentEncode(c.text), c.encoded) << c.text;
        // A refused decode becomes a text that no row expects, so it shows as a mismatch and an
        // empty optional is not read.
        EXPECT_EQ(bw::percentDecode(c.encoded).value_or("<bad>"), c.text) << c.encoded;
    }
}

TEST(PercentEncoding, MalformedEscapesDoNotDecode) {
    // In turn: no digits, one digit, a letter beyond F, and a second sign where a digit belongs.
    for (const char* bad : {"%", "%2", "abc%G0", "%%"}) EXPECT_FALSE(bw::percentDecode(bad)) << bad;
}

struct User {
    std::string userName;
    int userScore = 0;
    static void members(bw::JsonMembers<User>& m) {
        m("userName", &User::userName);
        m("userScore", &User::userScore);
    }
};

TEST(JsonRecords, RoundTripAndErrorsLeaveTheRecordAlone) {
    User u{"Ann", 42};
    nlohmann::json j = bw::toJson(u);
    EXPECT_EQ(j.dump(), R"({"userName":"Ann","userScore":42})");
    User back;
    ASSERT_TRUE(bw::fromJson(j, back));
    EXPECT_EQ(back.userName, "Ann");
    EXPECT_EQ(back.userScore, 42);

    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"userName":"Bo"})", true},                   // a missing member keeps its value
        {R"({"userName":"Bo","userScore":7.0})", true},   // a whole float is an integer
        {R"({"userName":"Bo","userScore":"7"})", false},  // text where a number belongs
        {R"({"userName":"Bo","userScore":7.5})", false},
        {R"({"userName":3,"userScore":7})", false},
        {R"(null)", false},
        {R"([1,2])", false},
    };
    for (const auto& c : cases) {
        // Neither starting value occurs in a row, so a half-applied record shows: with "Bo" read
        // and a bad score after it, the name must still be "keep".
        User r{"keep", 1};
        std::string error;
        EXPECT_EQ(bw::fromJson(nlohmann::json::parse(c.json), r, &error), c.ok) << c.json;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(r.userName, "keep") << c.json;
            EXPECT_EQ(r.userScore, 1) << c.json;
        }
    }
}

}  // namespace

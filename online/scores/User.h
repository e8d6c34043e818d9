// One entry of the score board, and the JSON object stored for it in the online database:
// {"userName": "...", "userScore": N}.
#pragma once

#include <string>

#include "platform/net/net.h"

class User {
public:
    std::string userName;  // the player's name
    int userScore = 0;     // the score

    User() = default;
    User(std::string name, int score) : userName(std::move(name)), userScore(score) {}

    static void members(bw::JsonMembers<User>& m) {
        m("userName", &User::userName);
        m("userScore", &User::userScore);
    }
};

// The score page: it draws a score, lets the player type a name, writes the name and score as one
// entry of the online database (PUT <database>/<name>.json) and reads an entry back by name (GET).
// The page also lists the ten best scores of the board. A name is exactly one key of the database:
// an empty name, one holding a character no key may hold, or one of the promotion records'
// names ("bus1", "bus2", "bus3") is refused with a message and nothing is sent.
#pragma once

#include <string>
#include <string_view>

#include "online/scores/User.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class PlayerScores : public bw::Component {
public:
    bw::Ref<bw::Text> scoreText;       // "Score: N"
    bw::Ref<bw::InputField> nameText;  // where the player types a name
    bw::Ref<bw::Text> messageText;     // what became of the last submit or read
    bw::Ref<bw::Text> topTenText;      // the ten best scores, one a line
    bw::Random random;                 // draws the page's score
    User user;                         // the entry last read

    static inline int playerScore = 0;     // the score drawn for this page
    static inline std::string playerName;  // the name last submitted

    static constexpr int kTopCount = 10;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void OnSubmit();
    void OnGetScore();
    void PostToDatabase();
    void RetrieveFromDatabase();
    void UpdateScore();
    // Asks the board for its ten best scores and shows them.
    void RefreshTopTen();

    // Why a name cannot be an entry's key ("" when it can).
    static std::string refusal(std::string_view name);

    static void fields(bw::Fields<PlayerScores>& f) {
        f("scoreText", &PlayerScores::scoreText);
        f("nameText", &PlayerScores::nameText);
        f("messageText", &PlayerScores::messageText);
        f("topTenText", &PlayerScores::topTenText);
    }
    static void methods(bw::Methods<PlayerScores>& m) {
        m("OnSubmit", &PlayerScores::OnSubmit);
        m("OnGetScore", &PlayerScores::OnGetScore);
    }
    static void resetStatics() {
        playerScore = 0;
        playerName.clear();
    }

private:
    void showScore(int score);
    void say(const std::string& message);
};

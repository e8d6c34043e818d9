/*
 * Draws a score, writes it to the online database under a typed name, and reads entries back,
 * reporting the outcome in the message text. Typed names go through refusal before a request is
 * built, because they become part of the database address. Answers arrive later in continuations
 * that use the component, and a successful submit also reloads the top list. The drawn score and
 * the submitted name are static, so instances share them until resetStatics.
 */
#include "PlayerScores.h"

#include <algorithm>
#include <vector>

#include "core/level/EngineSlot.h"
#include "platform/services/services.h"

namespace {

constexpr size_t kMaxKeyBytes = 768;  // the database's longest key

bw::ServicesSystem* servicesOf(bw::Engine& e) { return e.system<bw::ServicesSystem>(); }

}  // namespace

std::string PlayerScores::refusal(std::string_view name) {
    if (name.empty()) return "Type a name first";
    // The limit counts bytes, not letters: 400 two-byte UTF-8 letters make 800 bytes and are
    // refused.
    if (name.size() > kMaxKeyBytes) return "That name is too long";
    for (char c : name) {
        // Without the cast, a platform with signed char would see UTF-8 bytes above 0x7F as
        // negative, and the test for control characters would refuse accented letters.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return "A name cannot hold control characters";
        if (std::string_view(".$#[]/").find(c) != std::string_view::npos)
            return std::string("A name cannot hold ") + c + " (nor any of . $ # [ ] /)";
    }
    // The link records live under these keys, so a score written there would replace one. The
    // comparison is exact: "Bus1" passes.
    if (name == "bus1" || name == "bus2" || name == "bus3") return "That name is taken, choose another";
    return "";
}

// Setting the lowest bit keeps the seed from being zero (0 becomes 1, 6 becomes 7). It has to
// happen before Start draws the score.
void PlayerScores::Awake() { random.setSeed(engine().random().next() | 1u); }

void PlayerScores::Start() {
    playerScore = random.Range(0, 101);
    showScore(playerScore);
}

void PlayerScores::OnEnable() { RefreshTopTen(); }

void PlayerScores::showScore(int score) {
    if (bw::Text* t = scoreText.get()) t->setText("Score: " + std::to_string(score));
}

void PlayerScores::say(const std::string& message) {
    if (bw::Text* t = messageText.get()) t->setText(message);
}

void PlayerScores::OnSubmit() {
    EngineSlot::trace("OnSubmit ");
    std::string name = nameText ? nameText->text() : std::string();
    std::string why = refusal(name);
    if (!why.empty()) {
        say(why);  // nothing is sent
        return;
    }
    playerName = name;
    PostToDatabase();
}

// Does not check playerName itself; OnSubmit has already passed it through refusal. Being a PUT, a
// second submit under the same name replaces the earlier entry.
void PlayerScores::PostToDatabase() {
    bw::ServicesSystem* s = servicesOf(engine());
    if (!s) {
        say("The score board cannot be reached");
        return;
    }
    User entry(playerName, playerScore);
    say("Sending...");
    // Copied because the statics may change before the answer arrives; the message must name what
    // was actually sent.
    std::string name = playerName;
    int score = playerScore;
    s->http()
        .send(bw::HttpRequest::withJson("PUT", s->databaseUrl(playerName), bw::toJson(entry)))
        .ownedBy(*this)
        .then([this, name, score](const bw::HttpResponse& r) {
            EngineSlot::trace("response=" + r.error);
            EngineSlot::trace("response=" + std::to_string(r.status));
            EngineSlot::trace("response=" + r.body);
            if (!r.ok()) {
                say("The score was not sent: " + r.error);
                return;
            }
            say("Sent: " + name + " " + std::to_string(score));
            // Asked for only after the write succeeded, so that the list can include the new
            // entry.
            RefreshTopTen();
        });
}

void PlayerScores::OnGetScore() { RetrieveFromDatabase(); }

void PlayerScores::RetrieveFromDatabase() {
    std::string name = nameText ? nameText->text() : std::string();
    std::string why = refusal(name);
    if (!why.empty()) {
        say(why);
        return;
    }
    bw::ServicesSystem* s = servicesOf(engine());
    if (!s) {
        say("The score board cannot be reached");
        return;
    }
    auto req = bw::HttpRequest::get(s->databaseUrl(name));
    req.expectJson = true;
    say("Looking...");
    s->http().send(std::move(req)).ownedBy(*this).then([this, name](const bw::HttpResponse& r) {
        if (!r.ok()) {
            say("The score board did not answer: " + r.error);  // user and the score stay as they were
            return;
        }
        // A key that does not exist is answered with a successful JSON null, so this is an unknown
        // name and not a failed request. Testing it before fromJson gives it a message of its own.
        if (r.json.is_null()) {
            say("No score for that name");
            return;
        }
        // Read into a local first, so an unreadable entry leaves user and the displayed score
        // untouched.
        User got;
        std::string err;
        if (!bw::fromJson(r.json, got, &err)) {
            EngineSlot::trace("score entry of " + name + " unreadable: " + err);
            say("The entry for that name is not a score");
            return;
        }
        user = got;
        UpdateScore();
        say(name + " has " + std::to_string(user.userScore));
    });
}

void PlayerScores::UpdateScore() { showScore(user.userScore); }

void PlayerScores::RefreshTopTen() {
    bw::ServicesSystem* s = servicesOf(engine());
    if (!s || !topTenText) return;
    // Entries with a score only (the promotion records have none): startAt 0 leaves them out.
    auto req = bw::HttpRequest::get(
        s->config().database.url +
        "/.json?orderBy=%22userScore%22&startAt=0&limitToLast=" + std::to_string(kTopCount));
    req.expectJson = true;
    s->http().send(std::move(req)).ownedBy(*this).then([this](const bw::HttpResponse& r) {
        // Looked up again because the text may have gone away between the request and its answer.
        bw::Text* list = topTenText.get();
        if (!list) return;
        if (!r.ok() || !r.json.is_object()) {
            list->setText("The board cannot be reached");
            return;
        }
        std::vector<User> best;
        for (const auto& [key, value] : r.json.items()) {
            User u;
            // A new User starts with a score of 0, so an entry without the member could pass for a
            // real zero; the contains test drops it.
            if (!bw::fromJson(value, u) || !value.contains("userScore")) continue;
            if (u.userName.empty()) u.userName = key;
            best.push_back(std::move(u));
        }
        // The members of a JSON object do not come in score order, so the ranking is made here,
        // highest first. Equal scores keep the order in which they were read.
        std::stable_sort(best.begin(), best.end(),
                         [](const User& a, const User& b) { return a.userScore > b.userScore; });
        if (best.size() > static_cast<size_t>(kTopCount)) best.resize(kTopCount);
        std::string text;
        for (size_t i = 0; i < best.size(); ++i)
            text += std::to_string(i + 1) + ".  " + best[i].userName + "  " +
                    std::to_string(best[i].userScore) + "\n";
        if (best.empty()) text = "No scores yet";
        if (!text.empty() && text.back() == '\n') text.pop_back();
        list->setText(text);
    });
}

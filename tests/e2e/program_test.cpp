// The brindlewick program as a player or a script starts it: options, the summary line, exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/support/test_support.h"

namespace {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

RunResult run(const std::string& args, const std::string& dataDir) {
    bw::test::TempDir tmp;
    std::string errFile = tmp.str() + "/stderr";
    std::string cmd = std::string(BW_PROGRAM) + " --data '" + dataDir + "' " + args + " 2>'" + errFile + "'";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

TEST(Program, HeadlessRunPrintsItsSummaryLine) {
    bw::test::TempDir data;
    RunResult r = run("--headless --frames 120 --summary --log-level off", data.str());
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["frames"], 120);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 2.0, 1e-3);
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_TRUE(j.contains("wall_seconds"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.db"));
}

TEST(Program, StopsAtGameSecondsAndStartsInTheNamedScene) {
    bw::test::TempDir data;
    RunResult r = run("--headless --seconds 0.5 --scene MainMenu --summary", data.str());
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], "MainMenu");
    EXPECT_EQ(j["frames"], 30);
}

TEST(Program, BrokenContentFileExitsNonZeroWithOneMessage) {
    bw::test::TempDir data, content;
    std::filesystem::copy(BW_SOURCE_CONTENT, content.path(), std::filesystem::copy_options::recursive);
    {
        std::ofstream(content.path() / "scenes" / "Start.json") << R"({ "objects": [ { "name": "Boot",
            "components": [ { "type": "NoSuchComponent" } ] } ] })";
    }
    RunResult r = run("--headless --frames 10 --content '" + content.str() + "'", data.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("content error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("scenes/Start.json: /objects/0/components/0/type: unknown component class "
                         "\"NoSuchComponent\""),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(Program, BadOptionsAreRefusedWithAMessage) {
    bw::test::TempDir data;
    for (const char* args : {"--frames lots", "--no-such-option", "--scene"}) {
        RunResult r = run(std::string("--headless ") + args, data.str());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("brindlewick: "), std::string::npos) << args;
    }
    RunResult r = run("--headless --scene NoSuchScene", data.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("NoSuchScene"), std::string::npos);
}

}  // namespace

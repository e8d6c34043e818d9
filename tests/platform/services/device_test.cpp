// The device service: addresses are recorded and handed on only when they are addresses; installed
// apps come from the data folder's file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/services.h"
#include "tests/support/test_support.h"

namespace {

// An accepted address needs a scheme that starts with a letter. Text that starts with a dash, has
// no scheme or contains a line break is neither recorded nor opened.
TEST(DeviceService, OpensOnlyWhatIsAnAddress) {
    bw::Engine e;
    bw::DeviceOptions o;
    o.launchOpener = false;  // recorder
    auto& d = bw::DeviceService::install(e, o);
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const Case& c : {Case{"https://www.youtube.com/@brindlewick", true},
                          Case{"market://details?id=com.brindlewick.busdriver", true}, Case{"--help", false},
                          Case{"-x https://a", false}, Case{"", false}, Case{"noscheme", false},
                          Case{"https://a\nrm -rf", false}, Case{"1http://a", false}}) {
        // The recorder is shared by the cases, so growth is compared and not the total.
        size_t before = d.opened.size();
        e.application().OpenURL(c.url);  // the game's way in
        EXPECT_EQ(d.opened.size() > before, c.accepted) << c.url;
    }
}

TEST(DeviceService, InstalledAppsComeFromTheFile) {
    bw::test::TempDir dir;
    // The file holds one package per line; the indented comment, the empty line and the trailing
    // blanks test that such things are skipped or trimmed.
    std::ofstream(dir.str() + "/apps.txt") << "com.maker.racer\n  # a comment\n\ncom.maker.truck  \n";
    bw::Engine e;
    bw::DeviceOptions o;
    o.launchOpener = false;
    o.installedAppsFile = dir.str() + "/apps.txt";
    auto& d = bw::DeviceService::install(e, o);
    EXPECT_TRUE(d.isInstalled("com.maker.racer"));
    EXPECT_TRUE(d.isInstalled("com.maker.truck"));
    EXPECT_FALSE(d.isInstalled("# a comment"));
    EXPECT_FALSE(d.isInstalled("com.maker.bus"));
}

TEST(DeviceService, SharingHeadlessHasNoClipboardButIsRecorded) {
    bw::Engine e;
    // No opener and no apps file.
    auto& d = bw::DeviceService::install(e, {false, {}});
    EXPECT_FALSE(d.shareText("Invite Friends To Join"));
    // The text is recorded even though shareText returned false, so the result tells only whether
    // it was handed on.
    ASSERT_EQ(d.shared.size(), 1u);
    EXPECT_EQ(d.shared[0], "Invite Friends To Join");
}

}  // namespace

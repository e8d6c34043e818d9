/*
 * Draws the running house ad by polling: each Update asks HouseAdNetwork what is showing and
 * brings the page in line with it. A new creative sets the texts and the art colour, then starts a
 * video, whose started and error events switch between picture and art. The shown... fields
 * remember what is on screen, so texts and video change only when the ad does. Closing goes the
 * other way: the button tells the network, and a later Update hides the page.
 */
#include "HouseAdPage.h"

#include "monetisation/pages/PageKit.h"
#include "online/video/BWKVideoExtra.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "platform/services/services.h"

namespace {
// What the ads promote: the ten buses (by the showroom's names, tools/buses/make_buses.py), then the
// twelve levels.
const char* const kBusNames[10] = {"CITY RUNNER",     "MINI HOPPER",    "SCHOOL EXPRESS",  "DOUBLE DECKER",
                                   "INTERCITY COACH", "ELECTRIC METRO", "AIRPORT SHUTTLE", "VINTAGE CLASSIC",
                                   "PARTY LINER",     "MOUNTAIN TOURER"};
// In the same order as kBusNames, because showCreative uses one index for both arrays.
const bw::Color kBusColours[10] = {bw::Color::rgb8(0xFF, 0x95, 0x26), bw::Color::rgb8(0x3F, 0xC2, 0x5A),
                                   bw::Color::rgb8(0xE0, 0x4F, 0x4F), bw::Color::rgb8(0xFF, 0xC8, 0x3D),
                                   bw::Color::rgb8(0x7A, 0x5C, 0xD6), bw::Color::rgb8(0x2F, 0x4F, 0x9F),
                                   bw::Color::rgb8(0x2F, 0xB8, 0xC8), bw::Color::rgb8(0xC8, 0x8A, 0x3F),
                                   bw::Color::rgb8(0xB8, 0xD8, 0xF0), bw::Color::rgb8(0xE8, 0xB8, 0x30)};
}  // namespace

void HouseAdPage::Awake() {
    if (!Page) build();
    // Only Page is hidden, not this object, so that Update keeps running and can notice the next
    // ad.
    if (Page) Page->SetActive(false);
    if (!Player) Player = GetComponent<bw::VideoPlayer>();
    if (!Player) {
        Player = gameObject()->AddComponent<bw::VideoPlayer>();
        // A player added here loops, so a clip shorter than the ad starts over; a player that was
        // already present keeps its own setting.
        Player->isLooping = true;
    }
    Player->source = bw::VideoSource::Url;
    Player->playOnAwake = false;
    // The listeners hold a Ref and test it before use, since a player event may come when this
    // page no longer exists.
    bw::Ref<HouseAdPage> self(this);
    listeners_[0] = Player->addStartedListener([self](bw::VideoPlayer&) {
        if (self) self->showArt(false);
    });
    listeners_[1] = Player->addErrorListener([self](bw::VideoPlayer&, const std::string&) {
        if (self) self->showArt(true);
    });
}

void HouseAdPage::OnDestroy() {
    if (!Player) return;
    // An id of 0 means that no listener was stored in that slot.
    for (int id : listeners_)
        if (id) Player->removeListener(id);
}

std::string HouseAdPage::videoFor(int creative) {
    const std::string* links[3] = {&BWK_VideoAd_bs::VideoAdData1.vlink, &BWK_VideoAd_bs::VideoAdData2.vlink,
                                   &BWKVideoExtra::VideoAdData_Current.vlink};
    const std::string* read[3] = {};
    int n = 0;
    // Packs the non-empty links to the front so that the modulo below counts only those. With the
    // first and third records read, n is 2, and creative 3 gives 3 % 2 = 1, the third record's
    // link. A negative creative counts as 0.
    for (const std::string* l : links)
        if (!l->empty()) read[n++] = l;
    if (n == 0) return {};
    return *read[(creative < 0 ? 0 : creative) % n];
}

void HouseAdPage::startVideo(int creative) {
    // The art comes first, so that the early return below, for a missing player or link, still
    // leaves a complete still ad on screen.
    showArt(true);
    const std::string link = videoFor(creative);
    if (!Player || link.empty()) return;
    Player->url = BWK_VideoAd_bs::playerAddress(link);
    if (Video) Video->texture = Player->texture();
    Player->Play();
}

void HouseAdPage::stopVideo() {
    if (Player) Player->Stop();
    showArt(true);
}

void HouseAdPage::showArt(bool artOnly) {
    // The video is hidden through its alpha and the art by deactivation, which takes the bus icon
    // built under it along.
    if (Video) Video->setAlpha(artOnly ? 0.0f : 1.0f);
    if (Art) Art->gameObject()->SetActive(artOnly);
}

void HouseAdPage::build() {
    using namespace pagekit;
    canvas(gameObject(), 1000);
    bw::SceneObject* page = fill(&transform(), "Page");
    Page = page;
    bw::Transform* p = &page->transform();
    // Opaque, like a real full-screen ad: nothing of the game shows through, and it takes every touch.
    image(fill(p, "Back"), bw::Color::rgb8(0x0B, 0x16, 0x28), "", false, true);
    image(fill(p, "Sky"), bw::Color::rgb8(0x1E, 0x3C, 0x66), "gradient");
    image(element(p, "Glow", {0, 40}, {900, 520}), bw::Color::rgb8(0x2F, 0x8F, 0xE8, 0x30), "circle");
    Art = image(element(p, "Art", {0, 60}, {260, 260}), kOrange, "circle");
    image(element(&Art->gameObject()->transform(), "Icon", {0, 0}, {170, 170}), bw::Color::white(), "bus");
    Video = element(p, "Video", {0, 70}, {560, 315})->AddComponent<bw::RawImage>();
    Video->raycastTarget = false;
    Video->setAlpha(0);
    Kind = label(p, "Kind", "AD", {-520, 320}, {220, 40}, 24, kMuted, true);
    Title = label(p, "Title", "", {0, -130}, {1100, 70}, 52, bw::Color::white(), true);
    Body = label(p, "Body", "", {0, -195}, {1100, 50}, 28, kMuted);
    bw::SceneObject* bar = element(p, "Bar", {0, -300}, {900, 14});
    image(bar, bw::Color::rgb8(0xFF, 0xFF, 0xFF, 0x30), "pill", true);
    Progress = image(element(&bar->transform(), "Fill", {0, 0}, {900, 14}), kGold, "white");
    // As a horizontal fill the bar needs only a new fillAmount in Update, with no change of size.
    Progress->type = bw::ImageType::Filled;
    Progress->fillMethod = bw::FillMethod::Horizontal;
    Countdown = label(p, "Countdown", "", {520, 320}, {160, 50}, 32, bw::Color::white(), true);
    bw::Ref<HouseAdPage> self(this);
    CloseBtn = iconButton(p, "Close", "cross", {590, 320}, 72, kGrey, [self] {
                   if (self) self->CloseClick();
               })->gameObject();
}

void HouseAdPage::showCreative(int creative) {
    shownCreative_ = creative;
    // Creatives 0 to 9 are buses and the numbers from 10 on are levels, wrapping after twelve: 10
    // gives level 1, 21 gives (21 - 10) % 12 + 1 = 12, and 22 is level 1 again. A negative number
    // shows the first bus.
    int c = creative < 0 ? 0 : creative;
    if (c < 10) {
        if (Title) Title->setText(kBusNames[c]);
        if (Body) Body->setText("Drive it in Brindlewick - unlock it in the showroom!");
        if (Art) Art->color = kBusColours[c];
    } else {
        int level = (c - 10) % 12 + 1;
        if (Title) Title->setText("LEVEL " + std::to_string(level));
        if (Body)
            Body->setText(level <= 5    ? "Forest roads, ramps and rivers. Can you finish in time?"
                          : level <= 10 ? "Busy city streets, traffic and tight turns."
                                        : "The bonus courses: jumps only the brave take.");
        if (Art)
            Art->color = level <= 5 ? bw::Color::rgb8(0x3F, 0xC2, 0x5A) : bw::Color::rgb8(0x2F, 0x8F, 0xE8);
    }
}

void HouseAdPage::Update() {
    bw::HouseAdNetwork* net = bw::HouseAdNetwork::of(engine());
    const bw::HouseAdNetwork::Showing* ad = net ? net->showing() : nullptr;
    if (!ad) {
        if (Page && Page->activeSelf()) {
            Page->SetActive(false);
            stopVideo();
        }
        // Forgetting the creative makes the next ad set its texts and start its video even when it
        // has the same number as the last one.
        shownCreative_ = -1;
        return;
    }
    if (Page && !Page->activeSelf()) {
        Page->SetActive(true);
        // Makes the countdown be written again for the new ad, even if it starts at the number
        // last shown.
        shownSeconds_ = -1;
        if (Kind) Kind->setText(ad->rewarded ? "REWARDED" : "AD");
    }
    if (ad->creative != shownCreative_) {
        showCreative(ad->creative);
        startVideo(ad->creative);
    }
    int left = ad->secondsLeft();
    if (left != shownSeconds_ && Countdown) {
        shownSeconds_ = left;
        Countdown->setNumber(left);
    }
    // 7.5 seconds into a 30-second ad gives 0.25; a length of 0 gives a full bar instead of a
    // division by zero.
    if (Progress) Progress->fillAmount = ad->length > 0 ? std::min(1.0f, ad->elapsed / ad->length) : 1.0f;
    bool closable = ad->closable();
    // The button's real state is compared as well, because shownClosable_ starts as false whatever
    // state the button was built in; the flag alone would miss a button that is visible too early.
    if (CloseBtn && (closable != shownClosable_ || CloseBtn->activeSelf() != closable)) {
        shownClosable_ = closable;
        CloseBtn->SetActive(closable);
    }
}

void HouseAdPage::CloseClick() {
    // The page is not hidden here: Update does that once the network reports no ad, so both always
    // follow the same state.
    if (bw::HouseAdNetwork* net = bw::HouseAdNetwork::of(engine())) net->close();
}

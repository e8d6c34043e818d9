/*
 * Chooses the current promotion record and feeds its address to one long-lived video player.
 * readLinkRecords fetches the records, onRecord1 and onRecord2 choose between them, and
 * SetBWKvideoLink hands the chosen link to the player. Tiles reach that player through static
 * functions that go by way of mee, while foundVideoImage remembers which tile to hide when
 * playback fails or another tile asks.
 */
#include "BWK_VideoAd_bs.h"

#include "core/level/EngineSlot.h"
#include "menu/pages/bstools.h"
#include "online/video/BWKVideoExtra.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/net/net.h"
#include "platform/services/services.h"

void BWK_VideoAd_bs::Awake() {
    // Set before the address is built below: playerAddress needs mee to reach the file store and
    // would otherwise return a name such as "videos/bus1.mp4" unresolved.
    mee = this;
    EngineSlot::bind(&engine());
    engine().DontDestroyOnLoad(gameObject());
    if (!myvideoPlayer) myvideoPlayer = GetComponent<bw::VideoPlayer>();
    if (!myvideoPlayer) return;
    myvideoPlayer->source = bw::VideoSource::Url;
    myvideoPlayer->playOnAwake = false;
    // The static outlives the component, so a link chosen under an earlier instance is taken up
    // again here.
    if (!videoStaticLink.empty()) myvideoPlayer->url = playerAddress(videoStaticLink);
    errorListener_ = myvideoPlayer->addErrorListener(
        [this](bw::VideoPlayer&, const std::string& m) { onPlaybackError(m); });
}

void BWK_VideoAd_bs::OnDisable() {
    if (myvideoPlayer) myvideoPlayer->Stop();
}

void BWK_VideoAd_bs::OnDestroy() {
    // The listener captures this, so it must not stay on the player after the component is gone.
    if (myvideoPlayer) myvideoPlayer->removeListener(errorListener_);
    // Another instance may have taken mee over in its Awake; only the current holder clears it.
    if (mee.get() == this) mee = nullptr;
}

bw::VideoPlayer* BWK_VideoAd_bs::player() { return mee ? mee->myvideoPlayer.get() : nullptr; }

bw::ImagePtr BWK_VideoAd_bs::texture() {
    bw::VideoPlayer* p = player();
    return p ? p->texture() : nullptr;
}

void BWK_VideoAd_bs::playForTile() {
    bw::VideoPlayer* p = player();
    // A player already running is left alone, so a repeated show does not call Play again.
    if (p && !p->url.empty() && !p->isPlaying()) p->Play();
}

void BWK_VideoAd_bs::stopForTile() {
    if (bw::VideoPlayer* p = player()) p->Stop();
}

std::string BWK_VideoAd_bs::playerAddress(const std::string& link) {
    // A record may name an object of the file store ("videos/bus1.mp4") instead of a whole address:
    // its download address then comes from the configured store.
    if (link.empty() || link.find("://") != std::string::npos || !mee) return link;
    if (auto* services = mee->engine().system<bw::ServicesSystem>()) return services->storageObjectUrl(link);
    return link;
}

void BWK_VideoAd_bs::SetBWKvideoLink(const std::string& videoFileURl) {
    if (!mee) return;
    if (videoFileURl.empty()) {
        EngineSlot::trace("Alredy or not SetvideoLink, missing..!");
        return;
    }
    videoStaticLink = videoFileURl;
    // The chosen address feeds the player; a tile that shows the video now plays the new one.
    if (bw::VideoPlayer* p = player()) {
        // foundVideoImage stays set after its tile is hidden, so isShowing decides. With no tile
        // showing, the new address waits for playForTile.
        bool showing = foundVideoImage && foundVideoImage->isShowing();
        p->url = playerAddress(videoFileURl);
        if (showing) p->Play();
    }
}

void BWK_VideoAd_bs::showVideoAdHere(BWKVideoAdButton* slot) {
    if (!mee) return;
    // Must come before the reassignment: hideVideoImage stops the player only while its tile is
    // still foundVideoImage. A null slot hides the old tile and then forgets it.
    if (foundVideoImage) hide();
    foundVideoImage = slot;
    if (!slot) return;
    bw::VideoPlayer* p = player();
    if (p && p->source == bw::VideoSource::Url && p->url.empty()) {
        EngineSlot::trace("BwkVideourl Empty");
        return;
    }
    slot->showVideoImage();
}

void BWK_VideoAd_bs::hide() {
    if (foundVideoImage) foundVideoImage->hideVideoImage();
}

void BWK_VideoAd_bs::onPlaybackError(const std::string& message) {
    EngineSlot::trace("BWK video error: " + message);
    // Hiding first clears the tile's showing state, so SetBWKvideoLink below only loads the second
    // link; it plays when a tile is next shown.
    hide();
    ++counterForError;
    // Errors 1 and 2 load vlink2, and from the third on the address stays as it is. An empty
    // vlink2 is refused by SetBWKvideoLink and also changes nothing.
    if (counterForError <= 2) {
        EngineSlot::trace("setting new link..!+vlink2");
        SetBWKvideoLink(VideoAdData_Current.vlink2);
    }
}

// ---------------------------------------------------------------------------------------------
// The link records

namespace {

// Fetches one record and passes it to use. The optional after runs last, and only when the record
// could be read, which lets one request wait for another's result.
void request(bw::Engine& engine, const std::string& url, void (*use)(const Vlinks&),
             std::function<void()> after = {}) {
    bw::HttpRequest req = bw::HttpRequest::get(url);
    req.expectJson = true;
    bw::HttpSystem::of(engine)
        .client()
        .send(std::move(req))
        .then([url, use, after](const bw::HttpResponse& r) {
            if (!r.ok()) return;  // logged by the client; nothing changes
            Vlinks record;
            std::string why;
            if (!bw::fromJson(r.json, record, &why)) {
                EngineSlot::trace("link record " + url + ": " + why);
                return;
            }
            use(record);
            if (after) after();
        });
}

}  // namespace

// The second record is requested only after onRecord1 has run, because onRecord2 depends on the
// firstGameAlreadyInstalled flag set there. The continuation holds engine by reference, so the
// engine must outlive the first request.
void BWK_VideoAd_bs::readLinkRecords(bw::Engine& engine, const std::string& databaseBase) {
    request(engine, databaseBase + "/bus1.json", &BWK_VideoAd_bs::onRecord1, [&engine, databaseBase] {
        request(engine, databaseBase + "/bus2.json", &BWK_VideoAd_bs::onRecord2);
        request(engine, databaseBase + "/bus3.json", &BWK_VideoAd_bs::onRecord3);
    });
}

void BWK_VideoAd_bs::onRecord1(const Vlinks& record) {
    VideoAdData1 = record;
    // The flag is also raised for a record without a video link: either way the second record may
    // take over. A record with a link but no pid cannot be looked up and counts as not installed.
    if (record.vlink.empty() || (!record.pid.empty() && bstools::isInstalled(record.pid))) {
        Firebase_Manager_bs::firstGameAlreadyInstalled = true;
        return;
    }
    VideoAdData_Current = record;
    SetBWKvideoLink(record.vlink);
}

void BWK_VideoAd_bs::onRecord2(const Vlinks& record) {
    // Kept even when it is not chosen now, because BWKVideoAdButton::showVideoImage switches to it
    // once counterFirstLink stands at 4.
    VideoAdData2 = record;
    if (record.vlink.empty() || !Firebase_Manager_bs::firstGameAlreadyInstalled) return;
    // With both games installed, the current record and address stay as they were.
    if (!record.pid.empty() && bstools::isInstalled(record.pid)) return;
    VideoAdData_Current = record;
    SetBWKvideoLink(record.vlink);
}

void BWK_VideoAd_bs::onRecord3(const Vlinks& record) { BWKVideoExtra::VideoAdData_Current = record; }

void BWK_VideoAd_bs::resetStatics() {
    mee = nullptr;
    VideoAdData1 = Vlinks{};
    VideoAdData2 = Vlinks{};
    VideoAdData_Current = Vlinks{};
    videoStaticLink.clear();
    foundVideoImage = nullptr;
    counterFirstLink = 0;
    counterForError = 0;
}

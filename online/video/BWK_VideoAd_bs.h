// The cross-promotion video player that lives for the whole run: it holds the three link records read
// at launch, decides which record is current, feeds the chosen address to its video player and shows
// the player's picture in the tile that was asked last. While it is absent (the play scene opened on
// its own) every operation does nothing.
//
// The player plays while a tile shows it: showVideoImage starts it, hideVideoImage stops it, and a new
// address (SetBWKvideoLink) reaches the player at once, restarting it when a tile is showing.
#pragma once

#include <string>

#include "online/video/BWKVideoAdButton.h"
#include "online/video/Vlinks.h"
#include "platform/engine/engine.h"
#include "platform/video/video.h"

class BWK_VideoAd_bs : public bw::Component {
public:
    bw::Ref<bw::VideoPlayer>
        myvideoPlayer;  // renders the promotion video (the one on this object when unset)

    static inline bw::Ref<BWK_VideoAd_bs> mee;                // the live video component
    static inline Vlinks VideoAdData1;                        // the first online record
    static inline Vlinks VideoAdData2;                        // the second online record
    static inline Vlinks VideoAdData_Current;                 // the record whose store link a tap opens
    static inline std::string videoStaticLink;                // the video address of the chosen record
    static inline bw::Ref<BWKVideoAdButton> foundVideoImage;  // the tile that was asked last
    static inline int counterFirstLink = 0;  // counted shows (one per tile per 4 s); 4 switches to record 2
    static inline int counterForError = 0;   // playback errors so far

    static void fields(bw::Fields<BWK_VideoAd_bs>& f) { f("myvideoPlayer", &BWK_VideoAd_bs::myvideoPlayer); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the video in that tile (hiding the tile shown before).
    static void showVideoAdHere(BWKVideoAdButton* slot);
    // Hides the tile that was asked last (it stays remembered).
    static void hide();
    // Records the chosen video address; an empty one is refused with a log line.
    static void SetBWKvideoLink(const std::string& videoFileURl);

    // Reading the records at launch: "bus1.json" from the online database at databaseBase (no
    // trailing slash), then "bus2.json" and "bus3.json". Answers arrive on the main thread; a failed
    // request changes nothing, and when "bus1.json" fails the other two are never asked for.
    static void readLinkRecords(bw::Engine& engine, const std::string& databaseBase);
    // What a record's answer does (the continuations of readLinkRecords).
    static void onRecord1(const Vlinks& record);
    static void onRecord2(const Vlinks& record);
    static void onRecord3(const Vlinks& record);

    // The player's picture, null while there is no player.
    static bw::ImagePtr texture();
    static bw::VideoPlayer* player();
    // Starts and stops the player for the tiles.
    static void playForTile();
    static void stopForTile();

    static void resetStatics();
    // What the player is given for a record's link: the link itself, or for a file-store object name
    // ("videos/bus1.mp4") its download address.
    static std::string playerAddress(const std::string& link);

private:
    void onPlaybackError(const std::string& message);
    int errorListener_ = 0;
};

#!/usr/bin/env bash
# Makes the promotion videos of our own game: each clip is a few seconds of the game drawn under a
# private Xvfb (scripts/with-xvfb), recorded with the program's --record option (raw frames at fixed
# steps of game time, scaled to 320x180) and encoded by the ffmpeg program as H.264 (about 5 s, a few
# hundred KB). They go to the file store's content folder, where the link records point at them.
#
#   tools/video/make_promo_videos.sh [BUILD_DIR] [OUT_DIR]
#     BUILD_DIR  a configured build with the brindlewick program (default build/release)
#     OUT_DIR    default content/services/files/videos
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/release}"
out="${2:-$root/content/services/files/videos}"
exe="$build/app/brindlewick"
size=320x180
fps=30
seconds=5

if [ ! -x "$exe" ]; then
  echo "make_promo_videos: no program at $exe (build it first: cmake --build $build --target brindlewick)" >&2
  exit 1
fi
command -v ffmpeg >/dev/null || { echo "make_promo_videos: the ffmpeg program is missing (scripts/setup)" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# clip NAME FROM_SECONDS GAME_ARGS...: records from FROM_SECONDS of game time for $seconds seconds.
clip() {
  local name=$1 from=$2
  shift 2
  local raw="$work/$name.rgba"
  local until
  until=$(awk "BEGIN { print $from + $seconds }")
  SDL_AUDIODRIVER=dummy "$root/scripts/with-xvfb" "$exe" --data "$work/data-$name" --log-level error \
    --record "$raw" --record-size "$size" --record-fps "$fps" --record-from "$from" --seconds "$until" "$@"
  ffmpeg -hide_banner -loglevel error -nostdin -y -f rawvideo -pix_fmt rgba -s "$size" -r "$fps" -i "$raw" \
    -c:v libx264 -preset slow -crf 26 -pix_fmt yuv420p -profile:v main -movflags +faststart -an \
    "$work/$name.mp4"
  mv "$work/$name.mp4" "$out/$name.mp4"
  echo "$out/$name.mp4: $(stat -c %s "$out/$name.mp4") bytes"
}

# A bus driving through the second level, another bus through the fifth, and the showroom's turntable.
clip bus1 5 --scene Brindlewick --level 1 --bus 0 --script "$root/tools/video/drive.txt"
clip bus2 5 --scene Brindlewick --level 4 --bus 2 --script "$root/tools/video/drive.txt"
clip bus3 2.2 --scene MainMenu --script "$root/tools/video/showroom.txt"

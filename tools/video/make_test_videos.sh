#!/usr/bin/env bash
# Makes the small videos the video player's tests and benchmark play, into the folder given:
#   steps.mp4       H.264, 64x36, 10 fps, 10 frames; frame N is grey level 30 + 20 N, with a white
#                   top quarter (so a test sees both the frame and which way up it is)
#   steps_vp8.webm  the same pictures in VP8
#   moov_end.mp4    the same in H.264 with the index at the end (truncating it loses the index)
#   ffv1.mkv        the same pictures in a codec phones do not decode
#   tone.wav        one second of sound and no picture
#   clip320.mp4     H.264, 320x180, 30 fps, 5 s of a moving test pattern (the benchmark's video)
set -euo pipefail
out=${1:?usage: make_test_videos.sh OUTDIR}
mkdir -p "$out"
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
steps="color=c=black:s=64x36:r=10:d=1,format=yuv420p,geq=lum='if(lt(Y,H/4),235,30+20*N)':cb=128:cr=128"
"${ff[@]}" -f lavfi -i "$steps" -c:v libx264 -preset ultrafast -g 10 -pix_fmt yuv420p -movflags +faststart \
  "$out/steps.mp4.tmp.mp4"
mv "$out/steps.mp4.tmp.mp4" "$out/steps.mp4"
"${ff[@]}" -f lavfi -i "$steps" -c:v libx264 -preset ultrafast -g 10 -pix_fmt yuv420p "$out/moov_end.tmp.mp4"
mv "$out/moov_end.tmp.mp4" "$out/moov_end.mp4"
"${ff[@]}" -f lavfi -i "$steps" -c:v libvpx -b:v 200k -g 10 -auto-alt-ref 0 "$out/steps_vp8.tmp.webm"
mv "$out/steps_vp8.tmp.webm" "$out/steps_vp8.webm"
"${ff[@]}" -f lavfi -i "$steps" -c:v ffv1 "$out/ffv1.tmp.mkv"
mv "$out/ffv1.tmp.mkv" "$out/ffv1.mkv"
"${ff[@]}" -f lavfi -i "sine=frequency=440:duration=1" -c:a pcm_s16le "$out/tone.tmp.wav"
mv "$out/tone.tmp.wav" "$out/tone.wav"
"${ff[@]}" -f lavfi -i "testsrc2=s=320x180:r=30:d=5" -c:v libx264 -preset veryfast -crf 28 -pix_fmt yuv420p \
  -movflags +faststart "$out/clip320.tmp.mp4"
mv "$out/clip320.tmp.mp4" "$out/clip320.mp4"

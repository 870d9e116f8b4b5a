#!/usr/bin/env bash
# Makes the number sounds OUTPUT_DIR/1.mp3 ... OUTPUT_DIR/90.mp3: each number
# spoken by espeak-ng's French voice, trimmed to the voice, normalised to a
# -1 dBFS peak and encoded by lame. The same tools give the same bytes, so a
# rebuild on the same machine reproduces the folder exactly.
#
# Usage: generate.sh OUTPUT_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTPUT_DIR" >&2
  exit 2
fi
out=${1%/}
[ -n "$out" ] || out=/

for tool in espeak-ng sox lame; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

# What espeak-ng is given for a number. Digits get its French number rules and
# one stress group, "soixante-dix-SEPT", as a caller says them, where typed
# words would stress every part. But those rules put a short break before
# "huit" after trente, quarante, cinquante, soixante and quatre-vingt (38, 48,
# 58, 68, 88), where French runs on: for those it gets its own transcription
# of the digits without the break. A break at the very start (8, 11) is
# silence that the trim removes anyway.
speech_input() {
  local phonemes
  phonemes=$(espeak-ng -v fr -q -x "$1" | tr -d ' \n')
  if [[ $phonemes == ?*'_|'* ]]; then
    printf '[[%s]]' "${phonemes//_|/}"
  else
    printf '%s' "$1"
  fi
}

# One number: speak at 150 words a minute, clear for a room and still well
# under 1.5 s (the longest, "soixante-quatorze", lasts 1.2 s); normalise the
# peak; cut the silence espeak-ng puts around the word, at the head up to
# the first sample at -40 dBFS (1 %), so the file starts with the voice, and
# at the tail up to the last sound (exact zeros, so a tiny threshold is
# safe); keep 50 ms of tail so no sink clips the last sound; encode mono CBR
# 64 kbit/s.
#
# The bit rate is what lets the voice start at once: from 56 kbit/s up, at
# 22.05 kHz, lame writes its Info header (a frame of its own at the head),
# which tells the decoder its delay and padding, and libmpg123 (gapless) and
# lame --decode then drop them. At 48 kbit/s and below the frame is too
# small for the header, and the decoded sound starts with about 44 ms of
# silence that no decoder knows to drop.
#
# Files rather than pipes between the tools, so each wav header carries its
# true length. sox -R seeds its dither with a fixed number, for reproducible
# bytes.
make_one() {
  local n=$1 dir=$2
  espeak-ng -v fr -s 150 -w "$dir/$n.voice.wav" "$(speech_input "$n")"
  sox -R -V1 "$dir/$n.voice.wav" "$dir/$n.wav" \
    norm -1 silence 1 0.001 1% reverse silence 1 0.001 0.05% reverse \
    pad 0 0.05
  lame --quiet --noreplaygain -m m -q 2 -b 64 "$dir/$n.wav" "$dir/$n.mp3"
  rm -f "$dir/$n.voice.wav" "$dir/$n.wav"
}
export -f speech_input make_one

# Build in a scratch folder beside the output and move the files in only when
# all 90 are made, so a failed run never leaves a half folder that looks done.
mkdir -p "$out"
scratch=$(mktemp -d "$out/.generating.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

jobs=$(nproc 2>/dev/null || echo 2)
seq 1 90 | xargs -P "$jobs" -I '{}' bash -c 'make_one "$1" "$2"' _ '{}' "$scratch"

for n in $(seq 1 90); do
  [ -s "$scratch/$n.mp3" ] || { echo "$0: $n.mp3 was not made" >&2; exit 1; }
done
mv -f "$scratch"/*.mp3 "$out"/

#!/usr/bin/env bash
# Checks the number sounds in FOLDER: 1.mp3 ... 90.mp3 are all there, each
# is an MPEG layer III stream that decodes, and each lasts less than 1.5 s so
# it is over well before the next reveal.
#
# Usage: check.sh FOLDER
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 FOLDER" >&2
  exit 2
fi
folder=$1
max_seconds=1.5

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

faults=0
fault() { echo "$1" >&2; faults=$((faults + 1)); }

for n in $(seq 1 90); do
  f="$folder/$n.mp3"
  if [ ! -f "$f" ]; then fault "$n.mp3: missing"; continue; fi
  kind=$(file -b "$f")
  if [[ $kind != *"MPEG ADTS, layer III"* ]]; then fault "$n.mp3: not an MP3 stream ($kind)"; continue; fi
  # lame decodes the whole stream; the wav's length is what a player plays,
  # plus at most a frame or two of the encoder's own padding (under 50 ms).
  if ! lame --quiet --decode "$f" "$scratch/$n.wav"; then fault "$n.mp3: does not decode"; continue; fi
  seconds=$(soxi -D "$scratch/$n.wav")
  if ! awk -v s="$seconds" -v m="$max_seconds" 'BEGIN { exit !(s > 0.1 && s < m) }'; then
    fault "$n.mp3: lasts $seconds s, not between 0.1 s and $max_seconds s"
  fi
done

if [ "$faults" -ne 0 ]; then
  echo "$faults faulty number sound(s) in $folder" >&2
  exit 1
fi
echo "90 number sounds in $folder, all MP3 and shorter than $max_seconds s"

#!/usr/bin/env bash
# Draws how often each number came out first, from the printed output of the
# fairness test, against the fair count and the band a fair draw stays in.
#
#   scripts/fairness-plot.sh RUN.txt [PICTURE.png]
#
# RUN.txt is what the test printed, for example in the build folder
#   KALVORA_FAIRNESS_DRAWS=1000000 ./bin/test_fairness --gtest_filter='*Uniform*' > RUN.txt
# The last sample in it is drawn. The picture defaults to
# docs/fairness-first-number.png. Needs gnuplot (Debian: gnuplot-nox).
#
# The band: a number's count over N fair draws is binomial (N, 1/90), near
# normal with mean N/90 and spread s = sqrt(N x 1/90 x 89/90). The band is
# the mean +- z s, z chosen so that one number falls outside with chance
# 0.001/90: all 90 stay inside in about 999 runs out of 1,000 (for 10^6
# draws the exact binomial tails make it 998.99).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
run="${1:?usage: fairness-plot.sh RUN.txt [PICTURE.png]}"
picture="${2:-$here/docs/fairness-first-number.png}"

if ! command -v gnuplot >/dev/null; then
  echo "fairness-plot.sh: gnuplot is missing (Debian: apt-get install gnuplot-nox)" >&2
  exit 1
fi

# The last sample's draws, first-number chi-square and counts.
read -r draws chi2 lower upper counts < <(awk '
  /^sample [0-9]+, [0-9]+ draws:/ { draws = $3 }
  /^  first number chi2 = / { chi2 = $5; lower = $9; upper = $11; sub(/\),?$/, "", upper) }
  /^  first number counts, 1 to 90:/ { line = $0; sub(/^.*: /, "", line); counts = line }
  END { if (draws && counts) print draws, chi2, lower, upper, counts }' "$run")
if [ -z "${counts:-}" ] || [ "$(wc -w <<<"$counts")" -ne 90 ]; then
  echo "fairness-plot.sh: no line of 90 first-number counts in $run" >&2
  exit 1
fi

# 1000000 shown as 1,000,000.
shown="$(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$draws")"

data="$(mktemp)"
trap 'rm -f "$data"' EXIT
tr ' ' '\n' <<<"$counts" | awk '{ print NR, $1 }' >"$data"

gnuplot <<EOF
N = $draws
fair = N / 90.0
s = sqrt(N * (1 / 90.0) * (89 / 90.0))
z = invnorm(1 - 0.001 / 90 / 2)
low = fair - z * s
high = fair + z * s
set terminal pngcairo size 1100,560 font "DejaVu Sans,11"
set output "$picture"
set title sprintf("How often each number came out first in %s draws (chi-square %s, limits %s and %s)", "$shown", "$chi2", "$lower", "$upper")
set xlabel "Number"
set ylabel "Draws in which it came out first"
set xrange [0:91]
set yrange [fair - 1.6 * z * s : fair + 1.6 * z * s]
set xtics 5
set grid ytics lc rgb "#dddddd"
set key below left Left reverse
set style fill transparent solid 0.25 noborder
plot \
  low with filledcurves y1=high lc rgb "#4a90d9" title sprintf("band where a fair draw keeps all 90 numbers about 999 times in 1,000 (%.0f to %.0f)", low, high), \
  fair with lines lw 2 lc rgb "#1f4e79" title sprintf("fair count: %.1f", fair), \
  "$data" using 1:(fair):(0):(\$2 - fair) with vectors nohead lc rgb "#999999" notitle, \
  "$data" using 1:2 with points pt 7 ps 0.9 lc rgb "#c0392b" title "this run"
EOF
echo "$picture"

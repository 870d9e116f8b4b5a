#!/usr/bin/env bash
# Builds Kalvora 90's benchmarks (Release, in build-bench/ or
# $KALVORA_BENCH_DIR) and runs them all on a virtual X server, then prints
# every figure beside its goal. The full output of each benchmark is kept in
# <build>/bench-results/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KALVORA_BENCH_DIR:-$here/build-bench}"

bash "$here/scripts/deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKALVORA_BUILD_BENCH=ON -DKALVORA_BUILD_TESTS=OFF \
  -DKALVORA_SANITIZE=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target kalvora90 number_sounds benchmarks
bin="$build/bin"
results="$build/bench-results"
mkdir -p "$results"

# A virtual X server on a display number it picks itself (written to fd 3
# once it listens); stopped on exit.
xvfb_pid=
cleanup() { [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; }; }
trap cleanup EXIT
ready=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1920x1080x24 3>"$ready" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 600); do [ -s "$ready" ] || ! kill -0 "$xvfb_pid" 2>/dev/null && break; sleep 0.05; done
[ -s "$ready" ] || { echo "No virtual X server could be started." >&2; exit 1; }
n=$(head -n 1 "$ready")
rm -f "$ready"
export DISPLAY=":$n"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
unset QT_QPA_PLATFORM

run() { # name command...
  local name=$1
  shift
  echo
  echo "== $name =="
  "$@" 2>"$results/$name.err" | tee "$results/$name.txt"
}
run bench_ball "$bin/bench_ball" --benchmark_color=false
run bench_board "$bin/bench_board" --benchmark_color=false
# The same paint with Qt's own glyph cache limit (64 px), which the program
# raises: the figure the board had before.
KALVORA_BENCH_QT_GLYPH_CACHE=default run bench_board_qt_default_glyph_cache \
  "$bin/bench_board" --benchmark_color=false --benchmark_filter=maximised_89
run bench_startup "$bin/bench_startup" "$bin/kalvora90_firstpaint"
run bench_runtime "$bin/bench_runtime"
run bench_boulier "$bin/bench_boulier"
# Starts a private sound server with a null sink and records its monitor.
run bench_sound "$bin/bench_sound"

echo
echo "== Figures and goals =="
for name in bench_board bench_board_qt_default_glyph_cache bench_startup bench_runtime bench_boulier bench_sound; do
  { grep '^FIGURE ' "$results/$name.txt" || echo "FIGURE $name: no figure (see $results/$name.err)"; } | sed 's/^FIGURE /  /'
done

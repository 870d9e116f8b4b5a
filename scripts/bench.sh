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

# Each benchmark runs on a virtual X server of its own (xvfb-run picks a free
# display number), with no scaling of its pixels.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
unset QT_QPA_PLATFORM
on_x=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp")

run() { # name command...
  local name=$1
  shift
  echo
  echo "== $name =="
  "${on_x[@]}" "$@" 2>"$results/$name.err" | tee "$results/$name.txt"
}
# The same on a screen of another size: "1920x1080" or "3840x2160".
run_on() { # size name command...
  local size=$1 name=$2
  shift 2
  echo
  echo "== $name =="
  xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" "$@" 2>"$results/$name.err" | tee "$results/$name.txt"
}
run bench_ball "$bin/bench_ball" --benchmark_color=false
run bench_board "$bin/bench_board" --benchmark_color=false
run bench_resize "$bin/bench_resize"
run bench_startup "$bin/bench_startup" "$bin/kalvora90_firstpaint"
run bench_runtime "$bin/bench_runtime"
# The room's view: the ball's turn in full screen at 1080p and 4K, and F11
# to the first full-screen frame at 4K under openbox, which gives the window
# the screen.
run_on 1920x1080 bench_runtime_fullscreen_1080p "$bin/bench_runtime" fullscreen
run_on 3840x2160 bench_runtime_fullscreen_4k "$bin/bench_runtime" fullscreen
run_on 3840x2160 bench_runtime_f11_4k sh -c 'openbox >/dev/null 2>&1 & sleep 1; "$0" f11' "$bin/bench_runtime"
run bench_cage "$bin/bench_cage"
# Starts a private sound server with a null sink and records its monitor.
run bench_sound "$bin/bench_sound"

echo
echo "== Figures and goals =="
for name in bench_board bench_resize bench_startup bench_runtime bench_runtime_fullscreen_1080p \
  bench_runtime_fullscreen_4k bench_runtime_f11_4k bench_cage bench_sound; do
  { grep '^FIGURE ' "$results/$name.txt" || echo "FIGURE $name: no figure (see $results/$name.err)"; } | sed 's/^FIGURE /  /'
done

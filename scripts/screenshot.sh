#!/usr/bin/env bash
# Takes docs/screenshot.png: the real window on its own X server after a few
# moves. Needs a build (./dev play or ./dev test) and Xvfb, xdotool, imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/app/movepredictor}
out=${2:-docs/screenshot.png}

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

"$exe" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -1)
# P, LK, HK, P, LK, HK, P, LK: a pattern the table soon picks up.
for y in 292 324 356 292 324 356 292 324; do
    xdotool mousemove --window "$window" 45 "$y" click 1
    sleep 0.1
done
sleep 0.5
import -window "$window" "$out"
echo "wrote $out"

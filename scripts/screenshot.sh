#!/usr/bin/env bash
# Takes docs/screenshot.png: the real window on its own X server after a few
# moves. Needs a build (./dev play or ./dev test) and Xvfb, xdotool, imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/app/movepredictor}
out=${2:-docs/screenshot.png}

source scripts/x-session.sh
x_session_start

"$exe" &
pids+=($!)
window=$(x_main_window)
# P, LK, HK, P, LK, HK, P, LK: a pattern the table soon picks up.
for y in 292 324 356 292 324 356 292 324; do
    xdotool mousemove --window "$window" 45 "$y" click 1
    sleep 0.1
done
sleep 0.5
import -window "$window" "$out"
echo "wrote $out"

#!/usr/bin/env bash
# Qt's own command-line options must not reach Qt: the program given them must
# behave exactly as the program given none.
set -euo pipefail
exe=$1
source "$(dirname "$0")/../scripts/x-session.sh"
x_session_start
cd "$work"
echo 'QWidget { background: red; }' > red.qss
options=(-platform offscreen -stylesheet "$work/red.qss" -reverse -platformpluginpath /tmp)

# Without a display, "-platform offscreen" would let Qt start anyway.
set +e
message=$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "${options[@]}" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || { echo "without a display: exit status $status, not 1: $message"; exit 1; }
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || { echo "more than one line on stderr: $message"; exit 1; }
grep -q 'no display to open' <<<"$message" || { echo "unexpected message: $message"; exit 1; }

# A display that is not there ends the program the same way, with no core dump.
set +e
message=$(timeout 10 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:65000 "$exe" "${options[@]}" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || { echo "with a dead display: exit status $status, not 1: $message"; exit 1; }
grep -q 'cannot open the display :65000' <<<"$message" || { echo "unexpected message: $message"; exit 1; }

# On a display, the window looks the same pixel for pixel with and without them.
shoot() {
    "$exe" "$@" &
    local pid=$!
    pids+=("$pid")
    local window
    window=$(x_main_window)
    sleep 0.5  # let it paint
    import -window "$window" "$work/shot$#.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
shoot
shoot "${options[@]}"
colours=$(identify -format %k shot0.png)
[ "$colours" -gt 8 ] || { echo "the screenshot shows no window ($colours colours)"; exit 1; }
difference=$(compare -metric AE shot0.png "shot${#options[@]}.png" null: 2>&1 || true)
[ "$difference" = 0 ] || { echo "the options changed $difference pixels"; exit 1; }
echo "Qt options had no effect"

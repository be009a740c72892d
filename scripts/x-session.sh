# Sourced by the scripts and tests that run the program on an X server of
# their own. x_session_start makes a work folder ($work), starts Xvfb on a free
# display and sets up the environment the program needs there; everything it
# started (and whatever was added to pids) is stopped when the shell exits.

x_session_stop() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

x_session_start() {
    work=$(mktemp -d)
    pids=()
    trap x_session_stop EXIT
    Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    # No session bus: keeps Qt from autolaunching one that would outlive us.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# The X id of the program's main window, once it is shown.
x_main_window() {
    timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -1
}

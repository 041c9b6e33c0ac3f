# The xdotool helpers of the scripts that play the user on a virtual screen
# (Xvfb) without a window manager: no frames, so places are relative to a
# window's top-left corner and the main window's menu bar starts at its top
# edge. Sourced, from the repository's root, by the screenshot and demo
# sessions.

# The program's process, started by start_program; killed on exit, and the
# folders of scratch removed.
app=""
scratch=()
end_session() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
    if [ ${#scratch[@]} -gt 0 ]; then rm -rf "${scratch[@]}"; fi
}
trap end_session EXIT

# A settings folder of its own for the program, so that it starts as for a
# new user (or with the settings the caller writes there), removed on exit.
fresh_settings() {
    XDG_CONFIG_HOME="$(mktemp -d)"
    export XDG_CONFIG_HOME
    scratch+=("$XDG_CONFIG_HOME")
}

# Starts the program given (build/app/velmikocr by default) and waits for its
# main window: sets main to the window and menu to the height of what stands
# above the window's pages (the menu bar).
start_program() {
    "${@:-build/app/velmikocr}" &
    app=$!
    main=$(window_named 'Velmik OCR')
    sleep 1
    menu=$(xdotool getwindowgeometry "$main" | awk '/Geometry/ {split($2, s, "x"); print s[2] - 620}')
}

# The first visible window titled exactly $1 (an extended regular expression
# of the rest of the title when $2 is "prefix"), waiting for it.
window_named() {
    local end='$'
    [ "${2:-}" = prefix ] && end=''
    xdotool search --sync --onlyvisible --name "^$1$end" | head -1
}

# A press of the left button at (x, y) of window $1, slow enough that the
# program has seen the pointer arrive before the press.
click_on() {
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.3 mousedown 1 sleep 0.2 mouseup 1
    sleep 0.5
}

# The same on the main window.
click() { click_on "$main" "$1" "$2"; }

# Replaces the text of the main window's field at (x, y) by $3: a triple
# click selects all of it.
fill_field() {
    xdotool mousemove --window "$main" "$1" "$2" click --repeat 3 1
    xdotool type --delay 50 "$3"
}

# Opens the main window's menu whose title stands at x $1.
open_menu() { click "$1" $((menu / 2)); }

# The middle of the magnified view's cell (x, y) of the glyph.
cell_x() { echo $((21 + 9 * $1 + 4)); }
cell_y() { echo $((menu + 293 + 9 * $1 + 4)); }

# A stroke of the pen through the cells x1 y1 x2 y2 ... of the magnified view.
stroke() {
    xdotool mousemove --window "$main" "$(cell_x "$1")" "$(cell_y "$2")" mousedown 1
    shift 2
    while [ $# -gt 0 ]; do
        xdotool mousemove --window "$main" "$(cell_x "$1")" "$(cell_y "$2")"
        sleep 0.05
        shift 2
    done
    xdotool mouseup 1
    sleep 0.3
}

# Window $1 into the PNG file $2; "root" for the whole screen.
grab() {
    if [ "$1" = root ]; then import -window root "$2"; else import -window "$1" "$2"; fi
}

# Waits until the main window's status bar has stood still for $1 grabs a
# second apart (at most $2 seconds, 900 by default): a teaching run changes
# it every frame until it is over.
wait_for_still_status() {
    local still=0 now last
    now="$(mktemp --suffix=.png)" last="$(mktemp --suffix=.png)"
    for _ in $(seq "${2:-900}"); do
        sleep 1
        import -window "$main" -crop 777x19+0+$((menu + 601)) +repage "$now"
        if cmp -s "$now" "$last"; then
            still=$((still + 1))
            [ "$still" -ge "$1" ] && break
        else
            still=0
        fi
        cp "$now" "$last"
    done
    rm -f "$now" "$last"
}

# Waits up to five seconds for the program to end by itself and gives its
# exit code; 124 when it is still running.
program_ended() {
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then return 124; fi
    local code=0
    wait "$app" || code=$?
    app=""
    return "$code"
}

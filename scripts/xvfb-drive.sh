# Sourced by the GUI check scripts: what sets up the built editor under the
# current X display and drives it with real key presses. Needs BUILD and OUT.

# The sample game with the built editor in $OUT/game; $DB is its tables'
# folder. Settings and recovery copies of unsaved tables go to throw-away
# folders, not the user's: a run that fails half-way leaves nothing to be
# offered to the next.
copy_sample_game() {
    rm -rf "$OUT"
    mkdir -p "$OUT"
    OUT=$(cd "$OUT" && pwd)
    cp -r sample "$OUT/game"
    cp "$BUILD/src/app/DravelEditor" "$OUT/game/"
    DB="$OUT/game/Res/Database"
    export XDG_CONFIG_HOME="$OUT/config" XDG_DATA_HOME="$OUT/data"
}

# Starts the editor in $DB with the arguments after $1 and waits for its
# window, whose title holds $1; $EDITOR and $WINDOW name them.
start_editor() {
    local title=$1
    shift
    (cd "$DB" && exec "$OUT/game/DravelEditor" "$@") &
    EDITOR=$!
    trap 'kill $EDITOR 2>/dev/null || true' EXIT
    WINDOW=$(xdotool search --sync --onlyvisible --name "$title")
    xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
}

keys() { xdotool key --delay 60 "$@"; sleep 0.5; }
# Xvfb has no window manager to focus a new tool window: focus it, press the
# keys in it, and give the focus back to the main window.
in_dialog() {
    local dialog
    dialog=$(xdotool search --sync --onlyvisible --name "^$1")
    shift
    xdotool windowfocus --sync "$dialog"
    keys "$@"
    xdotool windowfocus --sync "$WINDOW"
}
# File, Save As through the mouse (Xvfb has no Alt modifier for Ctrl+Alt+S).
save_as() {
    xdotool mousemove --window "$WINDOW" 19 8 click 1
    sleep 0.5
    file_dialog a "$1"
}
# Types a path into the file dialog that the key opens.
file_dialog() {
    keys "$1"
    sleep 1
    keys ctrl+a
    xdotool type --delay 20 "$2"
    keys Return
    sleep 1
    xdotool windowfocus --sync "$WINDOW"
}

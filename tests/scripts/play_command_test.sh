#!/usr/bin/env bash
# `soldier play` and a windowed autoplay where no display is: one line saying what is missing
# and what runs without one, and a failing exit at once, never a game playing where nobody sees.
set -uo pipefail
soldier="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

check() {  # a name, then the command's arguments
    local name="$1"; shift
    mkdir -p "$work/$name"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$soldier" "$@" --data-dir "$work/$name" \
        >"$work/$name.out" 2>"$work/$name.err"
    local code=$?
    local said
    said="$(grep -c '^soldier' "$work/$name.err")"
    if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
        echo "FAIL: $name without a display exited $code (124: still running after 30 s)"; failed=1
    fi
    if [ "$said" -ne 1 ] || ! grep -q 'no display.*--offscreen' "$work/$name.err"; then
        echo "FAIL: $name without a display did not say so in one line:"; cat "$work/$name.err"; failed=1
    fi
}
check play play
check autoplay autoplay --career 1 --window

exit "$failed"

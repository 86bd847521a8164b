#!/usr/bin/env bash
# The files the game writes where a player points it: a screenshot or a --record file named
# after a link already there is refused with one line, and the file the link points at is left
# as it was. And `soldier play --offscreen`, with no screen to wait for, rests between frames
# instead of spinning.
set -uo pipefail
soldier="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/save" "$work/rec" "$work/idle"
printf 'keep me\n' > "$work/precious"
failed=0

kept() {  # what was refused
    if [ "$(cat "$work/precious")" != "keep me" ]; then
        echo "FAIL: $1 wrote through the link to the file outside"; failed=1
        printf 'keep me\n' > "$work/precious"
    fi
}

printf 'frames 2\nscreenshot shot\n' > "$work/shot.scn"
ln -s "$work/precious" "$work/out/shot.png"
if "$soldier" shots "$work/shot.scn" --out "$work/out" --data-dir "$work/save" >"$work/shots.out" 2>&1; then
    echo "FAIL: a screenshot named after a link passed"; failed=1
fi
if ! grep -q "shot.png is a link" "$work/shots.out"; then
    echo "FAIL: the refused screenshot did not say it was a link:"; cat "$work/shots.out"; failed=1
fi
kept "a screenshot"

ln -s "$work/precious" "$work/rec/session.scn"
timeout 10 "$soldier" play --offscreen --record "$work/rec/session.scn" >"$work/rec.out" 2>"$work/rec.err"
code=$?
if [ "$code" -ne 1 ] || [ "$(wc -l < "$work/rec.err")" -ne 1 ] || ! grep -q "session.scn is a link" "$work/rec.err"; then
    echo "FAIL: a --record file named after a link was not refused in one line (exit $code):"
    cat "$work/rec.err"; failed=1
fi
kept "a recording"

# Four seconds in the lobby, in a small window so a frame costs little: unpaced, the loop never
# sleeps and keeps its core (and the software renderer's) busy; paced, it rests most of each
# 60th of a second. The sanitizer build's frames alone fill that 60th, so only the plain build
# is measured.
"$soldier" play --offscreen --size 160x90 --data-dir "$work/idle" >/dev/null 2>&1 &
pid=$!
sleep 1
if ! grep -q libasan "/proc/$pid/maps" 2>/dev/null; then
    read -r -a before < "/proc/$pid/stat"
    sleep 4
    read -r -a after < "/proc/$pid/stat"
    ticks=$(( after[13] + after[14] - before[13] - before[14] ))
    cores=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz / 4 }')
    if awk -v c="$cores" 'BEGIN { exit !(c > 0.85) }'; then
        echo "FAIL: soldier play --offscreen in the lobby kept $cores cores busy"; failed=1
    fi
fi
kill "$pid"; wait "$pid" 2>/dev/null

exit "$failed"

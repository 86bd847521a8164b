#!/usr/bin/env bash
# The files the game writes where a player points it: a screenshot or a --record file named
# after a link already there is refused with one line, and the file the link points at is left
# as it was.
set -uo pipefail
soldier="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/save" "$work/rec"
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

exit "$failed"

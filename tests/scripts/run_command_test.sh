#!/usr/bin/env bash
# `soldier run` as a shell calls it: a run on the store --data-dir names makes no temporary
# folder (none to be left behind if the run is killed), a killed run's folder is removed by the
# next run, and a folder given as a scenario is an error, never a pass of no commands.
set -uo pipefail
soldier="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/save" "$work/folder"
printf 'frames 1\nset pref TotalEarning 5\n' > "$work/one.scn"
failed=0

if ! out="$(TMPDIR="$work/tmp" "$soldier" run "$work/one.scn" --data-dir "$work/save" 2>&1)"; then
    echo "FAIL: the run on --data-dir failed:"; echo "$out"; failed=1
fi
if [ -n "$(ls -A "$work/tmp")" ]; then
    echo "FAIL: a run on --data-dir made a temporary folder:"; ls -A "$work/tmp"; failed=1
fi
if [ ! -f "$work/save/prefs.db" ]; then
    echo "FAIL: the run did not use the store in --data-dir"; failed=1
fi
# Without --data-dir the temporary store is made and removed again.
if ! out="$(TMPDIR="$work/tmp" "$soldier" run "$work/one.scn" 2>&1)" || [ -n "$(ls -A "$work/tmp")" ]; then
    echo "FAIL: a run on a fresh store failed or left its folder:"; echo "$out"; ls -A "$work/tmp"
    failed=1
fi

# A killed run leaves its temporary folder; the next run removes it, but never the folder of a
# run still going, nor one without the owner's lock file (an older build's, or one being made).
printf 'wait 86400\n' > "$work/long.scn"
owned_folder() {  # waits until the run with pid $1 has its locked folder, prints the folder
    for _ in $(seq 200); do
        for d in "$work"/tmp/soldier-run-*; do
            [ -f "$d/owner.lock" ] && [ "$(cat "$d/owner.lock" 2>/dev/null)" = "$1" ] && { echo "$d"; return; }
        done
        sleep 0.05
    done
}
TMPDIR="$work/tmp" "$soldier" run "$work/long.scn" >/dev/null 2>&1 &
running=$!
TMPDIR="$work/tmp" "$soldier" run "$work/long.scn" >/dev/null 2>&1 &
killed=$!
running_dir="$(owned_folder "$running")"
killed_dir="$(owned_folder "$killed")"
kill -9 "$killed"; wait "$killed" 2>/dev/null
mkdir "$work/tmp/soldier-run-nolock"
if [ -z "$running_dir" ] || [ -z "$killed_dir" ]; then
    echo "FAIL: a run made no folder with its process id in owner.lock:"; ls -laR "$work/tmp"
    failed=1
elif ! TMPDIR="$work/tmp" "$soldier" run "$work/one.scn" >/dev/null 2>&1; then
    echo "FAIL: the run after a killed one failed"; failed=1
else
    [ -e "$killed_dir" ] && { echo "FAIL: the killed run's folder $killed_dir is still there"; failed=1; }
    [ -e "$running_dir/owner.lock" ] || { echo "FAIL: the running run's folder was touched"; failed=1; }
    [ -d "$work/tmp/soldier-run-nolock" ] || { echo "FAIL: a folder without a lock file was removed"; failed=1; }
fi
kill "$running" 2>/dev/null; wait "$running" 2>/dev/null

if out="$("$soldier" run "$work/folder" 2>&1)"; then
    echo "FAIL: a folder passed as a scenario:"; echo "$out"; failed=1
elif [[ "$out" != *"error: a folder, not a scenario file"* ]]; then
    echo "FAIL: a folder was refused without saying why:"; echo "$out"; failed=1
fi

[ "$failed" = 0 ] && echo "run command: all cases pass"
exit "$failed"

#!/usr/bin/env bash
# `soldier run` as a shell calls it: a run on the store --data-dir names makes no temporary
# folder (none to be left behind if the run is killed), and a folder given as a scenario is an
# error, never a pass of no commands.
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

if out="$("$soldier" run "$work/folder" 2>&1)"; then
    echo "FAIL: a folder passed as a scenario:"; echo "$out"; failed=1
elif [[ "$out" != *"error: a folder, not a scenario file"* ]]; then
    echo "FAIL: a folder was refused without saying why:"; echo "$out"; failed=1
fi

[ "$failed" = 0 ] && echo "run command: all cases pass"
exit "$failed"

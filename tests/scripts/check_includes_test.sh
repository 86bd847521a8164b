#!/usr/bin/env bash
# scripts/check-includes passes on the real tree, and fails on a tiny tree for each kind of
# include against the layers and for an engine module reading an object's name, naming the
# file, the line and the rule.
set -uo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
check="$root/scripts/check-includes"
failed=0

if ! out="$("$check" "$root" 2>&1)"; then
    echo "FAIL: the real tree breaks the layers:"; echo "$out"; failed=1
fi

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

# file | its include | what the report must say ("" = the include is fine)
cases=(
    'mission/a.cpp|state/level_manegs.h|'
    'player/a.cpp|mission/game_manager.h|'
    'mission/a.cpp|player/fps_player.h|mission includes player, which is not below it'
    'sound_cues/a.cpp|ad_loading/network_ad_loader.h|sound_cues includes ad_loading, which is not below it'
    'state/a.h|content/scenes.h|state includes content, which sits above the game'
    'content/a.cpp|app/session.h|nothing includes app'
    'platform/tween/a.cpp|platform/base/math.h|'
    'platform/ui/a.cpp|platform/tween/tween.h|engine module ui may include only base, core, store, not tween'
    'platform/core/a.cpp|platform/kits/shooter/camera_rig.h|the engine includes no kit'
    'platform/core/a.cpp|state/level_manegs.h|the engine includes no game'
    'platform/kits/a/a.cpp|mission/game_manager.h|the kits include only the engine'
    'platform/hologram/a.cpp|platform/core/engine.h|platform/hologram is no engine module'
    'tests/platform/core/a_test.cpp|platform/kits/npc/npc_brain.h|the engine'"'"'s tests include only the engine'
    'tests/platform/core/a_test.cpp|platform/test_fixture.h|'
    'tests/mission/a_test.cpp|app/process_state.h|'
    'platform/store/a.cpp|<sqlite3.h>|'
    'platform/store/a.h|<sqlite3.h>|only platform/store'"'"'s own sources include <sqlite3.h>'
    'mission/a.cpp|<btBulletDynamicsCommon.h>|only platform/physics'"'"'s own sources'
    'platform/core/a.cpp|<recastnavigation/Recast.h>|only platform/navigation'"'"'s own sources'
    'tests/platform/store/a_test.cpp|<sqlite3.h>|'
    'platform/physics/a.cpp|platform/physics/internal/shape_casts.h|'
    'tests/platform/physics/a_test.cpp|platform/physics/internal/shape_casts.h|'
    'platform/navigation/a.cpp|platform/physics/internal/shape_casts.h|is internal to platform/physics'
    'tests/platform/navigation/a_test.cpp|platform/physics/internal/shape_casts.h|is internal to platform/physics'
    'app/a.cpp|platform/render/internal/atlas.h|is internal to platform/render'
    'platform/kits/shooter/a.cpp|platform/kits/shooter/internal/aim.h|'
    'platform/kits/npc/a.cpp|platform/kits/shooter/internal/aim.h|is internal to platform/kits/shooter'
)
for c in "${cases[@]}"; do
    IFS='|' read -r file header expected <<<"$c"
    rm -rf "${tree:?}"/*
    mkdir -p "$tree/$(dirname "$file")" "$tree/tests/platform"
    touch "$tree/tests/platform/test_fixture.h"
    # A header in angle brackets is a library's; any other is the project's, in quotes.
    if [[ "$header" == \<* ]]; then line="#include $header"; else line="#include \"$header\""; fi
    printf '#pragma once\n\n#include <vector>\n%s\n' "$line" >"$tree/$file"
    out="$("$check" "$tree" 2>&1)"; rc=$?
    if [ -z "$expected" ]; then
        [ $rc -eq 0 ] || { echo "FAIL: $file including $header was refused: $out"; failed=1; }
    elif [ $rc -eq 0 ]; then
        echo "FAIL: $file including $header passed"; failed=1
    elif [[ "$out" != *"$file:4: $line"*"$expected"* ]]; then
        echo "FAIL: $file including $header: expected \"$expected\", got: $out"; failed=1
    fi
done

# An engine module deciding from an object's name, beside the reads that are allowed.
# file | line 4 of it | what the report must say ("" = the line is fine)
name_cases=(
    'platform/ui/a.cpp|    if (object.Name() == "PausePanel") return true;|reads an object'"'"'s name'
    'platform/window/a.cpp|    return button.GetGameObject().Name();|reads an object'"'"'s name'
    'platform/ui/a.cpp|    return object->FindChild("PointerDown") != nullptr;|reads an object'"'"'s name'
    'platform/render/a.cpp|    return name.ends_with("Panel");|reads an object'"'"'s name'
    'platform/kits/a/a.cpp|    GameObject* gun = GameObject::Find("Gun");|reads an object'"'"'s name'
    'platform/core/game_object.cpp|        if (o->Name() != head) continue;|'
    'platform/ui/a.cpp|    // a name (object.Name()) never decides a touch|'
    'platform/ui/a.cpp|    Log("no \"//\" here"); return object.Name();|reads an object'"'"'s name'
    'mission/a.cpp|    if (object->Name() == "Boss") return;|'
)
for c in "${name_cases[@]}"; do
    IFS='|' read -r file code expected <<<"$c"
    rm -rf "${tree:?}"/*
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n\nvoid F() {\n%s\n}\n' "$code" >"$tree/$file"
    out="$("$check" "$tree" 2>&1)"; rc=$?
    if [ -z "$expected" ]; then
        [ $rc -eq 0 ] || { echo "FAIL: $file with '$code' was refused: $out"; failed=1; }
    elif [ $rc -eq 0 ]; then
        echo "FAIL: $file with '$code' passed"; failed=1
    elif [[ "$out" != *"$file:4: "*"$expected"* ]]; then
        echo "FAIL: $file with '$code': expected \"$expected\", got: $out"; failed=1
    fi
done

# An internal header must open with its module's guard, no file defines a module's macro by
# hand, and a module's front header opens with its paragraph: file | its opening lines | what the
# report must say ("" = fine).
guarded='#pragma once\n\n// why\n#if !defined(SOLDIER_MODULE_RENDER)\n#error "internal"\n#endif\n'
openings=(
    "platform/render/internal/a.h|$guarded|"
    "platform/kits/npc/internal/a.h|#pragma once\n#if !defined(SOLDIER_MODULE_KIT_NPC)\n#error \"internal\"\n#endif\n|"
    'platform/render/internal/a.h|#pragma once\n\nnamespace platform {}\n|platform/render/internal/a.h:1: an internal header opens with'
    'platform/render/internal/a.h|#pragma once\n#if !defined(SOLDIER_MODULE_UI)\n#error "internal"\n#endif\n|#if !defined(SOLDIER_MODULE_RENDER)'
    'app/a.cpp|#define SOLDIER_MODULE_RENDER\n|app/a.cpp:1: #define SOLDIER_MODULE_RENDER: only the module'"'"'s build defines it'
    # A front header opens with its paragraph; a kit with headers names its front header.
    'platform/physics/physics.h|#pragma once\n\n// The physics module: what it owns.\n// What it never does.\n\n#include <vector>\n|'
    'platform/physics/physics.h|#pragma once\n\n#include <vector>\n// A comment after the includes.\n|platform/physics/physics.h:1: a module'"'"'s front header opens'
    'platform/kits/hover/hover.h|#pragma once\n\n// The hover kit.\n// Never lands.\n|platform/kits/hover: no front header in MAIN_HEADERS'
)
for c in "${openings[@]}"; do
    IFS='|' read -r file text expected <<<"$c"
    rm -rf "${tree:?}"/*
    mkdir -p "$tree/$(dirname "$file")" "$tree/tests/platform"
    touch "$tree/tests/platform/test_fixture.h"
    printf "$text" >"$tree/$file"
    out="$("$check" "$tree" 2>&1)"; rc=$?
    if [ -z "$expected" ]; then
        [ $rc -eq 0 ] || { echo "FAIL: $file opening as given was refused: $out"; failed=1; }
    elif [ $rc -eq 0 ]; then
        echo "FAIL: $file opening as given passed"; failed=1
    elif [[ "$out" != *"$expected"* ]]; then
        echo "FAIL: $file: expected \"$expected\", got: $out"; failed=1
    fi
done

[ $failed -eq 0 ] && echo "check-includes: all cases behave"
exit $failed

#!/usr/bin/env bash
# scripts/run refuses a name that is no game target, naming the games, before it installs or
# builds anything, and lets the name of a game through. It runs on a copy of the script and the
# tree's build files, in which scripts/setup, cmake and ninja are stubs that note their calls and
# fail, which ends a run that got past the check.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A stub at the path that notes its call and fails.
stub() {
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$(basename "$1")" "$work" >"$1"
  chmod +x "$1"
}
mkdir -p "$work/stubs" "$work/tree"
stub "$work/stubs/cmake"
stub "$work/stubs/ninja"
(cd "$root" && cp --parents scripts/run "$work/tree" &&
   find . -path ./build -prune -o -name CMakeLists.txt -exec cp --parents {} "$work/tree" \;)
stub "$work/tree/scripts/setup"

failures=0
# Runs scripts/run with the arguments on a fresh copy changed by the command. Expected "build":
# it went on to install or build; else it failed with status 2 and that message, calling nothing.
check() {
  local what=$1 change=$2 expected=$3 copy="$work/copy" output status=0
  shift 3
  rm -rf "$copy" "$work/calls"
  cp -r "$work/tree" "$copy"
  (cd "$copy" && eval "$change")
  output=$(env -u CORVEL_RUN_BUILT PATH="$work/stubs:$PATH" "$copy/scripts/run" "$@" 2>&1) || status=$?
  if [ "$expected" = build ]; then
    if [ ! -s "$work/calls" ]; then
      printf 'FAIL: %s (exit %d without installing or building):\n%s\n' "$what" "$status" "$output"
      failures=$((failures + 1))
    fi
  elif [ "$status" -ne 2 ] || [ "$output" != "$expected" ] || [ -e "$work/calls" ]; then
    printf 'FAIL: %s (exit %d, expected 2 with\n  %s\n):\n%s\ncalled:\n%s\n' "$what" "$status" "$expected" \
      "$output" "$(cat "$work/calls" 2>/dev/null)"
    failures=$((failures + 1))
  fi
}

refused() { echo "run: $1 is no game target of the build; the games are: Blockvale Hello${2:-}"; }
# A game of the name in a folder of its own, its call split over lines as a long one may be, and
# the line that the top CMakeLists.txt gets beside add_subdirectory(source).
add_game() {
  mkdir mygame
  printf 'corvel_add_game(\n  %s main.cpp\n  NAME "My Game")\n' "$1" >mygame/CMakeLists.txt
  sed -i "/add_subdirectory(source)/a $2" CMakeLists.txt
}
configured="mkdir -p build/windows/games && touch build/windows/games/Made"

check "the sample, by default" ":" build
check "the example game" ":" build Hello
check "the example game, with a screenshot" ":" build --screenshot "$work/shot.png" Hello
check "a name that is no game" ":" "$(refused NoSuchGame)" NoSuchGame
check "a game just added" "add_game MyGame 'add_subdirectory(mygame)'" build MyGame
check "a game whose folder is added only in a comment" "add_game MyGame '# add_subdirectory(mygame)'" \
  "$(refused MyGame)" MyGame
check "a game named by a variable, which the build alone can tell" \
  "add_game '\${name}' 'add_subdirectory(mygame)'" build MyGame
check "a game that the last configure made" "$configured" build Made
check "the games of the last configure are named too" "$configured" "$(refused NoSuchGame ' Made')" NoSuchGame
check "two targets" ":" "usage: scripts/run [--screenshot FILE] [TARGET]" Blockvale Hello

exit $((failures > 0))

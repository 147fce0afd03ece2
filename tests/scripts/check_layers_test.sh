#!/usr/bin/env bash
# scripts/check-layers passes on the tree, and on a copy with one planted fault fails, naming the
# place and the layers.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Puts an include at the top of a framework file.
plant() { sed -i "1i #include \"$2\"" "framework/$1"; }

# Runs the checker on a fresh copy of the tree changed by the command; expects the exit status
# and a line of its output.
check() {
  local what=$1 change=$2 expected_status=$3 expected_line=$4
  local copy="$work/copy" output status=0
  rm -rf "$copy"
  mkdir -p "$copy/scripts"
  cp -r "$root/framework" "$copy/"
  cp "$root/scripts/layers" "$root/scripts/check-layers" "$copy/scripts/"
  (cd "$copy" && eval "$change")
  output=$("$copy/scripts/check-layers" "$copy" 2>&1) || status=$?
  if [ "$status" -ne "$expected_status" ] || ! grep -qxF -- "$expected_line" <<<"$output"; then
    printf 'FAIL: %s (exit %d, expected %d with the line\n  %s\n):\n%s\n' "$what" "$status" \
      "$expected_status" "$expected_line" "$output"
    failures=$((failures + 1))
  fi
}

check "the tree as it is" ":" 0 "$(cd "$root" && scripts/check-layers)"
check "core includes the application object" "plant core/Variant.cpp app/BaseApp.h" 1 \
  'framework/core/Variant.cpp:1: includes "app/BaseApp.h": layer base may not include layer app, which is above it'
check "a base service includes the application object" "plant runtime/LogMessage.cpp app/GameServices.h" 1 \
  'framework/runtime/LogMessage.cpp:1: includes "app/GameServices.h": layer base may not include layer app, which is above it'
check "the Windows program is above the platform layer" "plant platform/windows/Clipboard.cpp program/windows/MainWindowProc.h" 1 \
  'framework/platform/windows/Clipboard.cpp:1: includes "program/windows/MainWindowProc.h": layer platform may not include layer program, which is above it'
check "an include that no layer holds" "plant audio/AudioManager.cpp sound/Mixer.h" 1 \
  'framework/audio/AudioManager.cpp:1: includes "sound/Mixer.h", which no layer of scripts/layers holds'
check "a file that no layer holds" "mkdir framework/sound && touch framework/sound/Mixer.cpp" 1 \
  'framework/sound/Mixer.cpp: in no layer of scripts/layers'
check "a declared folder that is gone" "rm -r framework/guikit" 1 \
  'scripts/layers: declares guikit/, which is no folder of framework/'
check "a single file named as part of a layer" "sed -i 's#^base .*#& app/BaseApp#' scripts/layers" 1 \
  'scripts/layers: app/BaseApp is not a folder (a folder ends with /)'

exit $((failures > 0))

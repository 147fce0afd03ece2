#!/usr/bin/env bash
# docs/GETTING_STARTED.md shows the example game's files as they are, the very files that the
# Windows build makes into Hello.exe and the window test HelloExample runs: each is on the page as
# the fenced block right after a line "<!-- file: PATH -->". The comparison is first held to
# small pages that it must pass or fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Shows how the page's block of each file (a path under the folder) differs from the file; fails
# when one differs or the page has no such block.
compare_blocks() {
  local folder=$1 page=$2 path status=0
  shift 2
  for path in "$@"; do
    if ! awk -v marker="<!-- file: $path -->" '
        found == 0 { if ($0 == marker) found = 1; next }
        found == 1 { if ($0 !~ /^```/) exit; found = 2; next }
        /^```/ { closed = 1; exit }
        { print }
        END { exit closed ? 0 : 1 }' "$page" >"$work/block"; then
      echo "$page: no fenced block right after <!-- file: $path -->"
      status=1
    elif ! diff -u --label "$path" --label "$page" "$folder/$path" "$work/block"; then
      status=1
    fi
  done
  return $status
}

# A page made of the lines given, checked against a two-line file; expects the exit status.
check() {
  local what=$1 expected_status=$2 status=0
  shift 2
  printf '%s\n' "$@" >"$work/page.md"
  printf 'int a;\nint b;\n' >"$work/code.cpp"
  compare_blocks "$work" "$work/page.md" code.cpp >"$work/output" || status=$?
  if [ "$status" -ne "$expected_status" ]; then
    printf 'FAIL: %s (exit %d, expected %d):\n%s\n' "$what" "$status" "$expected_status" "$(cat "$work/output")"
    failures=$((failures + 1))
  fi
}

fence='```'
check "the block as the file is" 0 "Text" "<!-- file: code.cpp -->" "${fence}cpp" "int a;" "int b;" "$fence" "More"
check "a line changed" 1 "<!-- file: code.cpp -->" "${fence}cpp" "int a;" "int c;" "$fence"
check "the last line left out" 1 "<!-- file: code.cpp -->" "${fence}cpp" "int a;" "$fence"
check "a line added" 1 "<!-- file: code.cpp -->" "${fence}cpp" "int a;" "int b;" "int c;" "$fence"
check "no marker" 1 "${fence}cpp" "int a;" "int b;" "$fence"
check "text between the marker and the block" 1 "<!-- file: code.cpp -->" "Text" "${fence}cpp" "int a;" "int b;" \
  "$fence"
check "a block that is never closed" 1 "<!-- file: code.cpp -->" "${fence}cpp" "int a;" "int b;"

if ! compare_blocks "$root" "$root/docs/GETTING_STARTED.md" examples/hello/CMakeLists.txt examples/hello/Hello.cpp \
    examples/hello/music.tune; then
  echo "FAIL: docs/GETTING_STARTED.md does not show the example game as it is"
  failures=$((failures + 1))
fi

exit $((failures > 0))

#!/usr/bin/env bash
# The entry script's package lists, what a fresh machine would install for each command, and the
# format check. Run as: cmake/entry_script_test.sh SOURCE_DIR (ctest entry_script_test).
set -uo pipefail
src="$(cd "${1:?usage: entry_script_test.sh SOURCE_DIR}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

list() { "$src/x" deps --list "$1"; }

# Every list: one valid package name a line, no duplicates, every one known to apt.
for cmd in play build bench soak fuzz web format test; do
  names="$(list "$cmd")" || { fail "deps --list $cmd failed"; continue; }
  [ -n "$names" ] || fail "deps --list $cmd is empty"
  bad="$(grep -vE '^[a-z0-9][a-z0-9.+-]+$' <<<"$names")" && fail "deps --list $cmd has odd lines: $bad"
  dups="$(sort <<<"$names" | uniq -d)"
  [ -z "$dups" ] || fail "deps --list $cmd repeats: $dups"
  # shellcheck disable=SC2086
  known="$(apt-cache show --no-all-versions $names 2>/dev/null | sed -n 's/^Package: //p' | sort -u)"
  unknown="$(comm -23 <(sort <<<"$names") <(echo "$known"))"
  [ -z "$unknown" ] || fail "deps --list $cmd names packages apt does not know: $unknown"
done
# Playing needs no test library, compiler for the fuzz targets, emscripten or browser.
for p in libgtest-dev libgmock-dev libbenchmark-dev clang emscripten chromium python3-jsonschema; do
  list play | grep -qx "$p" && fail "deps --list play names $p, which only the tests need"
done
# The test list holds every other one.
for cmd in play build soak fuzz web format; do
  missing="$(comm -23 <(list "$cmd" | sort) <(list test | sort))"
  [ -z "$missing" ] || fail "deps --list test lacks what $cmd needs: $missing"
done
"$src/x" deps --list nonsense >/dev/null 2>&1 && fail "deps --list of an unknown command succeeded"

# A fresh machine: dpkg knows no package, and apt-get or sudo would say if they were run.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
for tool in apt-get sudo cmake; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod +x "$work/bin/"*
for pair in play:play install:play bot:play build:build bench:build monkey:build shots:build soak:soak fuzz:fuzz web:web format:format test:test; do
  cmd="${pair%%:*}" want="${pair#*:}"
  args=("$cmd")
  [ "$cmd" = install ] && args+=("$work/prefix")
  out="$(PATH="$work/bin:$PATH" SNAPMIRE_DEPS_DRY_RUN=1 "$src/x" "${args[@]}" 2>&1)"
  rc=$?
  [ $rc -eq 0 ] || fail "a dry run of ./x $cmd exited $rc: $out"
  got="$(sed -n 's/^  //p' <<<"$out")"
  [ "$got" = "$(list "$want")" ] || fail "a fresh ./x $cmd would install:
$got
instead of the $want list:
$(list "$want")"
  grep -q "^x: would install $(list "$want" | wc -l) packages:" <<<"$out" || fail "./x $cmd does not count what it would install: $out"
done
[ ! -e "$work/called" ] || fail "a dry run ran: $(cat "$work/called")"

# The format check names the files that are not formatted, and formatting twice changes nothing
# the second time.
if command -v clang-format >/dev/null && command -v git >/dev/null; then
  repo="$work/repo"
  mkdir -p "$repo/a"
  cp "$src/x" "$src/.clang-format" "$repo/"
  printf 'int good() {\n    return 1;\n}\n' >"$repo/a/good.cpp"
  printf 'int   bad( ){return 2;}\n' >"$repo/a/bad.cpp"
  printf 'struct  Spaced{int x;};\n' >"$repo/a/spaced.h"
  git -C "$repo" init -q && git -C "$repo" add -A
  out="$("$repo/x" format --check 2>&1)" && fail "format --check passed on unformatted files"
  grep -q "a/bad.cpp" <<<"$out" && grep -q "a/spaced.h" <<<"$out" || fail "format --check did not name both files: $out"
  grep -q "good.cpp" <<<"$out" && fail "format --check named a formatted file: $out"
  "$repo/x" format >/dev/null 2>&1 || fail "format failed"
  first="$(cat "$repo/a/bad.cpp" "$repo/a/spaced.h")"
  "$repo/x" format >/dev/null 2>&1
  [ "$first" = "$(cat "$repo/a/bad.cpp" "$repo/a/spaced.h")" ] || fail "a second format changed the files again"
  "$repo/x" format --check >/dev/null 2>&1 || fail "format --check failed after format"
else
  echo "format check skipped: clang-format or git is missing"
fi

if [ $failures -gt 0 ]; then
  echo "entry script test: $failures failures"
  exit 1
fi
echo "entry script test: the package lists, fresh installs and the format check are right"

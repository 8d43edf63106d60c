#!/usr/bin/env bash
# scripts/test and scripts/test-on refuse a stage name that they do not know, with the list of
# those they know, before they install, build or make anything: a misspelt name would otherwise
# run fewer stages and pass. Commands that install or build stand in PATH as stubs that fail.
#   stage_names.sh ROOT
set -euo pipefail
root=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for command in apt-get sudo cmake ctest debootstrap chroot; do
  printf '#!/bin/sh\necho "%s ran" >&2\nexit 99\n' "$command" >"$stubs/$command"
  chmod +x "$stubs/$command"
done

for script in test test-on; do
  status=0
  output=$(PATH="$stubs:$PATH" TARVIK_TEST_PRESETS="web windos" bash "$root/scripts/$script" debian-13 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "scripts/$script with the stage \"windos\" ended with status $status: $output"
  [[ "$output" == *'"windos"'*"fuzz asan release web windows"* ]] ||
    fail "scripts/$script did not name the unknown stage and the known ones: $output"
  [[ "$output" != *" ran"* ]] || fail "scripts/$script went on before refusing: $output"
done
echo "an unknown stage name is refused before anything runs"

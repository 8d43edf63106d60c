#!/usr/bin/env bash
# libtarvik installed into a staging folder by its two components (cmake --install --prefix),
# then taken by other projects (consumers.sh).
#   install_test.sh BUILD
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
for component in libtarvik1 libtarvik_dev; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
"$(dirname "${BASH_SOURCE[0]}")/consumers.sh" "$prefix"

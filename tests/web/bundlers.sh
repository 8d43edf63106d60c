#!/usr/bin/env bash
# The npm package installed into an empty app as a user installs it (npm pack, then npm install of
# the tarball, offline), then bundled, loaded and checked by tools/bundlers.mjs, which
# install_tools.sh has put beside the tools.
#   bundlers.sh NPM NODE LIBRARY_FOLDER VERSION TOOLS SERVE
set -euo pipefail
npm=$1 node=$2 library=$(realpath "$3") version=$4 tools=$(realpath "$5") serve=$(realpath "$6")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export npm_config_cache="$work/cache" npm_config_update_notifier=false
(cd "$work" && "$npm" pack --silent "$library" >/dev/null)
mkdir "$work/app"
echo '{ "name": "app", "private": true, "type": "module" }' >"$work/app/package.json"
(cd "$work/app" && "$npm" install --silent --offline --no-audit --no-fund "$work/tarvik-$version.tgz")
"$node" "$tools/bundlers.mjs" "$work/app" "$serve"

#!/usr/bin/env bash
# Installs the page tests' tools from npm (axe-core, Lighthouse) into FOLDER, exactly as the lock
# file pins them; again only when the lock file has changed.
#   install_tools.sh NPM FOLDER
set -euo pipefail
npm=$1 folder=$2
source=$(dirname "${BASH_SOURCE[0]}")/tools
mkdir -p "$folder"
if cmp -s "$source/package-lock.json" "$folder/package-lock.json" && [ -d "$folder/node_modules/lighthouse" ]; then
  exit 0
fi
cp "$source/package.json" "$source/package-lock.json" "$source/lighthouse.mjs" "$folder/"
cd "$folder"
npm_config_update_notifier=false "$npm" ci --no-audit --no-fund --loglevel=error

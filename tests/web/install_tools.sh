#!/usr/bin/env bash
# Installs the web tests' tools from npm (axe-core, Lighthouse, puppeteer-core for Firefox, the
# bundlers esbuild, Vite and webpack, and TypeScript) into FOLDER, exactly as the lock file pins
# them; again only when the lock file has changed. No tool downloads a browser: the tests take
# Debian's.
#   install_tools.sh NPM FOLDER
set -euo pipefail
npm=$1 folder=$2
source=$(dirname "${BASH_SOURCE[0]}")/tools
mkdir -p "$folder"
# The scripts that import the tools by their names live beside them.
cp "$source/lighthouse.mjs" "$source/bundlers.mjs" "$folder/"
if cmp -s "$source/package-lock.json" "$folder/package-lock.json" && [ -d "$folder/node_modules/lighthouse" ]; then
  exit 0
fi
cp "$source/package.json" "$source/package-lock.json" "$folder/"
cd "$folder"
PUPPETEER_SKIP_DOWNLOAD=1 npm_config_update_notifier=false "$npm" ci --no-audit --no-fund --loglevel=error

#!/usr/bin/env bash
# Serves the site on 127.0.0.1 and runs Lighthouse on it (tools/lighthouse.mjs).
#   lighthouse.sh NODE TOOLS SITE SERVE
set -euo pipefail
node=$1 tools=$2 site=$3 serve=$4
coproc server { exec /usr/bin/python3 "$serve" "$site"; }
trap 'kill "$server_PID" 2>/dev/null || true' EXIT
read -r address <&"${server[0]}"
"$node" "$tools/lighthouse.mjs" "$address" "$tools/lighthouse-report.json"

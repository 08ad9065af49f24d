#!/usr/bin/env bash
# Runs a Windows program under the Wine session named by ORVANTA_WINE_SESSION
# (see wine-session.sh); extra environment comes from the caller.
set -euo pipefail
session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
if [[ ! -f $session/env ]]; then
  echo "wine-run: no Wine session in $session (run wine-session.sh start first)" >&2
  exit 1
fi
# shellcheck disable=SC1091
source "$session/env"
exec "${ORVANTA_WINE:-wine}" "$@"

#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "Built all libraries and tests. The programs tarvo1 to tarvo4 and the stand-in host are not built yet."

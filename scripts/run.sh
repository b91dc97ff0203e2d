#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs the main job (tools/demo/main-job.sh):
# a fresh demo office in build/demo/office, tarvo4 started by the stand-in host for order
# 1001 offscreen and driven through one position, the time billing and a final invoice, then
# what it left.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec tools/demo/main-job.sh build

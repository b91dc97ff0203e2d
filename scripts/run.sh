#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs the main job: the stand-in host
# sets up the demo office in build/demo-office (once).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
office=build/demo-office
if [ ! -f "$office/office.db" ]; then
  build/bin/quovel setup --data "$office" --demo
fi
echo "Demo office: $office (office.db, quovel.udl)."
echo "The programs tarvo1 to tarvo4 are not built yet, so 'quovel run' has no program to start."

#!/usr/bin/env bash
# The desktop opener of the demo: records what the program asked to open, one line per
# call in $QV_DEMO_OPENED, and starts nothing.
printf '%s\n' "$*" >> "${QV_DEMO_OPENED:?}"

#!/usr/bin/env bash
# Runs a program on a private X server (Xvfb) with a true-colour screen, so that what is read back
# from it compares pixel for pixel with a fresh paint.
# Arguments: the program and its arguments.
set -euo pipefail
# xvfb-run -a takes the first free display from 99 on; two runs started together can both take it
# and one then talks to the other's server. Each run starts its search at a number of its own.
exec xvfb-run -a -n $((100 + $$ % 20000)) -s "-screen 0 1024x768x24" "$@"

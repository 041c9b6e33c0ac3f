#!/usr/bin/env bash
# The window's timing runs on a virtual screen (Xvfb): samples taught a second
# in a teaching run and how many screen grabs half a second apart differed,
# then a 20-pass run with the network view open and without it, in both kinds,
# and the window's 20-pass run of each kind against the command line's.
# VELMIK_PASSES sets the first run's passes (170 by default, long enough for
# more than 31 grabs); VELMIK_ISA=sse2|avx2|avx512 the network's instruction set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/build.sh
run() {
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/velmikocr-xvfb-tests "$@"
}
VELMIK_PASSES="${VELMIK_PASSES:-170}" run --gtest_filter=XvfbRunTest.ScreenFollowsATeachingRun
VELMIK_PASSES=20 run --gtest_filter=XvfbViewsTest.TeachingWithAndWithoutTheView:XvfbViewsTest.WindowRunsAgainstTheCommandLine

#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build-tsan/ and runs those that
# start threads: the whole-glyph and deep networks readying a pass's glyphs
# on Qt's thread pool and the whole-glyph network's versions prepared ahead
# of the visits (teaching runs of the window, the session and the command
# line), background jobs and the windows' workers, network copies at work on
# another thread, and the file dialogs' own threads. Any report fails the run.
# Qt's libraries are not built with ThreadSanitizer: what their locks
# guarantee is told to it in src/platform/TsanAnnotations.h, and
# scripts/tsan.supp names the reports inside Qt's own code.
# Usage: scripts/tsan.sh [CTEST-REGEX]   (the tests named, instead)
set -euo pipefail
cd "$(dirname "$0")/.."
suites=(WholeNetworkTest NetworkCopyTest SampleTeachingTest CliTest TeachingFormTest LessonsFormTest
        LessonWindowsTest RobustnessAsTheCommandLineTest ViewsFormTest RunSettingsFormTest NetworkKeptTest
        DiscardTest NetKindFileTest NetFileFormTest MainFormTest InstalledFormTest RoundWindowTest MapExport
        GlyphOpenTest GlyphOpenFailureTest FileDialogTest XvfbWindow BackgroundJobTest PassBudgetTest
        DeepNetworkTest LessonSessionTest LessonFlowTest CurveMeasureTest WeightsExport TsanAnnotationsTest
        PupilCheckTest PupilsWindowTest PupilsWindowRefusalTest StrayInkTest ClassFileCommandsTest)
regex="${1:-$(IFS='|'; echo "(^|/)(${suites[*]})\\.")}"
bash scripts/setup.sh test
BUILD_DIR=build-tsan bash scripts/build.sh -DVELMIK_TSAN=ON
cd build-tsan
# Qt's own allocations and copies, made inside its libraries, are not ours.
export TSAN_OPTIONS="${TSAN_OPTIONS:-ignore_noninstrumented_modules=1:second_deadlock_stack=1:suppressions=$PWD/../scripts/tsan.supp}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 8 --timeout 1200 -R "$regex"

#!/usr/bin/env bash
# Renders the main window's two pages and the About window on a virtual screen
# (Xvfb) into PNG files: screenshots/theory.png, recognition.png, about.png and
# desktop.png (the whole screen with both windows); then the views during and
# after a teaching run of each kind (whole-during-teaching.png, ...) and the
# check of the held-out fonts (confusion-held-out.png); then the glyph, the
# network's file and the questions before work is lost (truth-*.png); the window
# and the views on a desktop with a dark palette (dark-desktop.png); then the
# views as a class sees them beside the main window on a projector's 1280x800
# screen and at 200 % on 2560x1600 (curve-with-pass-0-*.png,
# outputs-percent-*.png, views-beside-main-*.png, check-beside-main-*.png,
# scale-menu-*.png), and the program started at a scale of 200 % chosen in its
# settings (program-at-200-percent-2560x1600.png); and a lesson on a projector's 1280x800
# screen: a network loaded before any is created, the answer for an earlier glyph, the
# letter offered for a sample (lesson-*.png); and the check by pupil of three pupils
# (pupils-ru.png, pupils-window-ru.png); the class's guesses beside a robustness
# try, a run and a step, in Russian and English (guess-*-ru.png, guess-*-en.png); and
# the why and step pages working a pixel out by hand beside the guide, in Russian and
# English (hand-*-ru.png, hand-*-en.png); and a painted letter neuron and the sheet
# of templates and differences of a whole-glyph network taught for them, in Russian
# and English (paint-neuron-*.png, template-or-difference-*.png).
# Usage: bash scripts/screenshots.sh [output-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-screenshots}")"
bash scripts/setup.sh screenshots
bash scripts/build.sh
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
build/app/velmikocr-cli teach --kind whole --passes 20 --samples Images --out "$work/whole.net"
xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/screenshots-session.sh "$out"
VELMIK_SHOTS="$out" VELMIK_HELD_OUT="$PWD/Images/проверка" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/velmikocr-xvfb-tests --gtest_filter=XvfbViewsTest.Screenshots
VELMIK_SHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/velmikocr-xvfb-tests --gtest_filter=XvfbTruthTest.Screenshots
VELMIK_SHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/velmikocr-xvfb-tests --gtest_filter=XvfbDarkDesktopTest.Screenshots
VELMIK_SHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" build/tests/velmikocr-xvfb-tests --gtest_filter=XvfbLessonTest.Screenshots
VELMIK_SHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/velmikocr-xvfb-tests --gtest_filter=PupilShots.ThreePupils
for translations in "" "$PWD/build/app/translations"; do
    VELMIK_TRANSLATIONS="$translations" VELMIK_SHOTS="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24" build/tests/velmikocr-xvfb-tests --gtest_filter=GuessShots.GuessesBesideTheirResults
    VELMIK_TRANSLATIONS="$translations" VELMIK_SHOTS="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24" build/tests/velmikocr-xvfb-tests --gtest_filter=HandShots.WhyAndStepByHand
    VELMIK_TRANSLATIONS="$translations" VELMIK_SHOTS="$out" VELMIK_WHOLE_NET="$work/whole.net" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24" build/tests/velmikocr-xvfb-tests --gtest_filter=PaintShots.PaintedNeuronAndTemplates
done
for screen in 1280x800:1 2560x1600:2; do
    VELMIK_PASSES=3 VELMIK_SHOTS="$out" VELMIK_HELD_OUT="$PWD/Images/проверка" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR="${screen#*:}" xvfb-run -a -s "-screen 0 ${screen%:*}x24" \
        build/tests/velmikocr-xvfb-tests --gtest_filter=XvfbViewsTest.ShotsOfTheViewsBesideTheMainWindow
done
xvfb-run -a -s "-screen 0 2560x1600x24" bash scripts/screenshots-scale-session.sh "$out" 200

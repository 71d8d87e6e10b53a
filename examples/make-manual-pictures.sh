#!/usr/bin/env bash
# Draws the manual's pictures of the windows (resources/Help/img) with a sample physics
# course open:   examples/make-manual-pictures.sh BUILD_FOLDER
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
course="$work/Фізика 9 клас"
mkdir -p "$course"
for name in "Лекція 1.docx" "Лекція 2.doc" "Лекція 3.rtf" "Питання.gift" "Плакат.png" "Підсумки.pdf"; do
  : > "$course/$name"
done
tab=$'\t'
{
  printf '%s\r\n' "Механіка"
  printf '%s\r\n' "${tab}Кінематика і динаміка [ $course/Лекція 1.docx ]"
  printf '%s\r\n' "${tab}Робота і енергія [ $course/Лекція 2.doc ]"
  printf '%s\r\n' "Коливання"
  printf '%s\r\n' "${tab}Лекція про коливання [ $course/Лекція 3.rtf ]"
  printf '%s\r\n' "${tab}Самоперевірка [ $course/Питання.gift ]"
  printf '%s\r\n' "${tab}Додатки"
  printf '%s\r\n' "${tab}${tab}Плакат [ $course/Плакат.png ]"
  printf '%s\r\n' "Підсумки [ $course/Підсумки.pdf ]"
} | iconv -f UTF-8 -t WINDOWS-1251 > "$work/Фізика 9 клас.QCT"
# A settings folder of its own, so that the teacher's settings are neither read nor written.
HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
  QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \
  "$build/tools/window_shots/quarbel-window-shots" "$build/program" "$work/Фізика 9 клас.QCT" \
  "$here/../resources/Help/img"
echo "The manual's pictures are in resources/Help/img."

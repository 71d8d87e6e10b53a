#!/usr/bin/env bash
# The sample course (examples/) converted in both looks and read by clients others wrote, in
# Debian's chromium:   check_demo_pages.sh BUILD_FOLDER
#  - axe-core: no serious or critical violation on any page of either look, at 390 and
#    1366 px, light and dark;
#  - the modern look's Word pages on a phone: tables, cells, pictures and shades as a pupil
#    needs them (layout_textbook.js).
set -euo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
clients="$build/test-clients"
[ -d "$clients/node_modules/puppeteer-core" ] && [ -f "$clients/node_modules/axe-core/axe.min.js" ] ||
  { echo "The browser clients are missing: run scripts/install-test-clients.sh" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"

bash "$here/../../examples/make-demo-course.sh" "$build" "$work"
for layout in classic modern; do
  "$build/program/quarbel-convert" --layout "$layout" "$work/Механіка.QCT" "$work/$layout" > /dev/null
  echo "== $layout"
  node "$here/axe_textbook.js" "$clients" "$work/$layout"
done
node "$here/layout_textbook.js" "$clients" "$work/modern"

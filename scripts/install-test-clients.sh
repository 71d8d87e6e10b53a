#!/usr/bin/env bash
# Installs the clients others wrote that the tests check the program's outputs with, from the
# npm registry, pinned to exact versions, into the build folder:
#   gift-pegjs   reads the GIFT file of the course's questions back, as Moodle's format is
#                parsed by someone else's code
#   scorm-again  a SCORM 1.2 runtime (its Scorm12API) that the SCORM package reports to in the
#                browser test, as a learning platform would hold it
#   axe-core     checks the pages' self-check questions for what keeps a student with a screen
#                reader or the keyboard alone from using them
#   puppeteer-core  drives Debian's chromium for axe-core over whole textbooks and for measuring
#                the pages' layout on a phone
#   @daisy/ace-cli  Ace by DAISY, the accessibility checker of e-books, on the sample course's
#                EPUB; it drives Debian's chromium, so puppeteer downloads no browser of its own
# Cheap to call every time: when every client is there at its version it does nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest="$root/build/test-clients"
clients=("gift-pegjs@1.0.2" "scorm-again@3.4.3" "axe-core@4.10.2" "puppeteer-core@24.43.1" "@daisy/ace-cli@1.4.6")

missing=()
for client in "${clients[@]}"; do
  name=${client%@*}
  version=${client##*@}
  manifest="$dest/node_modules/$name/package.json"
  if [ ! -f "$manifest" ] || ! grep -q "\"version\": \"$version\"" "$manifest"; then
    missing+=("$client")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# All of them in one call: npm removes from the folder what a call does not name.
echo "Installing test clients: ${clients[*]}"
mkdir -p "$dest"
PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$dest" --no-audit --no-fund --no-save --silent "${clients[@]}"

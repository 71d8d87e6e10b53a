// Debian's chromium, driven by the pinned puppeteer-core of the test clients, for the checks
// that read a textbook as a pupil's browser shows it.
'use strict';
const path = require('path');

// The browser, headless, allowed to read the textbook's files beside each other.
exports.launch = (clients) =>
  require(path.join(clients, 'node_modules', 'puppeteer-core')).launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
    headless: true,
  });

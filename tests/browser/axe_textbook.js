// Checks every page of a textbook with axe-core in Debian's chromium, as a pupil's browser
// shows it: on a phone (390 px) and a computer (1366 px), in the light and the dark scheme.
//   node axe_textbook.js CLIENTS_FOLDER TEXTBOOK_FOLDER
// Prints each serious or critical violation with its page, width and scheme; exits 1 when
// there is one.
'use strict';
const fs = require('fs');
const path = require('path');

const [clients, textbook] = process.argv.slice(2).map((p) => path.resolve(p));
const chromium = require('./chromium.js');
const axeSource = fs.readFileSync(path.join(clients, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

const pages = fs.readdirSync(textbook).filter((name) => /\.html?$/i.test(name)).sort();
const views = [];
for (const width of [390, 1366])
  for (const scheme of ['light', 'dark'])
    views.push({ width, scheme });

(async () => {
  const browser = await chromium.launch(clients);
  let failures = 0;
  try {
    const tab = await browser.newPage();
    for (const view of views) {
      await tab.setViewport({ width: view.width, height: 800 });
      await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: view.scheme }]);
      for (const name of pages) {
        await tab.goto('file://' + path.join(textbook, name), { waitUntil: 'load' });
        // A page that sends the browser on (the modern look's index) is checked where it lands.
        const check = () => tab.evaluate(axeSource).then(() => tab.evaluate(async () => {
          const result = await window.axe.run(document, { resultTypes: ['violations'] });
          return result.violations
            .filter((v) => v.impact === 'serious' || v.impact === 'critical')
            .map((v) => ({ id: v.id, impact: v.impact, help: v.help,
                           nodes: v.nodes.slice(0, 3).map((n) => n.target.join(' ') + ' ' +
                                                          (n.failureSummary || '').split('\n')[1]) }));
        }));
        let violations;
        for (let attempt = 0; ; attempt++) {
          try {
            violations = await check();
            break;
          } catch (error) {
            if (attempt === 3 || !/context was destroyed|navigation/i.test(String(error)))
              throw error;
            await new Promise((resolve) => setTimeout(resolve, 500));
          }
        }
        for (const v of violations) {
          failures++;
          console.log(`${name} ${view.width}px ${view.scheme}: ${v.id} (${v.impact}) ${v.help}`);
          for (const node of v.nodes)
            console.log('    ' + node);
        }
      }
    }
  } finally {
    await browser.close();
  }
  console.log(failures ? `${failures} serious or critical violations` :
                         `axe-core: no serious or critical violation on ${pages.length} pages`);
  process.exit(failures ? 1 : 0);
})().catch((error) => { console.error(error); process.exit(2); });

// Checks how the modern look lays out a textbook's Word pages on a phone (390 px), in the light
// and the dark scheme, in Debian's chromium:
//   node layout_textbook.js CLIENTS_FOLDER TEXTBOOK_FOLDER
// On every page: nothing scrolls the page sideways; every picture keeps within the column;
// every table cell has room around its text; a table scrolls only when its cells cannot fit,
// and one that does says so (a shadow at its edge) and takes the keyboard's focus; in the dark,
// the text of a cell Word shaded stays readable on its shade (contrast at least 4.5:1).
// The sample course's measured table ("28,4") must fit; its table of seven long words must
// scroll. Prints every fault; exits 1 when there is one.
'use strict';
const fs = require('fs');
const path = require('path');

const [clients, textbook] = process.argv.slice(2).map((p) => path.resolve(p));
const chromium = require('./chromium.js');
const pages = fs.readdirSync(textbook).filter((name) => /^page\d+\.html$/.test(name)).sort();

// Runs in the page: the faults of what the browser laid out.
function measure() {
  const faults = [];
  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((c) => {
      c /= 255;
      return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const colour = (text) => (text.match(/[\d.]+/g) || []).slice(0, 3).map(Number);
  const contrast = (a, b) => {
    const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  const root = document.documentElement;
  if (root.scrollWidth > window.innerWidth + 1)
    faults.push(`the page scrolls sideways: ${root.scrollWidth} px in ${window.innerWidth}`);
  const content = document.getElementById('content');
  if (!content) return faults;
  const column = content.getBoundingClientRect();
  const style = getComputedStyle(content);
  const left = column.left + parseFloat(style.paddingLeft);
  const right = column.right - parseFloat(style.paddingRight);
  for (const img of content.querySelectorAll('img')) {
    const box = img.getBoundingClientRect();
    if (box.width && (box.right > right + 0.5 || box.left < left - 0.5))
      faults.push(`the picture ${img.getAttribute('src')} leaves the column: ` +
                  `${box.left.toFixed(1)}..${box.right.toFixed(1)} in ${left}..${right}`);
  }
  for (const cell of content.querySelectorAll('td, th')) {
    const cs = getComputedStyle(cell);
    if (parseFloat(cs.paddingLeft) < 4 || parseFloat(cs.paddingRight) < 4)
      faults.push(`a cell without room around "${cell.textContent.trim().slice(0, 20)}": ` +
                  `${cs.paddingLeft} ${cs.paddingRight}`);
    if (cell.hasAttribute('bgcolor')) {
      const ratio = contrast(colour(cs.color), colour(cs.backgroundColor));
      if (ratio < 4.5)
        faults.push(`"${cell.textContent.trim().slice(0, 20)}" on its shade: contrast ` +
                    `${ratio.toFixed(2)} (${cs.color} on ${cs.backgroundColor})`);
    }
  }
  for (const box of content.querySelectorAll('.table-scroll')) {
    const scrolls = box.scrollWidth > box.clientWidth + 1;
    const text = box.textContent;
    if (scrolls && !(box.classList.contains('scrolls') && box.tabIndex === 0))
      faults.push('a table that scrolls does not say so or cannot take the focus');
    if (scrolls && getComputedStyle(box).backgroundImage === 'none')
      faults.push('a table that scrolls shows no shadow at its edge');
    if (text.includes('28,4') && scrolls)
      faults.push(`the measured table scrolls: ${box.scrollWidth} px in ${box.clientWidth}`);
    if (text.includes('Прискорення') && !scrolls)
      faults.push('the table of seven long words fits, so this check measures nothing');
  }
  return faults;
}

(async () => {
  const browser = await chromium.launch(clients);
  let failures = 0;
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 390, height: 800 });
    for (const scheme of ['light', 'dark']) {
      await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      for (const name of pages) {
        await tab.goto('file://' + path.join(textbook, name), { waitUntil: 'load' });
        for (const fault of await tab.evaluate(measure)) {
          failures++;
          console.log(`${name} 390px ${scheme}: ${fault}`);
        }
      }
    }
  } finally {
    await browser.close();
  }
  console.log(failures ? `${failures} faults of the layout` :
                         `the layout holds on ${pages.length} pages, light and dark`);
  process.exit(failures ? 1 : 0);
})().catch((error) => { console.error(error); process.exit(2); });

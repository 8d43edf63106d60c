// Lighthouse on the served page in its mobile emulation, in Debian's Chromium: the scores of
// accessibility, best practices and SEO must be 100, that of performance at least 95.
//   node lighthouse.mjs ADDRESS [REPORT.json]
import { writeFileSync } from 'node:fs';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

const [address, report] = process.argv.slice(2);
const wanted = { performance: 95, accessibility: 100, 'best-practices': 100, seo: 100 };
const chrome = await chromeLauncher.launch({
  chromePath: '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--no-sandbox', '--disable-dev-shm-usage'],
});
let failed = false;
try {
  const result = await lighthouse(address, { port: chrome.port, output: 'json', logLevel: 'error',
                                             onlyCategories: Object.keys(wanted) });
  if (report) writeFileSync(report, result.report);
  const { categories, audits } = result.lhr;
  for (const [name, least] of Object.entries(wanted)) {
    const score = Math.round((categories[name].score ?? 0) * 100);
    console.log(`${name}: ${score}`);
    if (score < least) {
      failed = true;
      for (const ref of categories[name].auditRefs) {
        const audit = audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
          console.error(`  ${ref.id}: ${audit.score} ${audit.displayValue ?? ''} ${audit.title}`);
        }
      }
    }
  }
  if (result.lhr.runtimeError) {
    failed = true;
    console.error(result.lhr.runtimeError.message);
  }
} finally {
  await chrome.kill();
}
if (failed) {
  console.error('FAIL: a score is below its target');
  process.exit(1);
}

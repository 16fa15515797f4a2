// Figures of the browser build in headless Chromium, phone viewport, DPR 2:
// the gzipped size of everything the page downloads, the time from navigation to the
// first interactive frame, and the game's own frame cost (drawing included) over 20 s of
// bot play, with a screenshot mid-run. DASHFALL_FINISH=1 makes each frame wait for the GPU.
//   node scripts/web/measure.mjs [SCREENSHOT.png] [SECONDS]
import { gzipSync } from "node:zlib";
import { startServer, launchProfile, waitReady } from "../../tests/web/harness.mjs";

const shot = process.argv[2] || "web-run.png";
const seconds = Number(process.argv[3] || 20);
const server = await startServer();
const profile = await launchProfile();
const ctx = await profile.open();
try {
  const page = ctx.pages()[0] || (await ctx.newPage());
  const files = [];
  page.on("response", async (r) => {
    try {
      const body = await r.body();
      files.push({ url: r.url().replace(server.url, ""), raw: body.length, gz: gzipSync(body, { level: 9 }).length });
    } catch { /* redirects have no body */ }
  });
  const presets = encodeURIComponent(JSON.stringify({ Tutorial: 0 }));
  await page.goto(server.url + `?sw=0&mute=1&autoplay=1&seed=5&presets=${presets}${process.env.DASHFALL_FINISH ? "&finish=1" : ""}`);
  await waitReady(page);
  await page.waitForFunction(() => Dashfall.frames > 0);
  const first = await page.evaluate(() => Dashfall.firstFrameAt);
  await page.waitForFunction(() => Dashfall.dump().scene === "run", null, { timeout: 60000 });
  await page.evaluate(() => { Dashfall.frameMs = []; Dashfall.frames0 = Dashfall.frames; });
  await page.waitForTimeout((seconds * 1000) / 2);
  await page.screenshot({ path: shot });
  await page.waitForTimeout((seconds * 1000) / 2);
  const ms = (await page.evaluate(() => Dashfall.frameMs)).slice().sort((a, b) => a - b);
  const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
  const state = await page.evaluate(() => { const d = Dashfall.dump(); return { scene: d.scene, frame: d.frame, wave: d.statics && d.statics.CurrentWave }; });
  const total = files.reduce((s, f) => s + f.gz, 0);
  for (const f of files) console.log(`${f.url.padEnd(24)} ${String(f.raw).padStart(9)} B  gzip ${String(f.gz).padStart(8)} B`);
  console.log(`downloaded, gzipped: ${(total / 1024).toFixed(1)} KiB (${files.length} files)`);
  console.log(`navigation to first interactive frame: ${first.toFixed(0)} ms`);
  console.log(`frame cost over ${seconds} s of bot play: ${ms.length} frames, median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${ms[ms.length - 1].toFixed(2)} ms`);
  console.log(`state at the end: ${JSON.stringify(state)}; screenshot ${shot}`);
} finally {
  await ctx.close();
  profile.remove();
  server.stop();
}

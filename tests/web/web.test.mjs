// The browser build in Chromium, as a phone player meets it: portrait, touch, DPR 2.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startServer, launchProfile, watchErrors, waitReady, repo } from "./harness.mjs";

let server;
before(async () => { server = await startServer(); });
after(() => server && server.stop());

const page0 = async (ctx) => ctx.pages()[0] || ctx.newPage();
const dump = (page) => page.evaluate(() => Dashfall.dump());
const query = (o) => "?" + new URLSearchParams(o).toString();
const noTutorial = JSON.stringify({ Tutorial: 0 });

async function waitFor(page, fn, arg, timeout = 20000) {
  return (await page.waitForFunction(fn, arg, { timeout, polling: 50 })).jsonValue();
}

async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 2, radiusY: 2, force: 1 })),
  });
}

async function withProfile(fn) {
  const profile = await launchProfile();
  try {
    await fn(profile);
  } finally {
    profile.remove();
  }
}

test("the page loads clean, installs, works offline and starts its sound on the first tap", { timeout: 90000 }, async () => {
  await withProfile(async (profile) => {
    const ctx = await profile.open();
    try {
      const page = await page0(ctx);
      const errors = watchErrors(page);
      await page.goto(server.url);
      await waitReady(page);
      // The worker takes the page over once it has cached every file.
      await waitFor(page, () => navigator.serviceWorker.ready.then(() => true));
      if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
        await page.reload();
        await waitReady(page);
      }
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.state), "activated");

      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const res = await fetch(link.href);
        const m = await res.json();
        const icons = [];
        for (const icon of m.icons) {
          const bytes = new DataView(await (await fetch(new URL(icon.src, link.href))).arrayBuffer());
          // PNG signature, then the header's width and height.
          icons.push({ sizes: icon.sizes, png: bytes.getUint32(0) === 0x89504e47, w: bytes.getUint32(16), h: bytes.getUint32(20) });
        }
        return { type: res.headers.get("content-type"), m, icons };
      });
      assert.match(manifest.type, /application\/manifest\+json/);
      assert.equal(manifest.m.display, "standalone");
      assert.equal(manifest.m.orientation, "portrait");
      assert.ok(manifest.m.name && manifest.m.start_url && manifest.m.theme_color && manifest.m.background_color);
      assert.deepEqual(manifest.icons.map((i) => [i.sizes, i.png, i.w, i.h]),
        [["192x192", true, 192, 192], ["512x512", true, 512, 512]]);

      // Drawn at the device's pixel ratio.
      const size = await page.evaluate(() => {
        const c = document.getElementById("game");
        return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
      });
      assert.deepEqual([size.w, size.h], [size.cw * 2, size.ch * 2]);

      assert.equal(await page.evaluate(() => Dashfall.audio), null, "no sound before a tap");
      await page.touchscreen.tap(195, 420);
      assert.equal(await waitFor(page, () => Dashfall.audio && Dashfall.audio.state === "running" && Dashfall.audio.state), "running");

      // A second visit with the network cut still plays.
      await ctx.setOffline(true);
      await page.reload();
      await waitReady(page);
      const frames = await page.evaluate(() => Dashfall.frames);
      await waitFor(page, (f) => Dashfall.frames > f + 10, frames);
      assert.equal((await dump(page)).frame > 10, true);
      assert.deepEqual(errors, []);
    } finally {
      await ctx.close();
    }
  });
});

test("a tap on the title starts a run; a drag steers, a tap dashes, nothing scrolls; hiding pauses", { timeout: 120000 }, async () => {
  await withProfile(async (profile) => {
    const ctx = await profile.open();
    try {
      const page = await page0(ctx);
      const errors = watchErrors(page);
      const cdp = await ctx.newCDPSession(page);
      await page.goto(server.url + query({ sw: "0", seed: "11", presets: noTutorial }));
      await waitReady(page);
      const play = await waitFor(page, () => Dashfall.dump().scene === "menu" && Dashfall.elementRect("PlayButton"), null, 30000);
      await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
      await waitFor(page, () => Dashfall.dump().scene === "run", null, 20000);
      await waitFor(page, () => { const p = Dashfall.dump().player; return p && p.CanMove; }, null, 20000);
      assert.equal(await waitFor(page, () => Dashfall.wakeWanted === true), true, "the screen stays on in play");

      // Escape (a keyboard, or a phone's back key mapped to it) pauses and resumes.
      await page.keyboard.press("Escape");
      await waitFor(page, () => Dashfall.dump().timeScale === 0 && !!Dashfall.elementRect("PauseMenu"));
      await page.keyboard.press("Escape");
      await waitFor(page, () => Dashfall.dump().timeScale > 0 && !Dashfall.elementRect("PauseMenu"));

      // So does the phone's back key, without leaving the page.
      const address = page.url();
      await page.goBack();
      await waitFor(page, () => Dashfall.dump().timeScale === 0 && !!Dashfall.elementRect("PauseMenu"));
      assert.equal(page.url(), address);
      await page.keyboard.press("Escape");
      await waitFor(page, () => Dashfall.dump().timeScale > 0 && !Dashfall.elementRect("PauseMenu"));

      // Drag right and up: the machine follows the finger (world y grows upwards).
      const start = (await dump(page)).player;
      await touch(cdp, "touchStart", [{ x: 120.25, y: 600.75 }]);
      for (let i = 1; i <= 20; ++i) {
        await touch(cdp, "touchMove", [{ x: 120.25 + i * 7.5, y: 600.75 - i * 9.5 }]);
        await page.waitForTimeout(40);
      }
      await page.waitForTimeout(600);
      const dragged = (await dump(page)).player;
      await touch(cdp, "touchEnd", []);
      assert.ok(dragged.x > start.x + 0.3, `x ${start.x} -> ${dragged.x}`);
      assert.ok(dragged.y > start.y + 0.3, `y ${start.y} -> ${dragged.y}`);

      // A tap dashes: the cool-down starts over (it is short, so every frame is watched).
      const ready = await waitFor(page, () => { const p = Dashfall.dump().player; return p.m_DashCDCounter >= 0.17 && p.m_DashCDCounter; });
      const lowest = page.evaluate(() => new Promise((done) => {
        let min = Infinity, frames = 0;
        const look = () => {
          min = Math.min(min, Dashfall.dump().player.m_DashCDCounter);
          if (++frames >= 90) done(min); else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }));
      await page.touchscreen.tap(70, 700);
      assert.ok((await lowest) < ready - 0.1, "the dash cool-down restarted");

      // A long drag over the whole page, letterbox bars included, scrolls and zooms nothing.
      await touch(cdp, "touchStart", [{ x: 200, y: 5 }]);
      for (let i = 1; i <= 30; ++i) await touch(cdp, "touchMove", [{ x: 200 - i * 3, y: 5 + i * 28 }]);
      await touch(cdp, "touchEnd", []);
      const view = await page.evaluate(() => ({
        x: scrollX, y: scrollY, top: document.scrollingElement.scrollTop,
        scale: visualViewport.scale, selected: String(getSelection()),
      }));
      assert.deepEqual(view, { x: 0, y: 0, top: 0, scale: 1, selected: "" });

      // The page hidden: the run pauses at once and stays paused.
      assert.ok((await dump(page)).timeScale > 0);
      await page.evaluate(() => {
        Object.defineProperty(document, "hidden", { value: true, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      assert.equal((await dump(page)).timeScale, 0);
      await page.waitForTimeout(300);
      assert.equal((await dump(page)).timeScale, 0);
      assert.equal(await page.evaluate(() => Dashfall.wakeWanted), false);
      assert.deepEqual(errors, []);
    } finally {
      await ctx.close();
    }
  });
});

test("a finished run is still saved after a reload and in a new browser on the same profile", { timeout: 120000 }, async () => {
  await withProfile(async (profile) => {
    const fast = { sw: "0", loop: "manual", draw: "0", mute: "1" };
    let ctx = await profile.open();
    let saved;
    try {
      const page = await page0(ctx);
      await page.goto(server.url + query({ ...fast, seed: "3", autoplay: "1", presets: noTutorial }));
      await waitReady(page);
      // The bot plays until its run ends (won or lost), a few thousand frames at a time.
      saved = await page.evaluate(() => {
        for (let i = 0; i < 40; ++i) {
          Dashfall.step(2000, 1 / 60);
          const s = Dashfall.dump().store;
          if (s.GAMES_COUNT >= 1) return s;
        }
        return null;
      });
      assert.ok(saved, "the bot's run ended");
      assert.ok(saved.DataCurrency > 0);
      await page.reload();
      await waitReady(page);
      const reloaded = (await dump(page)).store;
      assert.equal(reloaded.GAMES_COUNT, saved.GAMES_COUNT);
      assert.equal(reloaded.DataCurrency, saved.DataCurrency);
    } finally {
      await ctx.close();
    }
    ctx = await profile.open();
    try {
      const page = await page0(ctx);
      await page.goto(server.url + query(fast));
      await waitReady(page);
      const store = (await dump(page)).store;
      assert.equal(store.GAMES_COUNT, saved.GAMES_COUNT);
      assert.equal(store.DataCurrency, saved.DataCurrency);
    } finally {
      await ctx.close();
    }
  });
});

test("the same seed and input give the same dump in the browser as in the native build", { timeout: 120000 }, async () => {
  const native = join(repo, "build-ci/dashfall");
  assert.ok(existsSync(native), "the native build is there (cmake --build --preset ci)");
  const dir = mkdtempSync(join(tmpdir(), "dashfall-same-"));
  try {
    const common = ["--headless", "--seed", "7", "--set", "Tutorial=int:0", "--frames", "2400", "--store", ":memory:"];
    const run = (args) => {
      const r = spawnSync(native, [...common, ...args], { cwd: dir, encoding: "utf8", timeout: 60000 });
      assert.equal(r.status, 0, r.stderr);
    };
    // The bot's session on the desktop, recorded, is the input both replay.
    run(["--autoplay", "--record", "input.jsonl"]);
    run(["--input", "input.jsonl", "--dump", "native.json"]);
    const script = readFileSync(join(dir, "input.jsonl"), "utf8");
    const expected = readFileSync(join(dir, "native.json"), "utf8").trimEnd();
    await withProfile(async (profile) => {
      const ctx = await profile.open();
      try {
        const page = await page0(ctx);
        await page.addInitScript((s) => { window.DashfallScript = s; }, script);
        await page.goto(server.url + query({ sw: "0", store: "memory", seed: "7", loop: "manual", draw: "0", mute: "1", presets: noTutorial }));
        await waitReady(page);
        const got = await page.evaluate(() => { Dashfall.step(2400, 1 / 60); return Module.UTF8ToString(Module._df_dump()); });
        assert.ok(JSON.parse(got).scene === "run", "the replay reached a run");
        assert.equal(got, expected);
      } finally {
        await ctx.close();
      }
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test("the video stand-in counts down over the page; reminders the player did not allow show at the next visit", { timeout: 60000 }, async () => {
  await withProfile(async (profile) => {
    const ctx = await profile.open();
    try {
      const page = await page0(ctx);
      const errors = watchErrors(page);
      await page.goto(server.url + query({ sw: "0", loop: "manual", draw: "0", mute: "1" }));
      await waitReady(page);
      const overlay = () => page.evaluate(() => ({
        shown: document.getElementById("ad").classList.contains("shown"),
        text: document.getElementById("ad-count").textContent,
      }));
      const shown = await page.evaluate(() => {
        for (let i = 0; i < 120; ++i) { if (Module._df_video_show()) return true; Dashfall.step(1, 1 / 60); }
        return false;
      });
      assert.ok(shown, "a video loaded and showed");
      assert.deepEqual(await overlay(), { shown: true, text: "Reward in 5 s" });
      await page.evaluate(() => Dashfall.step(150, 1 / 60));
      assert.deepEqual(await overlay(), { shown: true, text: "Reward in 3 s" });
      await page.evaluate(() => Dashfall.step(200, 1 / 60));
      assert.equal((await overlay()).shown, false, "the overlay goes when the countdown ends");
      // Closed early, it goes at once.
      await page.evaluate(() => { for (let i = 0; i < 120 && !Module._df_video_show(); ++i) Dashfall.step(1, 1 / 60); });
      assert.equal((await overlay()).shown, true);
      await page.click("#ad-close");
      assert.equal((await overlay()).shown, false);

      // Notifications are not allowed in this profile: the reminder waits for the next visit.
      await page.evaluate(() => Dashfall.scheduleReminder(1, 0, "Double Data", "Your bonus ends soon"));
      await page.reload();
      await waitReady(page);
      const notice = await page.evaluate(() => ({
        shown: document.getElementById("notice").classList.contains("shown"),
        text: document.getElementById("notice-text").textContent,
      }));
      assert.deepEqual(notice, { shown: true, text: "Double Data \u2014 Your bonus ends soon" });
      await page.reload();
      await waitReady(page);
      assert.equal(await page.evaluate(() => document.getElementById("notice").classList.contains("shown")), false, "shown once");
      assert.deepEqual(errors, []);
    } finally {
      await ctx.close();
    }
  });
});

// Shared set-up of the browser tests: the built site served on 127.0.0.1, Debian's
// Chromium headless with no background traffic, a phone-sized portrait context with touch
// and a pixel ratio of 2.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, "../..");
export const site = process.env.DASHFALL_WEB_SITE || join(repo, "build-web/site");
export const chromiumPath = process.env.DASHFALL_CHROMIUM || "/usr/bin/chromium";

export const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};

export async function startServer() {
  if (!existsSync(join(site, "dashfall.wasm"))) {
    throw new Error(`no web build in ${site}: run scripts/build-web.sh`);
  }
  const child = spawn(process.execPath, [join(repo, "scripts/web/serve.mjs"), site, "127.0.0.1", "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error("server did not start")), 10000);
    child.stdout.on("data", (d) => {
      const m = /http:\/\/\S+/.exec(String(d));
      if (m) { clearTimeout(timer); ok(m[0]); }
    });
    child.on("exit", (code) => fail(new Error("server exited " + code)));
  });
  return { url, stop: () => child.kill("SIGTERM") };
}

export function chromiumArgs() {
  const args = [
    "--headless=new",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-default-apps",
    "--disable-sync",
    "--disable-extensions",
    "--disable-domain-reliability",
    "--disable-client-side-phishing-detection",
    "--no-first-run",
    "--no-default-browser-check",
    "--no-pings",
    "--metrics-recording-only",
    "--safebrowsing-disable-auto-update",
    "--autoplay-policy=user-gesture-required",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-dev-shm-usage",
  ];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

/// A browser with its own profile folder, kept across contexts until close().
export async function launchProfile() {
  const dir = mkdtempSync(join(tmpdir(), "dashfall-web-"));
  const open = () => chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath,
    args: chromiumArgs(),
    ignoreDefaultArgs: ["--enable-automation"],
    ...phone,
    timeout: 30000,
  });
  return { dir, open, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

/// Console errors and page errors of a page, collected as they come.
export function watchErrors(page) {
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  return errors;
}

export async function waitReady(page) {
  await page.waitForFunction(() => window.Dashfall && window.Dashfall.ready, null, { timeout: 30000 });
}

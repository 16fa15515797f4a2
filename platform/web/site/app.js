// The page side of the browser build: WebGL drawing, touch and mouse input, Web Audio,
// storage, the life cycle and the test hooks. The game itself is dashfall.wasm.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("game");
  const STORE_PREFIX = "dashfall/";
  const REMINDERS_KEY = "dashfall.reminders";
  const LOGICAL_W = 1080;
  const LOGICAL_H = 1920;

  const D = {
    ready: false,
    booted: false,
    frames: 0,
    frameTimes: [],
    firstFrameAt: 0,
    audio: null,
    errors: [],
  };
  window.Dashfall = D;

  function fault(text) {
    const el = document.getElementById("fault");
    el.textContent = text;
    el.classList.add("shown");
    console.error(text);
  }

  // --- Storage ------------------------------------------------------------------------
  let storageOk = true;
  D.storageEntries = function () {
    const out = {};
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        if (k && k.startsWith(STORE_PREFIX)) out[k.slice(STORE_PREFIX.length)] = localStorage.getItem(k);
      }
    } catch (e) {
      storageOk = false;
      console.warn("storage: cannot read saves (" + e + "); progress is kept for this visit only");
    }
    return JSON.stringify(out);
  };
  D.storageSet = function (key, text) {
    try {
      localStorage.setItem(STORE_PREFIX + key, text);
    } catch (e) {
      if (storageOk) console.warn("storage: cannot save '" + key + "' (" + e + ")");
      storageOk = false;
    }
  };
  D.storageRemove = function (key) {
    try { localStorage.removeItem(STORE_PREFIX + key); } catch (e) { /* reported on write */ }
  };

  // --- WebGL --------------------------------------------------------------------------
  const gl = canvas.getContext("webgl", {
    alpha: false, antialias: false, premultipliedAlpha: true, preserveDrawingBuffer: false,
    powerPreference: "high-performance", desynchronized: true,
  });
  const textures = new Map();
  // Measuring: each frame waits for the GPU, so its cost includes the drawing itself.
  const waitForGpu = params.get("finish") === "1";
  let program = null, vbo = null, white = null;
  let view = { w: 1, h: 1, bx: 0, by: 0, bw: 1, bh: 1 };

  function compile(type, src) {
    const s = gl.createShader(type);
    gl.shaderSource(s, src);
    gl.compileShader(s);
    if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
    return s;
  }
  function setupGl() {
    if (!gl) return false;
    program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER,
      "attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aTint;" +
      "varying vec2 vUv; varying vec4 vTint;" +
      "void main() { vUv = aUv; vTint = aTint;" +
      " gl_Position = vec4(aPos.x * (2.0 / " + LOGICAL_W + ".0) - 1.0, 1.0 - aPos.y * (2.0 / " + LOGICAL_H + ".0), 0.0, 1.0); }"));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
      "precision mediump float; uniform sampler2D uTex; varying vec2 vUv; varying vec4 vTint;" +
      "void main() { gl_FragColor = texture2D(uTex, vUv) * vTint; }"));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);
    vbo = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
    const stride = 32;
    const attr = (name, size, offset) => {
      const loc = gl.getAttribLocation(program, name);
      gl.enableVertexAttribArray(loc);
      gl.vertexAttribPointer(loc, size, gl.FLOAT, false, stride, offset);
    };
    attr("aPos", 2, 0);
    attr("aUv", 2, 8);
    attr("aTint", 4, 16);
    gl.enable(gl.BLEND);
    // Premultiplied colour: alpha covers, colour beyond alpha adds light.
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    white = makeTexture();
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255]));
    textures.set(0, white);
    return true;
  }
  function makeTexture() {
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return t;
  }
  D.glViewport = function (w, h, bx, by, bw, bh) {
    view = { w, h, bx, by, bw, bh };
  };
  D.glTexture = function (id, w, h, ptr, grey) {
    const t = makeTexture();
    const bytes = w * h * (grey ? 2 : 4);
    const data = Module.HEAPU8.subarray(ptr, ptr + bytes);
    const format = grey ? gl.LUMINANCE_ALPHA : gl.RGBA;
    gl.texImage2D(gl.TEXTURE_2D, 0, format, w, h, 0, format, gl.UNSIGNED_BYTE, data);
    textures.set(id, t);
  };
  D.glFrame = function (vptr, vcount, bptr, bcount) {
    gl.viewport(0, 0, view.w, view.h);
    gl.disable(gl.SCISSOR_TEST);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    if (vcount === 0) return;
    gl.viewport(view.bx, view.h - view.by - view.bh, view.bw, view.bh);
    gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
    gl.bufferData(gl.ARRAY_BUFFER, Module.HEAPF32.subarray(vptr >> 2, (vptr >> 2) + vcount * 8), gl.STREAM_DRAW);
    const b = Module.HEAP32;
    const sx = view.bw / LOGICAL_W, sy = view.bh / LOGICAL_H;
    let scissor = false;
    for (let i = 0; i < bcount; ++i) {
      const o = (bptr >> 2) + i * 7;
      const tex = textures.get(b[o]) || white;
      gl.bindTexture(gl.TEXTURE_2D, tex);
      if (b[o + 3] >= 0) {
        if (!scissor) { gl.enable(gl.SCISSOR_TEST); scissor = true; }
        const x0 = Math.floor(view.bx + b[o + 3] * sx), x1 = Math.ceil(view.bx + b[o + 5] * sx);
        const y0 = Math.floor(view.by + b[o + 4] * sy), y1 = Math.ceil(view.by + b[o + 6] * sy);
        gl.scissor(x0, view.h - y1, Math.max(0, x1 - x0), Math.max(0, y1 - y0));
      } else if (scissor) {
        gl.disable(gl.SCISSOR_TEST);
        scissor = false;
      }
      gl.drawArrays(gl.TRIANGLES, b[o + 1], b[o + 2]);
    }
    if (waitForGpu) gl.finish();
  };

  // --- Text: set by the canvas, drawn as textures --------------------------------------
  const textCanvas = document.createElement("canvas");
  const tc = textCanvas.getContext("2d");
  const texts = new Map();
  let nextTextId = 1 << 24;
  function fontOf(size, bold) {
    return (bold ? "bold " : "") + size + 'px "DejaVu Sans", Verdana, Arial, sans-serif';
  }
  function wrapLines(text, size, bold, wrap) {
    tc.font = fontOf(size, bold);
    const lines = [];
    for (const para of String(text).split("\n")) {
      if (wrap <= 0) { lines.push(para); continue; }
      let line = "";
      for (const word of para.split(" ")) {
        const next = line ? line + " " + word : word;
        if (line && tc.measureText(next).width > wrap) { lines.push(line); line = word; }
        else line = next;
      }
      lines.push(line);
    }
    return lines;
  }
  D.textTexture = function (text, size, bold, wrap, align, glow, metricsPtr) {
    const key = text + "\u0000" + size + "|" + bold + "|" + wrap + "|" + align + "|" + glow;
    let e = texts.get(key);
    if (!e) {
      const lines = wrapLines(text, size, bold, wrap);
      let width = 1;
      for (const l of lines) width = Math.max(width, tc.measureText(l).width);
      const lineH = Math.ceil(size * 1.2);
      const pad = glow ? Math.ceil(size * 0.25) : 2;
      const scale = Math.min(2, Math.max(0.5, view.bw / LOGICAL_W));
      const w = Math.ceil(width) + 2 * pad, h = lineH * lines.length + 2 * pad;
      textCanvas.width = Math.max(1, Math.ceil(w * scale));
      textCanvas.height = Math.max(1, Math.ceil(h * scale));
      tc.setTransform(scale, 0, 0, scale, 0, 0);
      tc.clearRect(0, 0, w, h);
      tc.font = fontOf(size, bold);
      tc.textBaseline = "middle";
      tc.fillStyle = "#fff";
      if (glow) { tc.shadowColor = "rgba(255,255,255,0.8)"; tc.shadowBlur = size * 0.2 * scale; }
      lines.forEach((l, i) => {
        const lw = tc.measureText(l).width;
        const x = align === 1 ? pad + (width - lw) / 2 : align === 2 ? pad + width - lw : pad;
        tc.fillText(l, x, pad + lineH * (i + 0.5));
      });
      tc.shadowBlur = 0;
      const t = makeTexture();
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, textCanvas);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      const id = nextTextId++;
      textures.set(id, t);
      e = { id, w, h, pad, used: 0 };
      texts.set(key, e);
    }
    e.used = D.frames;
    const m = metricsPtr >> 2;
    Module.HEAPF32[m] = e.w;
    Module.HEAPF32[m + 1] = e.h;
    Module.HEAPF32[m + 2] = e.pad;
    Module.HEAPF32[m + 3] = e.pad;
    return e.id;
  };
  function dropOldTexts() {
    if (texts.size < 256) return;
    for (const [k, e] of texts) {
      if (D.frames - e.used > 120) {
        gl.deleteTexture(textures.get(e.id));
        textures.delete(e.id);
        texts.delete(k);
      }
    }
  }

  // --- Layout: letterboxed, at the device's pixel ratio, inside the safe area ----------
  function resize() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    if (D.booted) Module._df_resize(w, h);
  }
  window.addEventListener("resize", resize);
  if (window.ResizeObserver) new ResizeObserver(resize).observe(canvas);

  // --- Input: touches with their ids, the mouse as finger 0 -----------------------------
  const slots = new Map();
  function slotFor(key) {
    if (slots.has(key)) return slots.get(key);
    const used = new Set(slots.values());
    let id = 0;
    while (used.has(id)) ++id;
    slots.set(key, id);
    return id;
  }
  function toCanvas(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * canvas.width / Math.max(1, r.width),
            (clientY - r.top) * canvas.height / Math.max(1, r.height)];
  }
  function send(phase, key, clientX, clientY) {
    if (!D.booted) return;
    let id;
    if (phase === 0) id = slotFor(key);
    else if (slots.has(key)) id = slots.get(key);
    else return;
    const [x, y] = toCanvas(clientX, clientY);
    Module._df_pointer(phase, id, x, y);
    if (phase === 2) slots.delete(key);
  }
  function onTouch(phase) {
    return (ev) => {
      ev.preventDefault();
      unlockAudio();
      for (const t of ev.changedTouches) send(phase, "t" + t.identifier, t.clientX, t.clientY);
    };
  }
  const opts = { passive: false };
  canvas.addEventListener("touchstart", onTouch(0), opts);
  canvas.addEventListener("touchmove", onTouch(1), opts);
  canvas.addEventListener("touchend", onTouch(2), opts);
  canvas.addEventListener("touchcancel", onTouch(2), opts);
  let mouseDown = false;
  canvas.addEventListener("mousedown", (ev) => {
    if (ev.button !== 0) return;
    ev.preventDefault();
    unlockAudio();
    mouseDown = true;
    send(0, "mouse", ev.clientX, ev.clientY);
  });
  window.addEventListener("mousemove", (ev) => { if (mouseDown) send(1, "mouse", ev.clientX, ev.clientY); });
  window.addEventListener("mouseup", (ev) => {
    if (ev.button !== 0 || !mouseDown) return;
    mouseDown = false;
    send(2, "mouse", ev.clientX, ev.clientY);
  });
  // Keys the game knows (Escape pauses, and so on), by the names of the input scripts.
  const keyNames = {
    " ": "space", Escape: "escape", Enter: "return", Backspace: "backspace",
    ArrowLeft: "left", ArrowRight: "right", ArrowUp: "up", ArrowDown: "down",
    a: "a", d: "d", s: "s", w: "w", p: "p", r: "r",
  };
  const keysDown = new Set();
  function sendKey(name, down) {
    const size = Module.lengthBytesUTF8(name) + 1;
    const p = Module._malloc(size);
    Module.stringToUTF8(name, p, size);
    Module._df_key(p, down ? 1 : 0);
    Module._free(p);
  }
  function onKey(down) {
    return (ev) => {
      const name = keyNames[ev.key.length === 1 ? ev.key.toLowerCase() : ev.key];
      if (!name || !D.booted || ev.ctrlKey || ev.metaKey || ev.altKey) return;
      ev.preventDefault();
      if (ev.repeat || keysDown.has(name) === down) return;
      if (down) keysDown.add(name); else keysDown.delete(name);
      keyQueue.push({ name, down });
    };
  }
  // The game looks at keys once a frame, so each key changes at most once a frame: a quick
  // press (down and up between two frames) still shows as a press.
  const keyQueue = [];
  function deliverKeys() {
    const changed = new Set();
    for (let i = 0; i < keyQueue.length;) {
      const e = keyQueue[i];
      if (changed.has(e.name)) { ++i; continue; }
      changed.add(e.name);
      sendKey(e.name, e.down);
      keyQueue.splice(i, 1);
    }
  }
  window.addEventListener("keydown", onKey(true));
  window.addEventListener("keyup", onKey(false));
  // A phone's back key (or gesture) is the game's Escape, as on the desktop, instead of
  // leaving the page: one history entry of our own is kept to catch it.
  function trapBack() {
    if (history.state && history.state.dashfall) return;
    history.pushState({ dashfall: true }, "");
  }
  window.addEventListener("popstate", () => {
    if (!D.booted) return;
    keyQueue.push({ name: "escape", down: true }, { name: "escape", down: false });
    trapBack();
  });
  window.addEventListener("blur", () => {
    for (const k of keysDown) keyQueue.push({ name: k, down: false });
    keysDown.clear();
  });

  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart", "dblclick"]) {
    document.addEventListener(type, (ev) => ev.preventDefault(), opts);
  }
  document.addEventListener("touchmove", (ev) => ev.preventDefault(), opts);
  document.addEventListener("wheel", (ev) => { if (ev.ctrlKey) ev.preventDefault(); }, opts);

  // --- Sound: the game's own mixer through Web Audio, started by the first tap ----------
  function unlockAudio() {
    if (D.audio || !D.booted || params.get("mute") === "1") {
      if (D.audio && D.audio.state === "suspended" && !document.hidden) D.audio.resume();
      return;
    }
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    const rate = Module._df_sample_rate();
    let ctx;
    try { ctx = new AC({ sampleRate: rate, latencyHint: "interactive" }); }
    catch (e) { ctx = new AC(); }
    if (ctx.sampleRate !== rate) console.info("audio: the device runs at " + ctx.sampleRate + " Hz; the browser resamples");
    const node = ctx.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = (ev) => {
      const out = ev.outputBuffer;
      const n = out.length;
      const l = out.getChannelData(0), r = out.getChannelData(1);
      const ptr = Module._df_mix(n);
      if (!ptr) { l.fill(0); r.fill(0); return; }
      const mix = Module.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * n);
      for (let i = 0; i < n; ++i) { l[i] = mix[2 * i]; r[i] = mix[2 * i + 1]; }
    };
    node.connect(ctx.destination);
    ctx.resume();
    Module._df_audio_active(1);
    D.audio = ctx;
    D.audioNode = node;
  }

  // --- Life cycle ------------------------------------------------------------------------
  let wakeWanted = false, wakeLock = null;
  async function takeWakeLock() {
    if (!wakeWanted || wakeLock || document.hidden || !navigator.wakeLock) return;
    try {
      wakeLock = await navigator.wakeLock.request("screen");
      wakeLock.addEventListener("release", () => { wakeLock = null; });
    } catch (e) { /* refused (battery saver); the screen may dim */ }
  }
  D.keepScreenOn = function (on) {
    wakeWanted = on;
    D.wakeWanted = on;
    if (on) takeWakeLock();
    else if (wakeLock) { wakeLock.release(); wakeLock = null; }
  };
  document.addEventListener("visibilitychange", () => {
    if (!D.booted) return;
    if (document.hidden) {
      Module._df_visibility(0);
      if (D.audio) D.audio.suspend();
      releaseAllFingers();
    } else {
      Module._df_visibility(1);
      if (D.audio) D.audio.resume();
      takeWakeLock();
      last = performance.now();
    }
  });
  window.addEventListener("pagehide", () => { if (D.booted) Module._df_visibility(0); });
  function releaseAllFingers() {
    for (const [key, id] of slots) Module._df_pointer(2, id, 0, 0);
    slots.clear();
    mouseDown = false;
  }

  // --- Rewarded video stand-in -----------------------------------------------------------
  const ad = document.getElementById("ad");
  document.getElementById("ad-close").addEventListener("click", () => { if (D.booted) Module._df_ad_close(); });
  D.adOverlay = function (secondsLeft) {
    if (secondsLeft < 0) { ad.classList.remove("shown"); return; }
    ad.classList.add("shown");
    document.getElementById("ad-count").textContent = "Reward in " + Math.ceil(secondsLeft) + " s";
  };

  // --- Reminders ---------------------------------------------------------------------------
  function readReminders() {
    try { return JSON.parse(localStorage.getItem(REMINDERS_KEY) || "[]"); } catch (e) { return []; }
  }
  function writeReminders(list) {
    try { localStorage.setItem(REMINDERS_KEY, JSON.stringify(list)); } catch (e) { /* reported on save */ }
  }
  function systemNotify(r) {
    if (!("Notification" in window) || Notification.permission !== "granted") return false;
    const show = () => {
      if (navigator.serviceWorker && navigator.serviceWorker.ready) {
        navigator.serviceWorker.ready.then((reg) => reg.showNotification(r.title, { body: r.message, tag: "reminder-" + r.id, icon: "icon-192.png" }));
      } else {
        new Notification(r.title, { body: r.message, tag: "reminder-" + r.id });
      }
    };
    const delay = r.due - Date.now();
    if (delay <= 0) show();
    else if (delay < 2147483647) setTimeout(show, delay);
    return true;
  }
  D.scheduleReminder = function (id, delayMs, title, message) {
    const r = { id, due: Date.now() + delayMs, title, message };
    const list = readReminders().filter((x) => x.id !== id);
    list.push(r);
    writeReminders(list);
    if ("Notification" in window && Notification.permission === "default") {
      Notification.requestPermission().then(() => systemNotify(r)).catch(() => {});
    } else {
      systemNotify(r);
    }
  };
  function showDueReminders() {
    const now = Date.now();
    const list = readReminders();
    const due = list.filter((r) => r.due <= now);
    if (due.length === 0) return;
    writeReminders(list.filter((r) => r.due > now));
    const notice = document.getElementById("notice");
    document.getElementById("notice-text").textContent = due.map((r) => r.title + " \u2014 " + r.message).join("\n");
    notice.classList.add("shown");
    document.getElementById("notice-ok").onclick = () => notice.classList.remove("shown");
  }

  // --- The frame loop ----------------------------------------------------------------------
  let last = 0;
  D.frameMs = [];
  function frame(now) {
    requestAnimationFrame(frame);
    if (document.hidden) return;
    const dt = Math.min(0.1, Math.max(0, (now - last) / 1000));
    last = now;
    const t0 = performance.now();
    deliverKeys();
    Module._df_frame(dt);
    const spent = performance.now() - t0;
    D.frames++;
    if (D.frameMs.length < 100000) D.frameMs.push(spent);
    if (D.frames === 1) {
      D.firstFrameAt = performance.now();
      console.info("dashfall: first frame after " + Math.round(D.firstFrameAt) + " ms");
    }
    dropOldTexts();
  }

  // --- Test hooks: a stepped loop and the game's dump -------------------------------------
  D.dump = () => JSON.parse(Module.UTF8ToString(Module._df_dump()));
  D.step = function (count, dt) {
    for (let i = 0; i < count; ++i) { deliverKeys(); Module._df_frame(dt); D.frames++; }
  };
  D.setAutoplay = (on) => Module._df_set_autoplay(on ? 1 : 0);
  // Where a named interface element shows, in CSS pixels of the page (null when hidden).
  D.elementRect = function (name) {
    const size = Module.lengthBytesUTF8(name) + 1;
    const p = Module._malloc(size + 16);
    Module.stringToUTF8(name, p + 16, size);
    const found = Module._df_element_rect(p + 16, p);
    const f = Module.HEAPF32.subarray(p >> 2, (p >> 2) + 4);
    const r = canvas.getBoundingClientRect();
    const k = r.width / Math.max(1, canvas.width);
    const out = found ? { x: r.left + f[0] * k, y: r.top + f[1] * k, width: f[2] * k, height: f[3] * k } : null;
    Module._free(p);
    return out;
  };

  function boot() {
    const options = {
      persistent: params.get("store") !== "memory",
      autoplay: params.get("autoplay") === "1",
      draw: params.get("draw") !== "0",
    };
    if (params.has("seed")) options.seed = Number(params.get("seed"));
    if (params.has("scene")) options.scene = params.get("scene");
    if (params.has("presets")) {
      try { options.presets = JSON.parse(params.get("presets")); } catch (e) { fault("presets: " + e); return; }
    }
    if (window.DashfallScript) options.script = window.DashfallScript;
    if (!setupGl()) { fault("This browser cannot draw the game (no WebGL)."); return; }
    const json = JSON.stringify(options);
    const size = Module.lengthBytesUTF8(json) + 1;
    const ptr = Module._malloc(size);
    Module.stringToUTF8(json, ptr, size);
    const code = Module._df_boot(ptr);
    Module._free(ptr);
    if (code !== 0) { fault("The game could not start (see the console)."); return; }
    D.booted = true;
    resize();
    showDueReminders();
    trapBack();
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().then((p) => { D.persisted = p; });
    if (params.get("loop") !== "manual") {
      last = performance.now();
      requestAnimationFrame(frame);
    }
    D.ready = true;
  }

  window.Module = {
    locateFile: (path) => path,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onRuntimeInitialized: boot,
    onAbort: (what) => fault("The game stopped: " + what),
  };

  if ("serviceWorker" in navigator && params.get("sw") !== "0") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("offline play unavailable: " + e));
    });
  }
})();

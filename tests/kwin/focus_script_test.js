// The KWin focus script in a stand-in of KWin's scripting calls: the
// workspace's activation signal and active window, callDBus, print.
// Usage: node focus_script_test.js PACKAGE_DIR
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const packageDir = path.resolve(process.argv[2] ||
  path.join(__dirname, "..", "..", "data", "kwin", "vantiro-r88-focus"));
const metadata = JSON.parse(fs.readFileSync(path.join(packageDir, "metadata.json"), "utf8"));
const scriptPath = path.join(packageDir, "contents", metadata["X-Plasma-MainScript"] || "code/main.js");
const source = fs.readFileSync(scriptPath, "utf8");

const BUS_CALL = ["com.vantiro.r88", "/com/vantiro/r88/Focus", "com.vantiro.r88.Focus", "ReportFocus"];

function makeSignal() {
  const handlers = [];
  return {
    handlers,
    connect(handler) { handlers.push(handler); },
    disconnect(handler) { handlers.splice(handlers.indexOf(handler), 1); },
    fire(...args) { for (const handler of handlers.slice()) handler(...args); },
  };
}

// How each KWin hands a window's class and program name to a script.
const flavours = {
  "Plasma 6": { signal: "windowActivated", active: "activeWindow", text: (s) => s },
  // QJSEngine turns a QByteArray into an ArrayBuffer.
  "Plasma 5, QJSEngine": {
    signal: "clientActivated", active: "activeClient",
    text: (s) => { const b = Buffer.from(s, "utf8"); return b.buffer.slice(b.byteOffset, b.byteOffset + b.length); },
  },
  // QtScript wraps a QByteArray in an object that converts to its text.
  "Plasma 5, QtScript": {
    signal: "clientActivated", active: "activeClient",
    text: (s) => ({ toString: () => s }),
  },
};

// A window as the flavour's KWin shows it; absent fields stay absent.
function makeWindow(flavour, shape) {
  if (shape === null) return null;
  const window = {};
  if (shape.cls !== undefined) window.resourceClass = flavour.text(shape.cls);
  if (shape.name !== undefined) window.resourceName = flavour.text(shape.name);
  return window;
}

// Loads the script into a fresh KWin stand-in with `active` as the active
// window; `apis` lists which activation signals the workspace offers.
function runKWin({ apis, active = null, extra = {} }) {
  const calls = [];
  const printed = [];
  const signals = {};
  const workspace = Object.assign({}, extra);
  for (const api of apis) {
    signals[api.signal] = makeSignal();
    workspace[api.signal] = signals[api.signal];
    workspace[api.active] = active;
  }
  const context = vm.createContext({
    workspace,
    callDBus: (...args) => calls.push(args),
    print: (...args) => printed.push(args.join(" ")),
  });
  vm.runInContext(source, context, { filename: scriptPath });
  return {
    calls, printed, signals, workspace,
    focus(api, window) {
      workspace[api.active] = window;
      signals[api.signal].fire(window);
    },
  };
}

function reported(calls) {
  for (const call of calls) {
    assert.deepEqual(call.slice(0, 4), BUS_CALL);
    assert.equal(call.length, 5, "one argument after the method");
    assert.equal(typeof call[4], "string", "the application goes over the bus as a string");
  }
  return calls.map((call) => call[4]);
}

const konsole = { cls: "org.kde.konsole", name: "konsole" };
const firefox = { cls: "firefox", name: "Navigator" };

// start: the active window when the script loads; focus: the windows
// activated after it (null: no window); want: the applications reported.
const cases = [
  { what: "the window active at start is reported once", start: firefox, focus: [], want: ["firefox"] },
  { what: "no active window at start reports the empty name", start: null, focus: [], want: [""] },
  { what: "each change of application is reported", start: null, focus: [konsole, firefox, konsole],
    want: ["", "org.kde.konsole", "firefox", "org.kde.konsole"] },
  { what: "another window of the same application makes no call", start: konsole,
    focus: [{ cls: "org.kde.konsole", name: "konsole" }, konsole], want: ["org.kde.konsole"] },
  { what: "the class is preferred to the program name", start: null, focus: [{ cls: "Gimp-2.10", name: "gimp" }],
    want: ["", "Gimp-2.10"] },
  { what: "a window without class is named by its program name", start: firefox,
    focus: [{ name: "steam_app_570" }, { cls: "", name: "wine-game" }], want: ["firefox", "steam_app_570", "wine-game"] },
  { what: "a window with neither class nor program name counts as no window", start: firefox,
    focus: [{}, null, { cls: "", name: "" }], want: ["firefox", ""] },
  { what: "leaving every window reports the empty name, coming back reports again", start: firefox,
    focus: [null, null, firefox], want: ["firefox", "", "firefox"] },
  { what: "a name with letters beyond ASCII arrives whole", start: null, focus: [{ cls: "spiel-ö—日本" }],
    want: ["", "spiel-ö—日本"] },
];

for (const [flavourName, flavour] of Object.entries(flavours)) {
  test(`${flavourName}: focus changes reach the bus`, async (t) => {
    for (const c of cases) {
      await t.test(c.what, () => {
        const kwin = runKWin({ apis: [flavour], active: makeWindow(flavour, c.start) });
        assert.equal(kwin.signals[flavour.signal].handlers.length, 1, "one connection to the activation signal");
        for (const shape of c.focus) kwin.focus(flavour, makeWindow(flavour, shape));
        assert.deepEqual(reported(kwin.calls), c.want);
        assert.deepEqual(kwin.printed, []);
      });
    }
  });
}

test("which KWin interface is used", async (t) => {
  const plasma6 = flavours["Plasma 6"];
  const plasma5 = flavours["Plasma 5, QJSEngine"];

  await t.test("with both signals offered only the Plasma 6 one is connected and read", () => {
    const kwin = runKWin({ apis: [plasma6, plasma5], active: makeWindow(plasma6, firefox) });
    kwin.workspace.activeClient = makeWindow(plasma5, konsole);
    assert.equal(kwin.signals.windowActivated.handlers.length, 1);
    assert.equal(kwin.signals.clientActivated.handlers.length, 0);
    kwin.focus(plasma6, makeWindow(plasma6, konsole));
    assert.deepEqual(reported(kwin.calls), ["firefox", "org.kde.konsole"]);
  });

  await t.test("a property named like a signal but not one is passed over", () => {
    const kwin = runKWin({ apis: [plasma5], active: makeWindow(plasma5, konsole),
      extra: { windowActivated: "not a signal", activeWindow: makeWindow(plasma6, firefox) } });
    assert.equal(kwin.signals.clientActivated.handlers.length, 1);
    assert.deepEqual(reported(kwin.calls), ["org.kde.konsole"]);
  });

  await t.test("without any activation signal nothing is called and the reason is printed", () => {
    const kwin = runKWin({ apis: [], extra: { activeWindow: makeWindow(plasma6, firefox) } });
    assert.deepEqual(kwin.calls, []);
    assert.equal(kwin.printed.length, 1);
    assert.match(kwin.printed[0], /no window activation signal/);
  });
});

test("Plasma 5 class bytes that are not UTF-8 are taken one by one", () => {
  const plasma5 = flavours["Plasma 5, QJSEngine"];
  const latin1 = Uint8Array.from([0x63, 0x61, 0x66, 0xe9]).buffer; // "café" in Latin-1
  const kwin = runKWin({ apis: [plasma5], active: { resourceClass: latin1 } });
  assert.deepEqual(reported(kwin.calls), ["café"]);
});

test("the package is one KWin finds and keeps off until enabled", () => {
  assert.equal(metadata.KPackageStructure, "KWin/Script");
  assert.equal(metadata.KPlugin.Id, "vantiro-r88-focus");
  assert.equal(path.basename(packageDir), metadata.KPlugin.Id, "the folder is named by the plugin id");
  assert.equal(metadata.KPlugin.Name, "Vantiro R88 focus");
  assert.ok(metadata.KPlugin.Description.length > 0);
  assert.equal(metadata.KPlugin.EnabledByDefault, false);
  assert.equal(metadata["X-Plasma-API"], "javascript");
  assert.equal(metadata["X-Plasma-MainScript"], "code/main.js");
  // KWin loads contents/code/main.js whatever the metadata says.
  assert.ok(fs.statSync(path.join(packageDir, "contents", "code", "main.js")).isFile());
});

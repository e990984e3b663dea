// Tells the VANTIRO R88 program which application has the focus, so that its
// profiles can follow it. On Wayland a client cannot see other clients'
// windows; the window manager sees them all.
// Plain ES5: Plasma 5 before 5.23 runs scripts in QtScript.
(function () {
    "use strict";

    var SERVICE = "com.vantiro.r88";
    var OBJECT = "/com/vantiro/r88/Focus";
    var INTERFACE = "com.vantiro.r88.Focus";

    // What was reported last: moving between windows of one application
    // costs no bus call. null until the first report.
    var lastReported = null;

    // Bytes that are not UTF-8 are taken one by one, so that a class still
    // reaches the program as something a rule could name.
    function utf8Of(buffer) {
        var bytes = new Uint8Array(buffer);
        var escaped = "";
        var latin1 = "";
        for (var i = 0; i < bytes.length; ++i) {
            escaped += (bytes[i] < 16 ? "%0" : "%") + bytes[i].toString(16);
            latin1 += String.fromCharCode(bytes[i]);
        }
        try {
            return decodeURIComponent(escaped);
        } catch (e) {
            return latin1;
        }
    }

    // Plasma 6 gives window classes as strings; Plasma 5 as byte arrays: an
    // ArrayBuffer under QJSEngine, a wrapped QByteArray under QtScript.
    function textOf(value) {
        if (value === undefined || value === null) return "";
        if (typeof value === "string") return value;
        if (Object.prototype.toString.call(value) === "[object ArrayBuffer]") return utf8Of(value);
        return String(value);
    }

    // The window's class, else its program name, else "" (as for no window).
    function applicationOf(window) {
        if (!window) return "";
        var windowClass = textOf(window.resourceClass);
        return windowClass !== "" ? windowClass : textOf(window.resourceName);
    }

    function report(application) {
        if (application === lastReported) return;
        lastReported = application;
        callDBus(SERVICE, OBJECT, INTERFACE, "ReportFocus", application);
    }

    function isSignal(value) {
        return value !== undefined && value !== null && typeof value.connect === "function";
    }

    // Plasma 6 renamed clients to windows; whichever this KWin offers is used,
    // never both, so that one focus change makes one report.
    var activated = null;
    var activeWindow = null;
    if (isSignal(workspace.windowActivated)) {
        activated = workspace.windowActivated;
        activeWindow = function () { return workspace.activeWindow; };
    } else if (isSignal(workspace.clientActivated)) {
        activated = workspace.clientActivated;
        activeWindow = function () { return workspace.activeClient; };
    }
    if (activated === null) {
        print("vantiro-r88-focus: this KWin has no window activation signal; the focus is not reported");
        return;
    }
    activated.connect(function (window) {
        report(applicationOf(window));
    });
    report(applicationOf(activeWindow()));
})();

#!/usr/bin/python3
"""The browser build in WebKitGTK, the engine of Safari, as Debian ships it (run under a display,
e.g. xvfb-run): the page reaches the home screen and a tap on Play starts a fight.

  webkit_test.py --url URL [--shot FILE.png]

The game's trace lines reach this script through a message handler that a script added before
the page's own passes console.log to. The page's web process must live until eight seconds into
the fight. Prints one line per check; exits 0 when both pass, 2 when the web process crashed
(WebKit's own fault: see below), 1 on any other failure.
"""
import argparse
import json
import os
import sys

# Without a GPU, Mesa draws for both the page's WebGL (main thread) and WebKit's compositor
# (its own thread). Debian 12's llvmpipe reads the other context's draw lists unlocked while that
# context frees them, and the web process crashes now and then; softpipe keeps each context to
# itself. Phones draw on their GPU and never meet either. Rarely (about once in 500 s of page
# time) JavaScriptCore's WebAssembly interpreter still crashes the web process on a return; the
# crash is reported as exit 2 so the caller can tell it from a fault of the page.
os.environ["GALLIUM_DRIVER"] = "softpipe"

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

WIDTH, HEIGHT = 844, 390
FIGHT_MS = 8000
FORWARD_CONSOLE = """
  const log = console.log.bind(console);
  console.log = (...args) => {
    try { window.webkit.messageHandlers.valdrin.postMessage(String(args[0])); } catch (e) {}
    log(...args);
  };
"""
# The Play button, as the Chromium test taps it; the game reads the mouse as the finger.
TAP_PLAY = f"""
  for (const type of ["mousemove", "mousedown", "mouseup"])
    document.getElementById("canvas").dispatchEvent(new MouseEvent(type, {{
      bubbles: true, clientX: {WIDTH * 0.88}, clientY: {HEIGHT * 0.87}, button: 0, buttons: type === "mousedown" ? 1 : 0 }}));
"""


class Run:
    def __init__(self, args):
        self.args = args
        self.failures = []
        self.crashed = False
        self.hold = None  # the source id of the fight's last eight seconds
        self.waiting = None  # (test, what, source id of its time-out)
        manager = WebKit2.UserContentManager()
        manager.add_script(WebKit2.UserScript(FORWARD_CONSOLE, WebKit2.UserContentInjectedFrames.TOP_FRAME,
                                              WebKit2.UserScriptInjectionTime.START, None, None))
        manager.connect("script-message-received::valdrin", self.on_message)
        manager.register_script_message_handler("valdrin")
        self.view = WebKit2.WebView.new_with_user_content_manager(manager)
        self.view.get_settings().set_enable_webgl(True)
        self.view.connect("web-process-terminated", self.on_crash)
        window = Gtk.Window()
        window.set_default_size(WIDTH, HEIGHT)
        window.add(self.view)
        window.show_all()

    def check(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failures.append(what)

    def wait(self, test, what, seconds, then):
        def timed_out():
            self.waiting = None
            self.check(False, what + f" (nothing within {seconds} s)")
            Gtk.main_quit()
            return False
        self.waiting = (test, what, GLib.timeout_add_seconds(seconds, timed_out), then)

    def on_message(self, _manager, message):
        text = message.get_js_value().to_string()
        if not text.startswith("{") or not self.waiting:
            return
        try:
            event = json.loads(text)
        except ValueError:
            return
        test, what, timer, then = self.waiting
        if test(event):
            GLib.source_remove(timer)
            self.waiting = None
            self.check(True, what)
            then()

    def on_crash(self, _view, reason):
        if self.waiting:
            GLib.source_remove(self.waiting[2])
            self.waiting = None
        if self.hold:
            GLib.source_remove(self.hold)
            self.hold = None
        self.crashed = True
        self.check(False, f"the page's web process lives (it ended: {reason.value_nick})")
        Gtk.main_quit()

    def start(self):
        self.wait(lambda e: e.get("ev") == "scene_load" and e.get("name") == "MainMenu",
                  "WebKitGTK: the page loads and opens the home screen", 90, self.home)
        sep = "&" if "?" in self.args.url else "?"
        self.view.load_uri(self.args.url + sep + "trace&seed=1")

    def home(self):
        def tap():
            self.wait(lambda e: e.get("ev") == "level_start", "WebKitGTK: a tap on Play starts a fight", 30, self.done)
            self.view.evaluate_javascript(TAP_PLAY, -1, None, None, None, None, None)
            return False
        GLib.timeout_add(1500, tap)

    def done(self):
        # The fight runs on a while: a web process that dies in it fails the run.
        def saved(view, result):
            view.get_snapshot_finish(result).write_to_png(self.args.shot)
            Gtk.main_quit()

        def end():
            self.hold = None
            if self.args.shot:
                self.view.get_snapshot(WebKit2.SnapshotRegion.VISIBLE, WebKit2.SnapshotOptions.NONE, None, saved)
            else:
                Gtk.main_quit()
            return False
        self.hold = GLib.timeout_add(FIGHT_MS, end)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--shot")
    run = Run(parser.parse_args())
    GLib.idle_add(lambda: run.start() and False)
    Gtk.main()
    if run.crashed:
        sys.exit(2)
    sys.exit(1 if run.failures or run.waiting else 0)


if __name__ == "__main__":
    main()

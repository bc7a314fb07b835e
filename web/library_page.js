// The page's side of app/host.cpp: what the game asks of the page each frame. The page keeps its
// state in Module.page (web/page.js); before that exists every answer is "nothing".
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas's backing store by this: the device's pixel ratio, capped (?dpr=N).
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1;
    return Math.min(ratio, Module.page ? Module.page.pixelRatioCap : 2);
  },
  valdrin_page_hidden: function () {
    return typeof document != "undefined" && document.visibilityState == "hidden" ? 1 : 0;
  },
  valdrin_page_covered: function () {
    return Module.page && Module.page.covered() ? 1 : 0;
  },
  valdrin_page_take_back: function () {
    return Module.page && Module.page.takeBack() ? 1 : 0;
  },
  valdrin_page_answer_back: function (acted) {
    if (Module.page) Module.page.answerBack(acted != 0);
  },
  valdrin_page_safe_area: function (insets) {
    var s = Module.page ? Module.page.safeArea() : [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF32[(insets >> 2) + i] = s[i];
  },
  valdrin_page_take_notice: function (buffer, size) {
    var text = Module.page && Module.page.notices.shift();
    return text ? stringToUTF8(text, buffer, size) : 0;
  },
  // 0 asks only whether the page can vibrate at all.
  valdrin_page_vibrate: function (milliseconds) {
    if (typeof navigator == "undefined" || typeof navigator.vibrate != "function") return 0;
    if (milliseconds > 0) {
      try { navigator.vibrate(milliseconds); } catch (e) { /* a refused vibration is no fault */ }
    }
    return 1;
  },
  valdrin_page_keep_saves: function () {
    if (Module.page) Module.page.keepSaves();
  },
  valdrin_page_storage_note: function (buffer, size) {
    var text = Module.page && Module.page.storageNote;
    return text ? stringToUTF8(text, buffer, size) : 0;
  },
});

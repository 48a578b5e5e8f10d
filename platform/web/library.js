// Page helpers that SDL's sound code calls from its inline JavaScript; SDL's own build would
// link them in, ours asks for them through hh_web_keep (called once by page.cpp).
mergeInto(LibraryManager.library, {
  hh_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  hh_web_keep: function () {},

  // SDL sizes the canvas's drawing buffer as its size on the page times this ratio, when the
  // window opens and on every resize, rotation or change of screen, and reports the same size
  // as the GL drawable. Answering with the capped ratio (glue.js) instead of the device's keeps
  // a phone from drawing every one of its physical pixels, while the window, touches and mouse
  // stay in page pixels. This replaces Emscripten's own answer (the raw devicePixelRatio).
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    return Module.hhDrawingRatio ? Module.hhDrawingRatio() : ((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1);
  },
});

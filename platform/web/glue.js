// The game's side of the page, run before the game starts (emcc --pre-js).
//
// The data folder /data is an IndexedDB-backed file system: loaded before main() runs, written
// back by Module.hhStorage.save() (called after every frame that changed the prefs file). Where
// the browser refuses storage (private browsing, storage turned off), the game plays on from
// memory: Module.hhStorage.refused is set and the page is told once (Module.onStorageRefused).
// Module.hhOfferFile(path) hands a written file (a screenshot) to the page (Module.onFile) and
// removes it from the data folder, so captures do not fill the browser's storage.
// Module.hhDrawingRatio() is the drawing buffer's pixels per page pixel (see below).
Module.preRun = Module.preRun || [];
Module.hhStorage = {
  refused: false,
  busy: false,
  again: false,
  refuse: function (why) {
    if (this.refused) return;
    this.refused = true;
    if (Module.onStorageRefused) Module.onStorageRefused(String(why));
  },
  save: function () {
    var self = this;
    if (self.refused) return;
    if (self.busy) { self.again = true; return; }
    self.busy = true;
    FS.syncfs(false, function (err) {
      self.busy = false;
      if (err) { self.refuse(err); return; }
      if (Module.onSaved) Module.onSaved();
      if (self.again) { self.again = false; self.save(); }
    });
  },
};
Module.preRun.push(function () {
  FS.mkdir('/data');
  var storage = Module.hhStorage;
  var available = false;
  try { available = typeof indexedDB !== 'undefined' && !!indexedDB; } catch (e) { available = false; }
  if (!available) {
    storage.refuse('no IndexedDB');
    return;
  }
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    storage.refuse(e);
    return;
  }
  addRunDependency('hh-data');
  try {
    FS.syncfs(true, function (err) {
      if (err) storage.refuse(err);
      removeRunDependency('hh-data');
    });
  } catch (e) {
    storage.refuse(e);
    removeRunDependency('hh-data');
  }
});
Module.hhOfferFile = function (path) {
  var data;
  try {
    data = FS.readFile(path);
    FS.unlink(path);
  } catch (e) {
    return;
  }
  if (Module.onFile) Module.onFile(path.split('/').pop(), data);
};

// Drawing-buffer pixels per page pixel: the device's ratio, but at most Module.maxDrawingRatio
// (2 by default) and at most Module.maxDrawingPixels in all (1920 x 1080 by default). A phone at
// a ratio of 3 would otherwise fill 2532 x 1170 pixels every frame, paying for it in frame rate,
// heat and battery, for detail its screen is too small to show in a moving picture; a tablet at
// 2 would fill 5.6 million. Never below one pixel per page pixel (a large desktop window keeps
// its sharpness; the game's render scale option is there to go lower), and never above the
// device's own ratio (a page zoomed out stays as the browser asks).
Module.maxDrawingRatio = Module.maxDrawingRatio || 2;
Module.maxDrawingPixels = Module.maxDrawingPixels || 1920 * 1080;
Module.hhDrawingRatio = function () {
  var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
  var ratio = Math.min(device, Module.maxDrawingRatio);
  var canvas = Module.canvas;
  var box = canvas && canvas.getBoundingClientRect ? canvas.getBoundingClientRect() : null;
  var area = box ? box.width * box.height : 0;
  // In eighths, which a float holds exactly: SDL multiplies the page size by the ratio in two
  // places (the canvas, the drawable it reports) and they must agree to the pixel.
  if (area > 0) ratio = Math.min(ratio, Math.floor(Math.sqrt(Module.maxDrawingPixels / area) * 8) / 8);
  return Math.min(device, Math.max(1, ratio));
};

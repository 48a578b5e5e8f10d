// The game's side of the page, run before the game starts (emcc --pre-js).
//
// The data folder /data is an IndexedDB-backed file system: loaded before main() runs, written
// back by Module.hhStorage.save() (called after every frame that changed the prefs file). Where
// the browser refuses storage (private browsing, storage turned off), the game plays on from
// memory: Module.hhStorage.refused is set and the page is told once (Module.onStorageRefused).
// Module.hhOfferFile(path) hands a written file (a screenshot) to the page (Module.onFile) and
// removes it from the data folder, so captures do not fill the browser's storage.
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

// Runs inside the game's script before the game starts (--pre-js): the player's data folder (SDL's
// preference path, under /libsdl) lives in IndexedDB. It is loaded before main() runs, and written back
// whenever the game has committed something (Module.dcFlushStorage, after the frame) and whenever the
// page is hidden or closed, so that a closed tab loses no progress the game has acknowledged.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/libsdl';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('dc-storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Dots & Castles: the saved data could not be read from IndexedDB', error);
    removeRunDependency('dc-storage');
  });
  var writing = false;
  var again = false;
  var settled = [];
  // One write at a time; a request during a write makes one more write after it.
  Module.dcFlushStorage = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn('Dots & Castles: the data could not be written to IndexedDB', error);
      Module.dcFlushCount = (Module.dcFlushCount || 0) + 1;
      if (again) {
        again = false;
        Module.dcFlushStorage();
        return;
      }
      settled.splice(0).forEach(function (resolve) { resolve(); });
    });
  };
  // Resolves when everything asked for so far is in IndexedDB (a closing page cannot wait for that;
  // the browser tests wait on it before they reload).
  Module.dcStorageSettled = function () {
    return new Promise(function (resolve) {
      if (writing) settled.push(resolve);
      else resolve();
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.dcFlushStorage();
  });
  window.addEventListener('pagehide', function () { Module.dcFlushStorage(); });
});

// The module's side of the page, run inside cubeshot.js before the game's code: what must be ready before
// main() (the saved settings, the network date) and the hooks the page and its tests read.
//
// The page (shell.html) sets Module up first: canvas, arguments, status and error callbacks.

// The settings store's folder: the browser's IndexedDB behind emscripten's IDBFS, read into memory before
// the game starts. The store finds it as $XDG_DATA_HOME/cubeshot, as on the desktop, and syncs it back
// itself after each frame that wrote.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function mountPersistentStorage() {
  const dir = '/persistent';
  FS.mkdir(dir);
  ENV['XDG_DATA_HOME'] = dir;
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    Module['storageProblem'] = 'IndexedDB cannot be used: ' + e;
    return;
  }
  addRunDependency('persistent-storage');
  FS.syncfs(true, function (error) {
    // A refused or broken IndexedDB (a private window, a full disk) leaves an empty folder: the game
    // starts with fresh settings and says so once.
    if (error) Module['storageProblem'] = 'saved settings cannot be read: ' + error;
    removeRunDependency('persistent-storage');
  });
});

// The network date: the Date header of the page's own server (another server's is hidden from a page),
// asked once while the page loads, with the desktop's 2000 ms time-out. The game reads it through
// eng::WebDate.
// The question goes out at once; main() waits for the answer (preRun is the first moment the runtime can
// be asked to wait).
(function askNetworkDate() {
  if (typeof fetch !== 'function') {
    Module['networkDate'] = {error: 'this browser has no fetch'};
    return;
  }
  const abort = new AbortController();
  const timer = setTimeout(function () { abort.abort(); }, 2000);
  let waiting = null;
  fetch(location.href, {method: 'HEAD', cache: 'no-store', signal: abort.signal})
    .then(function (response) {
      Module['networkDate'] = {date: response.headers.get('Date'), at: performance.now()};
    })
    .catch(function (e) {
      Module['networkDate'] = {error: abort.signal.aborted ? 'no answer within 2000 ms' : String(e)};
    })
    .finally(function () {
      clearTimeout(timer);
      if (waiting) waiting();
    });
  Module['preRun'].push(function waitForNetworkDate() {
    if (Module['networkDate']) return;
    addRunDependency('network-date');
    waiting = function () { removeRunDependency('network-date'); };
  });
})();

// Hooks for the page and its tests; each gives null until the game has started.
function readHook(name) {
  if (!Module['calledRun']) return null;
  return JSON.parse(Module['ccall'](name, 'string', [], []));
}
window['cubeshot'] = {
  // The final-state report of `--report json`, as it stands now.
  'report': function () { return readHook('cubeshot_report'); },
  // What the frames have cost so far: frames, costMeanMs, costP50Ms, costP95Ms, framesPerSecond.
  'frameStats': function () { return readHook('cubeshot_frame_stats'); },
};

// The page's side of the game: URL parameters as the desktop program's options, the data
// folder kept in IndexedDB, audio unlocked by the first touch, timings for the tests.
(function () {
  // The worker threads load this script too; the page's part is for the main thread only.
  if (typeof document === 'undefined') return;
  var params = new URLSearchParams(location.search);
  var flags = ['autoplay', 'offline', 'cloud-test-mode', 'ads-close-early', 'ads-fail-display'];
  var valued = ['level', 'levels', 'plan', 'ads-fill', 'ads-fill-rate', 'ads-latency', 'ads-auto-close', 'ads-show-seconds'];
  var args = [];
  params.forEach(function (value, key) {
    if (flags.indexOf(key) >= 0) {
      if (value !== '0' && value !== 'false') args.push('--' + key);
    } else if (valued.indexOf(key) >= 0) {
      args.push('--' + key, value);
    } else {
      console.warn('spire-siege: unknown URL parameter ' + key);
    }
  });
  // The API lives on the same origin as the page.
  args.push('--orq-backend', location.origin);
  Module.arguments = args;
  Module.timings = { start: performance.now() };
  Module.onRuntimeInitialized = function () { Module.timings.runtime = performance.now(); };
  Module.monitorRunDependencies = function (left) { if (!left) Module.timings.dependencies = performance.now(); };

  var dataDir = '/data';
  Module.preRun = (Module.preRun || []).concat([function () {
    ENV.SPIRE_SIEGE_DATA_DIR = dataDir;
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('spire-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('spire-siege: the saved data could not be read: ' + err);
      Module.timings.dataRead = performance.now();
      removeRunDependency('spire-data');
    });
  }]);

  // Writes to the data folder reach IndexedDB one sync at a time; a write during a sync
  // asks for one more, so the last state always lands.
  var syncing = false, again = false;
  Module.spireSyncData = function () {
    Module.timings.lastWrite = performance.now();
    if (syncing) { again = true; return; }
    syncing = true;
    var started = performance.now();
    FS.syncfs(false, function (err) {
      if (err) console.warn('spire-siege: saving to IndexedDB failed: ' + err);
      syncing = false;
      // The folder as it was then is in IndexedDB; a write during the sync is not (yet).
      Module.timings.lastSync = started;
      if (again) { again = false; Module.spireSyncData(); }
    });
  };

  // Browsers start audio only from a user gesture.
  function unlockAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;  // SDL keeps its audio state there
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (ctx && ctx.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { document.removeEventListener(t, unlockAudio, true); });
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { document.addEventListener(t, unlockAudio, true); });

  Module.spireFirstFrame = function () {
    Module.timings.firstFrame = performance.now();
    if (Module.setStatus) Module.setStatus('');
    var s = document.getElementById('status');
    if (s) s.remove();
  };
})();

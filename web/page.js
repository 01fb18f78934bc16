// The page around the game: load progress, the account server, the phone's keyboard, the back gesture,
// full screen and audio on the first tap. The game itself is dots-and-castles.js (emscripten).
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var statusLine = document.getElementById('status');
  var entry = document.getElementById('text-entry');
  var params = new URLSearchParams(location.search);
  var started = performance.now();

  // The account server: ?server=URL, else the game's own default.
  var args = [];
  if (params.get('server')) args.push('--server', params.get('server'));
  if (params.has('offline')) args.push('--offline');
  // A friend's room: ?room=CODE opens the join screen with the code filled in; the game's links to a
  // room it made point back at this page.
  if (params.get('room')) args.push('--join', params.get('room'));
  args.push('--web-page', location.origin + location.pathname);

  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [],
    // emscripten reports "Downloading data... (done/total)" while the assets come in.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (m) progress.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, '…');
    },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      loading.classList.remove('done');
      statusLine.textContent = 'The game stopped: ' + what;
    },
    postRun: [function () {
      // The game's loop draws its first frame on this animation frame.
      requestAnimationFrame(function () {
        window.dcFirstFrameMs = performance.now() - started;
        progress.style.width = '100%';
        loading.classList.add('done');
      });
      setInterval(followTextInput, 100);
    }],
  };

  // Audio may start only after a gesture; full screen (sideways where the phone allows) on a phone's
  // first tap.
  function firstGesture(event) {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    if (event.pointerType === 'touch' && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
  }
  // (A touch counts as a gesture only when it ends.)
  ['pointerup', 'keydown'].forEach(function (type) { window.addEventListener(type, firstGesture, { capture: true }); });

  // The back gesture or button: one history entry of our own is kept, and going back from it is the
  // game's back key (Escape on a keyboard reaches the game directly).
  history.replaceState({ dc: 'base' }, '');
  history.pushState({ dc: 'game' }, '');
  window.addEventListener('popstate', function () {
    if (Module._dc_web_back) Module._dc_web_back();
    history.pushState({ dc: 'game' }, '');
  });

  // The name field: SDL shows no keyboard on a phone, so while the game wants text a hidden field
  // keeps the focus and what changes in it (typed, composed, deleted) goes to the game.
  var sent = '';
  function wanted() { return Module._dc_web_text_wanted && Module._dc_web_text_wanted() !== 0; }
  function followTextInput() {
    if (wanted()) {
      if (document.activeElement !== entry) entry.focus({ preventScroll: true });
    } else if (document.activeElement === entry) {
      entry.blur();
      entry.value = sent = '';
    }
  }
  // Focusing inside the tap itself is what makes a phone show its keyboard.
  window.addEventListener('pointerup', function () { setTimeout(followTextInput, 0); followTextInput(); });
  entry.addEventListener('input', function () {
    var now = Array.from(entry.value);
    var before = Array.from(sent);
    var same = 0;
    while (same < now.length && same < before.length && now[same] === before[same]) same++;
    for (var i = same; i < before.length; i++) Module._dc_web_backspace();
    var added = now.slice(same).join('');
    if (added) Module.ccall('dc_web_type_text', null, ['string'], [added]);
    sent = entry.value;
  });
  // Keys typed into the field reach the game only through the field, except those that act.
  function keepKey(event) {
    if (event.key !== 'Enter' && event.key !== 'Escape' && event.key !== 'Tab') event.stopPropagation();
  }
  ['keydown', 'keypress', 'keyup'].forEach(function (type) { entry.addEventListener(type, keepKey); });
  entry.addEventListener('keydown', function (event) {
    if (event.key === 'Enter') { entry.value = sent = ''; }
  });
})();

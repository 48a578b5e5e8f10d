// The page around the game: the loading bar, the "Tap to play" screen (browsers give sound only
// after a gesture, so the game starts there), the full-screen button, the notice when the browser
// refuses storage, the screenshots offered as downloads, and a word to turn an upright phone.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('canvas');

  function problem(text) {
    $('loading').hidden = true;
    $('play').hidden = true;
    var p = $('problem');
    p.textContent = text;
    p.hidden = false;
    window.hhProblem = text;
  }

  // WebGL 2 first: without it the game cannot draw, and a blank canvas would say nothing.
  var probe = document.createElement('canvas');
  var gl = null;
  try { gl = probe.getContext('webgl2'); } catch (e) { gl = null; }
  if (!gl) {
    problem('This browser cannot show the game: it needs WebGL 2 (current Chrome, Edge, Firefox or ' +
            'Safari 15 and later, with hardware acceleration turned on).');
    return;
  }
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();

  function setProgress(fraction, text) {
    $('fill').style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) $('status').textContent = text;
  }

  var notices = {};
  function notice(text) {
    if (notices[text]) return;  // each one once
    notices[text] = true;
    var n = $('notice');
    n.textContent = text;
    n.hidden = false;
    clearTimeout(notice.timer);
    notice.timer = setTimeout(function () { n.hidden = true; }, 10000);
  }
  // It sits over the game: a tap closes it at once rather than going nowhere for ten seconds.
  $('notice').addEventListener('click', function () {
    $('notice').hidden = true;
    canvas.focus();
  });

  var downloads = [];
  function offer(name, bytes) {
    var type = /\.png$/.test(name) ? 'image/png' : /\.jpe?g$/.test(name) ? 'image/jpeg' : 'application/octet-stream';
    var url = URL.createObjectURL(new Blob([bytes], { type: type }));
    var li = document.createElement('li');
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.textContent = name;
    li.appendChild(a);
    var list = $('downloads').querySelector('ul');
    list.insertBefore(li, list.firstChild);
    downloads.push({ name: name, url: url, size: bytes.length });
    while (list.children.length > 6) list.removeChild(list.lastChild);
    $('downloads').hidden = false;
  }
  $('close-downloads').addEventListener('click', function () { $('downloads').hidden = true; });
  window.hhDownloads = downloads;

  var started = false;
  var Module = window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (bytes/total)" from the data package loader.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) setProgress(0.1 + 0.85 * (+m[1] / +m[2]), 'Loading the house… ' + Math.round(+m[2] / 1048576 * 10) / 10 + ' MB');
      else if (text) setProgress(0.95, 'Preparing…');
    },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () {
      setProgress(1, '');
      $('loading').hidden = true;
      $('play').hidden = false;
      $('play').focus();
      window.hhReady = true;
    },
    onStorageRefused: function (why) {
      console.warn('storage refused: ' + why);
      window.hhStorageRefused = true;
      notice('This browser does not let the game store anything here: progress, options and the ' +
             'control layout last only until the page is closed.');
    },
    onSaved: function () { window.hhSaves = (window.hhSaves || 0) + 1; },
    onFile: offer,
    onAbort: function (what) { problem('The game stopped: ' + what + '. Reload the page to try again.'); },
  };
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    problem('The browser took the game\'s graphics away (WebGL context lost). Reload the page to go on.');
  });

  function start() {
    if (started) return;
    started = true;
    $('cover').hidden = true;
    placeFullscreenButton();
    canvas.focus();
    try {
      Module.callMain([]);
    } catch (e) {
      if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
    }
    window.hhStarted = true;
  }
  $('play').addEventListener('click', start);

  function isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }

  // The game's "Full screen" option shows and stores what really happened: the browser leaves
  // full screen by itself (Esc, the system's back gesture) and may refuse to enter it. The game
  // reads Module.hhFullscreenState once per frame (app/play.cpp) and clears it to -1.
  Module.hhFullscreenState = -1;
  function reportFullscreen() { Module.hhFullscreenState = isFullscreen() ? 1 : 0; }
  ['fullscreenchange', 'webkitfullscreenchange', 'fullscreenerror', 'webkitfullscreenerror'].forEach(function (e) {
    document.addEventListener(e, function () { reportFullscreen(); placeFullscreenButton(); });
  });

  // The whole page goes full screen, for the page's button and the game's own option alike
  // (Module.hhFullscreen): the canvas then follows the window as it always does, within the
  // drawing-buffer cap, and the game's idea of its size stays right.
  function setFullscreen(on) {
    var root = document.documentElement;
    if (on === isFullscreen()) return;
    var refused = function (e) {
      console.warn('full screen refused: ' + e);
      reportFullscreen();
    };
    if (!on) {
      var exit = document.exitFullscreen || document.webkitExitFullscreen;
      try {
        var left = exit.call(document);
        if (left && left.then) left.then(null, refused);
      } catch (e) { refused(e); }
      return;
    }
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) { refused('this browser has no full screen'); return; }
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    };
    // A browser refuses without a recent tap or click; the game plays on in the window.
    var done;
    try { done = request.call(root, { navigationUI: 'hide' }); } catch (e) { refused(e); return; }
    if (done && done.then) done.then(lock, refused); else lock();
  }
  Module.hhFullscreen = setFullscreen;
  $('fullscreen').addEventListener('click', function () {
    setFullscreen(!isFullscreen());
    canvas.focus();
  });

  // Where the page's full-screen button goes. The game fits its 1920 x 1080 HUD inside the window,
  // keeping its shape, so a phone's longer screen leaves a band beside it (landscape) or above it
  // (portrait) where the game draws only the room: the button sits in that band's top left
  // corner and covers no menu, panel, text or control on any screen. A window of the HUD's own
  // shape has no band; there the button sits at the top centre, which every screen leaves clear
  // except the desktop options panel's title, and it stands aside while that panel is up, since
  // the panel has a full-screen option of its own (Module.hhFullscreenOptionShown, from
  // app/play.cpp).
  var HUD_WIDTH = 1920, HUD_HEIGHT = 1080, BUTTON = 44, MARGIN = 8;
  var optionShown = false;
  var insets = document.createElement('div');
  insets.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;width:0;height:0;' +
    'padding-left:env(safe-area-inset-left,0px);padding-top:env(safe-area-inset-top,0px)';
  document.body.appendChild(insets);
  function placeFullscreenButton() {
    var b = $('fullscreen');
    var w = canvas.clientWidth || window.innerWidth, h = canvas.clientHeight || window.innerHeight;
    var s = Math.min(w / HUD_WIDTH, h / HUD_HEIGHT);
    var side = (w - HUD_WIDTH * s) / 2, above = (h - HUD_HEIGHT * s) / 2;
    var style = getComputedStyle(insets);
    var insetLeft = parseFloat(style.paddingLeft) || 0, insetTop = parseFloat(style.paddingTop) || 0;
    var place = 'centre', left = 0, top = Math.max(MARGIN, insetTop);
    if (side - insetLeft >= BUTTON + 2 * MARGIN) {
      place = 'side';
      left = insetLeft + (side - insetLeft - BUTTON) / 2;
    } else if (above - insetTop >= BUTTON + 2 * MARGIN) {
      place = 'above';
      left = Math.max(MARGIN, insetLeft);
    }
    // In full screen it is the way out, and says so.
    var full = isFullscreen();
    b.title = full ? 'Leave full screen' : 'Full screen';
    b.setAttribute('aria-label', b.title);
    b.querySelector('path').setAttribute('d', full ? 'M9 4v5H4M15 4v5h5M20 15h-5v5M4 15h5v5' : 'M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5');
    b.dataset.place = place;
    b.style.left = place === 'centre' ? '' : left + 'px';
    b.style.top = top + 'px';
    b.classList.toggle('centre', place === 'centre');
    var available = !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
    b.hidden = !started || !available || (place === 'centre' && optionShown);

    // An upright phone shows the HUD at a fifth of its width: its buttons end up a third of a
    // fingertip high. Say so in the empty band below it, where it covers nothing.
    var turn = $('turn');
    var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    turn.hidden = !started || !touch || h <= w || above < 3 * BUTTON;
    if (!turn.hidden) turn.style.top = (h - above + MARGIN) + 'px';
  }
  Module.hhFullscreenOptionShown = function (shown) {
    optionShown = !!shown;
    placeFullscreenButton();
  };
  window.addEventListener('resize', placeFullscreenButton);
  window.addEventListener('orientationchange', placeFullscreenButton);

  setProgress(0.05, 'Loading…');
  var script = document.createElement('script');
  script.src = 'house.js';
  script.async = true;
  script.onerror = function () { problem('The game could not be loaded. Check the connection and reload the page.'); };
  document.body.appendChild(script);
})();

// The page around the game: the loading bar, the "Tap to play" screen (browsers give sound only
// after a gesture, so the game starts there), the full-screen button, the notice when the browser
// refuses storage, and the screenshots offered as downloads.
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
    $('fullscreen').hidden = !(document.fullscreenEnabled || document.webkitFullscreenEnabled);
    canvas.focus();
    try {
      Module.callMain([]);
    } catch (e) {
      if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
    }
    window.hhStarted = true;
  }
  $('play').addEventListener('click', start);

  // The whole page goes full screen, for the page's button and the game's own option alike
  // (Module.hhFullscreen): the canvas then follows the window as it always does, within the
  // drawing-buffer cap, and the game's idea of its size stays right.
  function setFullscreen(on) {
    var root = document.documentElement;
    var now = !!(document.fullscreenElement || document.webkitFullscreenElement);
    if (on === now) return;
    if (!on) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var done = request && request.call(root, { navigationUI: 'hide' });
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    };
    // A browser refuses without a recent tap or click; the game plays on in the window.
    if (done && done.then) done.then(lock, function (e) { console.warn('full screen refused: ' + e); }); else lock();
  }
  Module.hhFullscreen = setFullscreen;
  $('fullscreen').addEventListener('click', function () {
    setFullscreen(!(document.fullscreenElement || document.webkitFullscreenElement));
    canvas.focus();
  });

  setProgress(0.05, 'Loading…');
  var script = document.createElement('script');
  script.src = 'house.js';
  script.async = true;
  script.onerror = function () { problem('The game could not be loaded. Check the connection and reload the page.'); };
  document.body.appendChild(script);
})();

// The page around the game, as a phone player meets it (runs before the game starts, with the
// page's other start-up script):
// - the game's log lines reach the console at their own level (info, warning, error);
// - one tab plays at a time: a second tab says the game is open in another one and offers to
//   play there instead; the first then saves, stops and says the same. Only the tab that plays
//   reads or writes the saved progress, so no tab pushes an old copy over a newer one;
// - a phone held sideways is asked to turn back, and the run waits under that screen.
// Module.rhTab.whenPlaying(start) runs `start` once this tab is the one that plays.
(function () {
  // --- The console -----------------------------------------------------------------------------
  // The game writes its log to stderr with the level as a prefix; the trace goes to stdout.
  Module.printErr = function (text) {
    if (/^error: /.test(text)) console.error(text);
    else if (/^warning: /.test(text)) console.warn(text);
    else console.info(text);
  };

  // --- Screens of the page's own, over the game ------------------------------------------------
  function screen(id, text, button) {
    var s = document.createElement('div');
    s.id = id;
    s.className = 'overlay';
    s.style.cssText = 'display:none;z-index:10;background:#bfe4ff;font-size:22px;line-height:1.4;';
    var p = document.createElement('div');
    p.textContent = text;
    s.appendChild(p);
    if (button) {
      var b = document.createElement('button');
      b.textContent = button;
      b.style.cssText = 'font:inherit;font-weight:700;padding:14px 28px;border:0;border-radius:14px;' +
                        'background:#ff8a5b;color:#fff;touch-action:manipulation;';
      s.appendChild(b);
    }
    (document.body || document.documentElement).appendChild(s);
    return s;
  }
  function show(s, on) { s.style.display = on ? 'flex' : 'none'; }
  function gameCovered(covered) {
    if (Module._rh_page_covered) Module._rh_page_covered(covered ? 1 : 0);
  }

  // --- One tab at a time -----------------------------------------------------------------------
  var LOCK = 'runaway-handset-game';
  var TAKE_KEY = 'rh-take-over';
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(LOCK) : null;
  var elsewhere = null;
  var release = null;    // lets go of the lock; set while this tab plays
  var starting = null;   // the game's start, until this tab may play
  var started = false;

  function showElsewhere() {
    if (!elsewhere) {
      elsewhere = screen('elsewhere', 'The game is open in another tab.', 'Play here');
      elsewhere.querySelector('button').addEventListener('click', playHere);
    }
    var loading = document.getElementById('loading');
    if (loading) loading.style.display = 'none';
    show(elsewhere, true);
  }

  function play(lock) {
    return new Promise(function (resolve) {
      release = resolve;
      if (elsewhere) show(elsewhere, false);
      var loading = document.getElementById('loading');
      if (loading && !Module.rhFirstFrame) loading.style.display = '';
      var start = starting;
      starting = null;
      started = true;
      if (start) start();
    });
  }

  // Web Locks exist only in a secure context (https, localhost): a phone that opens the game at
  // the computer's network address (http) has only the channel, where the tab that plays answers
  // the others' questions itself.
  var locks = typeof navigator !== 'undefined' && navigator.locks ? navigator.locks : null;
  var ANSWER_WAIT = 250;  // how long a new tab waits for the playing tab to speak up
  var released = null;    // (channel only) called when the playing tab has let go

  // Asks the tab that plays to let go, and plays once it has (or after PATIENCE without an
  // answer, from a tab the browser froze in the background, takes the lock from it).
  var PATIENCE = 3000;
  function takeOver() {
    if (channel) channel.postMessage({ take: Date.now() });
    var granted = false;
    if (!locks) {
      var go = function () {
        if (granted) return;
        granted = true;
        released = null;
        play(null);
      };
      released = go;
      setTimeout(go, PATIENCE);
      return;
    }
    locks.request(LOCK, function (lock) {
      granted = true;
      return play(lock);
    }).catch(lostLock);
    setTimeout(function () {
      if (!granted) locks.request(LOCK, { steal: true }, function (lock) {
        granted = true;
        return play(lock);
      }).catch(lostLock);
    }, PATIENCE);
  }

  function playHere() {
    if (started) {
      // This tab's game stopped with what it had then: start afresh from the saved files.
      sessionStorage.setItem(TAKE_KEY, '1');
      location.reload();
      return;
    }
    takeOver();
  }

  // Saves what the game wrote, then stops: the other tab reads the files after this. A tab whose
  // lock was taken from it (it did not answer in time) stops without saving: the other tab may
  // have read the files already.
  function handOver(save) {
    if (!release) return;
    if (Module._rh_hand_over) Module._rh_hand_over();
    var files = Module.rhFiles || (Module.rhFiles = { busy: false, again: false, saved: 0 });
    function letGo() {
      files.stopped = true;
      var r = release;
      release = null;
      r();
      showElsewhere();
      if (channel) channel.postMessage({ released: true });
    }
    if (!save) { letGo(); return; }
    (function saveThenLetGo() {
      if (files.busy) { setTimeout(saveThenLetGo, 20); return; }
      if (typeof FS === 'undefined' || !FS.syncfs || !Module.rhFilesMounted) { letGo(); return; }
      files.busy = true;
      FS.syncfs(false, function (err) {
        files.busy = false;
        if (err) console.error('saving the progress failed: ' + err);
        else files.saved++;
        letGo();
      });
    })();
  }

  // A tab that hears the request late (it was frozen) may have had the lock taken already, and
  // the other tab may have written since: it stops without saving its older copy.
  if (channel) channel.onmessage = function (e) {
    var m = e.data || {};
    if (m.take) handOver(Date.now() - m.take < PATIENCE / 2);
    else if (m.ask && release) channel.postMessage({ playing: true });
    else if (m.released && released) released();
    else if (m.playing && answered) answered();
  };
  var answered = null;  // (channel only) called when a tab says it plays
  function lostLock() { handOver(false); }

  Module.rhTab = {
    whenPlaying: function (start) {
      if (!locks && !channel) { start(); return; }
      starting = start;
      if (sessionStorage.getItem(TAKE_KEY)) {
        sessionStorage.removeItem(TAKE_KEY);
        takeOver();
        return;
      }
      if (!locks) {
        var someonePlays = false;
        answered = function () { someonePlays = true; };
        channel.postMessage({ ask: true });
        setTimeout(function () {
          answered = null;
          if (someonePlays) showElsewhere(); else play(null);
        }, ANSWER_WAIT);
        return;
      }
      locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (!lock) { showElsewhere(); return undefined; }
        return play(lock);
      }).catch(lostLock);
    },
  };

  // --- Turn your phone -------------------------------------------------------------------------
  // A phone (a touch screen without a hovering pointer) held sideways would get a thin column
  // with unreadable text: it is asked to turn instead. A wide desktop window keeps the column.
  if (typeof matchMedia === 'function') {
    var phone = matchMedia('(pointer: coarse) and (hover: none)');
    var sideways = matchMedia('(orientation: landscape)');
    var turn = null, covered = false;
    var check = function () {
      var now = phone.matches && sideways.matches;
      if (now === covered) return;
      covered = now;
      if (!turn) {
        turn = screen('turn', 'Turn your phone upright to play.');
        var sign = document.createElement('div');
        sign.textContent = '\u21bb';
        sign.style.cssText = 'font-size:64px;line-height:1;';
        turn.insertBefore(sign, turn.firstChild);
      }
      show(turn, now);
      gameCovered(now);
    };
    var watch = function (q) {
      if (q.addEventListener) q.addEventListener('change', check); else q.addListener(check);
    };
    watch(phone);
    watch(sideways);
    if (document.body) check(); else document.addEventListener('DOMContentLoaded', check);
  }
})();
